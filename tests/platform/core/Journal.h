/*
 * Keeps one ordered list of events that the probes of a test share. LifecycleProbe appends a line
 * from each hook, and a test compares the whole list or counts one line in it. The list lasts as
 * long as the process, so a test has to clear it first.
 */
#pragma once
// What the probes of a core test saw, in order, as "<label>.<event>" lines.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine_test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

inline int CountOf(const std::string& line) {
  return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}

// Records every lifecycle hook under its label.
class LifecycleProbe : public engine::Component {
 public:
  explicit LifecycleProbe(std::string label) : label(std::move(label)) {}
  // Read when a hook runs, so a label changed after AddComponent shows in later lines.
  std::string label;

 protected:
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void Update() override { Journal().push_back(label + ".Update"); }
  void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
  void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

}  // namespace engine_test
