#pragma once
// Scalar helpers of the engine convention: angles in degrees at the interface, interpolation
// factors clamped to [0, 1] unless the name says Unclamped, angle helpers on the shorter arc.
// Everything is a pure function of its arguments; SmoothDamp keeps its state in the caller's
// velocity variable.
#include <cmath>
#include <limits>

namespace engine {

class Mathf {
 public:
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest positive float, as the engine convention defines it; not a tolerance.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

  static constexpr float Abs(float v) { return v < 0.0f ? -v : v; }
  static constexpr int Abs(int v) { return v < 0 ? -v : v; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float v, float p) { return std::pow(v, p); }
  static float Exp(float v) { return std::exp(v); }
  static float Log(float v) { return std::log(v); }
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float v) { return std::asin(v); }
  static float Acos(float v) { return std::acos(v); }
  static float Atan(float v) { return std::atan(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  // Halves go to the even neighbour (2.5 -> 2), as the engine convention rounds.
  static float Round(float v) { return std::nearbyint(v); }
  // The integer conversions saturate at the int range and give 0 for NaN, so a wild value
  // cannot reach undefined behaviour.
  static int FloorToInt(float v) { return ToIntSaturated(std::floor(v)); }
  static int CeilToInt(float v) { return ToIntSaturated(std::ceil(v)); }
  static int RoundToInt(float v) { return ToIntSaturated(std::nearbyint(v)); }
  // 1 for zero and positive values, -1 for negative ones.
  static constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

  static constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
  }
  static constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);

  // Wraps t into [0, length).
  static float Repeat(float t, float length);
  // Bounces t back and forth between 0 and length.
  static float PingPong(float t, float length);
  // Shortest signed difference from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target);
  // Interpolates along the shorter arc; the result is not wrapped into [0, 360).
  static float LerpAngle(float a, float b, float t);
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  // Hermite ease between from and to as t goes from 0 to 1 (t clamped).
  static float SmoothStep(float from, float to, float t);
  // Equal within a relative tolerance of 1e-6, or an absolute one near zero.
  static bool Approximately(float a, float b);

  // Critically damped spring towards target reaching it in about smoothTime seconds; the
  // caller owns currentVelocity between calls. deltaTime <= 0 leaves everything unchanged.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                          float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity,
                               float smoothTime, float deltaTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
  }

 private:
  static int ToIntSaturated(float wholeNumber);
};

}  // namespace engine
