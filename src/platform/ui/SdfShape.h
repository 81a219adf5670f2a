#pragma once
// A 2D shape given by its signed distance: negative inside, positive outside, in the units of the
// canvas it is drawn on. Shapes are values built from primitives and combined; the sprite canvas
// turns the distance into antialiased coverage, so a picture stays crisp at the size it is painted.
// Combinations keep the distance exact outside for unions and close enough elsewhere for the
// one-pixel edge the canvas draws.
#include <functional>
#include <utility>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

class SdfShape {
 public:
  SdfShape() = default;
  explicit SdfShape(std::function<float(Vector2)> distance) : distance_(std::move(distance)) {}

  static SdfShape Circle(Vector2 centre, float radius);
  static SdfShape Ellipse(Vector2 centre, Vector2 radii);
  // halfSize per axis; corners rounded by cornerRadius (within the box).
  static SdfShape Box(Vector2 centre, Vector2 halfSize, float cornerRadius = 0.0f);
  // A stroke from a to b with round caps.
  static SdfShape Capsule(Vector2 a, Vector2 b, float radius);
  // A closed polygon, points in either winding; self-intersections fill by the even-odd rule.
  static SdfShape Polygon(std::vector<Vector2> points);
  // A five-pointed star with one point straight up.
  static SdfShape Star(Vector2 centre, float outerRadius, float innerRadius);
  // A ring (annulus) of the given mid radius and thickness.
  static SdfShape Ring(Vector2 centre, float radius, float thickness);

  SdfShape Union(const SdfShape& other) const;
  SdfShape Subtract(const SdfShape& other) const;
  SdfShape Intersect(const SdfShape& other) const;
  // Grown by amount (shrunk when negative).
  SdfShape Offset(float amount) const;
  // Only the band of the given width around the edge.
  SdfShape Outline(float width) const;
  SdfShape Translate(Vector2 offset) const;
  // Turned counter-clockwise by degrees about the origin.
  SdfShape Rotate(float degrees) const;

  // An empty shape is everywhere outside.
  float Distance(Vector2 point) const;

 private:
  std::function<float(Vector2)> distance_;
};

}  // namespace engine
