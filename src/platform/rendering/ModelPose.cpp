/*
 * Turns animation channels into the numbers that deform a mesh, and applies them to single points.
 * Of() finds the mesh and animation of a renderer and hands them to From(), which scales the
 * channels and measures the jaw hinge, fin span and body length from the mesh's boxes. Apply()
 * moves the part first, bends the body next and applies the rigid move last, so jaw and fins
 * follow the bend.
 */
#include "platform/rendering/ModelPose.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/math/Quaternion.h"
#include "platform/rendering/Renderer.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

}  // namespace

ModelPose ModelPose::Of(const Renderer& renderer) {
  const std::shared_ptr<Mesh>& mesh = renderer.drawnMesh();
  if (!mesh) return ModelPose{};
  const auto* animation = renderer.GetComponentInParent<Animation>();
  if (animation == nullptr) {
    ModelPose rest;
    rest.zMin = mesh->bounds().min().z;
    rest.zMax = mesh->bounds().max().z;
    return rest;
  }
  return From(animation->pose().channels, *mesh);
}

ModelPose ModelPose::From(const PoseValues& channels, const Mesh& mesh) {
  ModelPose pose;
  const Bounds box = mesh.bounds();
  pose.zMin = box.min().z;
  pose.zMax = box.max().z;
  pose.bend = channels[PoseChannel::kBodyBend];
  pose.tail = channels[PoseChannel::kTailBeat];

  const float pitch = channels[PoseChannel::kBodyPitch] * kPitchDegrees;
  const float roll = channels[PoseChannel::kBodyRoll] * kRollDegrees;
  const float heave = channels[PoseChannel::kHeave];
  if (pitch != 0.0f || roll != 0.0f || heave != 0.0f) {
    const Vector3 centre = box.center;
    // Read from right to left: the centre goes to the origin, the turn happens there, and the
    // centre goes back raised by heave. Heave comes after the turn, so pitch and roll do not tilt
    // it.
    pose.rigid = Matrix4x4::Translate(centre + Vector3(0.0f, heave, 0.0f)) *
                 Matrix4x4::Rotate(Quaternion::Euler(pitch, 0.0f, roll)) *
                 Matrix4x4::Translate(-centre);
  }

  if (mesh.HasPart(MeshPart::kJaw)) {
    const Bounds jaw = mesh.partBounds(MeshPart::kJaw);
    pose.jawAngle = channels[PoseChannel::kJawOpen] * kJawDegrees * kDegreesToRadians;
    pose.jawHingeY = jaw.max().y;
    pose.jawHingeZ = jaw.min().z;
  }
  if (mesh.HasPart(MeshPart::kFin)) {
    const Bounds fin = mesh.partBounds(MeshPart::kFin);
    // The floor keeps Apply() from dividing by zero when the fin box has no width.
    pose.finHalfWidth = std::max({std::fabs(fin.min().x), std::fabs(fin.max().x), 1e-3f});
    pose.finLift = channels[PoseChannel::kFinFlap] * kFinLiftShare;
  }
  return pose;
}

Vector3 ModelPose::Apply(Vector3 p, MeshPart part) const {
  // Keep in step with the mesh vertex shader of GlRenderer.
  if (part == MeshPart::kJaw) {
    const float y = p.y - jawHingeY;
    const float z = p.z - jawHingeZ;
    const float c = std::cos(jawAngle);
    const float s = std::sin(jawAngle);
    p.y = jawHingeY + y * c - z * s;
    p.z = jawHingeZ + y * s + z * c;
  } else if (part == MeshPart::kFin) {
    // Squaring x lifts both sides alike and leaves x = 0 still. With finLift 0.45 and finHalfWidth
    // 2, a tip at x = 2 rises 0.9.
    p.y += finLift * p.x * p.x / finHalfWidth;
  }
  const float length = std::max(zMax - zMin, 1e-4f);
  const float t = std::clamp((p.z - zMin) / length, 0.0f, 1.0f);
  const float back = 1.0f - t;
  // Bend pushes both ends the same way and leaves the middle; tail is strongest at zMin and fades
  // to nothing at zMax. With length 2 and tail 1, the shift is 0.7 at zMin and 0.0875 halfway.
  p.x += (bend * (t - 0.5f) * (t - 0.5f) * 0.6f + tail * back * back * back * 0.35f) * length;
  return rigid.MultiplyPoint3x4(p);
}

}  // namespace engine
