/*
 * Moves the promoted-app list and its icons from built-in resources or the cloud into files on
 * disk, and the list from there into memory. The static part runs in a fixed order from Init: find
 * or create the shared component, register resources, seed and read the disk cache, then ask for
 * the remote version. A newer version passes control to the component, which gets an address,
 * polls the HTTP request in a coroutine and then starts the icon downloads. One flag stays set
 * across that whole chain to keep a second refresh out.
 */
#include "crosspromo/MoreGamesDownloader.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/image/ImageLoader.h"
#include "platform/image/Resources.h"
#include "platform/image/Texture2D.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/plist/PropertyList.h"
#include "platform/services/CloudRemoteConfig.h"
#include "platform/services/CloudStorage.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogPrefix = "MoreGamesDownloader: ";
// A downloaded list is written here and read before it takes the cached list's place.
constexpr const char* kDownloadFileName = "MoreGames.plist.download";

// The file is closed before its state is tested, because written data can sit in the stream's
// buffer and fail only when flushed. Testing earlier could report success for a truncated file,
// for example on a full disk.
bool WriteFile(const std::string& path, const void* data, size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  file.close();
  return static_cast<bool>(file);
}

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// A missing key becomes an empty string rather than an error, so an incomplete entry still gets
// its place in the list. The braces fill MoreGamesData by position, so its members must keep this
// order.
MoreGamesData EntryFromDictionary(const engine::PlistValue& dictionary) {
  auto field = [&dictionary](const char* key) {
    const engine::PlistValue* value = dictionary.Find(key);
    return value != nullptr ? value->AsString() : std::string();
  };
  return {field("name"), field("appleId"), field("googlePackageName"), field("amazonPackageName")};
}

struct BuiltInApp {
  const char* name;
  const char* appleId;
  const char* googlePackageName;
  const char* amazonPackageName;
  engine::Color32 colour;
};

// The studio's other titles as shipped with the game; a downloaded list replaces them.
constexpr BuiltInApp kBuiltInApps[] = {
    {"Reef Runner",
     "1000000001",
     "com.brinestudio.reefrunner",
     "com.brinestudio.reefrunner.amzn",
     {40, 150, 220, 255}},
    {"Gull Patrol",
     "1000000002",
     "com.brinestudio.gullpatrol",
     "com.brinestudio.gullpatrol.amzn",
     {235, 185, 50, 255}},
    {"Kelp Keeper",
     "1000000003",
     "com.brinestudio.kelpkeeper",
     "com.brinestudio.kelpkeeper.amzn",
     {60, 170, 90, 255}},
};

constexpr int kBuiltInIconSize = 64;

// Writes the shape that EntriesFromListText accepts, so the built-in list goes through the same
// reader as a downloaded one. Names are inserted without XML escaping, so a new table row must not
// contain '&' or '<'.
std::string BuiltInListText() {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n<dict>\n  <key>data</key>\n  <array>\n";
  for (const BuiltInApp& app : kBuiltInApps) {
    text += std::string("    <dict>\n      <key>name</key><string>") + app.name +
            "</string>\n      <key>appleId</key><string>" + app.appleId +
            "</string>\n      <key>googlePackageName</key><string>" + app.googlePackageName +
            "</string>\n      <key>amazonPackageName</key><string>" + app.amazonPackageName +
            "</string>\n    </dict>\n";
  }
  return text + "  </array>\n</dict>\n</plist>\n";
}

// A disc of the app's colour on a light tile, so each title is told apart at a glance.
std::shared_ptr<engine::Texture2D> BuiltInIcon(engine::Color32 colour) {
  auto icon = std::make_shared<engine::Texture2D>(kBuiltInIconSize, kBuiltInIconSize);
  // Pixel indices run from 0 to 63, so the middle is 31.5, and the radius is 64 * 0.4 = 25.6. On
  // row 32, x = 57 gives 25.5² + 0.5² = 650.5, within 655.36; x = 58 gives 702.5 and falls on the
  // tile.
  const float centre = (kBuiltInIconSize - 1) * 0.5f;
  const float radius = kBuiltInIconSize * 0.4f;
  for (int y = 0; y < kBuiltInIconSize; ++y) {
    for (int x = 0; x < kBuiltInIconSize; ++x) {
      float dx = x - centre;
      float dy = y - centre;
      bool isInside = dx * dx + dy * dy <= radius * radius;
      icon->SetPixel(x, y, isInside ? colour : engine::Color32{240, 244, 248, 255});
    }
  }
  return icon;
}

}  // namespace

MoreGamesDownloader::MoreGamesDownloader() = default;

