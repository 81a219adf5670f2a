#include "platform/rendering/gl/GlFrameFence.h"

#include "platform/rendering/gl/GlApi.h"

#include <cstdint>

namespace engine {

struct GlFrameFence::Fence {
  GLsync sync = nullptr;
};

GlFrameFence::GlFrameFence() : pending_(std::make_unique<Fence>()) {}

GlFrameFence::~GlFrameFence() {
  if (pending_->sync) glDeleteSync(pending_->sync);
}

void GlFrameFence::AfterFrame() {
#ifdef __EMSCRIPTEN__
  // The browser paces a page's frames itself, and WebGL may not wait on a fence (its longest
  // client wait is 0): nothing to bound there.
  return;
#endif
  if (pending_->sync) {
    // A second at most: a lost context must not hang the game.
    constexpr std::uint64_t kTimeoutNanoseconds = 1000000000ull;
    glClientWaitSync(pending_->sync, GL_SYNC_FLUSH_COMMANDS_BIT, kTimeoutNanoseconds);
    glDeleteSync(pending_->sync);
  }
  pending_->sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

void GlFrameFence::Finish() { glFinish(); }

}  // namespace engine
