#pragma once
// Low-poly shapes made in code, so scenes need no asset files. Every shape is centred on its
// object's origin unless said otherwise, painted in one colour (vertex colours), with normals,
// uv and bounds filled in. Flat faces (box, cone sides, plane) get their own vertices for hard
// edges; the ellipsoid and the height field are smooth. Counts below their minimum are raised
// to it, so bad scene values give a coarse shape rather than none.
#include <functional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/rendering/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  static Mesh Box(Vector3 size, Color color = Color::white);
  // segments around (at least 3), rings from pole to pole (at least 2).
  static Mesh Ellipsoid(Vector3 radii, int segments = 12, int rings = 8,
                        Color color = Color::white);
  static Mesh Sphere(float radius, int segments = 12, int rings = 8, Color color = Color::white) {
    return Ellipsoid({radius, radius, radius}, segments, rings, color);
  }
  // Stands on y = 0 and points up the y axis to height; a topRadius above 0 cuts the tip off
  // (a cylinder when it equals radius). Capped at both ends. segments at least 3.
  static Mesh Cone(float radius, float height, int segments = 8, Color color = Color::white,
                   float topRadius = 0.0f);
  // A flat rectangle in the xz plane facing up, size.x by size.y, cells × cells quads.
  static Mesh Plane(Vector2 size, int cells = 1, Color color = Color::white);
  // A grid of width × length samples, heights[z * width + x], cellSize apart, with its first
  // sample at the origin and the grid running along +x and +z. Missing samples (a short vector)
  // read as 0. colorOf, when given, paints each vertex by its height (sand, grass, rock).
  static Mesh HeightField(int width, int length, const std::vector<float>& heights, float cellSize,
                          Color color = Color::white,
                          const std::function<Color(float)>& colorOf = nullptr);
};

}  // namespace engine
