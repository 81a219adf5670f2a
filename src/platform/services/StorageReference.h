#pragma once
// A path in the cloud file store ("MoreGames.plist", "MoreGames/Orca.png"). Objects are served by
// the backend under <backend>/cloud/<path>. Completions run on the main loop in a later frame,
// never inside the call. Paths with an empty, "." or ".." segment, a backslash or a control
// character are refused (the completion reports a fault) so a name from a downloaded list cannot
// reach outside the store.
#include <functional>
#include <string>
#include <utility>

#include "platform/services/TaskResult.h"

namespace engine {

class StorageReference {
 public:
  explicit StorageReference(std::string path = "") : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  StorageReference Child(const std::string& childPath) const;

  // The object's download address; a fault when offline, when the path is refused or when the
  // object does not exist.
  void GetDownloadUrlAsync(
      std::function<void(const TaskResult& result, const std::string& url)> completion) const;
  // Downloads the object into localFile (its folder must exist). The file is replaced only by a
  // complete download; on any failure a file already there stays as it was.
  void GetFileAsync(const std::string& localFile,
                    std::function<void(const TaskResult& result)> completion) const;

  // The address of the object under the current backend; empty when offline or refused.
  std::string DownloadUrl() const;
  static bool IsValidPath(const std::string& path);

 private:
  std::string path_;
};

}  // namespace engine
