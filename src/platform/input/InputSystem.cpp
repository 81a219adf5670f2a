/*
 * Runs one poll and apply step per frame and swaps the event source.
 */
#include "platform/input/InputSystem.h"

#include <utility>

namespace engine {

void InputSystem::BeginFrame() {
  // Cleared even without a source, or the previous frame's events would apply again.
  events_.clear();
  if (source_) source_->Poll(events_);
  state_.ApplyFrame(events_);
}

void InputSystem::SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

ScriptedInput& InputSystem::UseScriptedInput() {
  auto script = std::make_unique<ScriptedInput>();
  ScriptedInput& result = *script;
  source_ = std::move(script);
  return result;
}

}  // namespace engine
