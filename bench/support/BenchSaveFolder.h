#pragma once
// A benchmark's own save: a fresh temporary data folder, with the log kept off the terminal, for
// as long as the object lives; the folder is removed at the end. Each engine of the benchmark
// keeps its store there once OpenInEngine() ran in it (the store closes with its engine, which
// must end before this object). Check isReady() first.
#include <string>

namespace brine_bench {

class BenchSaveFolder {
 public:
  BenchSaveFolder();
  ~BenchSaveFolder();
  BenchSaveFolder(const BenchSaveFolder&) = delete;
  BenchSaveFolder& operator=(const BenchSaveFolder&) = delete;

  bool isReady() const { return !folder_.empty(); }
  // The current engine's data folder and preference store, here.
  void OpenInEngine() const;
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

}  // namespace brine_bench
