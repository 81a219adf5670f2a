#include "platform/storage/PlayerPrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr const char* kFileName = PlayerPrefs::kFileName;
constexpr int kBusyTimeoutMs = 2000;

// The stored type of a value, kept in its own column so that a key holds exactly one typed value.
enum ValueType { kTypeInt = 0, kTypeString = 1 };

// Why an open failed decides what happens next: a damaged file is set aside, an unusable folder
// sends the store to memory.
enum class OpenResult { kOk, kDamaged, kFailed };

// Prepared once per open store and kept for its whole life.
enum StatementId {
  kGet,
  kPut,
  kErase,
  kEraseAll,
  kBegin,
  kCommit,
  kRollback,
  kSavepoint,
  kRelease,
  kRollbackTo,
  kAny,
  kStatementCount
};

struct TransactionLevel {
  // Whether its BEGIN or SAVEPOINT took effect, so a level that failed to start does not end
  // someone else's.
  bool isStarted = false;
  // Actions waiting for the commit when this level began; a rollback of the level drops the rest.
  size_t actionsAtStart = 0;
};

struct Store : EngineSystem {
  sqlite3* db = nullptr;
  std::array<sqlite3_stmt*, kStatementCount> statements{};
  std::string path;
  // One entry per open Transaction level.
  std::vector<TransactionLevel> transactionLevels;
  // Set when a write inside the open transaction failed: the outermost level then rolls back.
  bool isTransactionFailed = false;
  std::vector<std::function<void()>> afterCommit;
  // A reader's private copy of a save it could not read in place; removed when the store shuts.
  std::string copyFolder;
  bool isPowerLossDurable = false;
  bool isReadOnly = false;
  // Survive Shut, which the open paths call on their way; cleared when an open starts.
  std::vector<std::string> warnings;
  bool hasLostWrites = false;

  ~Store() override { Shut(); }

  void Shut() {
    for (sqlite3_stmt*& statement : statements) {
      sqlite3_finalize(statement);
      statement = nullptr;
    }
    if (db != nullptr) sqlite3_close_v2(db);
    db = nullptr;
    path.clear();
    transactionLevels.clear();
    isTransactionFailed = false;
    afterCommit.clear();
    isReadOnly = false;
    if (!copyFolder.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(copyFolder, ignored);
      copyFolder.clear();
    }
  }

  void ClearNotices() {
    warnings.clear();
    hasLostWrites = false;
  }

  void Warn(const std::string& line) {
    Log::Warning("PlayerPrefs: " + line);
    warnings.push_back(line);
  }
};

Store& TheStore() { return Engine::Current().GetSystem<Store>(); }

// The disk would not take more (full, or over a quota or a size limit): the save may be sound,
// and moving it aside would start the player from a new one for want of space.
bool IsOutOfSpaceCode(int code) {
  switch (code) {
    case SQLITE_FULL:
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_SHMSIZE:
      return true;
    default:
      return false;
  }
}

bool IsDamageCode(int code) {
  if (IsOutOfSpaceCode(code)) return false;
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
         primary == SQLITE_PERM || primary == SQLITE_IOERR || primary == SQLITE_READONLY;
}

