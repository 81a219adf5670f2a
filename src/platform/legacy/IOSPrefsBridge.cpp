/*
 * Reads an older save's delivery text from a file and sends it to a named game object in one
 * message. FetchAll drives this: ReadDelivery asks DeliveryFilePath for the location, which
 * prefers a path configured for the current engine over the default one.
 */
#include "platform/legacy/IOSPrefsBridge.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr const char* kReceiverName = "BrinePlayerPrefs";

// Kept as an engine system so that the path belongs to one engine, not to the process.
struct ConfiguredFile : EngineSystem {
  std::string path;
};

std::string& ConfiguredPath() { return Engine::Current().GetSystem<ConfiguredFile>().path; }

}  // namespace

void IOSPrefsBridge::FetchAll() {
  std::string delivery = ReadDelivery();
  GameObject* receiver = Engine::TryCurrent() ? GameObject::Find(kReceiverName) : nullptr;
  if (receiver == nullptr) {
    Log::Write("IOSPrefsBridge - no object named BrinePlayerPrefs; older preferences dropped");
    return;
  }
  receiver->SendMessage(kMessageName, delivery);
}

std::string IOSPrefsBridge::DeliveryFilePath() {
  if (!ConfiguredPath().empty()) return ConfiguredPath();
  return (std::filesystem::path(Application::persistentDataPath()) / kDefaultFileName).string();
}

void IOSPrefsBridge::SetDeliveryFilePath(const std::string& path) { ConfiguredPath() = path; }

std::string IOSPrefsBridge::ReadDelivery() {
  std::string path = DeliveryFilePath();
  // With an error code, a failing file query reads as false here instead of throwing.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return "";
  std::ifstream file(path, std::ios::binary);
  // The type is checked as well because on some platforms a directory opens as a stream without an
  // error.
  if (!std::filesystem::is_regular_file(path, error) || !file) {
    Log::Write("IOSPrefsBridge - older preferences " + path + " not read: cannot read the file");
    return "";
  }
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Editors and shells add a final line break that is not part of the last value.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace engine
