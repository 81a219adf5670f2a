/*
 * Checks a writer that takes an image row by row and puts the finished PNG in place only when
 * Finish succeeds. The order is Open, one WriteRow for each row, then Finish; a step out of turn
 * or a wrong number of rows returns false. Written files are read back through PngDecoder and
 * compared pixel by pixel. The failing cases make sure that an older file of the same name
 * survives and that no partial file stays behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/image/PngDecoder.h"
#include "platform/image/PngStreamWriter.h"
#include "platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class PngStreamWriterTest : public ::testing::Test {
 protected:
  // Stops the test when there is no folder: joined to an empty path, the file names would point
  // into the working directory.
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

  static Bytes Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Must stay above folder_, since members are initialised in the order of their declaration and
  // folder_ reads this one's path.
  const engine::TempFolder temp_;
  const fs::path folder_{temp_.path()};
};

// Rows that make every filter the best somewhere: flat runs, ramps across and down, and noise
// that no filter helps.
Bytes Pixels(int width, int height, int channels, uint32_t seed) {
  // A fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 random(seed);
  Bytes pixels(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const size_t i = (static_cast<size_t>(y) * width + x) * channels + c;
        // Bands of four rows take turns: rows 0 to 3 are flat, 4 to 7 ramp across, 8 to 11 ramp
        // mostly down, 12 to 15 are noise, then it starts over. An image needs at least 13 rows to
        // meet all four.
        switch ((y / 4) % 4) {
          case 0: pixels[i] = static_cast<uint8_t>(40 * c + 7); break;
          case 1: pixels[i] = static_cast<uint8_t>(3 * x + 11 * c); break;
          case 2: pixels[i] = static_cast<uint8_t>(5 * y + x / 3 + c); break;
          default: pixels[i] = static_cast<uint8_t>(random()); break;
        }
      }
    }
  }
  return pixels;
}

TEST_F(PngStreamWriterTest, RowsComeBackFromTheFileAsTheyWereGiven) {
  struct Case {
    int width;
    int height;
    int channels;
  };
  // One pixel; odd sizes; noise larger than the writer's output buffer (several data chunks).
  for (const Case& c : {Case{1, 1, 3}, Case{37, 19, 3}, Case{33, 21, 4}, Case{300, 240, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " x " +
                 std::to_string(c.channels));
    // The largest case holds 300 * 240 * 3 = 216000 bytes, a quarter of them noise that hardly
    // compresses.
    const Bytes pixels = Pixels(c.width, c.height, c.channels, 5);
    const fs::path path = folder_ / "image.png";
    engine::PngStreamWriter png;
    ASSERT_TRUE(png.Open(path.string(), c.width, c.height, c.channels));
    const size_t rowBytes = static_cast<size_t>(c.width) * c.channels;
    for (int y = 0; y < c.height; ++y) ASSERT_TRUE(png.WriteRow(pixels.data() + y * rowBytes));
    ASSERT_TRUE(png.Finish()) << png.error();
    EXPECT_TRUE(png.error().empty());
    EXPECT_FALSE(png.Finish()) << "a finished file is not finished twice";
    EXPECT_FALSE(fs::exists(path.string() + ".part"));

    const Bytes file = Read(path);
    engine::PngDecoder::Image image;
    std::string error;
    ASSERT_TRUE(engine::PngDecoder::Decode(file.data(), file.size(), &image, &error, 1024))
        << error;
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    // The decoder returns four channels whatever the file held, so three-channel pixels are
    // expected back with an alpha of 255.
    Bytes expected;
    for (size_t i = 0; i < pixels.size(); i += c.channels) {
      expected.insert(expected.end(), pixels.begin() + i, pixels.begin() + i + 3);
      expected.push_back(c.channels == 4 ? pixels[i + 3] : 255);
    }
    EXPECT_EQ(image.rgba, expected);
  }
}

TEST_F(PngStreamWriterTest, AFailedOrAbandonedWriteLeavesTheOlderFileAsItWas) {
  const fs::path path = folder_ / "shot.png";
  const Bytes row(4 * 3, 9);
  struct Case {
    const char* what;
    int rowsGiven;
    bool isFinished;
  };
  // The first case calls Finish one row short. The second gives both rows but never calls Finish,
  // so even a complete image must not replace the older file by itself.
  for (const Case& c : {Case{"too few rows", 1, true}, Case{"abandoned", 2, false}}) {
    SCOPED_TRACE(c.what);
    Write(path, "older");
    {
      engine::PngStreamWriter png;
      ASSERT_TRUE(png.Open(path.string(), 4, 2, 3));
      for (int i = 0; i < c.rowsGiven; ++i) ASSERT_TRUE(png.WriteRow(row.data()));
      if (c.isFinished) {
        EXPECT_FALSE(png.Finish());
        EXPECT_NE(png.error().find("1 of 2 rows"), std::string::npos) << png.error();
      }
    }
    // Read after the inner block, when the writer has been destroyed and its cleanup is done.
    EXPECT_EQ(Read(path), Bytes({'o', 'l', 'd', 'e', 'r'}));
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
  }

  Write(path, "older");
  engine::PngStreamWriter png;
  ASSERT_TRUE(png.Open(path.string(), 4, 1, 3));
  ASSERT_TRUE(png.WriteRow(row.data()));
  // The image is already complete at this point, yet the extra row spoils it: Finish must fail
  // too, and the error must still name the first cause.
  EXPECT_FALSE(png.WriteRow(row.data())) << "a row past the last";
  EXPECT_FALSE(png.Finish()) << "a writer that failed once stays failed";
  EXPECT_NE(png.error().find("more rows"), std::string::npos) << png.error();
  EXPECT_EQ(Read(path), Bytes({'o', 'l', 'd', 'e', 'r'}));
}

TEST_F(PngStreamWriterTest, NoImageOrNoFolderIsRefusedAtOpen) {
  engine::PngStreamWriter png;
  const Bytes row(12, 0);
  EXPECT_FALSE(png.WriteRow(row.data())) << "nothing opened yet";
  // Refused in turn: a width of zero, two channels, and a folder that does not exist. The same
  // writer is used throughout, so a refused Open must not keep the next from being tried.
  EXPECT_FALSE(png.Open((folder_ / "a.png").string(), 0, 4, 3));
  EXPECT_FALSE(png.Open((folder_ / "a.png").string(), 4, 4, 2));
  EXPECT_FALSE(png.Open((folder_ / "missing" / "a.png").string(), 4, 4, 3));
  EXPECT_NE(png.error().find("cannot be created"), std::string::npos) << png.error();
  EXPECT_FALSE(png.WriteRow(row.data()));
  EXPECT_FALSE(png.Finish());
  // No refused call may leave a file behind, nor create the missing folder.
  EXPECT_TRUE(fs::is_empty(folder_));
}

}  // namespace
