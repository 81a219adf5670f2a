/*
 * Checks how an atlas places named cells, refuses bad entries and paints its texture. Tests add
 * cells with a size and a painter, look them up with Find() for their position, and compare the
 * layout or the pixels from texture(). Positions count from y = 0, and neighbouring cells must
 * keep at least kPadding between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/image/Texture2D.h"
#include "platform/ui/SdfShape.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/SpriteCanvas.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::Color;
using engine::SdfShape;
using engine::SpriteAtlas;
using engine::SpriteCanvas;

class SpriteAtlasTest : public EngineFixture {};

// Stock painter for the tests. The pixel test expects this circle to cover the centre of its cell
// and leave the sampled corner clear.
void Disc(SpriteCanvas& canvas) { canvas.Fill(SdfShape::Circle({}, 0.5f), Color::white); }

TEST_F(SpriteAtlasTest, CellsArePackedApartAndNamesResolveBeforeAnyPixels) {
  SpriteAtlas atlas;
  ASSERT_TRUE(atlas.Add("A", 600, 40, Disc));
  ASSERT_TRUE(atlas.Add("B", 600, 30, Disc, 8.0f));
  ASSERT_TRUE(atlas.Alias("B2", "B"));
  const engine::SpriteCell* a = atlas.Find("A");
  const engine::SpriteCell* b = atlas.Find("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // An alias shares the target's cell rather than copying it, so the pointers are equal.
  EXPECT_EQ(atlas.Find("B2"), b);
  EXPECT_EQ(atlas.Find("C"), nullptr);
  // Too wide for the first row, B starts a new one below A with the padding between.
  EXPECT_EQ(b->x, 0);
  EXPECT_EQ(b->y, a->height + SpriteAtlas::kPadding);
  EXPECT_FLOAT_EQ(b->border, 8.0f);
  // The height ends at the lowest cell, with no padding after it.
  EXPECT_EQ(atlas.height(), b->y + b->height);

  // A null target means Add(), any other Alias(). The rows are a name already taken, a cell one
  // unit too wide, an alias whose name is taken, and an alias to an unknown cell.
  const struct {
    const char* name;
    int width;
    const char* target;
  } refused[] = {{"A", 10, nullptr},
                 {"Wide", SpriteAtlas::kWidth + 1, nullptr},
                 {"A", 0, "B"},
                 {"D", 0, "Nothing"}};
  for (const auto& entry : refused) {
    SCOPED_TRACE(entry.name);
    // Without this, the message from an earlier row would satisfy the check for a later one.
    engine::Log::ClearCaptured();
    const bool isAdded = entry.target ? atlas.Alias(entry.name, entry.target)
                                      : atlas.Add(entry.name, entry.width, 10, Disc);
    EXPECT_FALSE(isAdded);
    EXPECT_TRUE(engine::Log::CapturedContains("SpriteAtlas: cannot"));
  }
}

TEST_F(SpriteAtlasTest, ShortCellsFillTheGapsBesideTallOnesAndNoTwoCellsTouch) {
  SpriteAtlas atlas;
  ASSERT_TRUE(atlas.Add("Tall", 600, 100, Disc));
  ASSERT_TRUE(atlas.Add("Wide", 600, 30, Disc));
  // At 40 high, Small fits in the space right of Tall, which is 100 high, even though Wide has
  // already opened a row below. The atlas therefore grows no taller.
  ASSERT_TRUE(atlas.Add("Small", 300, 40, Disc));
  const engine::SpriteCell* small = atlas.Find("Small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->x, 600 + SpriteAtlas::kPadding) << "beside Tall, not below Wide";
  EXPECT_EQ(small->y, 0);
  EXPECT_EQ(atlas.height(), 100 + SpriteAtlas::kPadding + 30);

  // A mixed crowd: every cell inside the texture, padded from every other.
  const int sizes[][2] = {{128, 128}, {256, 128}, {8, 8},   {512, 256}, {64, 64}, {1024, 20},
                          {128, 128}, {256, 128}, {32, 32}, {300, 90},  {128, 128}, {700, 60}};
  std::vector<const engine::SpriteCell*> cells;
  // Goes through the 12 sizes three times; both 12s must match the number of rows in the table.
  for (int i = 0; i < 3 * 12; ++i) {
    const int* size = sizes[i % 12];
    const std::string name = "cell" + std::to_string(i);
    ASSERT_TRUE(atlas.Add(name, size[0], size[1], Disc));
    // The pointers are kept while more cells are added, so cells must not move in memory when the
    // atlas grows.
    cells.push_back(atlas.Find(name));
  }
  // Wide reaches lowest of the three cells added before the crowd, and those are not in the list,
  // so the search for the bottom starts from it.
  int bottom = atlas.Find("Wide")->y + 30;
  for (size_t i = 0; i < cells.size(); ++i) {
    const engine::SpriteCell& a = *cells[i];
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + a.width, SpriteAtlas::kWidth);
    bottom = std::max(bottom, a.y + a.height);
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const engine::SpriteCell& b = *cells[j];
      // A full padding's gap on any one of the four sides is enough to keep two rectangles apart.
      const bool isApart = a.x + a.width + SpriteAtlas::kPadding <= b.x ||
                           b.x + b.width + SpriteAtlas::kPadding <= a.x ||
                           a.y + a.height + SpriteAtlas::kPadding <= b.y ||
                           b.y + b.height + SpriteAtlas::kPadding <= a.y;
      EXPECT_TRUE(isApart) << "cells " << i << " and " << j;
    }
  }
  EXPECT_EQ(atlas.height(), bottom);
  EXPECT_EQ(atlas.texture().height(), atlas.height());
}

TEST_F(SpriteAtlasTest, PaintersDrawAntialiasedShapesInsideTheirOwnCellOnly) {
  SpriteAtlas atlas;
  atlas.Add("Full", 20, 20, [](SpriteCanvas& c) { c.Fill(SdfShape::Box({}, {5, 5}), Color::red); });
  atlas.Add("Disc", 20, 20, Disc);
  const engine::Texture2D& pixels = atlas.texture();
  const engine::SpriteCell* full = atlas.Find("Full");
  const engine::SpriteCell* disc = atlas.Find("Disc");
  EXPECT_EQ(pixels.GetPixel(full->x + full->width - 1, full->y).r, 255);
  // The padding between cells stays clear even under a shape far larger than its cell.
  EXPECT_EQ(pixels.GetPixel(full->x + full->width, full->y).a, 0);
  EXPECT_EQ(pixels.GetPixel(disc->x + 10, disc->y + 10).a, 255);
  EXPECT_EQ(pixels.GetPixel(disc->x, disc->y).a, 0);
  // The rim is partly covered: the edge is smooth, not stepped.
  int partial = 0;
  // The row through the middle crosses the rim once on the left and once on the right, so at least
  // two pixels should be partly covered.
  for (int x = 0; x < disc->width; ++x) {
    const auto alpha = pixels.GetPixel(disc->x + x, disc->y + 10).a;
    if (alpha > 0 && alpha < 255) ++partial;
  }
  EXPECT_GE(partial, 2);
}

}  // namespace
}  // namespace engine_test
