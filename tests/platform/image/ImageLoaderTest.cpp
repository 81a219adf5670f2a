// Loading images off the main thread: unlocked, a load completes whenever its decode is found
// done; frame-locked (a recorded session and its replay), at the frame after its call whatever
// the workers' speed, so that a replay sees every image when its recording did.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/image/ImageLoader.h"
#include "platform/image/Texture2D.h"
#include "support/EngineFixture.h"
#include "support/NoisePng.h"

namespace {

namespace fs = std::filesystem;

class ImageLoaderTest : public engine_test::EngineFixture {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "brine-image-loader-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

struct Completed {
  std::string name;
  int frame = 0;
  bool isLoaded = false;
  std::string error;
};

// Several slow decodes, more than the two workers take at once, mixed with loads that fail at
// once: each completes in the frame after its call, in the order of the calls.
TEST_F(ImageLoaderTest, FrameLockedLoadsCompleteAtTheFrameAfterTheirCallInCallOrder) {
  const std::vector<uint8_t> slow = engine_test::NoisePng(512, 7);
  const fs::path slowFile = folder / "slow.png";
  std::ofstream(slowFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(slow.data()), static_cast<std::streamsize>(slow.size()));
  // A pipe nobody writes to: opening it would block its worker, and a locked frame, forever.
  const fs::path pipe = folder / "pipe.png";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string name;
    // Empty: the bytes below are loaded; else this file.
    std::string path;
    std::vector<uint8_t> bytes;
    bool isLoaded;
    std::string errorPart;
  };
  const std::vector<Case> cases = {
      {"slow 1", "", slow, true, ""},
      {"not a png", "", {'n', 'o', 'p', 'e'}, false, "PNG"},
      {"slow 2", "", slow, true, ""},
      {"slow file", slowFile.string(), {}, true, ""},
      {"missing file", (folder / "missing.png").string(), {}, false, "cannot open"},
      {"slow 3", "", slow, true, ""},
      {"pipe", pipe.string(), {}, false, "is not a regular file"},
      {"slow 4", "", slow, true, ""},
  };
  Step();
  engine::ImageLoader::SetFrameLocked(true);
  const int askedAt = engine::Time::frameCount();
  std::vector<Completed> completed;
  std::vector<std::shared_ptr<engine::Texture2D>> textures;
  for (const Case& c : cases) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    textures.push_back(texture);
    auto completion = [&completed, name = c.name](bool isLoaded, const std::string& error) {
      completed.push_back({name, engine::Time::frameCount(), isLoaded, error});
    };
    if (c.path.empty()) {
      engine::ImageLoader::LoadBytesAsync(texture, c.bytes, completion);
    } else {
      engine::ImageLoader::LoadFileAsync(texture, c.path, completion);
    }
  }
  EXPECT_TRUE(completed.empty()) << "a completion ran inside its call";
  Step();
  ASSERT_EQ(completed.size(), cases.size());
  EXPECT_EQ(engine::ImageLoader::PendingCount(), 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(completed[i].name, cases[i].name);
    EXPECT_EQ(completed[i].frame, askedAt + 1);
    EXPECT_EQ(completed[i].isLoaded, cases[i].isLoaded);
    EXPECT_NE(completed[i].error.find(cases[i].errorPart), std::string::npos) << completed[i].error;
    // A load that failed leaves its texture as it was.
    EXPECT_EQ(textures[i]->width(), cases[i].isLoaded ? 512 : 2);
  }
}

// A load asked by a completion, inside the frame's start, is one of that frame's loads: it waits
// for the next frame like any other.
TEST_F(ImageLoaderTest, AFrameLockedLoadAskedByACompletionCompletesAFrameLater) {
  const std::vector<uint8_t> slow = engine_test::NoisePng(256, 3);
  engine::ImageLoader::SetFrameLocked(true);
  std::vector<int> frames;
  engine::ImageLoader::LoadBytesAsync(nullptr, slow, [&](bool isLoaded, const std::string&) {
    EXPECT_TRUE(isLoaded);
    frames.push_back(engine::Time::frameCount());
    engine::ImageLoader::LoadBytesAsync(nullptr, slow, [&](bool again, const std::string&) {
      EXPECT_TRUE(again);
      frames.push_back(engine::Time::frameCount());
    });
  });
  const int askedAt = engine::Time::frameCount();
  Step(2);
  EXPECT_EQ(frames, (std::vector<int>{askedAt + 1, askedAt + 2}));
}

// Both workers busy with slow decodes, the file load waits in the queue while the session
// replaces the file: a frame-locked load still gets the file as it was when it was asked.
TEST_F(ImageLoaderTest, AFrameLockedFileLoadReadsTheFileAsItIsAtTheCall) {
  const std::vector<uint8_t> slow = engine_test::NoisePng(512, 11);
  const std::vector<uint8_t> small = engine::Texture2D(8, 4).EncodeToPNG();
  const fs::path icon = folder / "icon.png";
  std::ofstream(icon, std::ios::binary)
      .write(reinterpret_cast<const char*>(small.data()),
             static_cast<std::streamsize>(small.size()));
  engine::ImageLoader::SetFrameLocked(true);
  for (int i = 0; i < engine::ImageLoader::kMaxWorkers; ++i) {
    engine::ImageLoader::LoadBytesAsync(nullptr, slow, {});
  }
  auto texture = std::make_shared<engine::Texture2D>();
  bool isLoaded = false;
  std::string error;
  engine::ImageLoader::LoadFileAsync(texture, icon.string(),
                                     [&](bool loaded, const std::string& why) {
                                       isLoaded = loaded;
                                       error = why;
                                     });
  std::ofstream(icon, std::ios::binary | std::ios::trunc) << "a captive portal's page";
  Step();
  EXPECT_TRUE(isLoaded) << error;
  EXPECT_EQ(texture->width(), 8);
  EXPECT_EQ(texture->height(), 4);
}

}  // namespace
