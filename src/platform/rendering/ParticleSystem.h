#pragma once
// Particles that live in world space: weather around the camera, foam and spray behind a
// swimmer. Contract:
// - Two ways to fill it. With a volume (every boxSize component above 0) it keeps maxParticles
//   spread through a box centred on its object; the box follows the object, and a particle that
//   leaves it (by falling, or because the box moved on) comes back in on the far side, so rain
//   surrounds a moving camera and still falls past it instead of hanging on screen. Volume
//   particles never age out. Without a volume it emits at its object: emissionRate per second
//   plus emissionPerMetre per metre the object moved since the last frame, spread along that
//   path, each particle living `lifetime` seconds; nothing is emitted while the object is above
//   maxEmitHeight.
// - LateUpdate moves the particles by the frame's game time (paused at time scale 0): velocity,
//   gravity and a sideways sway for drifting flakes. Random numbers come from its own seeded
//   generator, never from engine::Random, so a visual effect cannot change a game's run.
// - Enabled systems on active objects are listed by playingSystems() for the renderer, which
//   draws each particle as shape says, sized and coloured by SizeOf and ColorOf.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class ParticleShape {
  // A square facing the camera.
  kBillboard,
  // A thin quad along the particle's velocity, streakSeconds of its travel long, turned to the
  // camera: a rain drop.
  kStreak,
  // A square lying flat, facing up: foam on the water.
  kFlat
};

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    // Seconds since birth.
    float age = 0.0f;
    // Seconds; 0 lives for ever (volume particles).
    float lifetime = 0.0f;
    // Where in its sway the particle starts, radians.
    float phase = 0.0f;
  };

  ParticleSystem() = default;
  // A copy (Instantiate) takes the settings, not the particles.
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  int maxParticles = 300;
  // Metres; see the contract for a box versus an emitter.
  Vector3 boxSize{0.0f, 0.0f, 0.0f};
  // Particles per second, and per metre the emitter moved.
  float emissionRate = 0.0f;
  float emissionPerMetre = 0.0f;
  // Seconds an emitted particle lives.
  float lifetime = 1.0f;
  // World metres per second at birth, each axis varied by up to ± velocityJitter.
  Vector3 velocity{0.0f, -10.0f, 0.0f};
  Vector3 velocityJitter{0.0f, 0.0f, 0.0f};
  // Metres each axis of an emitted particle's birth place is varied by, ±.
  Vector3 positionJitter{0.0f, 0.0f, 0.0f};
  // Metres per second squared, downwards.
  float gravity = 0.0f;
  // Metres per second of sideways drift and its cycles per second.
  float swayAmplitude = 0.0f;
  float swayFrequency = 0.5f;
  // Metres across, over a particle's life (volume particles keep startSize).
  float startSize = 0.1f;
  float endSize = 0.1f;
  // Streak length in seconds of travel.
  float streakSeconds = 0.05f;
  Color color = Color::white;
  // Alpha at the end of life, as a share of color.a.
  float endAlpha = 1.0f;
  ParticleShape shape = ParticleShape::kBillboard;
  float maxEmitHeight = std::numeric_limits<float>::infinity();
  std::uint32_t seed = 1;

  const std::vector<Particle>& particles() const { return particles_; }
  bool isVolume() const;
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;
  // Moves and emits by dt seconds (LateUpdate does it each frame with the frame's game time).
  void Simulate(float dt);
  // Drops every particle; a volume fills again at its next simulation.
  void Clear();

  static std::vector<ParticleSystem*> playingSystems();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  float NextUnit();
  float Jitter(float amount);
  void FillVolume(Vector3 centre);
  void Emit(Vector3 position);
  void Register();
  void Unregister();

  std::vector<Particle> particles_;
  std::uint32_t state_ = 0;
  bool isStarted_ = false;
  bool isRegistered_ = false;
  Vector3 lastPosition_{};
  // Fractions of a particle carried to the next frame.
  float emissionDebt_ = 0.0f;
};

}  // namespace engine
