/*
 * Turns a store path into a backend URL and runs existence checks and downloads on it. Both
 * asynchronous operations first ask RefusalFor; a refusal is posted to the main thread queue as a
 * fault, otherwise an HTTP request starts and its callback reports the result. The path is
 * validated when it is used, not when a reference is built.
 */
#include "platform/services/StorageReference.h"

#include <memory>
#include <utility>

#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/CloudStorage.h"
#include "platform/services/Services.h"

namespace engine {

namespace {

// Why an operation on path cannot start; empty when it can.
std::string RefusalFor(const std::string& path) {
  // Checked first, so a bad path is reported as such even when offline.
  if (!StorageReference::IsValidPath(path)) return "invalid cloud path \"" + path + "\"";
  if (Services::backendUrl().empty()) return "offline: no backend is set";
  if (!Services::isOnline()) return "offline: the network is not reachable";
  return "";
}

}  // namespace

StorageReference StorageReference::Child(const std::string& childPath) const {
  // The empty path is the store's root; joining with '/' would give a leading empty segment, which
  // IsValidPath refuses.
  if (path_.empty()) return StorageReference(childPath);
  return StorageReference(path_ + "/" + childPath);
}

bool StorageReference::IsValidPath(const std::string& path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "a/" the second round starts
  // at 2, finds an empty segment and refuses the path.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string segment = path.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = slash + 1;
  }
  // The unsigned type matters: as negative chars, the bytes of non-ASCII UTF-8 names would fall
  // below 0x20 and be refused.
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  return true;
}

std::string StorageReference::DownloadUrl() const {
  if (!IsValidPath(path_) || Services::backendUrl().empty()) return "";
  std::string encoded = CloudStorage::kUrlPrefix;
  std::size_t start = 0;
  while (start <= path_.size()) {
    std::size_t slash = path_.find('/', start);
    if (slash == std::string::npos) slash = path_.size();
    // Segments are encoded one by one and the separators added afterwards, so the slashes between
    // them stay separators.
    if (start > 0) encoded += '/';
    encoded += HttpClient::EncodePathSegment(path_.substr(start, slash - start));
    start = slash + 1;
  }
  return Services::UrlFor(encoded);
}

void StorageReference::GetDownloadUrlAsync(
    std::function<void(const TaskResult& result, const std::string& url)> completion) const {
  std::string refusal = RefusalFor(path_);
  if (!refusal.empty()) {
    MainThreadQueue::Post([completion, refusal] {
      if (completion) completion(TaskResult::Fault(refusal), "");
    });
    return;
  }
  std::string url = DownloadUrl();
  // A HEAD request finds out whether the object exists without fetching its body. The captured url
  // is the address that was tested, even if the backend is changed before the answer arrives.
  HttpClient::Head(url, [completion, url](const HttpRequest& request) {
    if (!completion) return;
    if (request.isSuccess()) {
      completion(TaskResult::Success(), url);
    } else {
      completion(
          TaskResult::Fault(request.status() == 404 ? "object not found: " + url : request.error()),
          "");
    }
  });
}

void StorageReference::GetFileAsync(
    const std::string& localFile, std::function<void(const TaskResult& result)> completion) const {
  std::string refusal = RefusalFor(path_);
  if (!refusal.empty()) {
    MainThreadQueue::Post([completion, refusal] {
      if (completion) completion(TaskResult::Fault(refusal));
    });
    return;
  }
  std::string url = DownloadUrl();
  // The lambda holds copies, since the caller's localFile may be gone when the response arrives.
  HttpClient::Get(url, [completion, url, localFile](const HttpRequest& request) {
    // A fresh TaskResult has neither flag set and so counts as success; only a failed request or a
    // failed write replaces it.
    TaskResult result;
    std::string writeError;
    if (!request.isSuccess()) {
      result =
          TaskResult::Fault(request.status() == 404 ? "object not found: " + url : request.error());
    } else if (!AtomicFile::Write(localFile, request.body(), &writeError)) {
      result = TaskResult::Fault(writeError);
    }
    // Tested only here, because the file is downloaded and written even when no completion was
    // given.
    if (completion) completion(result);
  });
}

}  // namespace engine