void MoreGamesDownloader::RegisterBuiltInResources() {
  engine::Resources::RegisterText(resourceName, BuiltInListText());
  for (const BuiltInApp& app : kBuiltInApps) {
    engine::Resources::RegisterTexture(std::string(resourceName) + "/" + app.name,
                                       BuiltInIcon(app.colour));
  }
}

MoreGamesDownloader::~MoreGamesDownloader() {
  // The comparison matters for a rejected duplicate: its destruction must not clear the pointer to
  // the instance still in use.
  if (sharedInstance == this) sharedInstance = nullptr;
}

// The first instance to wake claims the shared pointer and survives scene changes. A later one
// destroys its whole game object, so nothing that must live on should share that object.
void MoreGamesDownloader::Awake() {
  if (sharedInstance != nullptr && sharedInstance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  sharedInstance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void MoreGamesDownloader::OnDestroy() {
  if (sharedInstance == this) sharedInstance = nullptr;
}

void MoreGamesDownloader::ResetState() {
  sharedInstance = nullptr;
  moreGamesData.clear();
}

// Searches the active scene before the persistent one and returns the first match. Objects marked
// for destruction are skipped, since adopting one would leave Init with a shared instance about to
// disappear.
MoreGamesDownloader* MoreGamesDownloader::FindInScenes() {
  engine::Engine& engine = engine::Engine::Current();
  for (engine::Scene* scene : {&engine.activeScene(), &engine.dontDestroyScene()}) {
    for (const auto& object : scene->objects()) {
      if (!object->activeInHierarchy() || object->isMarkedForDestroy()) continue;
      if (auto* found = object->GetComponent<MoreGamesDownloader>()) return found;
    }
  }
  return nullptr;
}

// The steps depend on their order: seeding reads the registered resources, and the fetch callback
// needs the shared instance to run a download. A repeated call keeps the existing instance but
// reads the cache and fetches the version again.
void MoreGamesDownloader::Init() {
  if (sharedInstance == nullptr) {
    if (MoreGamesDownloader* existing = FindInScenes()) {
      existing->gameObject()->SetName("MoreGamesDownloader");
      // Its creation did not make it the shared one (another was shared then), so adopt it here.
      sharedInstance = existing;
      engine::Object::DontDestroyOnLoad(existing->gameObject());
    } else {
      engine::GameObject::Create("MoreGamesDownloader")->AddComponent<MoreGamesDownloader>();
    }
  }
  if (!engine::Resources::LoadText(resourceName)) RegisterBuiltInResources();
  CheckForInitialSetup();
  FetchRemoteVersion();
}

std::string MoreGamesDownloader::ListFilePath() {
  return engine::Application::persistentDataPath() + "/" + listFileName;
}

std::string MoreGamesDownloader::IconFolderPath() {
  return engine::Application::persistentDataPath() + "/" + resourceName + "/";
}

// "." and ".." need their own test because they contain no refused character, while "../x" fails
// on its slash. The parameter is unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars
// they would be negative and count as below 0x20.
bool MoreGamesDownloader::IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](unsigned char c) {
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7f;
  });
}

std::string MoreGamesDownloader::IconFilePath(const std::string& appName) {
  if (!IsPlainFileName(appName)) return "";
  return IconFolderPath() + appName + ".png";
}

void MoreGamesDownloader::CheckForInitialSetup() {
  std::error_code error;
  bool hasList = fs::exists(ListFilePath(), error);
  bool hasIcons = fs::exists(IconFolderPath(), error);
  // A stored version, a list file or an icon folder is each enough to skip seeding, so built-in
  // data cannot overwrite a cache that a download has filled.
  if (engine::PlayerPrefs::GetInt(localVersionKey, 0) == 0 && !hasList && !hasIcons) {
    std::optional<std::string> list = engine::Resources::LoadText(resourceName);
    if (!list || !WriteFile(ListFilePath(), list->data(), list->size())) {
      engine::Log::Write(std::string(kLogPrefix) + "cannot seed " + ListFilePath());
    }
    fs::create_directories(IconFolderPath(), error);
    for (const auto& image : engine::Resources::LoadAllTextures(resourceName)) {
      std::string path = IconFilePath(image.name);
      std::vector<uint8_t> png =
          image.texture ? image.texture->EncodeToPNG() : std::vector<uint8_t>();
      if (path.empty() || png.empty() || !WriteFile(path, png.data(), png.size())) {
        engine::Log::Write(std::string(kLogPrefix) + "cannot seed the icon \"" + image.name + "\"");
      }
    }
  }
  ReadDataFromPList(listFileName, [](bool) {});
}