std::string ErrorText(sqlite3* db) { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

// Fails with the code of the first statement that fails.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int ApplySynchronous(Store& store) {
  // NORMAL in WAL mode already survives the process being killed, which is the loss a game sees
  // (the phone kills it in the background); FULL pays a sync per commit for power loss only.
  return Exec(store.db,
              store.isPowerLossDurable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
}

// One-row text answer of a pragma; empty when it fails.
std::string PragmaText(sqlite3* db, const char* sql, int* code) {
  sqlite3_stmt* statement = nullptr;
  *code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  std::string answer;
  if (*code == SQLITE_OK) {
    *code = sqlite3_step(statement);
    if (*code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      if (text != nullptr) answer = reinterpret_cast<const char*>(text);
      *code = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return answer;
}

int PrepareAll(Store& store) {
  const char* sql[kStatementCount] = {
      "SELECT t, v FROM kv WHERE k = ?1",
      "INSERT OR REPLACE INTO kv(k, t, v) VALUES(?1, ?2, ?3)",
      "DELETE FROM kv WHERE k = ?1",
      "DELETE FROM kv",
      "BEGIN IMMEDIATE",
      "COMMIT",
      "ROLLBACK",
      "SAVEPOINT nested",
      "RELEASE nested",
      "ROLLBACK TO nested",
      "SELECT 1 FROM kv LIMIT 1",
  };
  for (int i = 0; i < kStatementCount; ++i) {
    int code = sqlite3_prepare_v3(store.db, sql[i], -1, SQLITE_PREPARE_PERSISTENT,
                                  &store.statements[i], nullptr);
    if (code != SQLITE_OK) return code;
  }
  return SQLITE_OK;
}

OpenResult Classify(int code) {
  if (code == SQLITE_OK) return OpenResult::kOk;
  return IsDamageCode(code) || (code & 0xff) == SQLITE_ERROR ? OpenResult::kDamaged
                                                             : OpenResult::kFailed;
}

// Checks an existing file through a read-only connection. A read-write connection that closes
// deletes the WAL and shared-memory files even when the main file turned out to be garbage,
// which would destroy the very writes a damaged store may still hold; a read-only one leaves
// every file as it found it.
OpenResult Inspect(const std::string& path, std::string* why) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string check;
  if (code == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    check = PragmaText(db, "PRAGMA quick_check", &code);
  }
  OpenResult result = Classify(code);
  if (result != OpenResult::kOk) {
    *why = ErrorText(db);
  } else if (check != "ok") {
    // The check reports several lines; the log takes one.
    for (char& c : check) c = c == '\n' ? ' ' : c;
    *why = "quick_check: " + check;
    result = OpenResult::kDamaged;
  }
  sqlite3_close_v2(db);
  return result;
}

// Opens the file for use; the caller closes the store on anything but kOk.
OpenResult OpenDatabase(Store& store, const std::string& path, std::string* why) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int code = sqlite3_open_v2(path.c_str(), &store.db, flags, nullptr);
  if (code == SQLITE_OK) {
    sqlite3_extended_result_codes(store.db, 1);
    sqlite3_busy_timeout(store.db, kBusyTimeoutMs);
    std::string mode = PragmaText(store.db, "PRAGMA journal_mode=WAL", &code);
    // A memory database keeps its own journal mode; a file that refuses WAL cannot promise
    // durability without a sync per write.
    bool isMemory = path == ":memory:";
    if (code == SQLITE_OK && mode != "wal" && !isMemory) code = SQLITE_CANTOPEN;
  }
  if (code == SQLITE_OK) code = ApplySynchronous(store);
  if (code == SQLITE_OK) {
    code = Exec(store.db,
                "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY NOT NULL, t INTEGER NOT NULL, v)"
                " WITHOUT ROWID");
  }
  // A kv table of another shape makes the statements fail to prepare: not a file of ours.
  if (code == SQLITE_OK) code = PrepareAll(store);
  if (code != SQLITE_OK) *why = ErrorText(store.db);
  return Classify(code);
}

// A database holds at least one whole page. A shorter main file beside a WAL or a rollback
// journal cannot be opened safely: SQLite deletes the WAL of a zero-page file, even read-only,
// and rolls a journal back into whatever is there. The page size is the header's when the file
// has one, else SQLite's smallest.
bool IsShortBesideJournal(const std::string& path, std::string* why) {
  std::error_code error;
  const bool hasWal = std::filesystem::exists(path + "-wal", error);
  const bool hasJournal = std::filesystem::exists(path + "-journal", error);
  if (!hasWal && !hasJournal) return false;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return false;
  uintmax_t pageSize = 512;
  std::ifstream in(path, std::ios::binary);
  char header[18] = {};
  if (in.read(header, sizeof(header)) && std::memcmp(header, "SQLite format 3", 16) == 0) {
    const unsigned field =
        (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    const uintmax_t declared = field == 1 ? 65536 : field;
    if (declared >= 512 && declared <= 65536 && (declared & (declared - 1)) == 0) {
      pageSize = declared;
    }
  }
  if (size >= pageSize) return false;
  *why = "the file holds " + std::to_string(size) + " bytes, less than one page, beside " +
         (hasWal ? "a WAL" : "a rollback journal");
  return true;
}

std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  std::error_code error;
  for (int n = 1;
       std::filesystem::exists(name, error) || std::filesystem::exists(name + "-wal", error); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

// Moves the file and its WAL and shared-memory companions aside under one name, so the copy
// can still be opened and inspected as it was. Never deletes.
bool SetAside(Store& store, const std::string& path) {
  std::string aside = AsideName(path);
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    Log::Warning("PlayerPrefs: cannot set aside " + path + ": " + error.message());
    return false;
  }
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (std::filesystem::exists(path + suffix, ignored)) {
      std::filesystem::rename(path + suffix, aside + suffix, ignored);
    }
  }
  store.Warn("the damaged save was set aside as " + aside + "; the game starts from a new save");
  return true;
}

void OpenInMemory(Store& store, const std::string& why) {
  store.Shut();
  store.Warn(why + "; progress is kept in memory only and is lost when the game ends");
  store.hasLostWrites = true;
  std::string ignored;
  if (OpenDatabase(store, ":memory:", &ignored) != OpenResult::kOk) {
    Log::Warning("PlayerPrefs: cannot open an in-memory store either: " + ErrorText(store.db));
    store.Shut();
    return;
  }
  store.path.clear();
}

bool FolderIsUsable(const std::string& folder, std::string* why) {
  std::error_code error;
  if (folder.empty()) {
    *why = "no data folder given";
    return false;
  }
  std::filesystem::create_directories(folder, error);
  if (error) {
    *why = "cannot create the folder " + folder + ": " + error.message();
    return false;
  }
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    *why = "the folder " + folder + " is not writable";
    return false;
  }
  return true;
}

