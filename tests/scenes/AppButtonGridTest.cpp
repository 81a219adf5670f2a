// The grid of the cross-promotion page on its own: any number of cells stays inside the area
// without overlapping, shrinking when the rows or columns would not fit, and cells added after it
// was shown are arranged on the next frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"
#include "scenes/AppButtonGrid.h"
#include "support/EngineFixture.h"

namespace brine {
namespace {

// Checks where a grid puts its cells by measuring the laid-out rectangles of real sprites.
// BuildGrid loads a scene with an inactive page holding the grid and its container, AddCell puts
// sprites into that container, and a test then activates the page and reads the result through
// CellRects. BuildGrid has to come first, because AddCell uses the grid and container it stores.
bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  // Strict comparisons let neighbours share an edge: spans 0 to 10 and 10 to 20 give 10 < 10,
  // which is false, so they do not overlap.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class AppButtonGridTest : public engine_test::EngineFixture {
 protected:
  void BuildGrid(int cellCount) {
    LoadScene("Grid", [this, cellCount] {
      engine::GameObject* root = engine::GameObject::Create("UI");
      root->AddComponent<engine::UIRoot>();
      page = engine::GameObject::Create("Page");
      page->transform()->SetParent(root->transform(), false);
      // Inactive before the grid is attached, so the grid first becomes active with its container
      // set and the starting cells in place.
      page->SetActive(false);
      container = engine::GameObject::Create("Cells");
      container->transform()->SetParent(page->transform(), false);
      grid = page->AddComponent<AppButtonGrid>();
      grid->cells = container->transform();
      for (int i = 0; i < cellCount; ++i) AddCell();
    });
  }

  void AddCell() {
    engine::GameObject* cell = engine::GameObject::Create("Cell");
    cell->transform()->SetParent(container->transform(), false);
    auto* sprite = cell->AddComponent<engine::Sprite>();
    sprite->anchor = engine::UIAnchor::kCenter;
    // Smaller than the cell, as an icon with its name is, so neighbours may not even touch.
    sprite->size = grid->cellSize * 0.9f;
  }

  std::vector<engine::UIRect> CellRects() const {
    std::vector<engine::UIRect> rects;
    for (auto* sprite : container->GetComponentsInChildren<engine::Sprite>()) {
      rects.push_back(sprite->layoutRect());
    }
    return rects;
  }

  void ExpectInsideAreaWithoutOverlap() const {
    std::vector<engine::UIRect> rects = CellRects();
    // Rectangles are measured from the centre of the area, so the limits are plus and minus half
    // its size, with 0.01 of slack for rounding.
    const engine::Vector2 half = grid->areaSize * 0.5f;
    for (size_t i = 0; i < rects.size(); ++i) {
      SCOPED_TRACE("cell " + std::to_string(i));
      EXPECT_GE(rects[i].x, -half.x - 0.01f);
      EXPECT_GE(rects[i].y, -half.y - 0.01f);
      EXPECT_LE(rects[i].max().x, half.x + 0.01f);
      EXPECT_LE(rects[i].max().y, half.y + 0.01f);
      // Comparing only with earlier cells tests each pair once and never a cell with itself.
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(rects[i], rects[j])) << "cell " << j;
    }
  }

  engine::GameObject* page = nullptr;
  engine::GameObject* container = nullptr;
  AppButtonGrid* grid = nullptr;
};

TEST_F(AppButtonGridTest, AnyNumberOfCellsFitsTheAreaWithoutOverlap) {
  for (int count : {1, 3, 4, 5, 8, 9, 17}) {
    SCOPED_TRACE(std::to_string(count) + " cells");
    BuildGrid(count);
    Step();
    page->SetActive(true);
    // No frame is stepped after activation, so the cells must already be arranged when the page is
    // shown.
    ASSERT_EQ(static_cast<int>(CellRects().size()), count);
    ExpectInsideAreaWithoutOverlap();
  }
}

TEST_F(AppButtonGridTest, FewCellsKeepTheirSizeAndSitCentred) {
  BuildGrid(3);
  Step();
  page->SetActive(true);
  std::vector<engine::UIRect> rects = CellRects();
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_FLOAT_EQ(rects[0].width, grid->cellSize.x * 0.9f);
  // Three cells share one row: the middle one sits at zero and the outer two mirror each other.
  EXPECT_FLOAT_EQ(rects[1].center().x, 0.0f);
  EXPECT_FLOAT_EQ(rects[0].center().x, -rects[2].center().x);
  EXPECT_FLOAT_EQ(rects[0].center().y, 0.0f);
}

TEST_F(AppButtonGridTest, CellsAddedWhileShownAreArrangedNextFrame) {
  BuildGrid(0);
  Step();
  page->SetActive(true);
  for (int i = 0; i < 6; ++i) AddCell();
  Step();
  ExpectInsideAreaWithoutOverlap();
}

}  // namespace
}  // namespace brine
