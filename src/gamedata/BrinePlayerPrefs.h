#pragma once
// The only door from the game to the engine's preference store. On top of the plain store it
// saves every write at once, moves values of an older save under their new keys the first time
// such a key is read, and collects those older entries at launch (UpgradePrefs).
//
// Contract:
// - Static state only; the component instance exists so platform code can address it by the
//   object name "BrinePlayerPrefs" (FetchediOSPrefs arrives as a message).
// - A delivery of older entries replaces oldEntries whole; reads before any delivery find none.
// - Nothing here throws on bad text: malformed old values read as 0.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/legacy/SharedPrefsHelperCallback.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {

class BrinePlayerPrefs : public engine::Component {
 public:
  BrinePlayerPrefs();

  // Key text as the older save stored it, value text as stored; kept in delivery order.
  using OldEntries = std::vector<std::pair<std::string, std::string>>;

  // The answer object handed to the Android helper library.
  class SharedPrefsHelperCallback : public engine::SharedPrefsHelperCallback {
   public:
    void onFetchedKeys(const std::vector<std::string>& keys,
                       const std::vector<std::string>& values) override;
  };

  static void SetInt(const std::string& key, int32_t val);
  // The stored integer; for a key the store lacks, the migration read from oldEntries.
  static int32_t GetInt(const std::string& key);
  static void SetString(const std::string& key, const std::string& val);
  static std::string GetString(const std::string& key);
  // Direct presence test in the store, without looking at older entries.
  static bool HasKey(const std::string& key);
  // True when some older key contains the escaped form of key.
  static bool ContainsKey(const std::string& key);
  static void Reset();
  // Runs fn with every write made inside it landing together or not at all; true when they
  // committed. A change of progress that spans several keys goes through here, so a process
  // killed half-way leaves the save as it was before or after, never between.
  template <typename Fn>
  static bool Transaction(Fn&& fn) {
    return engine::PlayerPrefs::Transaction(std::forward<Fn>(fn));
  }
  // Runs action once the writes made so far have committed (never when they roll back).
  static void AfterCommit(std::function<void()> action);

  static void UpgradePrefs(std::function<void()> callback);
  static void FetchediOSPrefs(const std::string& responseStr);

  // Key as the older save escaped it: ";" -> "%3B", "@" -> "%40", "#" -> "%23".
  static std::string GetUnicodeParsedKey(const std::string& key);
  // The first older key, in delivery order, containing the escaped key, except where a digit
  // right after the match continues a key that ends in a digit (adventure 11's key holds
  // adventure 1's); empty when none does.
  static std::string GetOldIntKey(const std::string& key);
  // Integer of a legacy value text ("%24" stands for "$"; the second "$" piece is the number);
  // 0 when there is no "$", or the piece is not a decimal integer within 32 bits.
  static int32_t GetOldValue(const std::string& resultString);

  // Runs after every write has landed, with the key written. Tests use it to end the process
  // between two writes; nothing else should.
  static void SetWriteObserver(std::function<void(const std::string& key)> observer);
  // Forgets the older entries, the waiting callback, the shared instance and the observer, as a
  // fresh process. Every engine runs it as it starts and ends.
  static void ResetState();

  // The callback given to UpgradePrefs, held while the older entries are fetched.
  static inline std::function<void()> Callback;
  // The component on the persistent object "BrinePlayerPrefs"; null until UpgradePrefs.
  static inline BrinePlayerPrefs* sharedInstance = nullptr;
  static inline OldEntries oldEntries;

 protected:
  void OnDestroy() override;

 private:
  static void EnsureSharedInstance();
  // The message form of FetchediOSPrefs, for platform code addressing the object by name.
  void ReceiveiOSPrefs(const std::string& responseStr);

  static void ReplaceOldEntries(const std::vector<std::string>& keys,
                                const std::vector<std::string>& values);
  static void RunCallback();
  static void NotifyWrite(const std::string& key);
};

// A new engine is a fresh process for this store. Registered here rather than in the .cpp, so
// every program that can reach the store registers its reset, whatever the linker leaves out.
inline const bool kIsBrinePlayerPrefsResetWithEngine =
    engine::Engine::AddResetHook(&BrinePlayerPrefs::ResetState);

}  // namespace brine
