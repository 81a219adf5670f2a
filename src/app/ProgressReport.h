#pragma once
// The stored progress as plain values, read without changing the save, and its plain-text form
// for `brine --print-progress` and the autoplay summary. Contract:
// - Reads go to engine::PlayerPrefs directly, never through the progress store: its reads may
//   write (first-run values, migration copies of family keys), and a report must not.
// - ReadFolder opens the player's file read-only: a missing store, or one that holds no key (a
//   game ended before its first values landed), reads as a fresh install; an existing one is
//   read with its pending WAL (through a private copy when reading in place would touch the
//   folder); a damaged file is reported. Every file stays exactly as it was.
// - Values follow the progress store's rules: levels by Controller::GetPoints, adventure 1 always
//   unlocked, a family member found by its key or, before its first check, by its older key.
#include <array>
#include <cstdint>
#include <string>

#include "platform/storage/PlayerPrefs.h"

namespace brine {

class ProgressReport {
 public:
  static constexpr int kKindCount = 9;
  static constexpr int kAdventureCount = 12;
  static constexpr int kBossCount = 6;
  static constexpr int kFamilyCount = 4;

  struct Stat {
    int32_t value = 0;
    int32_t level = 0;
    // Price of the next upgrade.
    int32_t price = 0;
  };

  enum class Source { kOpenStore, kFreshInstall, kStoreFile, kUnreadable };

  // The store in folder; see the contract. The file's name is the engine store's own.
  static ProgressReport ReadFolder(const std::string& folder);
  // The store open in this process (a running game's).
  static ProgressReport ReadOpenStore();
  // Name of the engine store's file inside its folder.
  static constexpr const char* kStoreFileName = engine::PlayerPrefs::kFileName;

  // Several lines, each "name value" or "name: words", ending with a line break.
  std::string ToText() const;

  // Kind names by EnemyType value 1 to 9, the creatures' tags.
  static const char* KindName(int kindIndex);
  static const char* BossName(int bossIndex);
  // Name of the boss whose base key (Controller::orcaBossKey, ...) is given; empty for others.
  static const char* BossNameOfKey(const std::string& bossBaseKey);

  Source source = Source::kOpenStore;
  // For a fresh install: whether a store file exists (created, but holding no progress yet).
  bool hasStoreFile = false;
  // Where it was read from, or why it could not be.
  std::string detail;
  Stat strength;
  Stat speed;
  Stat stamina;
  int32_t meat = 0;
  int32_t totalMeat = 0;
  int32_t totalKills = 0;
  // By EnemyType value - 1 (clown fish first), each read under the kind's kill-counter number.
  std::array<int32_t, kKindCount> kills{};
  // By adventure number - 1: 0 never touched, -1 unlocked and not completed, else the stars.
  std::array<int32_t, kAdventureCount> adventures{};
  // Orca, sea gull, stingray, dolphin, shark, octopus.
  std::array<bool, kBossCount> bosses{};
  // Family members 1 to 4.
  std::array<bool, kFamilyCount> family{};

 private:
  static ProgressReport ReadStoreFile(const std::string& folder, const std::string& storePath);
  static ProgressReport FreshInstall(const std::string& storePath, bool hasStoreFile);
};

}  // namespace brine