void OpenIn(Store& store, const std::string& folder) {
  store.Shut();
  store.ClearNotices();
  std::string why;
  if (!FolderIsUsable(folder, &why)) return OpenInMemory(store, why);
  std::string path = (std::filesystem::path(folder) / kFileName).string();
  std::error_code error;
  bool isExisting = std::filesystem::exists(path, error);
  OpenResult result = OpenResult::kOk;
  if (isExisting && IsShortBesideJournal(path, &why)) {
    result = OpenResult::kDamaged;
  } else if (isExisting) {
    result = Inspect(path, &why);
  }
  if (result == OpenResult::kOk) result = OpenDatabase(store, path, &why);
  if (result == OpenResult::kDamaged && isExisting) {
    store.Shut();
    Log::Warning("PlayerPrefs: store file " + path + " is damaged or unreadable (" + why + ")");
    if (!SetAside(store, path)) return OpenInMemory(store, "the damaged store could not be moved");
    result = OpenDatabase(store, path, &why);
  }
  if (result != OpenResult::kOk) return OpenInMemory(store, "cannot open " + path + ": " + why);
  store.path = path;
}

// Leaves the store read-only and empty after a failed read-only open, so that nothing falls
// back to opening (and so creating) the default store behind the caller's back.
bool RefuseReadOnly(Store& store, const std::string& why, std::string* outWhy) {
  store.Shut();
  Log::Warning("PlayerPrefs: " + why + "; nothing was changed, the store reads as empty");
  std::string ignored;
  if (OpenDatabase(store, ":memory:", &ignored) != OpenResult::kOk) store.Shut();
  store.path.clear();
  store.isReadOnly = true;
  if (outWhy != nullptr) *outWhy = why;
  return false;
}

// A file: URI naming path, with the characters a URI gives meaning to escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + query;
}

// Size and change time of a file, to see whether a game changed it while it was copied.
std::string FileStamp(const std::string& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return "absent";
  const auto time = std::filesystem::last_write_time(path, error);
  // The count is 128 bits wide on some libraries (emscripten's); 64 hold any file time.
  return std::to_string(size) + "@" +
         std::to_string(static_cast<long long>(time.time_since_epoch().count()));
}

