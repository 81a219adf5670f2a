/*
 * Gathers the stored progress into plain values and renders them as text. ReadFolder sorts a
 * folder into missing, unreadable or present store, and ReadStoreFile opens the present one
 * read-only. ReadOpenStore reads the values both for a running game and for a file opened that
 * way, because the store is one shared, process-wide object; a file therefore needs open, read and
 * close in that order. ToText works from the filled fields alone and needs no open store.
 */
#include "app/ProgressReport.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "gamedata/Constants.h"
#include "gamedata/Controller.h"
#include "platform/storage/PlayerPrefs.h"

namespace brine {

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// The position here is the index into bosses and into BossName's table, so a change of order must
// be made in both. The table holds addresses, not copies, so no string of Controller is read while
// it is being set up.
const std::array<const std::string*, ProgressReport::kBossCount> kBossKeys = {
    &Controller::orcaBossKey,    &Controller::seagullBosKey, &Controller::stingrayBossKey,
    &Controller::dolphinBossKey, &Controller::sharkBossKey,  &Controller::octoBossKey};

ProgressReport::Stat ReadStat(const std::string& key, const std::string& priceKey, int32_t increase,
                              int32_t start) {
  // The level is not stored: GetPoints works it out from the value, the stat's step per upgrade
  // and its starting value.
  ProgressReport::Stat stat;
  stat.value = PlayerPrefs::GetInt(key);
  stat.level = Controller::GetPoints(stat.value, increase, start);
  stat.price = PlayerPrefs::GetInt(priceKey);
  return stat;
}

// The family rule without its write-back: the older key counts only until the first check has
// copied it under the new key.
bool IsFamilyFound(int32_t num) {
  const std::string key = Controller::FamilyMemberKey(num);
  // Once the new key exists it decides alone: with 0 under it, an older key that says found no
  // longer counts.
  if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key) != 0;
  return PlayerPrefs::GetInt(Controller::LegacyFamilyMemberKey(num)) != 0;
}

// For adventure 3, a value of 2 gives "2 stars", 1 gives "1 star", -1 gives "unlocked, 0 stars"
// and 0 gives "locked". Adventure 1 with 0 reads "unlocked, 0 stars", since it has no lock.
std::string AdventureText(int number, int32_t value) {
  if (value > 0) return std::to_string(value) + (value == 1 ? " star" : " stars");
  if (value != 0 || number == 1) return "unlocked, 0 stars";
  return "locked";
}

std::string StatText(const ProgressReport::Stat& stat) {
  return std::to_string(stat.value) + " (level " + std::to_string(stat.level) + ", next upgrade " +
         std::to_string(stat.price) + ")";
}

// The number fields stay at 0 here and mean nothing; ToText stops after the reason for this
// source.
ProgressReport Unreadable(const std::string& why) {
  ProgressReport report;
  report.source = ProgressReport::Source::kUnreadable;
  report.detail = why;
  return report;
}

}  // namespace

const char* ProgressReport::KindName(int kindIndex) {
  // Built on the first call and kept until the program ends, so the pointer handed out below stays
  // valid after the return.
  static const std::array<std::string, kKindCount> names = [] {
    std::array<std::string, kKindCount> all;
    for (int i = 0; i < kKindCount; ++i) {
      all[i] = Constants::EnemyTag(static_cast<Constants::EnemyType>(i + 1));
    }
    return all;
  }();
  // An index outside the table gives an empty string, not null, so callers can print the result
  // without a check.
  return kindIndex >= 0 && kindIndex < kKindCount ? names[kindIndex].c_str() : "";
}

const char* ProgressReport::BossName(int bossIndex) {
  static constexpr std::array<const char*, kBossCount> names = {"orca",    "sea gull", "stingray",
                                                                "dolphin", "shark",    "octopus"};
  return bossIndex >= 0 && bossIndex < kBossCount ? names[bossIndex] : "";
}

const char* ProgressReport::BossNameOfKey(const std::string& bossBaseKey) {
  for (int i = 0; i < kBossCount; ++i) {
    // The comparison is with the base key, not with the key that Controller::BossKey makes from it
    // for the store.
    if (*kBossKeys[i] == bossBaseKey) return BossName(i);
  }
  return "";
}

