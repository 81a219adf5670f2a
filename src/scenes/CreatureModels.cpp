#include "scenes/CreatureModels.h"

#include <cmath>
#include <numbers>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/rendering/MeshBuilder.h"

namespace brine {

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;
using EnemyType = Constants::EnemyType;

// Euler(90, 0, 0) turns a cone's up axis onto +z, so these point a cone forward or back.
constexpr Vector3 kPointForward{90.0f, 0.0f, 0.0f};
constexpr Vector3 kPointBack{-90.0f, 0.0f, 0.0f};

void Add(Mesh& into, const Mesh& part, Vector3 position, Vector3 euler = {},
         Vector3 scale = Vector3::one) {
  into.Append(part, engine::Matrix4x4::TRS(position, Quaternion::Euler(euler), scale));
}

// A cone whose tip points along direction from base.
void AddSpike(Mesh& into, Vector3 base, Vector3 direction, float radius, float length,
              Color color) {
  Quaternion turn = Quaternion::FromToRotation(Vector3::up, direction.normalized());
  into.Append(MeshBuilder::Cone(radius, length, 5, color),
              engine::Matrix4x4::TRS(base, turn, Vector3::one));
}

// Fins and wings flap with the pose's fin channel.
void AddFin(Mesh& into, const Mesh& part, Vector3 position, Vector3 euler = {},
            Vector3 scale = Vector3::one) {
  into.Append(part, engine::Matrix4x4::TRS(position, Quaternion::Euler(euler), scale),
              engine::MeshPart::kFin);
}

// The front of the body below the mouth line comes away as the lower jaw; a dark mouth sits
// inside, seen only while the jaw is open.
void CutJaw(Mesh& mesh, float hingeZ, float mouthY, Vector3 mouthCentre, Vector3 mouthRadii) {
  mesh.SplitPart(engine::MeshPart::kJaw, [hingeZ, mouthY](Vector3 centre) {
    return centre.z > hingeZ && centre.y < mouthY;
  });
  Add(mesh, MeshBuilder::Ellipsoid(mouthRadii, 8, 5, Color::FromBytes(120, 20, 30)), mouthCentre);
}

Mesh Finish(Mesh mesh) {
  mesh.RecalculateBounds();
  return mesh;
}

Mesh ClownFish() {
  const Color orange = Color::FromBytes(250, 120, 20);
  Mesh mesh = MeshBuilder::Ellipsoid({0.3f, 0.45f, 0.75f}, 12, 8, orange);
  // The two white bands with dark edges are what makes it a clown fish.
  for (float z : {0.25f, -0.2f}) {
    Add(mesh, MeshBuilder::Ellipsoid({0.32f, 0.47f, 0.07f}, 12, 6, Color::white), {0, 0, z});
  }
  Add(mesh, MeshBuilder::Cone(0.35f, 0.45f, 6, orange), {0, 0, -0.65f}, kPointBack,
      {1.0f, 1.0f, 0.3f});
  Add(mesh, MeshBuilder::Cone(0.12f, 0.35f, 4, orange), {0, 0.35f, 0.0f});
  return Finish(mesh);
}

Mesh PufferFish() {
  const Color sand = Color::FromBytes(226, 196, 92);
  Mesh mesh = MeshBuilder::Sphere(0.7f, 12, 8, sand);
  // Spikes all round: a Fibonacci sphere gives an even spread without randomness.
  constexpr int kSpikes = 18;
  for (int i = 0; i < kSpikes; ++i) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kSpikes;
    const float ring = std::sqrt(1.0f - y * y);
    const float angle = static_cast<float>(i) * 2.39996f;
    const Vector3 direction(ring * std::cos(angle), y, ring * std::sin(angle));
    AddSpike(mesh, direction * 0.6f, direction, 0.08f, 0.35f, Color::FromBytes(120, 90, 40));
  }
  Add(mesh, MeshBuilder::Cone(0.25f, 0.3f, 5, sand), {0, 0, -0.75f}, kPointBack);
  return Finish(mesh);
}

Mesh SeaHorse() {
  const Color gold = Color::FromBytes(240, 170, 40);
  // Upright: a head with a snout on top, the belly below, the tail curling under and forward.
  Mesh mesh = MeshBuilder::Ellipsoid({0.22f, 0.28f, 0.3f}, 10, 6, gold);
  Add(mesh, MeshBuilder::Cone(0.09f, 0.4f, 5, gold), {0, 0.05f, 0.2f}, kPointForward);
  Add(mesh, MeshBuilder::Ellipsoid({0.25f, 0.45f, 0.3f}, 10, 6, gold), {0, -0.5f, -0.05f});
  constexpr int kTailSegments = 6;
  for (int i = 0; i < kTailSegments; ++i) {
    const float t = static_cast<float>(i) / kTailSegments;
    const float angle = std::numbers::pi_v<float> * 1.3f * t;
    const float radius = 0.35f * (1.0f - 0.5f * t);
    Add(mesh, MeshBuilder::Sphere(0.14f * (1.0f - 0.6f * t), 8, 5, gold),
        {0, -0.95f - radius * std::sin(angle), -0.05f - radius * (1.0f - std::cos(angle))});
  }
  Add(mesh, MeshBuilder::Cone(0.1f, 0.3f, 4, Color::FromBytes(250, 210, 90)), {0, -0.4f, -0.3f},
      kPointBack);
  return Finish(mesh);
}

