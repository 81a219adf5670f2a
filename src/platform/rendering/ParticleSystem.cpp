/*
 * Simulates particles on the CPU, either as a box that wraps them round or as an emitter that
 * leaves a trail. LateUpdate calls Simulate, whose first run after creation or Clear seeds the
 * generator, notes the position and fills the box. Each step then ages and moves the particles,
 * wraps or drops them, and lets an emitter add new ones. Enabling enters the system in a list held
 * by the engine, from which playingSystems() picks the active ones that have particles.
 */
#include "platform/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

// Enabled particle systems of the current engine in enabling order; they leave it when disabled
// or destroyed.
struct ParticleRegistry : EngineSystem {
  std::vector<ParticleSystem*> systems;
};

std::vector<ParticleSystem*>& Registry() {
  return Engine::Current().GetSystem<ParticleRegistry>().systems;
}

// Puts value into [centre - size / 2, centre + size / 2).
float Wrap(float value, float centre, float size) {
  const float low = centre - size * 0.5f;
  float offset = std::fmod(value - low, size);
  // fmod keeps the sign of its first argument, so a value below low needs one size added. With
  // centre 0 and size 10, -6 gives offset -1, then 9, and comes back as 4.
  if (offset < 0.0f) offset += size;
  return low + offset;
}

constexpr float kTwoPi = 6.2831853f;

}  // namespace

// A new setting must be added to this list or copies lose it. The private state is left at its
// defaults: with isRegistered_ copied as true, the copy's Register() would do nothing.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      maxParticles(other.maxParticles),
      boxSize(other.boxSize),
      emissionRate(other.emissionRate),
      emissionPerMetre(other.emissionPerMetre),
      lifetime(other.lifetime),
      velocity(other.velocity),
      velocityJitter(other.velocityJitter),
      positionJitter(other.positionJitter),
      gravity(other.gravity),
      swayAmplitude(other.swayAmplitude),
      swayFrequency(other.swayFrequency),
      startSize(other.startSize),
      endSize(other.endSize),
      streakSeconds(other.streakSeconds),
      color(other.color),
      endAlpha(other.endAlpha),
      shape(other.shape),
      maxEmitHeight(other.maxEmitHeight),
      seed(other.seed) {}

// The list holds raw pointers, so the system must leave it before its memory goes. Unregister does
// nothing if OnDisable or OnDestroy already did the work.
ParticleSystem::~ParticleSystem() { Unregister(); }

bool ParticleSystem::isVolume() const {
  return boxSize.x > 0.0f && boxSize.y > 0.0f && boxSize.z > 0.0f;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
  if (particle.lifetime <= 0.0f) return startSize;
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  if (particle.lifetime <= 0.0f) return color;
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // With color.a 0.8 and endAlpha 0.5, a particle halfway through its life gets 0.8 × 0.75 = 0.6.
  return color.WithAlpha(color.a * (1.0f + (endAlpha - 1.0f) * t));
}

float ParticleSystem::NextUnit() {
  // xorshift32: small, fast and entirely this system's own.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
  // below 1.
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Jitter(float amount) {
  // An amount of 0 draws no number, so giving one more axis some jitter shifts all the later draws
  // of the same seed.
  return amount == 0.0f ? 0.0f : (NextUnit() * 2.0f - 1.0f) * amount;
}

void ParticleSystem::Clear() {
  particles_.clear();
  isStarted_ = false;
  emissionDebt_ = 0.0f;
}

void ParticleSystem::FillVolume(Vector3 centre) {
  particles_.clear();
  const int count = std::max(maxParticles, 0);
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = centre + Vector3((NextUnit() - 0.5f) * boxSize.x, (NextUnit() - 0.5f) * boxSize.y,
                                  (NextUnit() - 0.5f) * boxSize.z);
    p.velocity = velocity + Vector3(Jitter(velocityJitter.x), Jitter(velocityJitter.y),
                                    Jitter(velocityJitter.z));
    p.phase = NextUnit() * kTwoPi;
    particles_.push_back(p);
  }
}

