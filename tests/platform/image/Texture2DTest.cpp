/*
 * Checks that textures survive a trip through PNG, that bad data leaves them unchanged, and that
 * the resource registry finds them by path. The plain texture tests need no engine; the registry
 * test runs inside the engine fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/image/Resources.h"
#include "platform/image/Texture2D.h"
#include "support/EngineFixture.h"

namespace {

TEST(Texture2DTest, PngRoundTripKeepsEveryPixel) {
  engine::Texture2D original(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Red varies with x, green with y and alpha with x, so swapped axes, rows or channels would
      // show. Pixel (2, 1) is (160, 200, 7, 253).
      original.SetPixel(x, y,
                        {static_cast<uint8_t>(x * 80), static_cast<uint8_t>(y * 200), 7,
                         static_cast<uint8_t>(255 - x)});
    }
  }
  std::vector<uint8_t> png = original.EncodeToPNG();
  ASSERT_GT(png.size(), 8u);
  // Starts with another size on purpose: LoadImage must take on the size of the file.
  engine::Texture2D decoded(125, 125);
  ASSERT_TRUE(decoded.LoadImage(png));
  EXPECT_EQ(decoded.width(), 3);
  EXPECT_EQ(decoded.height(), 2);
  EXPECT_EQ(decoded.pixels(), original.pixels());
  EXPECT_EQ(decoded.GetPixel(2, 1), (engine::Color32{160, 200, 7, 253}));
}

TEST(Texture2DTest, BadImageDataLeavesTheTextureAsItWas) {
  // The failures below are expected, so their log lines stay off the console. The setting is
  // global and is switched back at the end.
  engine::Log::SetEchoToStderr(false);
  engine::Texture2D texture(2, 2);
  texture.SetPixel(0, 0, {1, 2, 3, 4});
  std::vector<uint8_t> png = texture.EncodeToPNG();
  // Half a file still begins like a PNG, so it gets further than the other two before it is
  // refused.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  std::vector<std::vector<uint8_t>> cases = {{}, {'n', 'o', 't'}, truncated};
  for (const auto& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    EXPECT_FALSE(texture.LoadImage(bytes));
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.GetPixel(0, 0), (engine::Color32{1, 2, 3, 4}));
  }
  EXPECT_TRUE(engine::Log::CapturedContains("Texture2D - LoadImage"));
  engine::Log::SetEchoToStderr(true);
}

// The registry belongs to the fixture's engine.
class ResourcesTest : public engine_test::EngineFixture {};

// Neither a subfolder's image nor a name that merely begins with the folder's name belongs to the
// listing. B is registered before A, yet the result is in order of name, with the folder cut off.
TEST_F(ResourcesTest, FolderListingHoldsOnlyItsOwnImages) {
  engine::Resources::RegisterText("MoreGames", "<plist/>");
  engine::Resources::RegisterTexture("MoreGames/B", std::make_shared<engine::Texture2D>(1, 1));
  engine::Resources::RegisterTexture("MoreGames/A", std::make_shared<engine::Texture2D>(1, 1));
  engine::Resources::RegisterTexture("MoreGames/Old/C", std::make_shared<engine::Texture2D>(1, 1));
  engine::Resources::RegisterTexture("MoreGamesX", std::make_shared<engine::Texture2D>(1, 1));
  auto all = engine::Resources::LoadAllTextures("MoreGames");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "A");
  EXPECT_EQ(all[1].name, "B");
  EXPECT_EQ(engine::Resources::LoadText("MoreGames").value_or(""), "<plist/>");
  EXPECT_FALSE(engine::Resources::LoadText("Nothing").has_value());
  EXPECT_EQ(engine::Resources::LoadTexture("Nothing"), nullptr);
}

}  // namespace
