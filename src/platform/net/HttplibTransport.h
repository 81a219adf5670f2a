#pragma once
// The desktop's HTTP transport: cpp-httplib (kept inside the .cpp) on a bounded pool of worker
// threads. At most kMaxWorkers transfers run at once, later ones wait in order. Each transfer's
// sockets are duplicated so the main thread can shut them down at once: a cancel (the deadline,
// the engine ending) wakes a worker blocked in connect, send or receive right away.
#include <memory>

#include "platform/net/HttpTransport.h"

namespace engine {

class WorkerPool;

class HttplibTransport : public HttpTransport {
 public:
  static constexpr int kMaxWorkers = 4;

  HttplibTransport();
  ~HttplibTransport() override;

  std::unique_ptr<HttpTransfer> Start(const Job& job) override;
  void Shutdown() override;

 private:
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace engine