// Copies the save's files (main file, WAL, journal; not the shared-memory index, which the copy
// rebuilds) into a new private folder. A game writing the save at the same time could hand over
// a main file and a WAL from two different moments, so the copy is taken again until neither
// changed while it was made. Empty when no consistent copy could be had.
std::string CopySave(const std::string& path, std::string* why) {
  static constexpr const char* kParts[] = {"", "-wal", "-journal"};
  static constexpr int kAttempts = 5;
  std::string pattern = (std::filesystem::temp_directory_path() / "brine-prefs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    *why = "cannot make a folder for a copy: " + std::string(std::strerror(errno));
    return "";
  }
  const std::string copy = (std::filesystem::path(pattern) / kFileName).string();
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string before;
    for (const char* part : kParts) before += FileStamp(path + part) + ";";
    bool isCopied = true;
    for (const char* part : kParts) {
      std::error_code error;
      std::filesystem::remove(copy + part, error);
      if (!std::filesystem::exists(path + part, error)) continue;
      std::filesystem::copy_file(path + part, copy + part, error);
      if (error) {
        *why = "cannot copy " + path + part + ": " + error.message();
        isCopied = false;
        break;
      }
    }
    std::string after;
    for (const char* part : kParts) after += FileStamp(path + part) + ";";
    if (isCopied && before == after) return pattern;
    if (isCopied) *why = "the save kept changing while it was copied";
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return "";
}

// True when the database holds no schema at all: a store created and killed before its table
// existed, which is a fresh install rather than damage.
bool HasEmptySchema(sqlite3* db) {
  int code = SQLITE_OK;
  const std::string count = PragmaText(db, "SELECT count(*) FROM sqlite_master", &code);
  return code == SQLITE_OK && count == "0";
}

bool OpenReadOnlyIn(Store& store, const std::string& folder, std::string* outWhy) {
  store.Shut();
  store.ClearNotices();
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return RefuseReadOnly(store, "no store file at " + path, outWhy);
  }
  std::string why;
  if (IsShortBesideJournal(path, &why)) {
    return RefuseReadOnly(
        store, path + " is damaged (" + why + "); the game sets it aside when it starts", outWhy);
  }
  // Without a WAL or journal everything is in the file itself, and an immutable connection
  // reads it touching nothing. With one, reading in place would create or rewrite the
  // shared-memory index (and needs a writable folder), so a private copy is read instead; the
  // copy may be opened for writing, which lets SQLite replay a WAL or roll back a journal in it.
  const bool hasCompanions = std::filesystem::exists(path + "-wal", error) ||
                             std::filesystem::exists(path + "-journal", error) ||
                             std::filesystem::exists(path + "-shm", error);
  std::string readPath = path;
  int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  if (hasCompanions) {
    store.copyFolder = CopySave(path, &why);
    if (store.copyFolder.empty()) {
      return RefuseReadOnly(store, path + " could not be read (" + why + ")", outWhy);
    }
    readPath = (std::filesystem::path(store.copyFolder) / kFileName).string();
    flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI;
  }
  const std::string name = hasCompanions ? FileUri(readPath, "") : FileUri(path, "?immutable=1");
  int code = sqlite3_open_v2(name.c_str(), &store.db, flags, nullptr);
  std::string check = "ok";
  if (code == SQLITE_OK) {
    sqlite3_extended_result_codes(store.db, 1);
    sqlite3_busy_timeout(store.db, kBusyTimeoutMs);
    check = PragmaText(store.db, "PRAGMA quick_check", &code);
  }
  if (code != SQLITE_OK || check != "ok") {
    for (char& c : check) c = c == '\n' ? ' ' : c;
    why = code != SQLITE_OK ? ErrorText(store.db) : "quick_check: " + check;
    return RefuseReadOnly(store, path + " is damaged or unreadable (" + why + ")", outWhy);
  }
  if (HasEmptySchema(store.db)) {
    // Created and ended before its table existed: an empty store of ours, not damage.
    store.Shut();
    std::string ignored;
    if (OpenDatabase(store, ":memory:", &ignored) != OpenResult::kOk) store.Shut();
    store.path = path;
    store.isReadOnly = true;
    return true;
  }
  // A file without our table is not a store of ours, whatever SQLite thinks of it.
  if (PrepareAll(store) != SQLITE_OK) {
    return RefuseReadOnly(store, path + " is damaged or unreadable (" + ErrorText(store.db) + ")",
                          outWhy);
  }
  store.path = path;
  store.isReadOnly = true;
  return true;
}

