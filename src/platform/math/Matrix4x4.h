#pragma once
// A 4x4 float matrix stored column-major (element (row, col) at m[col * 4 + row]), the layout
// OpenGL uploads without transposing. Matrices act on column vectors: (a * b) applies b first.
// TRS builds local-to-parent transforms in the engine's left-handed frame. Perspective gives
// OpenGL clip space (camera looking down -z, depth in [-1, 1]); WorldToCamera and LookAtView
// flip z so that a camera's forward (+z in the world) becomes -z in view space.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Matrix4x4 {
  // Defaults to identity, so an unset transform does nothing.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static const Matrix4x4 identity;
  static const Matrix4x4 zero;

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  const float* data() const { return m; }

  static Matrix4x4 Translate(Vector3 translation);
  static Matrix4x4 Rotate(Quaternion rotation);
  static Matrix4x4 Scale(Vector3 scale);
  // Translation * Rotation * Scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
  // Vertical field of view in degrees; aspect is width / height.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear,
                                float zFar);
  // The view matrix of a camera placed at position with rotation (scale ignored).
  static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
  // The view matrix of a camera at eye looking at target, its up in the plane of up.
  static Matrix4x4 LookAtView(Vector3 eye, Vector3 target, Vector3 up = Vector3::up);

  // The zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;

  // Full projective transform of a point, divided by w (unless w is 0).
  Vector3 MultiplyPoint(Vector3 point) const;
  // Affine transform of a point: the bottom row is taken as (0, 0, 0, 1).
  Vector3 MultiplyPoint3x4(Vector3 point) const;
  // Transform of a direction: no translation.
  Vector3 MultiplyVector(Vector3 vector) const;

  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  // Column col's first three components.
  Vector3 GetColumn3(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2]}; }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

// Approximate, elementwise within 1e-5.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
