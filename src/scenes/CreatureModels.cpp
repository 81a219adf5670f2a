#include "scenes/CreatureModels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <numbers>
#include <vector>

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

using Section = MeshBuilder::LoftSection;

// Fins stand in the body's middle plane (a along z, b up), flukes lie flat (a along x, b along z).
Mesh UprightBlade(const std::vector<engine::Vector2>& outline, engine::Vector2 centre,
                  float thickness, Color color) {
  return MeshBuilder::Blade(outline, centre, thickness, Vector3::forward, Vector3::up, color);
}
Mesh FlatBlade(const std::vector<engine::Vector2>& outline, engine::Vector2 centre, float thickness,
               Color color) {
  return MeshBuilder::Blade(outline, centre, thickness, Vector3::right, Vector3::forward, color);
}

// Two swept lobes with a notch between them, spanning twice halfSpan from a root at rootZ back
// by depth: the tail that tells a whale or a dolphin from a fish, from behind as from the side.
Mesh Flukes(float rootZ, float halfSpan, float depth, float thickness, Color color) {
  std::vector<engine::Vector2> outline;
  const engine::Vector2 right[] = {{0.22f, -0.1f},  {0.68f, -0.36f}, {1.0f, -0.8f},
                                   {0.93f, -0.98f}, {0.5f, -0.93f},  {0.11f, -1.1f}};
  outline.push_back({0.0f, rootZ});
  for (const engine::Vector2& p : right) {
    outline.push_back({p.x * halfSpan, rootZ + p.y * depth});
  }
  outline.push_back({0.0f, rootZ - 0.93f * depth});
  for (int i = static_cast<int>(std::size(right)) - 1; i >= 0; --i) {
    outline.push_back({-right[i].x * halfSpan, rootZ + right[i].y * depth});
  }
  return FlatBlade(outline, {0.0f, rootZ - 0.55f * depth}, thickness, color);
}

// Paints the vertices where isPainted holds: a pale belly, a patch.
void Paint(Mesh& mesh, Color color, const std::function<bool(Vector3)>& isPainted) {
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    if (isPainted(mesh.vertices[i])) mesh.colors[i] = color;
  }
  mesh.MarkModified();
}

void PaintBelly(Mesh& mesh, Color belly, float zFrom, float zTo, float yBelow) {
  Paint(mesh, belly, [=](Vector3 v) { return v.z >= zFrom && v.z <= zTo && v.y < yBelow; });
}

// Key sections with steps more between each pair, on a Catmull-Rom curve through them: a body
// that swells and tapers smoothly, with rings close enough to paint patches on.
std::vector<Section> Smoothed(const std::vector<Section>& keys, int steps) {
  std::vector<Section> out;
  auto key = [&](int i) {
    return keys[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(keys.size()) - 1))];
  };
  auto curve = [](float p0, float p1, float p2, float p3, float t) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
  };
  for (int i = 0; i + 1 < static_cast<int>(keys.size()); ++i) {
    for (int k = 0; k < steps + 1; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps + 1);
      const Section a = key(i - 1), b = key(i), c = key(i + 1), d = key(i + 2);
      Section s{curve(a.z, b.z, c.z, d.z, t), curve(a.y, b.y, c.y, d.y, t),
                curve(a.halfWidth, b.halfWidth, c.halfWidth, d.halfWidth, t),
                curve(a.halfHeight, b.halfHeight, c.halfHeight, d.halfHeight, t)};
      // A closed end stays a point; the curve must not overshoot a neighbour below zero.
      if (k == 0 && (b.halfWidth <= 0.0f || b.halfHeight <= 0.0f)) s = b;
      s.halfWidth = std::max(s.halfWidth, k == 0 ? b.halfWidth : 0.01f);
      s.halfHeight = std::max(s.halfHeight, k == 0 ? b.halfHeight : 0.01f);
      out.push_back(s);
    }
  }
  out.push_back(keys.back());
  return out;
}

