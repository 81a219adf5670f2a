#pragma once
// A benchmark's own save: a fresh temporary data folder with the preference store open in it,
// on the desktop platform and with the log kept off the terminal, for as long as the object
// lives; the store is closed and the folder removed at the end. Check isReady() first.
#include <string>

namespace brine_bench {

class BenchSaveFolder {
 public:
  BenchSaveFolder();
  ~BenchSaveFolder();
  BenchSaveFolder(const BenchSaveFolder&) = delete;
  BenchSaveFolder& operator=(const BenchSaveFolder&) = delete;

  bool isReady() const { return !folder_.empty(); }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace brine_bench
