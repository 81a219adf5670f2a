#pragma once
// Game time as the engine's loop advances it. All values are seconds. Set by the Engine each
// frame; each engine keeps its own, starting at zero (no engine alive: see Engine.h).
// - deltaTime: the frame's scaled time, capped at maximumDeltaTime (1/3 s); inside FixedUpdate
//   and the physics step it equals fixedDeltaTime.
// - time: game time at the start of this frame (inside a fixed step: that step's time).
// - Time scale 0 stops game time, fixed steps, timed sequences and named operations;
//   realtimeSinceStartup and unscaledDeltaTime go on.
namespace engine {

class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledDeltaTime();
  // The real frame time exactly as the loop was handed it (a recording keeps it bit for bit).
  static double unscaledDeltaTimeAsDouble();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static float timeScale();
  // Negative values are logged and taken as 0.
  static void SetTimeScale(float scale);
  static float realtimeSinceStartup();
  // Frames begun since the engine started; the first frame is 1.
  static int frameCount();
  static bool inFixedTimeStep();

  // Game time in double precision, for schedules that must not drift.
  static double timeAsDouble();
  // The game time up to which fixed steps have run (drawing interpolates from it).
  static double fixedTimeAsDouble();

 private:
  friend class Engine;
  // Starts a frame of realDelta real seconds: advances frameCount, real time, deltaTime and game
  // time.
  static void AdvanceFrame(double realDelta);
  static void EnterFixedStep(double stepTime);
  static void LeaveFixedStep();
  // Drops fixed steps that could not be caught up.
  static void SkipFixedStepsTo(double stepTime);
};

}  // namespace engine
