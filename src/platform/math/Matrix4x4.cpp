#include "platform/math/Matrix4x4.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Determinant of rows 1-3 restricted to the three given columns.
double Minor3(const Matrix4x4& a, const int cols[3]) {
  auto at = [&](int row, int i) { return static_cast<double>(a(row, cols[i])); };
  return at(1, 0) * (at(2, 1) * at(3, 2) - at(2, 2) * at(3, 1)) -
         at(1, 1) * (at(2, 0) * at(3, 2) - at(2, 2) * at(3, 0)) +
         at(1, 2) * (at(2, 0) * at(3, 1) - at(2, 1) * at(3, 0));
}

}  // namespace

Matrix4x4 Matrix4x4::Translate(Vector3 translation) {
  Matrix4x4 result;
  result.m[12] = translation.x;
  result.m[13] = translation.y;
  result.m[14] = translation.z;
  return result;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) {
  const Quaternion q = rotation.normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Matrix4x4 result;
  result(0, 0) = 1.0f - 2.0f * (yy + zz);
  result(0, 1) = 2.0f * (xy - wz);
  result(0, 2) = 2.0f * (xz + wy);
  result(1, 0) = 2.0f * (xy + wz);
  result(1, 1) = 1.0f - 2.0f * (xx + zz);
  result(1, 2) = 2.0f * (yz - wx);
  result(2, 0) = 2.0f * (xz - wy);
  result(2, 1) = 2.0f * (yz + wx);
  result(2, 2) = 1.0f - 2.0f * (xx + yy);
  return result;
}

Matrix4x4 Matrix4x4::Scale(Vector3 scale) {
  Matrix4x4 result;
  result.m[0] = scale.x;
  result.m[5] = scale.y;
  result.m[10] = scale.z;
  return result;
}

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
  Matrix4x4 result = Rotate(rotation);
  for (int row = 0; row < 3; ++row) {
    result(row, 0) *= scale.x;
    result(row, 1) *= scale.y;
    result(row, 2) *= scale.z;
  }
  result.m[12] = translation.x;
  result.m[13] = translation.y;
  result.m[14] = translation.z;
  return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  const float focal = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 result = zero;
  result(0, 0) = focal / aspect;
  result(1, 1) = focal;
  result(2, 2) = (zFar + zNear) / (zNear - zFar);
  result(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  result(3, 2) = -1.0f;
  return result;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float zNear,
                                  float zFar) {
  Matrix4x4 result;
  result(0, 0) = 2.0f / (right - left);
  result(1, 1) = 2.0f / (top - bottom);
  result(2, 2) = -2.0f / (zFar - zNear);
  result(0, 3) = -(right + left) / (right - left);
  result(1, 3) = -(top + bottom) / (top - bottom);
  result(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return result;
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
  // The inverse of a rigid transform: rotate back, then undo the translation.
  const Matrix4x4 inverseRotation = Rotate(Quaternion::Inverse(rotation));
  const Matrix4x4 view = inverseRotation * Translate(-position);
  return Scale({1.0f, 1.0f, -1.0f}) * view;
}

Matrix4x4 Matrix4x4::LookAtView(Vector3 eye, Vector3 target, Vector3 up) {
  return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
  }
  return result;
}

float Matrix4x4::determinant() const {
  const Matrix4x4& a = *this;
  double det = 0.0;
  // Laplace expansion along the first row.
  for (int col = 0; col < 4; ++col) {
    int others[3];
    for (int k = 0, j = 0; k < 4; ++k) {
      if (k != col) others[j++] = k;
    }
    const double sign = col % 2 == 0 ? 1.0 : -1.0;
    det += sign * a(0, col) * Minor3(a, others);
  }
  return static_cast<float>(det);
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double.
  double work[4][8];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      work[row][col] = (*this)(row, col);
      work[row][col + 4] = row == col ? 1.0 : 0.0;
    }
  }
  for (int pivotCol = 0; pivotCol < 4; ++pivotCol) {
    int pivotRow = pivotCol;
    for (int row = pivotCol + 1; row < 4; ++row) {
      if (std::fabs(work[row][pivotCol]) > std::fabs(work[pivotRow][pivotCol])) pivotRow = row;
    }
    if (std::fabs(work[pivotRow][pivotCol]) < 1e-12) return zero;
    if (pivotRow != pivotCol) {
      for (int col = 0; col < 8; ++col) std::swap(work[pivotRow][col], work[pivotCol][col]);
    }
    const double pivot = work[pivotCol][pivotCol];
    for (int col = 0; col < 8; ++col) work[pivotCol][col] /= pivot;
    for (int row = 0; row < 4; ++row) {
      if (row == pivotCol) continue;
      const double factor = work[row][pivotCol];
      for (int col = 0; col < 8; ++col) work[row][col] -= factor * work[pivotCol][col];
    }
  }
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) result(row, col) = static_cast<float>(work[row][col + 4]);
  }
  return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Matrix4x4& a = *this;
  const Vector3 affine = MultiplyPoint3x4(p);
  const float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  if (w == 0.0f) return affine;
  return affine / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return MultiplyVector(p) + GetPosition(); }

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 result = Matrix4x4::zero;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      result(row, col) = sum;
    }
  }
  return result;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
  }
  return true;
}

}  // namespace engine
