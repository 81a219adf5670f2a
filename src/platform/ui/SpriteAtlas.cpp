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
  if (Find(name) != nullptr || width < 1 || height < 1 || width > kWidth || !paint) {
    Log::Write("SpriteAtlas: cannot add '" + name + "' (" + std::to_string(width) + " x " +
               std::to_string(height) + "): the name is taken, the size is outside 1.." +
               std::to_string(kWidth) + " or it has no painter");
    return false;
  }
  if (shelfX_ + width > kWidth) {
    shelfY_ += shelfHeight_ + kPadding;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  Entry entry;
  entry.cell = {shelfX_, shelfY_, width, height, std::max(border, 0.0f)};
  entry.paint = std::move(paint);
  cells_.emplace(name, std::move(entry));
  order_.push_back(name);
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  // A texture painted already would miss the new cell.
  texture_.reset();
  ++version_;
  return true;
}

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
  if (cell != cells_.end()) return &cell->second.cell;
  auto alias = aliases_.find(name);
  if (alias == aliases_.end()) return nullptr;
  return &cells_.at(alias->second).cell;
}

const Texture2D& SpriteAtlas::texture() const {
  if (texture_) return *texture_;
  texture_ = std::make_unique<Texture2D>(kWidth, std::max(height(), 1));
  for (const std::string& name : order_) {
    const Entry& entry = cells_.at(name);
    SpriteCanvas canvas(*texture_, entry.cell.x, entry.cell.y, entry.cell.width, entry.cell.height);
    entry.paint(canvas);
  }
  return *texture_;
}

void SpriteAtlas::ReleasePixels() const { texture_.reset(); }

}  // namespace engine
