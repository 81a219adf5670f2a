#pragma once
// An engine-wide service the loop drives at fixed points of each frame (input, physics,
// visibility, audio, UI, drawing). Systems are owned by the Engine and created on first use by
// Engine::Current().GetSystem<T>() (T needs a default constructor); they live until the engine
// ends, after every object is gone. Within each hook, systems run by ascending priority(), ties
// in creation order. Hooks run on the main thread; a system may create objects and call
// components freely.
namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;

  // Read once, when the system is created.
  virtual int priority() const { return 0; }

  // Start of the frame, before anything else: gather input.
  virtual void BeginFrame() {}
  // After the components' FixedUpdate of each fixed step: step the simulation, then raise the
  // collision and trigger events of that step.
  virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
  // After LateUpdate: visibility pass, audio playback, animation sampling.
  virtual void AfterLateUpdate() {}
  // Windowed engines only, after AfterLateUpdate.
  virtual void Draw() {}
  // After the objects marked for destruction are gone.
  virtual void EndFrame() {}
  // After the objects of the old scene were destroyed, before the new scene's builder runs.
  virtual void OnSceneUnloaded() {}
};

}  // namespace engine
