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
  // One cross-section of a Loft: an ellipse across x and y around (0, y) at z.
  struct LoftSection {
    float z;
    float y;
    float halfWidth;
    float halfHeight;
  };
  // A smooth body through sections in order along z (at least two): rings of segments vertices
  // (at least 3) joined into a tube with shared vertices and averaged normals, so it shades
  // without seams. An end section with no width or height closes the body in one point; an
  // open end is capped by a point at its centre.
  static Mesh Loft(const std::vector<LoftSection>& sections, int segments = 16,
                   Color color = Color::white);
  // A thin fin or fluke: outline (at least 3 points, in order round it, every one seen from
  // centre without crossing the outline) lies in the plane through the origin spanned by axisA
  // and axisB (point (a, b) at a·axisA + b·axisB); it is thickness thick at centre and sharp at
  // the outline. Faces are flat, so the edge reads crisp.
  static Mesh Blade(const std::vector<Vector2>& outline, Vector2 centre, float thickness,
                    Vector3 axisA, Vector3 axisB, Color color = Color::white);
  // A flat rectangle in the xz plane facing up, size.x by size.y, cells × cells quads.
  static Mesh Plane(Vector2 size, int cells = 1, Color color = Color::white);
  // A flat square grid in the xz plane facing up, centred on the origin, reaching radius along
  // both axes, with 2 × halfCells cells a side that grow from innerStep metres at the centre to
  // coarse ones at the edge: fine where a camera at the centre looks closely, few vertices far
  // away. Vertices are shared, uv is the vertex's x and z in metres. halfCells at least 1; the
  // inner step is capped so the cells grow outwards.
  static Mesh GradedGrid(float radius, int halfCells, float innerStep, Color color = Color::white);
  // A grid of width × length samples, heights[z * width + x], cellSize apart, with its first
  // sample at the origin and the grid running along +x and +z. Missing samples (a short vector)
  // read as 0. colorOf, when given, paints each vertex by its height (sand, grass, rock).
  static Mesh HeightField(int width, int length, const std::vector<float>& heights, float cellSize,
                          Color color = Color::white,
                          const std::function<Color(float)>& colorOf = nullptr);
  // Cuts a grid of width × length vertices laid out as HeightField lays them out into tiles of
  // at most tileCells × tileCells cells, row by row from the first sample. A tile keeps its
  // corners' positions, normals, colours and uv as they are in the whole grid, so the tiles meet
  // without seams in shape or light; each can then be culled on its own. An empty list when the
  // grid does not hold width × length vertices.
  static std::vector<Mesh> GridTiles(const Mesh& grid, int width, int length, int tileCells);
};

}  // namespace engine