Mesh Octopus() {
  const Color plum = Color::FromBytes(170, 50, 110);
  Mesh mesh = MeshBuilder::Ellipsoid({0.8f, 0.9f, 0.8f}, 12, 8, plum);
  constexpr int kArms = 8;
  for (int i = 0; i < kArms; ++i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kArms;
    const Vector3 out(std::cos(angle), -0.45f, std::sin(angle));
    AddSpike(mesh, Vector3(out.x * 0.5f, -0.5f, out.z * 0.5f), out, 0.18f, 1.4f, plum);
  }
  for (float x : {-0.3f, 0.3f}) {
    Add(mesh, MeshBuilder::Sphere(0.12f, 6, 4, Color::white), {x, 0.2f, 0.7f});
  }
  return Finish(mesh);
}

Mesh Stingray() {
  const Color slate = Color::FromBytes(110, 100, 90);
  // Four segments and two rings make the ellipsoid a flat diamond.
  Mesh mesh = MeshBuilder::Ellipsoid({1.6f, 0.18f, 1.3f}, 4, 2, slate);
  Add(mesh, MeshBuilder::Cone(0.08f, 2.2f, 4, Color::FromBytes(70, 60, 55)), {0, 0, -1.2f},
      kPointBack);
  Add(mesh, MeshBuilder::Ellipsoid({0.9f, 0.05f, 0.7f}, 4, 2, Color::FromBytes(230, 225, 215)),
      {0, -0.14f, 0.0f});
  // The wide sides of the diamond are its wings.
  mesh.SplitPart(engine::MeshPart::kFin, [](Vector3 centre) { return std::fabs(centre.x) > 0.5f; });
  return Finish(mesh);
}

Mesh SeaGull() {
  const Color grey = Color::FromBytes(150, 155, 165);
  Mesh mesh = MeshBuilder::Ellipsoid({0.25f, 0.28f, 0.55f}, 10, 6, Color::white);
  Add(mesh, MeshBuilder::Sphere(0.18f, 8, 5, Color::white), {0, 0.28f, 0.45f});
  Add(mesh, MeshBuilder::Cone(0.06f, 0.25f, 4, Color::FromBytes(250, 200, 30)), {0, 0.26f, 0.6f},
      kPointForward);
  // Wings spread wide, grey with black tips, so even far away it reads as a gull.
  for (float side : {-1.0f, 1.0f}) {
    AddFin(mesh, MeshBuilder::Box({0.8f, 0.05f, 0.35f}, grey), {side * 0.6f, 0.1f, 0.0f},
           {0.0f, 0.0f, side * -10.0f});
    AddFin(mesh, MeshBuilder::Box({0.25f, 0.05f, 0.3f}, Color::black), {side * 1.1f, 0.18f, 0.0f});
    Add(mesh, MeshBuilder::Cone(0.03f, 0.3f, 4, Color::FromBytes(250, 200, 30)),
        {side * 0.1f, -0.25f, 0.0f}, {180.0f, 0.0f, 0.0f});
  }
  Add(mesh, MeshBuilder::Cone(0.15f, 0.3f, 4, Color::white), {0, 0, -0.5f}, kPointBack);
  return Finish(mesh);
}

Mesh Shark() {
  const Color grey = Color::FromBytes(110, 120, 130);
  Mesh mesh = MeshBuilder::Ellipsoid({0.6f, 0.7f, 2.2f}, 12, 8, grey);
  Add(mesh, MeshBuilder::Ellipsoid({0.45f, 0.4f, 1.8f}, 10, 6, Color::FromBytes(225, 228, 232)),
      {0, -0.35f, 0.1f});
  // The tall triangular dorsal fin is the shark's mark above the water.
  Add(mesh, MeshBuilder::Cone(0.4f, 1.2f, 4, grey), {0, 0.55f, 0.1f}, {-20.0f, 0.0f, 0.0f},
      {0.3f, 1.0f, 1.0f});
  Add(mesh, MeshBuilder::Cone(0.6f, 1.0f, 4, grey), {0, 0.2f, -2.0f}, {-60.0f, 0.0f, 0.0f},
      {0.2f, 1.0f, 1.0f});
  CutJaw(mesh, 1.3f, -0.1f, {0, -0.15f, 1.5f}, {0.35f, 0.2f, 0.45f});
  for (float side : {-1.0f, 1.0f}) {
    AddFin(mesh, MeshBuilder::Cone(0.3f, 0.9f, 4, grey), {side * 0.5f, -0.3f, 0.5f},
           {0.0f, 0.0f, side * 110.0f}, {1.0f, 1.0f, 0.3f});
  }
  return Finish(mesh);
}

