#pragma once
// Stand-in of the iOS side that delivers an older save: reads the delivery text (keys and
// values, "~"-separated lists joined by "^") from a file and sends it, as the message
// "FetchediOSPrefs" with the text as argument, to the object named "BrinePlayerPrefs".
//
// Contract:
// - FetchAll delivers exactly once, from within the call (main thread). A missing file delivers
//   the empty text, which the receiver treats as "no older entries"; an unreadable one is logged
//   and delivers the empty text too, so the receiver's completion always runs.
// - Without a live receiver object the delivery is logged and dropped.
#include <string>

namespace engine {

class IOSPrefsBridge {
 public:
  // The message the receiver registers, with the text as a std::string argument.
  static constexpr const char* kMessageName = "FetchediOSPrefs";

  static void FetchAll();

  // In the data folder.
  static constexpr const char* kDefaultFileName = "legacy_ios_prefs.txt";
  // Default (also after setting an empty path, and in each new engine):
  // <persistentDataPath>/legacy_ios_prefs.txt.
  static std::string DeliveryFilePath();
  static void SetDeliveryFilePath(const std::string& path);
  // Text of the delivery file; empty when it is missing or unreadable (the latter logged).
  static std::string ReadDelivery();
};

}  // namespace engine
