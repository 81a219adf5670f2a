#pragma once
// Small helpers for the UI tests: a UI root at the design resolution, widgets placed on it, and a
// component that records the messages it receives by name.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MovingJoystick.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

namespace engine_test {

// Records, in order, every message it is sent under the names the UI produces.
class MessageRecorder : public engine::Component {
 public:
  MessageRecorder() {
    RegisterMethod("MovementComplete", &MessageRecorder::MovementComplete);
    RegisterMethod(engine::Joystick::kMoveStartMessage, &MessageRecorder::OnMoveStart);
    RegisterMethod(engine::Joystick::kMoveMessage, &MessageRecorder::OnMove);
    RegisterMethod(engine::Joystick::kMoveEndMessage, &MessageRecorder::OnMoveEnd);
    RegisterMethod("Clicked", &MessageRecorder::Clicked);
  }

  struct Entry {
    std::string name;
    engine::MovingJoystick move;
  };
  std::vector<Entry> entries;

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Entry& entry : entries) result.push_back(entry.name);
    return result;
  }
  int count(const std::string& name) const {
    int n = 0;
    for (const Entry& entry : entries) n += entry.name == name ? 1 : 0;
    return n;
  }

 private:
  void MovementComplete() { entries.push_back({"MovementComplete", {}}); }
  void Clicked() { entries.push_back({"Clicked", {}}); }
  void OnMoveStart(const engine::MovingJoystick& move) { entries.push_back({"Start", move}); }
  void OnMove(const engine::MovingJoystick& move) { entries.push_back({"Move", move}); }
  void OnMoveEnd(const engine::MovingJoystick& move) { entries.push_back({"End", move}); }
};

inline engine::GameObject* MakeRoot(float width = 1280.0f, float height = 720.0f) {
  engine::GameObject* root = engine::GameObject::Create("UIRoot");
  auto* uiRoot = root->AddComponent<engine::UIRoot>();
  uiRoot->designWidth = width;
  uiRoot->designHeight = height;
  return root;
}

// A widget of type T on a new object under parent, at local position (x, y).
template <class T>
T* MakeWidget(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
              engine::Vector2 size) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  object->transform()->SetLocalPosition({position.x, position.y, 0.0f});
  T* widget = object->AddComponent<T>();
  widget->size = size;
  return widget;
}

}  // namespace engine_test
