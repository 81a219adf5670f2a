#pragma once
// How Rigidbody::AddForce reads its vector: a force (newtons, over the step), an acceleration
// (m/s², over the step), an impulse (N·s, at once) or a velocity change (m/s, at once).
namespace engine {

enum class ForceMode { kForce, kAcceleration, kImpulse, kVelocityChange };

}  // namespace engine
