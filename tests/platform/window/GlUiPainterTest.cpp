#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "platform/rendering/gl/GlUiPainter.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace {

engine::EngineOptions Windowed() {
  engine::EngineOptions options;
  options.isHeadless = false;
  return options;
}

class GlUiPainterTest : public engine_test::EngineFixture {
 protected:
  GlUiPainterTest() : engine_test::EngineFixture(Windowed()) {}

  void SetUp() override {
    window_ = engine_test::MakeOffscreenWindow();
    ASSERT_NE(window_, nullptr) << "offscreen window unavailable";
    painter_ = std::make_unique<engine::GlUiPainter>();
    ASSERT_TRUE(painter_->Init());
    if (painter_->fontSizes().empty()) GTEST_SKIP() << "fonts-comfortaa is not installed";
  }
  // The painter's GL objects must go while the window's context exists.
  void TearDown() override { painter_.reset(); }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::GlUiPainter> painter_;
};

// Resizes in the order a player might drag a window through: the design's sizes at 720p and
// below, a small stretch keeping them, and the large screens multiplying them by their scale.
TEST_F(GlUiPainterTest, FontSizesFollowTheViewportScaleAndARebuildReplacesTheTexture) {
  struct Case {
    int width;
    int height;
    std::vector<float> sizes;
  };
  const std::vector<float> design = {20.0f, 34.0f, 60.0f, 120.0f};
  const std::vector<float> fourK = {60.0f, 102.0f, 180.0f, 360.0f};
  const std::vector<Case> cases = {
      {1280, 720, design},
      {1350, 760, design},
      {3840, 2160, fourK},
      {1280, 720, design},
      {1920, 1080, {30.0f, 51.0f, 90.0f, 180.0f}},
      {720, 1280, design},
      {640, 360, design},
      {3840, 2160, fourK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::UISystem::Get().SetScreenSize({static_cast<float>(c.width),
                                           static_cast<float>(c.height)});
    painter_->Paint(c.width, c.height);
    EXPECT_EQ(painter_->fontSizes(), c.sizes);
    EXPECT_EQ(painter_->liveFontTextureCount(), 1);
  }
}

TEST_F(GlUiPainterTest, LabelsAt4kDrawWithAFontAtLeastTheirSize) {
  engine::UISystem::Get().SetScreenSize({3840.0f, 2160.0f});
  painter_->Paint(3840, 2160);
  // A 56-unit title at the 4K screen's scale of 3, body text and the splash's 120-unit title.
  for (float pixelSize : {168.0f, 72.0f, 360.0f}) {
    SCOPED_TRACE(pixelSize);
    EXPECT_GE(painter_->FontSizeFor(pixelSize), pixelSize);
  }
}

}  // namespace