bool MoreGamesDownloader::EntriesFromListText(const std::string& text,
                                              std::vector<MoreGamesData>* entries,
                                              std::string* error) {
  std::optional<engine::PlistValue> root = engine::PropertyList::Parse(text, error);
  if (!root) return false;
  if (!root->isDictionary()) {
    if (error != nullptr) *error = "the root is not a dictionary";
    return false;
  }
  const engine::PlistValue* data = root->Find("data");
  if (data == nullptr || !data->isArray()) {
    if (error != nullptr) *error = "no \"data\" array in the root dictionary";
    return false;
  }
  // The output is cleared only after the root and the array have been accepted, so a refused file
  // leaves the caller's entries alone. An empty array is valid and gives an empty list.
  entries->clear();
  for (const engine::PlistValue& element : data->items()) {
    if (!element.isDictionary()) {
      engine::Log::Write(std::string(kLogPrefix) +
                         "skipped a \"data\" element that is not a dictionary");
      continue;
    }
    entries->push_back(EntryFromDictionary(element));
  }
  return true;
}

void MoreGamesDownloader::ReadDataFromPList(const std::string& fileName,
                                            const Completion& completion) {
  std::string path = engine::Application::persistentDataPath() + "/" + fileName;
  std::string text;
  std::string error = "the file is missing or unreadable";
  std::vector<MoreGamesData> entries;
  if (!ReadWholeFile(path, &text) || !EntriesFromListText(text, &entries, &error)) {
    engine::Log::Write(std::string(kLogPrefix) + "cannot read " + path + ": " + error);
    if (completion) completion(false);
    return;
  }
  moreGamesData = std::move(entries);
  if (completion) completion(true);
}

void MoreGamesDownloader::FetchRemoteVersion() {
  engine::CloudRemoteConfig::SetDefaults({{versionKey, "0"}});
  auto expiry = engine::CloudRemoteConfig::Ticks(fetchCacheExpiryTicks);
  engine::CloudRemoteConfig::FetchAsync(
      std::chrono::duration_cast<std::chrono::nanoseconds>(expiry),
      [](const engine::TaskResult& result) {
        OnFetchCompleted(!result.isCompletedSuccessfully(), result.error);
      });
}

void MoreGamesDownloader::OnFetchCompleted(bool isFailed, const std::string& error) {
  // Playing without a backend or network is a normal way to play, so only a fetch that could
  // have worked is worth a warning.
  if (isFailed) {
    engine::Log::Write(
        engine::Services::isOnline() ? engine::LogLevel::kWarning : engine::LogLevel::kDebug,
        "Error in fetching error= " + error);
  }
  // A failed fetch does not end the method: the version then comes from the configuration already
  // available, and the comparison below decides as usual.
  engine::CloudRemoteConfig::Activate();
  int64_t fetchedVersion = engine::CloudRemoteConfig::GetValue(versionKey).LongValue();
  // Clamped, a version past 32 bits would be stored as the largest one and end every refresh.
  if (fetchedVersion < std::numeric_limits<int32_t>::min() ||
      fetchedVersion > std::numeric_limits<int32_t>::max()) {
    engine::Log::Write(std::string(kLogPrefix) + "the remote \"" + versionKey + "\" " +
                       std::to_string(fetchedVersion) + " is out of range; using 0");
    fetchedVersion = 0;
  }
  auto remoteVersion = static_cast<int32_t>(fetchedVersion);
  int32_t localVersion = engine::PlayerPrefs::GetInt(localVersionKey, 0);
  // Local 3 against remote 3 ends here; remote 4 starts a download, and 4 is stored on success.
  // With nothing stored, local counts as 0, so a remote 0 ends here too.
  if (localVersion >= remoteVersion) return;
  if (sharedInstance == nullptr) {
    engine::Log::Write(std::string(kLogPrefix) + "no shared downloader to refresh the list");
    return;
  }
  sharedInstance->DownloadMoreGamesData([remoteVersion](bool isSuccess) {
    if (!isSuccess) return;
    engine::PlayerPrefs::SetInt(localVersionKey, remoteVersion);
    engine::PlayerPrefs::Save();
  });
}

// Both refusals come before the flag is set and call completion directly; going through
// FinishDownload would clear the flag of the refresh that is still running.
void MoreGamesDownloader::DownloadMoreGamesData(Completion completion) {
  if (!engine::Reachability::isReachable()) {
    completion(false);
    return;
  }
  if (isDownloading_) {
    engine::Log::Write(std::string(kLogPrefix) + "a refresh is already running");
    completion(false);
    return;
  }
  isDownloading_ = true;
  // The address arrives later, when this component may be gone. The Ref detects that, and the
  // callback then returns without touching members or calling completion.
  engine::Ref<MoreGamesDownloader> self(this);
  engine::CloudStorage::GetReference(listFileName)
      .GetDownloadUrlAsync(
          [self, completion](const engine::TaskResult& result, const std::string& url) {
            if (!self) return;
            if (!result.isCompletedSuccessfully()) {
              self->FinishDownload(completion, false);
              return;
            }
            self->StartCoroutine("DownloadData", self->DownloadData(url, completion));
          });
}

