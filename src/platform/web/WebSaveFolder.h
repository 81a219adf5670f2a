#pragma once
// The save folder of the page: a folder of the browser's virtual file system kept in IndexedDB
// (emscripten's IDBFS), so the preference store (SQLite, as on the desktop) survives reloads.
// Contract:
// - Mount mounts the folder and starts reading what IndexedDB holds into it; isReady turns true
//   once that has finished (or failed, with a log line: the page then plays on an empty folder
//   and its saves last until the page closes). Nothing may open the store before isReady.
// - AfterFrame, called once a frame, writes the folder back to IndexedDB when a file of the
//   store changed since the last write-back: a write the game made in a frame starts its
//   write-back at the end of that frame. One write-back runs at a time; changes made meanwhile
//   are written by the next. Hiding or leaving the page writes back at once too.
// - A write is safe from a reload once the write-back after it has finished (syncCount() counts
//   them); a page closed in the few milliseconds between is what a power cut is on the desktop.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WebSaveFolder {
 public:
  explicit WebSaveFolder(std::string folder);
  WebSaveFolder(const WebSaveFolder&) = delete;
  WebSaveFolder& operator=(const WebSaveFolder&) = delete;

  const std::string& folder() const { return folder_; }
  void Mount();
  bool isReady() const;
  void AfterFrame();
  // Write-backs finished so far (successful ones).
  int syncCount() const;

 private:
  struct FileStamp {
    std::uintmax_t size = 0;
    long long time = 0;
    bool exists = false;
    bool operator==(const FileStamp&) const = default;
  };
  std::vector<FileStamp> StampFiles() const;

  std::string folder_;
  std::vector<FileStamp> written_;
  bool isStampTaken_ = false;
};

}  // namespace engine
