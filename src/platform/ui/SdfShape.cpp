/*
 * Builds shapes as functions from a point to a signed distance. Primitives compute the distance
 * directly, while combinations and transforms capture copies of their operands and adjust the
 * operand's result or the point passed to it. A shape therefore stays valid after its sources are
 * gone, and each Distance call runs down the whole chain.
 */
#include "platform/ui/SdfShape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// The largest float makes an empty shape neutral in Union and Subtract, while Intersect with one
// stays empty.
constexpr float kOutside = std::numeric_limits<float>::max();

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

SdfShape SdfShape::Circle(Vector2 centre, float radius) {
  return SdfShape([=](Vector2 p) { return Length(p - centre) - radius; });
}

SdfShape SdfShape::Ellipse(Vector2 centre, Vector2 radii) {
  // Scaling to a unit circle and back by the gradient's length is near exact close to the edge,
  // which is all the canvas needs.
  return SdfShape([=](Vector2 p) {
    // Both radii must be non-zero. For radii (4, 2) and a point 6 to the right of the centre, k0
    // is 1.5 and k1 is 0.375, giving 1.5 * 0.5 / 0.375 = 2.
    const Vector2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    const float k0 = Length(q);
    const Vector2 g{q.x / radii.x, q.y / radii.y};
    const float k1 = Length(g);
    // At the centre the formula would divide 0 by 0; the nearest edge there is the smaller radius
    // away.
    if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
  });
}

SdfShape SdfShape::Box(Vector2 centre, Vector2 halfSize, float cornerRadius) {
  const float r = std::clamp(cornerRadius, 0.0f, std::min(halfSize.x, halfSize.y));
  return SdfShape([=](Vector2 p) {
    // Measures against a box shrunk by r, then grows it back, which rounds the corners. With half
    // size (10, 5) and r 2, the point (12, 0) gives d (4, -3) and distance 4 - 2 = 2.
    const Vector2 d{std::abs(p.x - centre.x) - halfSize.x + r,
                    std::abs(p.y - centre.y) - halfSize.y + r};
    const Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - r;
  });
}

SdfShape SdfShape::Capsule(Vector2 a, Vector2 b, float radius) {
  return SdfShape([=](Vector2 p) {
    const Vector2 pa = p - a;
    const Vector2 ba = b - a;
    const float lengthSquared = Vector2::Dot(ba, ba);
    // Position of the nearest point along the segment, 0 at a and 1 at b. When both ends coincide
    // it stays 0 and the capsule becomes a circle.
    const float h =
        lengthSquared > 0.0f ? std::clamp(Vector2::Dot(pa, ba) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h) - radius;
  });
}

SdfShape SdfShape::Polygon(std::vector<Vector2> points) {
  if (points.size() < 3) return SdfShape();
  return SdfShape([points = std::move(points)](Vector2 p) {
    // Kept squared through the loop, so only one square root is needed at the end.
    float nearest = Vector2::Dot(p - points[0], p - points[0]);
    bool isInside = false;
    // j trails i and starts at the last point, which brings in the closing edge.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
      const Vector2 e = points[j] - points[i];
      const Vector2 w = p - points[i];
      const float lengthSquared = Vector2::Dot(e, e);
      const float h =
          lengthSquared > 0.0f ? std::clamp(Vector2::Dot(w, e) / lengthSquared, 0.0f, 1.0f) : 0.0f;
      const Vector2 b = w - e * h;
      nearest = std::min(nearest, Vector2::Dot(b, b));
      // Crossing test of a ray to +x.
      if ((points[i].y > p.y) != (points[j].y > p.y) &&
          p.x < (points[j].x - points[i].x) * (p.y - points[i].y) / (points[j].y - points[i].y) +
                    points[i].x) {
        // Strict comparison at both ends counts a shared vertex once and skips horizontal edges,
        // so the division never meets a zero height.
        isInside = !isInside;
      }
    }
    const float distance = std::sqrt(nearest);
    return isInside ? -distance : distance;
  });
}

SdfShape SdfShape::Star(Vector2 centre, float outerRadius, float innerRadius) {
  std::vector<Vector2> points;
  constexpr float kPi = 3.14159265358979f;
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees from straight up, with even points on the outer radius and odd ones on
    // the inner.
    const float angle = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
    const float radius = (i % 2 == 0) ? outerRadius : innerRadius;
    points.push_back(centre + Vector2(std::cos(angle), std::sin(angle)) * radius);
  }
  return Polygon(std::move(points));
}

SdfShape SdfShape::Ring(Vector2 centre, float radius, float thickness) {
  // Radius 10 and thickness 4 fill the band from 8 to 12.
  return Circle(centre, radius).Outline(thickness);
}

SdfShape SdfShape::Union(const SdfShape& other) const {
  return SdfShape(
      [a = *this, b = other](Vector2 p) { return std::min(a.Distance(p), b.Distance(p)); });
}

SdfShape SdfShape::Subtract(const SdfShape& other) const {
  // Negating b swaps its inside and outside, so only points in a and outside b stay negative.
  return SdfShape(
      [a = *this, b = other](Vector2 p) { return std::max(a.Distance(p), -b.Distance(p)); });
}

SdfShape SdfShape::Intersect(const SdfShape& other) const {
  return SdfShape(
      [a = *this, b = other](Vector2 p) { return std::max(a.Distance(p), b.Distance(p)); });
}

SdfShape SdfShape::Offset(float amount) const {
  return SdfShape([a = *this, amount](Vector2 p) { return a.Distance(p) - amount; });
}

SdfShape SdfShape::Outline(float width) const {
  return SdfShape(
      [a = *this, half = width * 0.5f](Vector2 p) { return std::abs(a.Distance(p)) - half; });
}

SdfShape SdfShape::Translate(Vector2 offset) const {
  return SdfShape([a = *this, offset](Vector2 p) { return a.Distance(p - offset); });
}

SdfShape SdfShape::Rotate(float degrees) const {
  // The turn is about the origin, so a shape translated first also swings around it. At 90 degrees
  // the point (0, 1) samples the original at (1, 0).
  const float radians = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // The point turns the other way, which turns the shape by +degrees.
  return SdfShape([a = *this, c, s](Vector2 p) {
    return a.Distance({c * p.x + s * p.y, -s * p.x + c * p.y});
  });
}

float SdfShape::Distance(Vector2 point) const { return distance_ ? distance_(point) : kOutside; }

}  // namespace engine
