#include "platform/math/Mathf.h"

namespace engine {

int Mathf::ToIntSaturated(float wholeNumber) {
  if (std::isnan(wholeNumber)) return 0;
  constexpr double kLowest = std::numeric_limits<int>::lowest();
  constexpr double kHighest = std::numeric_limits<int>::max();
  const double clamped = std::fmax(kLowest, std::fmin(kHighest, double(wholeNumber)));
  return static_cast<int>(clamped);
}

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float wrapped = t - std::floor(t / length) * length;
  // Rounding can land a value just below zero exactly on length; keep the interval half-open.
  return wrapped >= length ? 0.0f : Clamp(wrapped, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  const float wrapped = Repeat(t, length * 2.0f);
  return length - Abs(wrapped - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
  const float tolerance = Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
  return Abs(b - a) < tolerance;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A Padé approximation of exp(-x), stable for any step.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float clampedTarget = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float result = clampedTarget + (change + temp) * decay;
  // Never overshoot the original target: stop on it with no velocity left.
  const float originalTarget = target;
  if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
    result = originalTarget;
    currentVelocity = (result - originalTarget) / deltaTime;
  }
  return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
