#include "gamedata/BrinePlayerPrefs.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/legacy/IOSPrefsBridge.h"
#include "platform/legacy/SharedPrefsHelperLibController.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {

namespace {

using engine::PlayerPrefs;

std::function<void(const std::string&)>& WriteObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t pos = text.find(separator); pos != std::string::npos;
       pos = text.find(separator, start)) {
    pieces.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v'; }

// Decimal integer with optional surrounding blanks and sign, as the older build parsed it;
// false for anything else, including numbers outside 32 bits.
bool ParseDecimal(std::string_view text, int32_t* out) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  *out = value;
  return true;
}

}  // namespace

BrinePlayerPrefs::BrinePlayerPrefs() {
  RegisterMethod(engine::IOSPrefsBridge::kMessageName, &BrinePlayerPrefs::ReceiveiOSPrefs);
}

void BrinePlayerPrefs::OnDestroy() {
  if (sharedInstance == this) sharedInstance = nullptr;
}

void BrinePlayerPrefs::ReceiveiOSPrefs(const std::string& responseStr) {
  FetchediOSPrefs(responseStr);
}

void BrinePlayerPrefs::EnsureSharedInstance() {
  if (sharedInstance != nullptr) return;
  // Without a running engine there is no object to live on; the static paths work regardless.
  if (engine::Engine::TryCurrent() == nullptr) return;
  engine::GameObject* object = engine::GameObject::Create("BrinePlayerPrefs");
  sharedInstance = object->AddComponent<BrinePlayerPrefs>();
  engine::Object::DontDestroyOnLoad(object);
}

void BrinePlayerPrefs::UpgradePrefs(std::function<void()> callback) {
  EnsureSharedInstance();
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::kAndroid:
      Callback = std::move(callback);
      engine::SharedPrefsHelperLibController::FetchAllKeys(
          std::make_shared<SharedPrefsHelperCallback>());
      break;
    case engine::RuntimePlatform::kIPhone:
      // Kept here too: the iOS answer runs the stored callback, and without it the splash
      // would wait for ever.
      Callback = std::move(callback);
      engine::IOSPrefsBridge::FetchAll();
      break;
    case engine::RuntimePlatform::kDesktop:
      if (callback) callback();
      break;
  }
}

void BrinePlayerPrefs::SetInt(const std::string& key, int32_t val) {
  PlayerPrefs::SetInt(key, val);
  PlayerPrefs::Save();
  NotifyWrite(key);
}

int32_t BrinePlayerPrefs::GetInt(const std::string& key) {
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key);
  std::string oldKey = GetOldIntKey(key);
  if (oldKey.empty()) return 0;
  std::string oldText;
  for (const auto& [entryKey, entryValue] : oldEntries) {
    if (entryKey == oldKey) {
      oldText = entryValue;
      break;
    }
  }
  int32_t value = GetOldValue(oldText);
  // The copy and the removal of the old key land together.
  Transaction([&] {
    SetInt(key, value);
    // A key without escaped characters is its own old key: deleting it would drop the value
    // just migrated, and with it the progress once the older file is gone.
    if (oldKey != key) {
      PlayerPrefs::DeleteKey(oldKey);
      PlayerPrefs::Save();
    }
  });
  return value;
}

void BrinePlayerPrefs::SetString(const std::string& key, const std::string& val) {
  PlayerPrefs::SetString(key, val);
  PlayerPrefs::Save();
  NotifyWrite(key);
}

std::string BrinePlayerPrefs::GetString(const std::string& key) {
  return PlayerPrefs::GetString(key);
}

void BrinePlayerPrefs::AfterCommit(std::function<void()> action) {
  PlayerPrefs::AfterCommit(std::move(action));
}

bool BrinePlayerPrefs::HasKey(const std::string& key) { return PlayerPrefs::HasKey(key); }

bool BrinePlayerPrefs::ContainsKey(const std::string& key) { return !GetOldIntKey(key).empty(); }

void BrinePlayerPrefs::ResetState() {
  oldEntries.clear();
  Callback = nullptr;
  sharedInstance = nullptr;
  WriteObserver() = nullptr;
}

void BrinePlayerPrefs::Reset() {
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}

void BrinePlayerPrefs::FetchediOSPrefs(const std::string& responseStr) {
  std::vector<std::string> parts = Split(responseStr, '^');
  if (responseStr.empty()) {
    // No older save on the device: nothing to take over.
  } else if (parts.size() != 2) {
    engine::Log::Write("BrinePlayerPrefs - iOS preferences ignored: expected keys^values");
  } else {
    ReplaceOldEntries(Split(parts[0], '~'), Split(parts[1], '~'));
  }
  RunCallback();
}

void BrinePlayerPrefs::SharedPrefsHelperCallback::onFetchedKeys(
    const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  ReplaceOldEntries(keys, values);
  RunCallback();
}

std::string BrinePlayerPrefs::GetUnicodeParsedKey(const std::string& key) {
  std::string escaped = key;
  ReplaceAll(escaped, ";", "%3B");
  ReplaceAll(escaped, "@", "%40");
  ReplaceAll(escaped, "#", "%23");
  return escaped;
}

std::string BrinePlayerPrefs::GetOldIntKey(const std::string& key) {
  const std::string escaped = GetUnicodeParsedKey(key);
  // Keys of this game contain one another: adventure 1's key is the start of adventure 11's
  // (both end in the number written twice). Plain substring matching in delivery order, which
  // an Android file does not fix, would hand adventure 11's value to adventure 1. A match that
  // the older key continues with a digit, where the key ends in one, is another number's key
  // and never taken.
  const bool endsInDigit = !escaped.empty() && IsDigit(escaped.back());
  for (const auto& entry : oldEntries) {
    const std::string& oldKey = entry.first;
    for (size_t at = oldKey.find(escaped); at != std::string::npos;
         at = oldKey.find(escaped, at + 1)) {
      const size_t end = at + escaped.size();
      if (!endsInDigit || end == oldKey.size() || !IsDigit(oldKey[end])) return oldKey;
    }
  }
  return "";
}

int32_t BrinePlayerPrefs::GetOldValue(const std::string& resultString) {
  std::string text = resultString;
  ReplaceAll(text, "%24", "$");
  std::vector<std::string> pieces = Split(text, '$');
  int32_t value = 0;
  if (pieces.size() < 2 || !ParseDecimal(pieces[1], &value)) return 0;
  return value;
}

void BrinePlayerPrefs::SetWriteObserver(std::function<void(const std::string& key)> observer) {
  WriteObserver() = std::move(observer);
}

void BrinePlayerPrefs::ReplaceOldEntries(const std::vector<std::string>& keys,
                                         const std::vector<std::string>& values) {
  OldEntries entries;
  size_t count = std::min(keys.size(), values.size());
  entries.reserve(count);
  for (size_t i = 0; i < count; ++i) entries.emplace_back(keys[i], values[i]);
  oldEntries = std::move(entries);
}

void BrinePlayerPrefs::RunCallback() {
  if (Callback) Callback();
}

void BrinePlayerPrefs::NotifyWrite(const std::string& key) {
  if (WriteObserver()) WriteObserver()(key);
}

}  // namespace brine
