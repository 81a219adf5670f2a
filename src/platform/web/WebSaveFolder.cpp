#include "platform/web/WebSaveFolder.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/storage/PlayerPrefs.h"

namespace engine {

namespace {

// The store's files: the database, its write-ahead log and its rollback journal.
const char* const kSuffixes[] = {"", "-wal", "-journal"};

// The page's state lives in Module.brineSave: whether the first read finished, whether a
// write-back runs, how many finished. Hiding or leaving the page writes back at once: frames
// stop while a page is hidden, so AfterFrame would not see the need.
EM_JS(void, MountSaveFolder, (const char* folderName), {
  var folder = UTF8ToString(folderName);
  var state = Module.brineSave = {ready: false, busy: false, again: false, count: 0};
  state.write = function() {
    if (!state.ready) return;
    if (state.busy) {
      state.again = true;
      return;
    }
    state.busy = true;
    FS.syncfs(false, function(error) {
      state.busy = false;
      if (error) {
        console.warn('Brine: the save could not be written to IndexedDB: ' + error);
      } else {
        state.count++;
      }
      if (state.again) {
        state.again = false;
        state.write();
      }
    });
  };
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function(error) {
    if (error) {
      console.warn('Brine: the save could not be read from IndexedDB (' + error +
                   '); progress lasts until the page closes');
    }
    state.ready = true;
  });
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState == 'hidden') state.write();
  });
  window.addEventListener('pagehide', function() { state.write(); });
});

}  // namespace

WebSaveFolder::WebSaveFolder(std::string folder) : folder_(std::move(folder)) {}

void WebSaveFolder::Mount() { MountSaveFolder(folder_.c_str()); }

bool WebSaveFolder::isReady() const {
  return EM_ASM_INT({ return Module.brineSave && Module.brineSave.ready ? 1 : 0; }) != 0;
}

std::vector<WebSaveFolder::FileStamp> WebSaveFolder::StampFiles() const {
  std::vector<FileStamp> stamps;
  for (const char* suffix : kSuffixes) {
    const std::string path = folder_ + "/" + PlayerPrefs::kFileName + suffix;
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    stamp.exists = !error;
    if (stamp.exists) {
      const auto time = std::filesystem::last_write_time(path, error);
      stamp.time = static_cast<long long>(time.time_since_epoch().count());
    } else {
      stamp.size = 0;
    }
    stamps.push_back(stamp);
  }
  return stamps;
}

void WebSaveFolder::AfterFrame() {
  std::vector<FileStamp> now = StampFiles();
  if (!isStampTaken_) {
    // What IndexedDB gave is what it holds: nothing to write back yet.
    isStampTaken_ = true;
    written_ = std::move(now);
    return;
  }
  if (now == written_) return;
  written_ = std::move(now);
  EM_ASM({ Module.brineSave.write(); });
}

int WebSaveFolder::syncCount() const {
  return EM_ASM_INT({ return Module.brineSave ? Module.brineSave.count : 0; });
}

}  // namespace engine
