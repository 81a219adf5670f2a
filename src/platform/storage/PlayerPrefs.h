#pragma once
// The engine's key-value preference store: 32-bit integers and strings under text keys, kept in
// one SQLite file in the persistent data folder.
//
// Contract:
// - Durable: a write that has returned survives the process being killed at once.
// - A key never written reads as the default (0 or the empty string). A key holds one typed
//   value: reading it as the other type gives the default, writing it as the other type replaces.
// - Transactions nest: an inner Transaction joins the outer one; if the inner fn throws, only its
//   own writes are undone before the exception goes on.
// - A damaged or unreadable store file is reported in the log and renamed aside, never deleted;
//   the store then starts empty instead of failing. A main file shorter than one page with a WAL
//   or rollback journal beside it is set aside whole without being opened: SQLite would delete
//   the WAL of a zero-page file, even through a read-only connection.
// - What the player must hear about (the store kept in memory only, a save set aside, a write
//   that failed) is also kept in Warnings() until the store is opened again or closed.
// - Main thread only. The store belongs to the current engine: it opens itself lazily in
//   Application::persistentDataPath() and closes when the engine ends; tests point it at another
//   folder with Open() and release it with Close().
// - OpenReadOnly serves readers that must leave a save exactly as it is (a progress report): it
//   creates nothing, sets nothing aside and writes nothing; writes are refused with a log line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PlayerPrefs {
 public:
  // Name of the store file inside its folder.
  static constexpr const char* kFileName = "prefs.sqlite3";

  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static void SetInt(const std::string& key, int32_t value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // True when the store holds at least one key.
  static bool HasAnyKey();
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every write is already durable when it returns; Save exists for callers that state intent.
  static void Save();

  // Runs fn with all writes made inside it landing together or not at all. A write inside that
  // fails undoes the whole outermost transaction. True when its writes committed (for an inner
  // level: when they joined the outer one, which still decides).
  template <typename Fn>
  static bool Transaction(Fn&& fn) {
    BeginTransaction();
    try {
      fn();
    } catch (...) {
      RollbackTransaction();
      throw;
    }
    return CommitTransaction();
  }
  // Runs action once the writes made so far have committed: at the end of the outermost open
  // transaction, never when it rolls back; outside a transaction at once unless writes were lost.
  static void AfterCommit(std::function<void()> action);

  // One stored value, as Entries lists it.
  struct Entry {
    std::string key;
    bool isString = false;
    int32_t intValue = 0;
    std::string stringValue;
  };
  // Every key of the open store with its value, in key order (a copy of a save, e.g. for a
  // recording, read through OpenReadOnly when the save must stay as it is).
  static std::vector<Entry> Entries();

  // Opens the store file in folder (created when missing), closing any open store first.
  static void Open(const std::string& folder);
  // Opens the store file in folder for reading only, closing any open store first, and reads
  // the writes a game that did not close its store left pending too. False, with a log line and
  // the reason in *why (when given), when there is no store file or it is damaged or
  // unreadable; the file is then left exactly as it is and the store reads as empty. Either way
  // the store stays read-only until Close or Open.
  static bool OpenReadOnly(const std::string& folder, std::string* why = nullptr);
  static bool isReadOnly();
  // Closes the store; the next access opens it again in the persistent data folder.
  static void Close();
  // Full path of the open store file (opening it when needed); empty when the store had to fall
  // back to memory because its folder could not be used.
  static std::string FilePath();
  // True when the store lives in memory only (its folder could not be created or written).
  static bool isInMemory();
  // Notices for the player, oldest first, since the store was opened (see the contract).
  static std::vector<std::string> Warnings();
  // True when a write since the store was opened may be lost: the store lives in memory only, or
  // a write or commit failed.
  static bool hasLostWrites();
  // Runs SQLite's full integrity check on the open store; true when it reports no fault.
  static bool CheckIntegrity();

  // false (the default): a returned write survives the process being killed, the last writes may
  // roll back on power loss. true: every commit is also synced to the disk, about ten times
  // slower. Applies to the open store and to those opened later.
  static void SetPowerLossDurable(bool durable);

 private:
  static void BeginTransaction();
  static bool CommitTransaction();
  static void RollbackTransaction();
};

}  // namespace engine
