#pragma once
// What the renderer needs to pose one drawn mesh: the channels of the Animation on the mesh's
// object or its nearest ancestor with one, turned into the numbers the mesh shader takes.
// Every channel of PoseValues reaches the model here:
// - heave, pitch and roll move the whole model rigidly (rigid, in the mesh's own space): heave in
//   metres along its up axis, pitch by kPitchDegrees per unit about its right axis through the
//   centre of its bounds (positive tips the nose down, as Euler angles do), roll by kRollDegrees
//   per unit about its forward axis through that centre (1 lies belly up);
// - body bend and tail beat swing vertices sideways by where they lie along z;
// - jaw open turns the MeshPart::kJaw vertices down about the top back edge of their box, by
//   kJawDegrees per unit;
// - fin flap lifts the MeshPart::kFin vertices by finLift · x² / finHalfWidth.
// Apply() is the shader's formula on the CPU, for tests and for anything that must know where a
// posed vertex ends up.
#include "platform/animation/PoseValues.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/rendering/Mesh.h"

namespace engine {

class Renderer;

struct ModelPose {
  static constexpr float kPitchDegrees = 45.0f;
  static constexpr float kRollDegrees = 180.0f;
  static constexpr float kJawDegrees = 35.0f;
  // Metres a fin tip rises per unit of flap, as a share of the fin's half span.
  static constexpr float kFinLiftShare = 0.45f;

  Matrix4x4 rigid = Matrix4x4::identity;
  float bend = 0.0f;
  float tail = 0.0f;
  // The mesh's extent along z, which bend and tail are measured over.
  float zMin = 0.0f;
  float zMax = 0.0f;
  // Radians; the hinge is a line along x at (hingeY, hingeZ).
  float jawAngle = 0.0f;
  float jawHingeY = 0.0f;
  float jawHingeZ = 0.0f;
  float finLift = 0.0f;
  float finHalfWidth = 1.0f;

  // The rest pose (identity, nothing bent) when the renderer has no mesh or no Animation above.
  static ModelPose Of(const Renderer& renderer);
  static ModelPose From(const PoseValues& channels, const Mesh& mesh);

  Vector3 Apply(Vector3 vertex, MeshPart part) const;
};

}  // namespace engine
