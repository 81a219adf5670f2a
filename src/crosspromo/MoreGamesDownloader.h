#pragma once
// The process-wide list of the studio's other apps, its cache and its refresh.
// Contract:
// - Init (static) starts the feature: it makes sure one shared downloader exists on a persistent
//   object "MoreGamesDownloader", seeds the cache from the built-in resources on first start,
//   reads the cached list into Data(), then fetches the cloud configuration and, when its
//   "version" is above the preference "more_games_local_version", downloads the list and its
//   icons from the cloud file store. The local version is stored only after the list and every
//   icon download have finished, so a failed refresh is retried by the next Init.
// - The cache lives in Application::persistentDataPath(): "MoreGames.plist" and
//   "MoreGames/<appName>.png". A downloaded list replaces the cached one only once it has been
//   read successfully, so a damaged download never costs the list already there; likewise a
//   downloaded icon replaces the cached one only once it decodes as a PNG of at most 512 x 512
//   (checked on a worker thread), so a captive portal's page is never taken for an icon.
// - Init needs a live Engine and runs on the main thread; nothing in the game calls it, the scene
//   wiring does. The backend is engine::Services::backendUrl() (--backend); without one the
//   configuration fetch fails, is logged, and the in-app default "0" keeps the cached list.
// - Every completion runs on the main thread; the list download is polled once a frame by a
//   timed sequence of the shared downloader.
// - App names come from a downloaded file, so an icon path is only built from a name that is a
//   plain file name (no '/', '\\', "." or "..", no control characters); other entries keep their
//   place in the list but have no icon.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crosspromo/MoreGamesData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace brine {

class MoreGamesDownloader : public engine::Component {
 public:
  using Completion = std::function<void(bool)>;

  static constexpr const char* versionKey = "version";
  static constexpr const char* localVersionKey = "more_games_local_version";
  static constexpr const char* listFileName = "MoreGames.plist";
  // Built-in text resource of the initial list, and folder of the built-in icons (also the
  // cache's icon folder and the cloud store's).
  static constexpr const char* resourceName = "MoreGames";
  // 86,400 ticks of 100 ns.
  static constexpr int64_t fetchCacheExpiryTicks = 86400;

  MoreGamesDownloader();
  ~MoreGamesDownloader() override;

  static void Init();
  static const std::vector<MoreGamesData>& Data() { return moreGamesData; }
  static MoreGamesDownloader* SharedInstance() { return sharedInstance; }

  // P + "/MoreGames.plist", P + "/MoreGames/" and P + "/MoreGames/" + appName + ".png"; the icon
  // path is empty when appName is not a plain file name.
  static std::string ListFilePath();
  static std::string IconFolderPath();
  static std::string IconFilePath(const std::string& appName);
  static bool IsPlainFileName(const std::string& name);

  static void CheckForInitialSetup();
  // Reads P + "/" + fileName; on success Data() becomes its entries. completion hears whether it
  // was read.
  static void ReadDataFromPList(const std::string& fileName, const Completion& completion);
  // Maps a parsed list file onto entries; false when the root is not a dictionary holding a
  // "data" array.
  static bool EntriesFromListText(const std::string& text, std::vector<MoreGamesData>* entries,
                                  std::string* error);

  // Downloads the list and its icons; completion hears true once every icon download finished.
  void DownloadMoreGamesData(Completion completion);
  bool isDownloading() const { return isDownloading_; }
  // The timed steps of the list download from address, started on the shared downloader as
  // "DownloadData"; completion hears false on any failure.
  engine::Coroutine DownloadData(std::string address, Completion completion);

  // The built-in list and icons; Init registers them unless a list is already registered.
  static void RegisterBuiltInResources();

  // Restores the state of a fresh process (no shared downloader, empty list). Every engine runs
  // it as it starts and ends (Engine::AddResetHook).
  static void ResetState();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static MoreGamesDownloader* FindInScenes();
  static void FetchRemoteVersion();
  static void OnFetchCompleted(bool isFailed, const std::string& error);
  void DownloadImages(Completion completion);
  void DownloadImage(const std::string& name, std::function<void()> finished);
  void FinishDownload(const Completion& completion, bool isSuccess);

  static inline MoreGamesDownloader* sharedInstance = nullptr;
  static inline std::vector<MoreGamesData> moreGamesData;

  // A second refresh while one runs would write the same cache files; it reports false instead.
  bool isDownloading_ = false;
};

// A new engine is a fresh process for this store. Registered here rather than in the .cpp, so
// every program that can reach the store registers its reset, whatever the linker leaves out.
inline const bool kIsMoreGamesDownloaderResetWithEngine =
    engine::Engine::AddResetHook(&MoreGamesDownloader::ResetState);

}  // namespace brine