// The flag is cleared before the callback runs, so a completion may start another refresh without
// being refused.
void MoreGamesDownloader::FinishDownload(const Completion& completion, bool isSuccess) {
  isDownloading_ = false;
  completion(isSuccess);
}

// Both arguments are taken by value because the coroutine outlives the callback that starts it;
// references could dangle after the first suspension.
engine::Coroutine MoreGamesDownloader::DownloadData(std::string address, Completion completion) {
  if (!engine::Reachability::isReachable()) {
    FinishDownload(completion, false);
    co_return;
  }
  std::shared_ptr<engine::HttpRequest> request = engine::HttpClient::Get(address);
  while (!request->isDone()) co_await engine::NextFrame{};
  if (!request->error().empty()) {
    engine::Log::Warning("Error fetching more games data " + request->error());
    FinishDownload(completion, false);
    co_return;
  }
  const std::vector<uint8_t>& body = request->body();
  if (body.empty()) {
    engine::Log::Warning("Looks like internet is down");
    FinishDownload(completion, false);
    co_return;
  }
  std::string downloadPath = engine::Application::persistentDataPath() + "/" + kDownloadFileName;
  std::error_code error;
  bool isRead = false;
  if (WriteFile(downloadPath, body.data(), body.size())) {
    // The reader calls back before it returns, which is why isRead can be captured by reference
    // and used right below.
    ReadDataFromPList(kDownloadFileName, [&isRead](bool read) { isRead = read; });
  } else {
    engine::Log::Write(std::string(kLogPrefix) + "cannot write " + downloadPath);
  }
  if (isRead) fs::rename(downloadPath, ListFilePath(), error);
  // Only the rename can have set error, and it is skipped when the read failed. The remove below
  // reuses error, so the log line has to come first.
  if (!isRead || error) {
    if (error) engine::Log::Write(std::string(kLogPrefix) + "cannot replace " + ListFilePath());
    fs::remove(downloadPath, error);
    FinishDownload(completion, false);
    co_return;
  }
  DownloadImages(completion);
}

void MoreGamesDownloader::DownloadImages(Completion completion) {
  size_t count = moreGamesData.size();
  if (count == 0) {
    // Nothing to wait for, so success is never reported and the next Init downloads again.
    isDownloading_ = false;
    return;
  }
  // The callbacks share one counter, and count is taken before the loop, so an entry that finishes
  // at once cannot end the refresh early. With 3 entries the third call makes 3 == 3 and reports
  // true, whether or not the icons themselves arrived.
  auto finishedCount = std::make_shared<size_t>(0);
  engine::Ref<MoreGamesDownloader> self(this);
  std::error_code error;
  fs::create_directories(IconFolderPath(), error);
  for (const MoreGamesData& entry : moreGamesData) {
    DownloadImage(entry.appName, [self, finishedCount, count, completion] {
      if (++*finishedCount == count && self) self->FinishDownload(completion, true);
    });
  }
}

// Each path must call finished exactly once: after a refused name, a failed download or the decode
// check. A missing call would keep the count short and leave the downloading flag set.
void MoreGamesDownloader::DownloadImage(const std::string& name, std::function<void()> finished) {
  std::string localFile = IconFilePath(name);
  if (localFile.empty()) {
    engine::Log::Write(std::string(kLogPrefix) + "no icon for an app named \"" + name +
                       "\": not a plain file name");
    finished();
    return;
  }
  // The download lands beside the cached icon and takes its place only once it decodes, so a
  // captive portal's page or a damaged file never costs the icon already there.
  std::string downloadFile = localFile + ".download";
  engine::CloudStorage::GetReference(std::string(resourceName) + "/" + name + ".png")
      .GetFileAsync(downloadFile, [finished, name, localFile,
                                   downloadFile](const engine::TaskResult& result) {
        if (!result.isCompletedSuccessfully()) {
          engine::Log::Write(std::string(kLogPrefix) + "the icon of \"" + name +
                             "\" was not downloaded: " + result.error);
          finished();
          return;
        }
        engine::ImageLoader::LoadFileAsync(
            nullptr, downloadFile,
            [finished, name, localFile, downloadFile](bool isLoaded, const std::string& why) {
              std::error_code error;
              if (isLoaded) fs::rename(downloadFile, localFile, error);
              if (!isLoaded || error) {
                // The message is built before the remove, which overwrites error.
                engine::Log::Write(std::string(kLogPrefix) + "the downloaded icon of \"" + name +
                                   "\" is not used: " + (isLoaded ? error.message() : why));
                fs::remove(downloadFile, error);
              }
              finished();
            });
      });
}

}  // namespace brine