// Writers ask first, so a read-only store refuses with one clear line instead of SQLite's, and a
// write inside a transaction that could not start is not made on its own, outside of it.
bool RefusesWrites(const Store& store, const char* what, const std::string& key = "") {
  const char* reason = nullptr;
  if (store.isReadOnly) {
    reason = "the store is read-only";
  } else if (!store.transactionLevels.empty() && !store.transactionLevels.front().isStarted) {
    reason = "its transaction could not start";
  }
  if (reason == nullptr) return false;
  std::string subject = key.empty() ? "" : " '" + key.substr(0, 64) + "'";
  Log::Warning(std::string("PlayerPrefs: ") + what + subject + " refused: " + reason);
  return true;
}

Store& Opened() {
  Store& store = TheStore();
  if (store.db == nullptr && !store.isReadOnly) OpenIn(store, Application::persistentDataPath());
  return store;
}

// Runs a prepared write to its end and makes it ready for the next use.
bool Run(Store& store, sqlite3_stmt* statement, const char* what, const std::string& key = "") {
  if (statement == nullptr) return false;
  int code = sqlite3_step(statement);
  sqlite3_clear_bindings(statement);
  sqlite3_reset(statement);
  if (code == SQLITE_DONE || code == SQLITE_ROW) return true;
  std::string subject = key.empty() ? "" : " '" + key.substr(0, 64) + "'";
  const std::string line = std::string(what) + subject + " failed: " + ErrorText(store.db);
  // The first loss is the one the player must hear about; later ones only go to the log.
  if (!store.hasLostWrites) {
    store.Warn(line + "; progress from now on may not be saved");
  } else {
    Log::Warning("PlayerPrefs: " + line);
  }
  store.hasLostWrites = true;
  if (!store.transactionLevels.empty()) store.isTransactionFailed = true;
  return false;
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Steps the lookup of key; on a row the caller reads columns and must call FinishRow.
bool FindRow(Store& store, const std::string& key) {
  sqlite3_stmt* get = store.statements[kGet];
  if (get == nullptr) return false;
  BindKey(get, key);
  int code = sqlite3_step(get);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) {
    Log::Warning("PlayerPrefs: reading '" + key.substr(0, 64) + "' failed: " + ErrorText(store.db));
  }
  sqlite3_clear_bindings(get);
  sqlite3_reset(get);
  return false;
}

void FinishRow(Store& store) {
  sqlite3_clear_bindings(store.statements[kGet]);
  sqlite3_reset(store.statements[kGet]);
}

// Keys outside the range SQLite can bind are refused rather than truncated.
bool KeyFits(const std::string& key) { return key.size() < static_cast<size_t>(1) << 30; }

}  // namespace

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  Store& store = Opened();
  if (!KeyFits(key) || !FindRow(store, key)) return defaultValue;
  int32_t result = defaultValue;
  sqlite3_stmt* get = store.statements[kGet];
  if (sqlite3_column_int(get, 0) == kTypeInt) result = sqlite3_column_int(get, 1);
  FinishRow(store);
  return result;
}

