#include "platform/image/ImageLoader.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Time.h"
#include "platform/core/WorkerPool.h"
#include "platform/image/PngDecoder.h"
#include "platform/image/Texture2D.h"

namespace engine {

namespace {

// Written by one worker, then read by the main thread once isDone is seen.
struct LoadResult {
  std::atomic<bool> isDone{false};
  bool isLoaded = false;
  PngDecoder::Image image;
  std::string error;
};

bool ReadBounded(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::error_code status;
  // Opening a pipe blocks until something writes to it, which may be never.
  if (std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status)) {
    *error = path + " is not a regular file";
    return false;
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  std::streamoff size = file.tellg();
  if (size < 0 || static_cast<unsigned long long>(size) > PngDecoder::kMaxBytes) {
    *error = path + " is larger than " + std::to_string(PngDecoder::kMaxBytes) + " bytes";
    return false;
  }
  file.seekg(0);
  bytes->resize(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes->data()), size)) {
    *error = "cannot read " + path;
    return false;
  }
  return true;
}

// Owns the workers; the completions and textures stay on the main thread, the workers only see
// bytes and their own result.
class ImageWorkers : public EngineSystem {
 public:
  ImageWorkers() : pool_(ImageLoader::kMaxWorkers) {}
  ~ImageWorkers() override { pool_.Shutdown(); }

  int priority() const override { return -890; }

  void Add(std::shared_ptr<Texture2D> texture, ImageLoader::Completion completion,
           std::function<void(LoadResult&)> work) {
    auto result = std::make_shared<LoadResult>();
    pending_.push_back({result, std::move(texture), std::move(completion), Time::frameCount()});
    const bool isSubmitted = pool_.Submit([result, work = std::move(work)] {
      work(*result);
      result->isDone.store(true, std::memory_order_release);
      result->isDone.notify_all();
    });
    if (!isSubmitted) {
      result->error = "cancelled: the engine ended";
      result->isDone.store(true, std::memory_order_release);
    }
  }

  void BeginFrame() override {
    std::vector<Pending> finished;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (IsDue(*it)) {
        finished.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    // Completions run after the list is settled: they may start new loads.
    for (Pending& load : finished) {
      LoadResult& result = *load.result;
      if (result.isLoaded && load.texture) load.texture->TakeImage(std::move(result.image));
      if (load.completion) load.completion(result.isLoaded, result.error);
    }
  }

  int pendingCount() const { return static_cast<int>(pending_.size()); }
  bool isFrameLocked() const { return isFrameLocked_; }
  void SetFrameLocked(bool isLocked) { isFrameLocked_ = isLocked; }

 private:
  struct Pending {
    std::shared_ptr<LoadResult> result;
    std::shared_ptr<Texture2D> texture;
    ImageLoader::Completion completion;
    // Time::frameCount() when the load was asked.
    int frame = 0;
  };

  // Frame-locked, a load asked in an earlier frame is due whatever its worker did so far: the
  // main thread waits for its decode, which needs nothing of the main thread, so the wait ends.
  bool IsDue(const Pending& load) const {
    LoadResult& result = *load.result;
    if (isFrameLocked_ && load.frame < Time::frameCount()) {
      result.isDone.wait(false, std::memory_order_acquire);
      return true;
    }
    return result.isDone.load(std::memory_order_acquire);
  }

  std::vector<Pending> pending_;
  WorkerPool pool_;
  bool isFrameLocked_ = false;
};

}  // namespace

void ImageLoader::LoadFileAsync(std::shared_ptr<Texture2D> texture, const std::string& path,
                                Completion completion) {
  ImageWorkers& workers = Engine::Current().GetSystem<ImageWorkers>();
  if (workers.isFrameLocked()) {
    // Read now, so the load sees the file as it is at its call: the session may replace the
    // file before a worker would have got to it.
    std::vector<uint8_t> bytes;
    std::string error;
    const bool isRead = ReadBounded(path, &bytes, &error);
    workers.Add(std::move(texture), std::move(completion),
                [isRead, error, bytes = std::move(bytes)](LoadResult& result) {
                  result.error = error;
                  result.isLoaded = isRead && PngDecoder::Decode(bytes.data(), bytes.size(),
                                                                 &result.image, &result.error);
                });
    return;
  }
  workers.Add(std::move(texture), std::move(completion), [path](LoadResult& result) {
    std::vector<uint8_t> bytes;
    result.isLoaded = ReadBounded(path, &bytes, &result.error) &&
                      PngDecoder::Decode(bytes.data(), bytes.size(), &result.image, &result.error);
  });
}

void ImageLoader::LoadBytesAsync(std::shared_ptr<Texture2D> texture, std::vector<uint8_t> png,
                                 Completion completion) {
  Engine::Current().GetSystem<ImageWorkers>().Add(
      std::move(texture), std::move(completion), [png = std::move(png)](LoadResult& result) {
        result.isLoaded = PngDecoder::Decode(png.data(), png.size(), &result.image, &result.error);
      });
}

void ImageLoader::SetFrameLocked(bool isLocked) {
  Engine::Current().GetSystem<ImageWorkers>().SetFrameLocked(isLocked);
}

bool ImageLoader::isFrameLocked() {
  Engine* engine = Engine::TryCurrent();
  ImageWorkers* workers = engine != nullptr ? engine->FindSystem<ImageWorkers>() : nullptr;
  return workers != nullptr && workers->isFrameLocked();
}

int ImageLoader::PendingCount() {
  Engine* engine = Engine::TryCurrent();
  ImageWorkers* workers = engine != nullptr ? engine->FindSystem<ImageWorkers>() : nullptr;
  return workers != nullptr ? workers->pendingCount() : 0;
}

}  // namespace engine