// A pectoral fin reaching out along side (+1 right, -1 left), swept back, drooping by droop
// degrees; it flaps with the pose's fin channel.
void AddPectoral(Mesh& into, float side, Vector3 root, float length, float width, float droop,
                 Color color) {
  const std::vector<engine::Vector2> outline = {
      {0.0f, width * 0.5f},           {length * 0.6f, width * 0.3f},
      {length, -width * 0.35f},       {length * 0.85f, -width * 0.7f},
      {length * 0.3f, -width * 0.6f}, {0.0f, -width * 0.5f}};
  Mesh fin = FlatBlade(outline, {length * 0.35f, 0.0f}, width * 0.22f, color);
  // Mirrored for the left side by the scale, which Append's inverse transpose keeps lit right.
  AddFin(into, fin, root, {0.0f, 0.0f, side * -droop}, {side, 1.0f, 1.0f});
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
  // A rounded fan of a tail and a low dorsal fin.
  Add(mesh,
      UprightBlade({{-0.6f, 0.05f},
                    {-0.95f, 0.42f},
                    {-1.05f, 0.2f},
                    {-1.05f, -0.2f},
                    {-0.95f, -0.42f},
                    {-0.6f, -0.05f}},
                   {-0.85f, 0.0f}, 0.08f, orange),
      Vector3::zero);
  Add(mesh,
      UprightBlade({{0.35f, 0.3f}, {0.15f, 0.6f}, {-0.3f, 0.58f}, {-0.45f, 0.3f}}, {-0.05f, 0.42f},
                   0.06f, orange),
      Vector3::zero);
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
  // A torpedo: pointed snout, thickest a little ahead of the middle, a slim tail stock.
  Mesh mesh = MeshBuilder::Loft({{-2.1f, 0.15f, 0.0f, 0.0f},
                                 {-1.85f, 0.15f, 0.1f, 0.17f},
                                 {-1.1f, 0.08f, 0.32f, 0.42f},
                                 {0.0f, 0.0f, 0.58f, 0.68f},
                                 {0.9f, -0.02f, 0.52f, 0.58f},
                                 {1.6f, -0.08f, 0.34f, 0.38f},
                                 {2.1f, -0.14f, 0.13f, 0.14f},
                                 {2.25f, -0.16f, 0.0f, 0.0f}},
                                16, grey);
  PaintBelly(mesh, Color::FromBytes(225, 228, 232), -2.2f, 2.3f, -0.2f);
  // The tall triangular dorsal fin is the shark's mark above the water.
  Add(mesh,
      UprightBlade(
          {{0.7f, 0.45f}, {-0.15f, 1.75f}, {-0.35f, 1.72f}, {-0.3f, 1.2f}, {-0.55f, 0.45f}},
          {0.0f, 0.8f}, 0.16f, grey),
      Vector3::zero);
  // The tall upper lobe and the short lower one of a shark's tail.
  Add(mesh,
      UprightBlade({{-1.75f, 0.25f},
                    {-2.35f, 1.35f},
                    {-2.5f, 1.3f},
                    {-2.2f, 0.15f},
                    {-2.4f, -0.6f},
                    {-2.25f, -0.65f},
                    {-1.8f, -0.05f}},
                   {-2.0f, 0.15f}, 0.12f, grey),
      Vector3::zero);
  CutJaw(mesh, 1.3f, -0.1f, {0, -0.15f, 1.5f}, {0.35f, 0.2f, 0.45f});
  for (float side : {-1.0f, 1.0f}) {
    AddPectoral(mesh, side, {side * 0.45f, -0.35f, 0.7f}, 1.0f, 0.55f, 30.0f, grey);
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
  // A rounded melon ahead of the eyes, then the short beak.
  Mesh mesh = MeshBuilder::Loft({{-1.75f, 0.05f, 0.0f, 0.0f},
                                 {-1.6f, 0.05f, 0.09f, 0.14f},
                                 {-0.9f, 0.02f, 0.3f, 0.38f},
                                 {0.1f, 0.0f, 0.45f, 0.5f},
                                 {0.9f, 0.0f, 0.38f, 0.42f},
                                 {1.4f, 0.02f, 0.24f, 0.28f},
                                 {1.62f, -0.08f, 0.11f, 0.1f},
                                 {2.05f, -0.1f, 0.07f, 0.06f},
                                 {2.15f, -0.1f, 0.0f, 0.0f}},
                                16, blue);
  PaintBelly(mesh, Color::FromBytes(210, 220, 230), -1.7f, 2.2f, -0.15f);
  // A curved, swept-back fin, lower than a shark's.
  Add(mesh,
      UprightBlade({{0.35f, 0.35f}, {-0.1f, 0.8f}, {-0.4f, 1.0f}, {-0.35f, 0.8f}, {-0.45f, 0.35f}},
                   {-0.15f, 0.55f}, 0.12f, blue),
      Vector3::zero);
  Add(mesh, Flukes(-1.6f, 0.75f, 0.55f, 0.09f, blue), Vector3::zero);
  CutJaw(mesh, 1.2f, -0.05f, {0, -0.12f, 1.35f}, {0.22f, 0.14f, 0.35f});
  for (float side : {-1.0f, 1.0f}) {
    AddPectoral(mesh, side, {side * 0.3f, -0.3f, 0.8f}, 0.55f, 0.32f, 35.0f, blue);
  }
  return Finish(mesh);
}

}  // namespace