void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  Store& store = Opened();
  sqlite3_stmt* put = store.statements[kPut];
  if (put == nullptr || !KeyFits(key) || RefusesWrites(store, "writing", key)) return;
  BindKey(put, key);
  sqlite3_bind_int(put, 2, kTypeInt);
  sqlite3_bind_int(put, 3, value);
  Run(store, put, "writing", key);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  Store& store = Opened();
  if (!KeyFits(key) || !FindRow(store, key)) return defaultValue;
  std::string result = defaultValue;
  sqlite3_stmt* get = store.statements[kGet];
  if (sqlite3_column_int(get, 0) == kTypeString) {
    // Byte count, not the C string, so values holding NUL bytes come back whole.
    const void* bytes = sqlite3_column_blob(get, 1);
    int size = sqlite3_column_bytes(get, 1);
    result.assign(bytes != nullptr ? static_cast<const char*>(bytes) : "", size);
  }
  FinishRow(store);
  return result;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store& store = Opened();
  sqlite3_stmt* put = store.statements[kPut];
  if (put == nullptr || RefusesWrites(store, "writing", key)) return;
  if (!KeyFits(key) || !KeyFits(value)) {
    Log::Warning("PlayerPrefs: value for '" + key.substr(0, 64) + "' not written: too large");
    return;
  }
  BindKey(put, key);
  sqlite3_bind_int(put, 2, kTypeString);
  sqlite3_bind_blob(put, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Run(store, put, "writing", key);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  Store& store = Opened();
  if (!KeyFits(key) || !FindRow(store, key)) return false;
  FinishRow(store);
  return true;
}

bool PlayerPrefs::HasAnyKey() {
  Store& store = Opened();
  sqlite3_stmt* any = store.statements[kAny];
  if (any == nullptr) return false;
  const int code = sqlite3_step(any);
  sqlite3_reset(any);
  return code == SQLITE_ROW;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
  Store& store = Opened();
  std::vector<Entry> entries;
  if (store.db == nullptr) return entries;
  sqlite3_stmt* all = nullptr;
  if (sqlite3_prepare_v2(store.db, "SELECT k, t, v FROM kv ORDER BY k", -1, &all, nullptr) !=
      SQLITE_OK) {
    Log::Write("PlayerPrefs: listing the keys failed: " + ErrorText(store.db));
    sqlite3_finalize(all);
    return entries;
  }
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(all)) == SQLITE_ROW) {
    Entry entry;
    const void* key = sqlite3_column_blob(all, 0);
    entry.key.assign(key != nullptr ? static_cast<const char*>(key) : "",
                     static_cast<size_t>(sqlite3_column_bytes(all, 0)));
    entry.isString = sqlite3_column_int(all, 1) == kTypeString;
    if (entry.isString) {
      const void* bytes = sqlite3_column_blob(all, 2);
      entry.stringValue.assign(bytes != nullptr ? static_cast<const char*>(bytes) : "",
                               static_cast<size_t>(sqlite3_column_bytes(all, 2)));
    } else {
      entry.intValue = sqlite3_column_int(all, 2);
    }
    entries.push_back(std::move(entry));
  }
  if (code != SQLITE_DONE) {
    Log::Write("PlayerPrefs: listing the keys failed: " + ErrorText(store.db));
  }
  sqlite3_finalize(all);
  return entries;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& store = Opened();
  if (store.statements[kErase] == nullptr || !KeyFits(key)) return;
  if (RefusesWrites(store, "deleting", key)) return;
  BindKey(store.statements[kErase], key);
  Run(store, store.statements[kErase], "deleting", key);
}

void PlayerPrefs::DeleteAll() {
  Store& store = Opened();
  if (RefusesWrites(store, "deleting every key")) return;
  Run(store, store.statements[kEraseAll], "deleting every key");
}

void PlayerPrefs::Save() {}

void PlayerPrefs::Open(const std::string& folder) { OpenIn(TheStore(), folder); }

bool PlayerPrefs::OpenReadOnly(const std::string& folder, std::string* why) {
  return OpenReadOnlyIn(TheStore(), folder, why);
}

bool PlayerPrefs::isReadOnly() { return TheStore().isReadOnly; }

void PlayerPrefs::Close() {
  TheStore().Shut();
  TheStore().ClearNotices();
}

std::string PlayerPrefs::FilePath() { return Opened().path; }

bool PlayerPrefs::isInMemory() { return Opened().path.empty(); }

