/*
 * Turns an older preference file into parallel lists of keys and values and passes them to a
 * callback. FetchAllKeys resolves the path and calls ReadFile, which loads the bytes and leaves
 * their meaning to ParseXml. Each failure on the way is logged through Complain and becomes an
 * empty result, so the callback runs in those cases as well.
 */
#include "platform/legacy/SharedPrefsHelperLibController.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

struct ConfiguredFile : EngineSystem {
  std::string path;
};

std::string& ConfiguredPath() { return Engine::Current().GetSystem<ConfiguredFile>().path; }

void Complain(const std::string& source, const std::string& fault) {
  Log::Write("SharedPrefsHelper - older preferences " + source + " not read: " + fault);
}

// Value text of one entry element, or false for elements that hold no single value.
bool ValueText(const pugi::xml_node& node, std::string* out) {
  const char* kind = node.name();
  if (std::strcmp(kind, "string") == 0) {
    *out = node.text().get();
    // An empty string element still counts and gives an empty value.
    return true;
  }
  static constexpr const char* kScalarKinds[] = {"int", "long", "float", "boolean"};
  for (const char* scalar : kScalarKinds) {
    if (std::strcmp(kind, scalar) == 0) {
      pugi::xml_attribute value = node.attribute("value");
      // Without a value attribute the entry is left out rather than given a made-up default.
      if (!value) return false;
      *out = value.value();
      return true;
    }
  }
  return false;
}

}  // namespace

void SharedPrefsHelperLibController::FetchAllKeys(
    const std::shared_ptr<SharedPrefsHelperCallback>& callback) {
  Entries entries = ReadFile(PreferencesFilePath());
  // The callback may be null; the file is then still read and its faults logged, but the entries
  // are discarded.
  if (callback) callback->onFetchedKeys(entries.keys, entries.values);
}

std::string SharedPrefsHelperLibController::PreferencesFilePath() {
  if (!ConfiguredPath().empty()) return ConfiguredPath();
  return (std::filesystem::path(Application::persistentDataPath()) / kDefaultFilePath).string();
}

void SharedPrefsHelperLibController::SetPreferencesFilePath(const std::string& path) {
  ConfiguredPath() = path;
}

SharedPrefsHelperLibController::Entries SharedPrefsHelperLibController::ReadFile(
    const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return {};
  if (!std::filesystem::is_regular_file(path, error)) {
    Complain(path, "not a regular file");
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Complain(path, "cannot read the file");
    return {};
  }
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Reaching the end of the file does not set this flag; only a real read failure does.
  if (file.bad()) {
    Complain(path, "read error");
    return {};
  }
  return ParseXml(text, path);
}

SharedPrefsHelperLibController::Entries SharedPrefsHelperLibController::ParseXml(
    const std::string& text, const std::string& source) {
  pugi::xml_document document;
  pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    Complain(source,
             std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    return {};
  }
  pugi::xml_node map = document.document_element();
  // Well-formed XML of another kind must not pass for an empty preference file, so the root is
  // checked by name.
  if (std::strcmp(map.name(), "map") != 0) {
    Complain(source, "root element is <" + std::string(map.name()) + ">, expected <map>");
    return {};
  }
  Entries entries;
  for (pugi::xml_node node : map.children()) {
    if (node.type() != pugi::node_element) continue;
    pugi::xml_attribute name = node.attribute("name");
    std::string value;
    // Both checks come before either list grows, which keeps keys and values matched by index. An
    // int element named coins with value 12 adds "coins" and "12"; an element without a name adds
    // nothing.
    if (!name || !ValueText(node, &value)) continue;
    entries.keys.emplace_back(name.value());
    entries.values.push_back(std::move(value));
  }
  return entries;
}

}  // namespace engine
