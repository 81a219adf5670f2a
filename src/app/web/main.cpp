// The game in a browser page. It starts at the splash scene like the desktop game and plays on
// the web backend: the canvas, its input and WebGL 2, OpenAL sound, the save in IndexedDB.
// The page's address takes a few of the desktop's options as query parameters:
//   ?backend=URL     the online content (remote configuration, cloud files, ad fills); by
//                    default the page's own origin serves it under /content, and an empty value
//                    plays offline;
//   ?platform=android|iphone|desktop   the phone behaviour to follow (desktop by default);
//   ?seed=N          the random seed (0 by default, as on the desktop);
//   ?scale=S         the render scale, 0.25 to 1: the drawing buffer's pixels per device pixel
//                    (by default 1, or WebCanvas::kSoftwareGlRenderScale on a software GL).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/FetchTransport.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPageAddress.h"
#include "platform/web/WebRunner.h"
#include "platform/web/WebSaveFolder.h"
#include "scenes/GameScenes.h"
#include "scenes/SplashSceneBuilder.h"

namespace {

// Where the save lives in the page's file system; IndexedDB keeps it.
constexpr const char* kSaveFolder = "/brine";

// No settings file in a page: the menu's volumes (percent) are kept in the save folder's
// preference store, which IndexedDB keeps like the rest of the save.
constexpr const char* kMusicVolumeKey = "settings.music_volume";
constexpr const char* kEffectsVolumeKey = "settings.effects_volume";

bool StoreVolumes(int musicPercent, int effectsPercent, std::string* error) {
  const bool isStored = engine::PlayerPrefs::Transaction([&] {
    engine::PlayerPrefs::SetInt(kMusicVolumeKey, musicPercent);
    engine::PlayerPrefs::SetInt(kEffectsVolumeKey, effectsPercent);
  });
  if (!isStored && error != nullptr) *error = "the preference store refused the write";
  return isStored;
}

// The volumes stored by an earlier visit; a bus never set keeps the engine's default.
void ApplyStoredVolumes(engine::AudioSystem& audio) {
  const std::pair<const char*, engine::AudioBus> volumes[] = {
      {kMusicVolumeKey, engine::AudioBus::kMusic}, {kEffectsVolumeKey, engine::AudioBus::kEffects}};
  for (const auto& [key, bus] : volumes) {
    if (!engine::PlayerPrefs::HasKey(key)) continue;
    const int percent = std::clamp(engine::PlayerPrefs::GetInt(key), 0, 100);
    audio.SetMasterVolume(bus, static_cast<float>(percent) / 100.0f);
  }
}

// The page's options, into the engine just made: they belong to it.
void ApplyAddress() {
  using engine::WebPageAddress;
  const std::optional<std::string> backend = WebPageAddress::Parameter("backend");
  engine::Services::SetBackendUrl(backend ? *backend : WebPageAddress::Origin() + "/content");
  engine::RuntimePlatform platform = engine::RuntimePlatform::kDesktop;
  if (const auto name = WebPageAddress::Parameter("platform")) {
    if (!engine::Application::ParsePlatform(*name, &platform)) {
      engine::Log::Warning("brine: unknown platform '" + *name + "'; playing as desktop");
    }
  }
  engine::Application::SetPlatform(platform);
  std::uint64_t seed = 0;
  if (const auto text = WebPageAddress::Parameter("seed")) {
    seed = std::strtoull(text->c_str(), nullptr, 10);
  }
  engine::Random::InitState(seed);
}

std::unique_ptr<engine::Engine> StartGame() {
  auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{.isHeadless = false});
  engine::HttpClient::SetTransport(std::make_unique<engine::FetchTransport>());
  ApplyAddress();
  engine::Application::SetPersistentDataPath(kSaveFolder);
  ApplyStoredVolumes(engine->GetSystem<engine::AudioSystem>());
  brine::RegisterScenes(StoreVolumes);
  if (!engine->LoadSceneNow(brine::SplashSceneBuilder::kSceneName)) return nullptr;
  return engine;
}

}  // namespace

int main() {
  // The page lives as long as its tab: these are never freed, the browser owns the loop.
  std::unique_ptr<engine::WebCanvas> canvas = engine::WebCanvas::Create();
  if (!canvas) {
    engine::Log::Error("brine: this browser gives no WebGL 2; the game cannot run here");
    return 1;
  }
  canvas->SetRenderScale(canvas->ChooseRenderScale(engine::WebPageAddress::Parameter("scale")));
  engine::Log::Info("brine: WebGL 2 on " + canvas->GlRendererName() + ", render scale " +
                    std::to_string(canvas->renderScale()));
  auto* saves = new engine::WebSaveFolder(kSaveFolder);
  saves->Mount();
  auto* runner = new engine::WebRunner(*canvas.release(), *saves, StartGame);
  runner->Run();
}
