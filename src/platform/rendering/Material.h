#pragma once
// How a surface looks: a colour, optionally a texture, and a uv offset and scale applied to
// the mesh's uv (scrolling the offset each frame moves water). A texture is either named (the
// drawing back end looks the name up among its textures) or given as pixels here; pixels win
// when both are set. Materials are shared by the renderers that use them, so changing one
// changes all of them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace engine {

// How the drawing back end shades a material's meshes.
enum class MaterialShading : std::uint8_t {
  // Lit by the sun and the ambient light, faded by fog.
  kLit,
  // The sea: the mesh (a MeshBuilder::GradedGrid with 1 m inner cells) is laid around the
  // camera, its centre at the camera's x and z snapped to whole metres and at the object's
  // height, and moved by WaterWaves in the vertex shader; the texture is laid over the world's
  // x and z in metres (times the texture scale, plus the offset) as a drifting pattern; the sky
  // reflects in it, the sun glints on it and it fades into the horizon with distance.
  kWater
};

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = Color::white)
      : name(std::move(name)), color(color) {}

  std::string name;
  // Multiplies the texture and the mesh's vertex colours; alpha below 1 blends.
  Color color = Color::white;
  std::string mainTextureName;
  // Added to the mesh's uv after scaling; uv wraps around.
  Vector2 mainTextureOffset;
  Vector2 mainTextureScale{1.0f, 1.0f};
  MaterialShading shading = MaterialShading::kLit;

  bool hasPixels() const { return !pixels_.empty(); }
  int textureWidth() const { return textureWidth_; }
  int textureHeight() const { return textureHeight_; }
  // RGBA, 8 bits per channel, rows from the bottom up.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // rgba must hold width × height × 4 bytes; otherwise the call logs, keeps the old texture and
  // returns false. A bumped version tells the back end to upload again.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  void ClearPixels();
  // Changes whenever the pixels change.
  std::uint32_t pixelsVersion() const { return pixelsVersion_; }

 private:
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint32_t pixelsVersion_ = 0;
};

}  // namespace engine
