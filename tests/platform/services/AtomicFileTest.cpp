#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AtomicFile.h"
#include "platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

  int EntriesInFolder() const {
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  static std::string ReadBack(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(engine::AtomicFile::Read(path.string(), &bytes)) << path;
    return bytes;
  }

  const engine::TempFolder temp_;
  const fs::path folder_{temp_.path()};
};

TEST_F(AtomicFileTest, AReplacedFileHoldsTheNewBytesAndNothingIsLeftBeside) {
  const fs::path path = folder_ / "settings.txt";
  std::string error;
  ASSERT_TRUE(engine::AtomicFile::Write(path.string(), std::string("first"), &error)) << error;
  const std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(engine::AtomicFile::Write(path.string(), binary, &error)) << error;
  EXPECT_EQ(ReadBack(path), binary);
  ASSERT_TRUE(engine::AtomicFile::Write(path.string(), std::string(), &error)) << error;
  EXPECT_EQ(ReadBack(path), "");
  EXPECT_EQ(EntriesInFolder(), 1);
}

TEST_F(AtomicFileTest, AFailedWriteReportsWhyAndLeavesTheOldFileAsItWas) {
  const fs::path path = folder_ / "cache.json";
  std::string error;
  ASSERT_TRUE(engine::AtomicFile::Write(path.string(), std::string("{\"kept\":1}"), &error));
  // A folder that takes no new files: the temporary cannot be made beside the target.
  ASSERT_EQ(::chmod(folder_.c_str(), 0500), 0);
  const bool canStillCreate = ::access(folder_.c_str(), W_OK) == 0;  // root ignores modes
  if (!canStillCreate) {
    EXPECT_FALSE(engine::AtomicFile::Write(path.string(), std::string("lost"), &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
  ASSERT_EQ(::chmod(folder_.c_str(), 0700), 0);
  // A target that is a folder cannot be replaced by a file, whoever runs the test.
  const fs::path taken = folder_ / "taken";
  fs::create_directory(taken);
  error.clear();
  EXPECT_FALSE(engine::AtomicFile::Write(taken.string(), std::string("x"), &error));
  EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(taken));
  EXPECT_EQ(ReadBack(path), "{\"kept\":1}");
  EXPECT_EQ(EntriesInFolder(), 2);
  error.clear();
  EXPECT_FALSE(
      engine::AtomicFile::Write((folder_ / "missing" / "f").string(), std::string("x"), &error));
  EXPECT_FALSE(error.empty());
}

// Two writers of one file (two threads here; two game processes in the field) each replace it
// with the whole of their bytes: a reader meets one writer's bytes or the other's, never a mix,
// a short file or a missing one.
TEST_F(AtomicFileTest, WritersOfOneFileEachReplaceItWhole) {
  const fs::path path = folder_ / "shared.txt";
  const std::string a(200000, 'a');
  const std::string b(150000, 'b');
  std::string error;
  ASSERT_TRUE(engine::AtomicFile::Write(path.string(), a, &error)) << error;
  std::atomic<int> failures{0};
  auto writer = [&](const std::string& bytes) {
    for (int i = 0; i < 40; ++i) {
      std::string why;
      if (!engine::AtomicFile::Write(path.string(), bytes, &why)) ++failures;
    }
  };
  std::atomic<bool> isDone{false};
  int mixed = 0;
  std::thread first(writer, a);
  std::thread second(writer, b);
  std::thread reader([&] {
    while (!isDone) {
      std::string seen;
      if (!engine::AtomicFile::Read(path.string(), &seen) || (seen != a && seen != b)) ++mixed;
    }
  });
  first.join();
  second.join();
  isDone = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(mixed, 0);
  const std::string last = ReadBack(path);
  EXPECT_TRUE(last == a || last == b);
  EXPECT_EQ(EntriesInFolder(), 1);
}

}  // namespace