Mesh Turtle() {
  const Color shell = Color::FromBytes(96, 120, 50);
  const Color skin = Color::FromBytes(150, 175, 100);
  Mesh mesh = MeshBuilder::Ellipsoid({1.0f, 0.45f, 1.2f}, 8, 5, shell);
  Add(mesh, MeshBuilder::Ellipsoid({0.9f, 0.15f, 1.1f}, 8, 4, Color::FromBytes(200, 190, 120)),
      {0, -0.25f, 0.0f});
  Add(mesh, MeshBuilder::Sphere(0.3f, 8, 5, skin), {0, 0.05f, 1.35f});
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {0.7f, -0.7f}) {
      AddFin(mesh, MeshBuilder::Box({0.7f, 0.08f, 0.35f}, skin), {side * 1.0f, -0.15f, z},
             {0.0f, side * (z > 0 ? -25.0f : 25.0f), 0.0f});
    }
  }
  return Finish(mesh);
}

Mesh Dolphin() {
  const Color blue = Color::FromBytes(95, 130, 170);
  Mesh mesh = MeshBuilder::Ellipsoid({0.45f, 0.5f, 1.8f}, 12, 8, blue);
  Add(mesh, MeshBuilder::Ellipsoid({0.35f, 0.3f, 1.5f}, 10, 6, Color::FromBytes(210, 220, 230)),
      {0, -0.22f, 0.1f});
  Add(mesh, MeshBuilder::Cone(0.18f, 0.6f, 6, blue), {0, -0.05f, 1.6f}, kPointForward);
  // A curved, swept-back fin, lower than a shark's.
  Add(mesh, MeshBuilder::Cone(0.3f, 0.6f, 4, blue), {0, 0.4f, -0.1f}, {-40.0f, 0.0f, 0.0f},
      {0.25f, 1.0f, 1.0f});
  Add(mesh, MeshBuilder::Box({1.2f, 0.08f, 0.35f}, blue), {0, 0, -1.85f});
  CutJaw(mesh, 1.2f, -0.05f, {0, -0.12f, 1.35f}, {0.22f, 0.14f, 0.35f});
  return Finish(mesh);
}

}  // namespace

Mesh CreatureModels::Orca() {
  Mesh mesh = MeshBuilder::Ellipsoid({1.1f, 1.0f, 3.2f}, 14, 8, Color::FromBytes(20, 22, 28));
  Add(mesh, MeshBuilder::Ellipsoid({0.85f, 0.6f, 2.4f}, 12, 6, Color::white), {0, -0.45f, 0.5f});
  // The white patch behind each eye is the orca's signature.
  for (float side : {-1.0f, 1.0f}) {
    Add(mesh, MeshBuilder::Ellipsoid({0.1f, 0.25f, 0.45f}, 6, 4, Color::white),
        {side * 0.85f, 0.35f, 1.9f});
    AddFin(mesh, MeshBuilder::Ellipsoid({0.15f, 0.6f, 0.35f}, 6, 4, Color::FromBytes(20, 22, 28)),
           {side * 1.1f, -0.5f, 1.0f}, {0.0f, 0.0f, side * 50.0f});
  }
  Add(mesh, MeshBuilder::Cone(0.45f, 1.8f, 4, Color::FromBytes(20, 22, 28)), {0, 0.8f, 0.0f},
      {-10.0f, 0.0f, 0.0f}, {0.3f, 1.0f, 1.0f});
  Add(mesh, MeshBuilder::Box({2.0f, 0.12f, 0.6f}, Color::FromBytes(20, 22, 28)), {0, 0, -3.3f});
  CutJaw(mesh, 1.9f, -0.15f, {0, -0.2f, 2.3f}, {0.6f, 0.25f, 0.6f});
  return Finish(mesh);
}

Mesh CreatureModels::Creature(EnemyType type) {
  switch (type) {
    case EnemyType::kEnemyClownFish:
      return ClownFish();
    case EnemyType::kEnemyPufferFish:
      return PufferFish();
    case EnemyType::kEnemySeaHorse:
      return SeaHorse();
    case EnemyType::kEnemyOctopus:
      return Octopus();
    case EnemyType::kEnemyStingray:
      return Stingray();
    case EnemyType::kEnemySeaGull:
      return SeaGull();
    case EnemyType::kEnemyShark:
      return Shark();
    case EnemyType::kEnemyTurtle:
      return Turtle();
    case EnemyType::kEnemyDolphin:
      return Dolphin();
    default:
      return Finish(MeshBuilder::Box(Vector3::one, Color::magenta));
  }
}

Vector3 CreatureModels::BodySize(EnemyType type) {
  Mesh mesh = Creature(type);
  return mesh.bounds().size();
}

}  // namespace brine
