#pragma once
// Stand-in of the Android shared-preferences helper library: reads the older build's preference
// file, an Android shared-preferences XML file, and hands its entries to a callback.
//
// Contract:
// - FetchAllKeys answers exactly once, from within the call, so on the caller's (main) thread.
// - A missing file is normal (a fresh install) and answers with no entries. An unreadable or
//   malformed file is logged and also answers with no entries: the caller is never left waiting.
// - Values are texts: a <string> gives its content, <int>/<long>/<float>/<boolean> their value
//   attribute. <set> and <null> entries hold nothing the older save could read back and are left
//   out.
#include <memory>
#include <string>
#include <vector>

#include "platform/legacy/SharedPrefsHelperCallback.h"

namespace engine {

class SharedPrefsHelperLibController {
 public:
  struct Entries {
    std::vector<std::string> keys;
    std::vector<std::string> values;
  };

  static void FetchAllKeys(const std::shared_ptr<SharedPrefsHelperCallback>& callback);

  // In the data folder.
  static constexpr const char* kDefaultFilePath = "shared_prefs/legacy.xml";
  // Where the older preference file is looked for. Default (also after setting an empty path,
  // and in each new engine):
  // <persistentDataPath>/shared_prefs/legacy.xml.
  static std::string PreferencesFilePath();
  static void SetPreferencesFilePath(const std::string& path);

  // Entries of the file at path; a missing file gives none silently, a bad one none with a log
  // line naming the file and the fault.
  static Entries ReadFile(const std::string& path);
  // Entries of XML text; source names it in log lines.
  static Entries ParseXml(const std::string& text, const std::string& source);
};

}  // namespace engine
