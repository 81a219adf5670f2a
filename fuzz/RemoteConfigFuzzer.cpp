// Remote configuration: the JSON of config.json (and of its cache file), read with the typed
// reads the ads settings use, and the values of the cloud configuration as text. Beyond not
// crashing: an applied configuration survives its own cache round trip unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/AdNetworkKeys.h"
#include "ads/RemoteConfigManager.h"
#include "platform/core/Engine.h"
#include "platform/services/ConfigValue.h"
#include "platform/services/RuntimeConfig.h"
#include "support/FuzzCheck.h"

namespace {

using brine::RemoteConfigManager;

std::vector<std::string> SettingKeys() {
  std::vector<std::string> keys = {"UnityAds_TestMode", "Privacy_Policy_URL",
                                   RemoteConfigManager::runningClipVolumeKey,
                                   RemoteConfigManager::GetShowStartingAdKey()};
  for (const char* network : {brine::AdNetworkKeys::networkAId, brine::AdNetworkKeys::networkBId}) {
    keys.push_back(RemoteConfigManager::GetAppId(network));
    keys.push_back(RemoteConfigManager::GetInterstitialId(network));
    keys.push_back(RemoteConfigManager::GetRewardedVideoId(network));
    keys.push_back(RemoteConfigManager::GetInterstitialPriority(network));
    keys.push_back(RemoteConfigManager::GetRewardedVideoPriority(network));
  }
  return keys;
}

void ReadAll(const engine::RuntimeConfig& config, const std::string& key) {
  const std::string text = config.GetString(key, "fallback");
  (void)config.GetInt(key, 1000);
  (void)config.GetFloat(key, 0.4f);
  (void)config.GetBool(key, false);
  engine::ConfigValue value(text, engine::ValueSource::kRemoteValue);
  (void)value.LongValue();
  (void)value.DoubleValue();
  (void)value.BooleanValue();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input in an engine of its own: what one leaves behind never reaches the next.
  engine::Engine engine;
  static const std::vector<std::string> settingKeys = SettingKeys();
  const std::string text(reinterpret_cast<const char*>(data), size);

  engine::RuntimeConfig config;
  config.LoadJson(R"({"earlier": 1})");
  std::string error;
  if (!config.LoadJson(text, &error)) {
    fuzz::FuzzCheck::That(!error.empty(), "a refused configuration says why");
    fuzz::FuzzCheck::That(config.GetKeys() == std::vector<std::string>{"earlier"},
                          "a refused configuration leaves the applied one as it was");
    return 0;
  }
  for (const std::string& key : settingKeys) ReadAll(config, key);
  const std::vector<std::string> keys = config.GetKeys();
  for (const std::string& key : keys) {
    fuzz::FuzzCheck::That(config.HasKey(key), "every listed key is held");
    ReadAll(config, key);
  }

  // The configuration is cached as ToJson and applied from there on the next start.
  engine::RuntimeConfig cached;
  fuzz::FuzzCheck::That(cached.LoadJson(config.ToJson()), "the cache text of a config loads");
  fuzz::FuzzCheck::That(cached.GetKeys() == keys, "the cache holds the same keys");
  for (const std::string& key : settingKeys) {
    fuzz::FuzzCheck::That(cached.GetString(key) == config.GetString(key) &&
                              cached.GetInt(key, 7) == config.GetInt(key, 7) &&
                              cached.GetBool(key, true) == config.GetBool(key, true),
                          "a setting reads the same from the cache");
  }
  return 0;
}
