/*
 * Packs cells with a skyline, the lower limit of the used space in each run of columns. Add finds
 * a spot, raises the skyline over it and stores the painter; pixels appear only when texture()
 * replays the painters in the order added. Adding a cell drops pixels painted earlier, so a
 * reference from texture() must not be kept across Add or ReleasePixels.
 */
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/image/Texture2D.h"
#include "platform/ui/SpriteCanvas.h"

namespace engine {

SpriteAtlas::SpriteAtlas() = default;

SpriteAtlas::~SpriteAtlas() = default;

bool SpriteAtlas::Add(const std::string& name, int width, int height, Painter paint, float border) {
  // Find covers aliases too, so a cell cannot hide one. The width limit guarantees that FindSpot
  // can at least use column 0, and so sets x and y.
  if (Find(name) != nullptr || width < 1 || height < 1 || width > kWidth || !paint) {
    Log::Write("SpriteAtlas: cannot add '" + name + "' (" + std::to_string(width) + " x " +
               std::to_string(height) + "): the name is taken, the size is outside 1.." +
               std::to_string(kWidth) + " or it has no painter");
    return false;
  }
  int x = 0;
  int y = 0;
  FindSpot(width, height, &x, &y);
  RaiseSkyline(x, y, width, height);
  Entry entry;
  entry.cell = {x, y, width, height, std::max(border, 0.0f)};
  entry.paint = std::move(paint);
  cells_.emplace(name, std::move(entry));
  order_.push_back(name);
  height_ = std::max(height_, y + height);
  // A texture painted already would miss the new cell.
  texture_.reset();
  ++version_;
  return true;
}

void SpriteAtlas::FindSpot(int width, int height, int* x, int* y) const {
  int bestBottom = -1;
  for (const SkylineStep& start : skyline_) {
    // Steps run from left to right, so once one start is too far right, the later ones are too.
    if (start.x + width > kWidth) break;
    const int end = start.x + width + kPadding;
    int top = 0;
    for (const SkylineStep& step : skyline_) {
      if (step.x < end && step.x + step.width > start.x) top = std::max(top, step.y);
    }
    // The strict comparison keeps the leftmost of equal spots. After a 100 x 50 cell, a 200 x 30
    // one would end at row 82 from column 0 but at row 30 from column 102, so it goes to (102, 0).
    if (bestBottom < 0 || top + height < bestBottom) {
      bestBottom = top + height;
      *x = start.x;
      *y = top;
    }
  }
}

// Replaces the steps under the new cell and its padding by one step below it. A first 100 x 50
// cell leaves a step at row 52 for columns 0 to 101 and row 0 from column 102 on.
void SpriteAtlas::RaiseSkyline(int x, int y, int width, int height) {
  const int end = x + width + kPadding;
  std::vector<SkylineStep> raised;
  for (const SkylineStep& step : skyline_) {
    const int stepEnd = step.x + step.width;
    if (stepEnd <= x || step.x >= end) {
      raised.push_back(step);
      continue;
    }
    // What the new cell leaves uncovered of a step it overlaps stays as it was.
    if (step.x < x) raised.push_back({step.x, step.y, x - step.x});
    if (stepEnd > end) raised.push_back({end, step.y, stepEnd - end});
  }
  raised.push_back({x, y + height + kPadding, width + kPadding});
  std::sort(raised.begin(), raised.end(),
            [](const SkylineStep& a, const SkylineStep& b) { return a.x < b.x; });
  // Neighbours at the same row are merged, which keeps the list short for FindSpot's nested loops.
  skyline_.clear();
  for (const SkylineStep& step : raised) {
    if (!skyline_.empty() && skyline_.back().y == step.y) {
      skyline_.back().width += step.width;
    } else {
      skyline_.push_back(step);
    }
  }
}

// The target must be a cell, not another alias, so Find needs one hop and its at() finds the
// target, as cells are not removed.
bool SpriteAtlas::Alias(const std::string& name, const std::string& target) {
  if (Find(name) != nullptr || cells_.count(target) == 0) {
    Log::Write("SpriteAtlas: cannot alias '" + name + "' to '" + target +
               "': the name is taken or the target is not a cell");
    return false;
  }
  aliases_.emplace(name, target);
  return true;
}

const SpriteCell* SpriteAtlas::Find(const std::string& name) const {
  auto cell = cells_.find(name);
  // Map nodes do not move, so this pointer stays valid while more cells are added.
  if (cell != cells_.end()) return &cell->second.cell;
  auto alias = aliases_.find(name);
  if (alias == aliases_.end()) return nullptr;
  return &cells_.at(alias->second).cell;
}

const Texture2D& SpriteAtlas::texture() const {
  if (texture_) return *texture_;
  // An empty atlas still gets one row.
  texture_ = std::make_unique<Texture2D>(kWidth, std::max(height(), 1));
  // Painters run again after each release, so they must be repeatable and whatever they capture
  // must live as long as the atlas may paint.
  for (const std::string& name : order_) {
    const Entry& entry = cells_.at(name);
    SpriteCanvas canvas(*texture_, entry.cell.x, entry.cell.y, entry.cell.width, entry.cell.height);
    entry.paint(canvas);
  }
  return *texture_;
}

void SpriteAtlas::ReleasePixels() const { texture_.reset(); }

}  // namespace engine