Mesh CreatureModels::Orca() {
  const Color black = Color::FromBytes(20, 22, 28);
  // Round in the chest, narrowing into a tall, slim tail stock that carries the flukes: from
  // behind the taper and the flukes make the orca, not an egg.
  Mesh mesh = MeshBuilder::Loft(Smoothed({{-2.95f, 0.16f, 0.0f, 0.0f},
                                          {-2.8f, 0.16f, 0.13f, 0.2f},
                                          {-2.4f, 0.14f, 0.25f, 0.42f},
                                          {-1.6f, 0.07f, 0.6f, 0.75f},
                                          {-0.6f, 0.0f, 0.98f, 0.97f},
                                          {0.5f, 0.0f, 1.1f, 1.02f},
                                          {1.5f, -0.03f, 0.98f, 0.9f},
                                          {2.3f, -0.08f, 0.74f, 0.68f},
                                          {2.85f, -0.14f, 0.42f, 0.42f},
                                          {3.12f, -0.18f, 0.16f, 0.16f},
                                          {3.2f, -0.2f, 0.0f, 0.0f}},
                                         1),
                                18, black);
  PaintBelly(mesh, Color::white, -1.4f, 3.0f, -0.55f);
  // The white flank patch sweeping up behind, and the grey saddle behind the dorsal fin: the
  // marks that tell an orca from any dark whale when it swims away from the camera.
  Paint(mesh, Color::white, [](Vector3 v) {
    return v.z > -2.0f && v.z < -0.7f && v.y > -0.6f && v.y < 0.05f - 0.35f * (v.z + 2.0f) &&
           std::fabs(v.x) > 0.3f;
  });
  Paint(mesh, Color::FromBytes(135, 140, 150),
        [](Vector3 v) { return v.z > -1.45f && v.z < -0.55f && v.y > 0.7f; });
  // The white patch behind each eye is the orca's signature.
  for (float side : {-1.0f, 1.0f}) {
    Add(mesh, MeshBuilder::Ellipsoid({0.08f, 0.22f, 0.45f}, 8, 5, Color::white),
        {side * 0.83f, 0.28f, 1.75f}, {0.0f, side * 8.0f, 0.0f});
    AddPectoral(mesh, side, {side * 0.75f, -0.6f, 1.2f}, 1.05f, 0.6f, 35.0f, black);
  }
  // Tall and upright: the fin that is seen first above the water, from every side.
  Add(mesh,
      UprightBlade({{0.75f, 0.8f},
                    {0.1f, 1.75f},
                    {-0.3f, 2.5f},
                    {-0.42f, 2.42f},
                    {-0.45f, 1.6f},
                    {-0.8f, 0.8f}},
                   {-0.15f, 1.25f}, 0.24f, black),
      Vector3::zero);
  Add(mesh, Flukes(-2.7f, 1.35f, 0.95f, 0.16f, black), {0.0f, 0.16f, 0.0f});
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
  // The boxes the creatures have always been played with (the bounds of their first, rougher
  // models, to the last bit). The models are shaped to fit them, but a finer fin or tail must
  // not move a collider: the box is how the creature plays.
  switch (type) {
    case EnemyType::kEnemyClownFish:
      return {0.699999988f, 1.16999996f, 1.8499999f};
    case EnemyType::kEnemyPufferFish:
      return {1.76774693f, 1.79444432f, 1.93132877f};
    case EnemyType::kEnemySeaHorse:
      return {0.5f, 1.62729299f, 1.20000005f};
    case EnemyType::kEnemyOctopus:
      return {3.55338049f, 1.97451079f, 3.55338049f};
    case EnemyType::kEnemyStingray:
      return {3.20000005f, 0.370000005f, 4.69999981f};
    case EnemyType::kEnemySeaGull:
      return {2.45000005f, 1.00999999f, 1.64999998f};
    case EnemyType::kEnemyShark:
      return {1.20521212f, 2.42763114f, 5.06602573f};
    case EnemyType::kEnemyTurtle:
      return {2.78233194f, 0.899999976f, 2.77658486f};
    case EnemyType::kEnemyDolphin:
      return {1.20000005f, 1.37962663f, 4.22500038f};
    default:
      return Vector3::one;
  }
}

}  // namespace brine
