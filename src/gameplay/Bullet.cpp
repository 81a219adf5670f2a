/*
 * Moves the projectile by scaled frame time but ages it by real time, so a time scale of 0 stops
 * its flight while its two seconds run on.
 */
#include "gameplay/Bullet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace brine {

namespace {

constexpr float kLifeSeconds = 2.0f;
constexpr float kSpeed = 0.8f;

}  // namespace

void Bullet::Start() { startTime = engine::Time::realtimeSinceStartup(); }

void Bullet::Update() {
  if (engine::Time::realtimeSinceStartup() - startTime >= kLifeSeconds) {
    engine::Object::Destroy(gameObject());
    return;
  }
  transform()->Translate(engine::Vector3::forward * (kSpeed * engine::Time::deltaTime()));
}

}  // namespace brine
