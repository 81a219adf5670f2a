#pragma once
// Owns the engine's input: a source and the state of the current frame. At the start of every
// frame (BeginFrame, before anything else runs, whatever the time scale) it polls the source once
// and applies what came as that frame's input, so "down this frame" holds for exactly one frame.
// Without a source every frame is idle. The Input facade reads the state; window back ends
// install their source with SetSource, tests call UseScriptedInput.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "platform/input/ScriptedInput.h"

namespace engine {

class InputSystem : public EngineSystem {
 public:
  // Before every other system, so the UI and the game see this frame's input.
  static constexpr int kPriority = -1000;

  int priority() const override { return kPriority; }
  void BeginFrame() override;

  // Replaces the source; what is held stays held until the new source lets it go.
  void SetSource(std::unique_ptr<InputSource> source);
  // Installs a fresh script as the source and returns it; it lives as long as it is the source.
  ScriptedInput& UseScriptedInput();
  InputSource* source() const { return source_.get(); }
  // Hands the source over (null when none); a decorator (a recorder) takes it and is set back.
  std::unique_ptr<InputSource> TakeSource() { return std::move(source_); }

  const InputState& state() const { return state_; }
  // True the first time a name is noted, so an unknown axis is reported once, not every frame.
  bool NoteUnknownAxis(const std::string& axisName) { return unknownAxes_.insert(axisName).second; }

 private:
  std::unique_ptr<InputSource> source_;
  InputState state_;
  // Reused every frame to avoid an allocation per frame.
  std::vector<InputEvent> events_;
  std::set<std::string> unknownAxes_;
};

}  // namespace engine