ProgressReport ProgressReport::ReadOpenStore() {
  // The source stays at its default, kOpenStore; ReadStoreFile sets it again for a file.
  ProgressReport report;
  report.detail = PlayerPrefs::FilePath();
  report.strength = ReadStat(Controller::strengthKey, Controller::strengthUpgradePrice,
                             Controller::strengthIncreaseValue, Controller::strengthStartingValue);
  report.speed = ReadStat(Controller::speedKey, Controller::speedUpgradePrice,
                          Controller::speedIncreaseValue, Controller::speedStartingValue);
  report.stamina = ReadStat(Controller::staminaKey, Controller::staminaUpgradePrice,
                            Controller::staminaIncreaseValue, Controller::staminaStartingValue);
  report.meat = PlayerPrefs::GetInt(Controller::currencyKey);
  report.totalMeat = PlayerPrefs::GetInt(Controller::totalCurrencyKey);
  // Summed in 64 bits, because nine 32-bit counters can pass the 32-bit range. Two counters of
  // 2,000,000,000 add up to 4,000,000,000, which the clamp below reports as 2,147,483,647.
  int64_t total = 0;
  for (int i = 0; i < kKindCount; ++i) {
    auto type = static_cast<Constants::EnemyType>(i + 1);
    report.kills[i] =
        PlayerPrefs::GetInt(Controller::KillCounterKey(Constants::EnemyCounterNumber(type)));
    total += report.kills[i];
  }
  report.totalKills = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  for (int i = 0; i < kAdventureCount; ++i) {
    report.adventures[i] = PlayerPrefs::GetInt(Controller::AdventureKey(i + 1));
  }
  for (int i = 0; i < kBossCount; ++i) {
    report.bosses[i] = PlayerPrefs::GetInt(Controller::BossKey(*kBossKeys[i])) != 0;
  }
  for (int i = 0; i < kFamilyCount; ++i) report.family[i] = IsFamilyFound(i + 1);
  return report;
}

ProgressReport ProgressReport::ReadFolder(const std::string& folder) {
  const fs::path storePath = fs::path(folder) / kStoreFileName;
  std::error_code error;
  if (!fs::exists(storePath, error)) {
    // exists also answers false when the look itself failed, and the error code tells the two
    // apart. Without this check a save that cannot be looked at would be reported as a fresh
    // install.
    if (error) return Unreadable("cannot look at " + storePath.string() + ": " + error.message());
    return FreshInstall(storePath.string(), false);
  }
  return ReadStoreFile(folder, storePath.string());
}

// Opens nothing. Values, prices and counts keep their 0, and hasStoreFile chooses between the two
// wordings in ToText.
ProgressReport ProgressReport::FreshInstall(const std::string& storePath, bool hasStoreFile) {
  ProgressReport report;
  report.source = Source::kFreshInstall;
  report.detail = storePath;
  report.hasStoreFile = hasStoreFile;
  // Levels by the store's own rule, as the game would read them before its first start.
  report.strength.level = Controller::GetPoints(0, Controller::strengthIncreaseValue,
                                                Controller::strengthStartingValue);
  report.speed.level =
      Controller::GetPoints(0, Controller::speedIncreaseValue, Controller::speedStartingValue);
  report.stamina.level =
      Controller::GetPoints(0, Controller::staminaIncreaseValue, Controller::staminaStartingValue);
  return report;
}

ProgressReport ProgressReport::ReadStoreFile(const std::string& folder,
                                             const std::string& storePath) {
  std::string why;
  ProgressReport report;
  if (!PlayerPrefs::OpenReadOnly(folder, &why)) {
    report = Unreadable(why + "; it was left as it is");
  } else if (!PlayerPrefs::HasAnyKey()) {
    // Created, but ended before its first values landed: what the game will start from.
    report = FreshInstall(storePath, true);
  } else {
    // ReadOpenStore labels its result as the running game's store, so the source and the path are
    // set again afterwards.
    report = ReadOpenStore();
    report.source = Source::kStoreFile;
    report.detail = storePath;
  }
  // Reached on all three paths. The report holds copies of the values, so it stays usable after
  // the store is closed.
  PlayerPrefs::Close();
  return report;
}

std::string ProgressReport::ToText() const {
  std::ostringstream out;
  switch (source) {
    case Source::kFreshInstall:
      if (hasStoreFile) {
        out << "store: " << detail << " holds no progress yet (a fresh install; the first ";
      } else {
        out << "store: none at " << detail << " (a fresh install; nothing was created; the first ";
      }
      // These numbers are plain text, not taken from Controller's starting values, so a change
      // there needs one here too.
      out << "start stores strength 20, speed 15 and stamina 120)\n";
      break;
    case Source::kUnreadable:
      out << "store: unreadable: " << detail << "\n";
      // Ends here, because the zeros below would look like real progress.
      return out.str();
    case Source::kStoreFile:
    case Source::kOpenStore:
      out << "store: " << detail << "\n";
      break;
  }
  out << "strength " << StatText(strength) << "\n"
      << "speed " << StatText(speed) << "\n"
      << "stamina " << StatText(stamina) << "\n"
      << "meat " << meat << "\n"
      << "total meat " << totalMeat << "\n"
      << "total kills " << totalKills << "\n";
  for (int i = 0; i < kKindCount; ++i) out << "kills " << KindName(i) << " " << kills[i] << "\n";
  for (int i = 0; i < kAdventureCount; ++i) {
    out << "adventure " << i + 1 << ": " << AdventureText(i + 1, adventures[i]) << "\n";
  }
  for (int i = 0; i < kBossCount; ++i) {
    out << "boss " << BossName(i) << ": " << (bosses[i] ? "beaten" : "not beaten") << "\n";
  }
  for (int i = 0; i < kFamilyCount; ++i) {
    out << "family member " << i + 1 << ": " << (family[i] ? "found" : "not found") << "\n";
  }
  return out.str();
}

}  // namespace brine
