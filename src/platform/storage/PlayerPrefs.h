#pragma once
// The engine's key-value preference store: 32-bit integers and strings under text keys, kept in
// one SQLite file in the persistent data folder.
//
// Contract:
// - Durable: a write that has returned survives the process being killed at once.
// - A key never written reads as the default (0 or the empty string).
// - A damaged or unreadable store file is reported in the log and renamed aside, never deleted;
//   the store then starts empty instead of failing.
// - Main thread only. The store opens itself lazily in Application::persistentDataPath(); tests
//   point it at another folder with Open() and release it with Close().
#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every write is already durable when it returns; Save exists for callers that state intent.
  static void Save();

  // Runs fn with all writes made inside it landing together or not at all.
  template <typename Fn>
  static void Transaction(Fn&& fn) {
    BeginTransaction();
    try {
      fn();
    } catch (...) {
      RollbackTransaction();
      throw;
    }
    CommitTransaction();
  }

  // Opens the store file in folder (created when missing), closing any open store first.
  static void Open(const std::string& folder);
  // Closes the store; the next access opens it again in the persistent data folder.
  static void Close();
  // Full path of the open store file (opening it when needed).
  static std::string FilePath();

 private:
  static void BeginTransaction();
  static void CommitTransaction();
  static void RollbackTransaction();
};

}  // namespace engine