bool PlayerPrefs::CheckIntegrity() {
  Store& store = Opened();
  if (store.db == nullptr) return false;
  int code = SQLITE_OK;
  std::string answer = PragmaText(store.db, "PRAGMA integrity_check", &code);
  if (code == SQLITE_OK && answer == "ok") return true;
  Log::Warning("PlayerPrefs: integrity check of " + store.path +
               " failed: " + (code == SQLITE_OK ? answer : ErrorText(store.db)));
  return false;
}

void PlayerPrefs::SetPowerLossDurable(bool durable) {
  Store& store = TheStore();
  store.isPowerLossDurable = durable;
  if (store.db != nullptr && !store.isReadOnly && ApplySynchronous(store) != SQLITE_OK) {
    Log::Warning("PlayerPrefs: cannot change the sync mode: " + ErrorText(store.db));
  }
}

void PlayerPrefs::AfterCommit(std::function<void()> action) {
  Store& store = TheStore();
  if (!action) return;
  if (!store.transactionLevels.empty()) {
    store.afterCommit.push_back(std::move(action));
  } else if (!store.hasLostWrites) {
    action();
  }
}

std::vector<std::string> PlayerPrefs::Warnings() { return TheStore().warnings; }

bool PlayerPrefs::hasLostWrites() { return Opened().hasLostWrites; }

void PlayerPrefs::BeginTransaction() {
  Store& store = Opened();
  // The outermost level takes the write lock at once; inner levels are savepoints, so an inner
  // failure undoes only its own writes and the outer level decides about the rest.
  bool isOutermost = store.transactionLevels.empty();
  TransactionLevel level{false, store.afterCommit.size()};
  if (isOutermost) store.isTransactionFailed = false;
  if (RefusesWrites(store, "starting a transaction")) {
    store.transactionLevels.push_back(level);
    return;
  }
  sqlite3_stmt* statement = isOutermost ? store.statements[kBegin] : store.statements[kSavepoint];
  level.isStarted = Run(store, statement, "starting a transaction");
  store.transactionLevels.push_back(level);
}

bool PlayerPrefs::CommitTransaction() {
  Store& store = TheStore();
  if (store.transactionLevels.empty()) return false;
  TransactionLevel level = store.transactionLevels.back();
  store.transactionLevels.pop_back();
  if (!level.isStarted) {
    store.afterCommit.resize(level.actionsAtStart);
    if (store.transactionLevels.empty()) store.afterCommit.clear();
    return false;
  }
  if (!store.transactionLevels.empty()) {
    return Run(store, store.statements[kRelease], "joining a nested transaction");
  }
  bool isCommitted = false;
  if (store.isTransactionFailed) {
    // Some write of it did not land: committing the rest would store half a change.
    Run(store, store.statements[kRollback], "rolling back a transaction with a failed write");
  } else if (Run(store, store.statements[kCommit], "committing a transaction")) {
    isCommitted = true;
  } else if (!sqlite3_get_autocommit(store.db)) {
    // A commit that cannot finish must not leave the writes pending for a later, unrelated one.
    Run(store, store.statements[kRollback], "rolling back a failed commit");
  }
  store.isTransactionFailed = false;
  std::vector<std::function<void()>> actions = std::move(store.afterCommit);
  store.afterCommit.clear();
  if (isCommitted) {
    for (const auto& action : actions) action();
  }
  return isCommitted;
}

void PlayerPrefs::RollbackTransaction() {
  Store& store = TheStore();
  if (store.transactionLevels.empty()) return;
  TransactionLevel level = store.transactionLevels.back();
  store.transactionLevels.pop_back();
  store.afterCommit.resize(level.actionsAtStart);
  if (!level.isStarted) return;
  if (!store.transactionLevels.empty()) {
    Run(store, store.statements[kRollbackTo], "undoing a nested transaction");
    Run(store, store.statements[kRelease], "closing a nested transaction");
    return;
  }
  store.isTransactionFailed = false;
  Run(store, store.statements[kRollback], "rolling back a transaction");
}

}  // namespace engine
