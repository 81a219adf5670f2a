#pragma once
// A set of named pictures packed into one texture, so the whole UI draws from a single image.
// Contract:
// - Add reserves a cell at once (lookups work headless, before and without any pixels); its
//   painter runs when texture() is first asked for, which the drawing back end does. Cells are
//   placed in the order added, each as low as it fits on the skyline of those before (a short
//   icon fills the gap beside a tall picture instead of starting a row), two pixels apart so
//   filtering never bleeds.
// - A cell with a border is stretched as nine slices: the border pixels of each edge keep their
//   size and only the middle stretches (rounded buttons and panels of any size).
// - Aliases give a cell a second name; Find resolves either, and null means the name is unknown.
// - Built once, then read only; share it between UI roots with a shared_ptr to const.
// - A drawing back end that keeps its own copy of the pixels may release the atlas's
//   (ReleasePixels); texture() paints them again whenever they are asked for. version() changes
//   with every cell added, so a kept copy knows when it misses one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteCanvas;
class Texture2D;

struct SpriteCell {
  // Texture pixels, rows counted from the top.
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Pixels of each edge kept unscaled; 0 stretches the whole picture.
  float border = 0.0f;
};

class SpriteAtlas {
 public:
  using Painter = std::function<void(SpriteCanvas&)>;
  static constexpr int kWidth = 1024;
  static constexpr int kPadding = 2;

  SpriteAtlas();
  ~SpriteAtlas();

  // False, with a log line, for a name taken already, a size outside 1..kWidth or no painter.
  bool Add(const std::string& name, int width, int height, Painter paint, float border = 0.0f);
  // False, with a log line, when target is unknown or name is taken.
  bool Alias(const std::string& name, const std::string& target);

  const SpriteCell* Find(const std::string& name) const;
  int height() const { return height_; }

  // The packed pixels, painted on the first call (and the first after ReleasePixels).
  const Texture2D& texture() const;
  // Lets the painted pixels go; the cells and their painters stay.
  void ReleasePixels() const;
  int version() const { return version_; }

 private:
  struct Entry {
    SpriteCell cell;
    Painter paint;
  };
  // A run of columns whose free space starts at row y.
  struct SkylineStep {
    int x;
    int y;
    int width;
  };

  // The lowest free spot for a cell of width x height, leftmost among equals.
  void FindSpot(int width, int height, int* x, int* y) const;
  void RaiseSkyline(int x, int y, int width, int height);

  std::map<std::string, Entry> cells_;
  std::map<std::string, std::string> aliases_;
  std::vector<std::string> order_;
  // Widths and heights include the padding after each cell; the last column's padding may
  // stand past the edge.
  std::vector<SkylineStep> skyline_{{0, 0, kWidth + kPadding}};
  int height_ = 0;
  int version_ = 0;
  mutable std::unique_ptr<Texture2D> texture_;
};

}  // namespace engine