void ParticleSystem::Emit(Vector3 position) {
  // At the cap the particle is dropped, not postponed: Simulate has already taken it off
  // emissionDebt_.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  p.position = position + Vector3(Jitter(positionJitter.x), Jitter(positionJitter.y),
                                  Jitter(positionJitter.z));
  p.velocity = velocity + Vector3(Jitter(velocityJitter.x), Jitter(velocityJitter.y),
                                  Jitter(velocityJitter.z));
  // SizeOf and ColorOf read a lifetime of 0 as endless, hence the floor.
  p.lifetime = std::max(lifetime, 1e-3f);
  p.phase = NextUnit() * kTwoPi;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  const Vector3 here = transform()->position();
  if (!isStarted_) {
    isStarted_ = true;
    // From a state of 0 the shifts and xors in NextUnit would yield 0 for ever, so seed 0 runs as
    // 1.
    state_ = seed != 0 ? seed : 1u;
    lastPosition_ = here;
    if (isVolume()) FillVolume(here);
  }
  // Also stops a NaN. lastPosition_ is left alone here, so the way an emitter moves during a pause
  // counts in the next step that runs.
  if (!(dt > 0.0f)) return;

  const bool isBox = isVolume();
  // Survivors slide down over the dropped ones in the same pass, keeping their order; kept never
  // overtakes the particle being read.
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (!isBox && p.age >= p.lifetime) continue;
    p.velocity.y -= gravity * dt;
    Vector3 step = p.velocity * dt;
    if (swayAmplitude != 0.0f) {
      const float angle = p.phase + kTwoPi * swayFrequency * p.age;
      // Sway goes into the step and not into velocity, so it does not build up from frame to
      // frame.
      step += Vector3(std::cos(angle), 0.0f, std::sin(angle)) * (swayAmplitude * dt);
    }
    p.position += step;
    if (isBox) {
      p.position =
          Vector3(Wrap(p.position.x, here.x, boxSize.x), Wrap(p.position.y, here.y, boxSize.y),
                  Wrap(p.position.z, here.z, boxSize.z));
    }
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (!isBox) {
    const Vector3 path = here - lastPosition_;
    const float moved = path.magnitude();
    if (here.y <= maxEmitHeight) {
      emissionDebt_ += emissionRate * dt + emissionPerMetre * moved;
      // At emissionRate 30 and dt 0.016, a still emitter's debt goes 0.48, 0.96, 1.44: the third
      // step emits one particle and carries 0.44 on.
      const int count = static_cast<int>(emissionDebt_);
      emissionDebt_ -= static_cast<float>(count);
      for (int i = 0; i < count; ++i) {
        // Spread along the path, so a fast emitter leaves a trail rather than clumps.
        const float along = (static_cast<float>(i) + NextUnit()) / static_cast<float>(count);
        Emit(lastPosition_ + path * along);
      }
    } else {
      // Dropping the debt, and moving lastPosition_ on below, keeps the time and distance spent
      // too high from bursting out on return.
      emissionDebt_ = 0.0f;
    }
  }
  lastPosition_ = here;
}

std::vector<ParticleSystem*> ParticleSystem::playingSystems() {
  std::vector<ParticleSystem*> playing;
  for (ParticleSystem* system : Registry()) {
    if (system->isActiveAndEnabled() && !system->particles_.empty()) playing.push_back(system);
  }
  return playing;
}

void ParticleSystem::OnEnable() { Register(); }

void ParticleSystem::OnDisable() {
  Unregister();
  // Switched on again later, weather fills its box afresh and a wake starts where it is then.
  Clear();
}

void ParticleSystem::OnDestroy() { Unregister(); }

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Register() {
  if (!isRegistered_) {
    Registry().push_back(this);
    isRegistered_ = true;
  }
}

void ParticleSystem::Unregister() {
  if (isRegistered_) {
    std::erase(Registry(), this);
    isRegistered_ = false;
  }
}

}  // namespace engine
