#include "gamedata/OldHashExtension.h"

#include <array>
#include <string_view>

namespace brine {

namespace {

// Every listed key is ASCII, so its bytes are its UTF-16 code units.
constexpr int32_t LegacyStringHash(std::string_view ascii) {
  uint32_t hash = 0;
  for (char c : ascii) {
    hash = 31u * hash + static_cast<unsigned char>(c);
  }
  return static_cast<int32_t>(hash);
}

struct LegacyKey {
  std::string_view key;
  int32_t hash;
};

constexpr LegacyKey Entry(std::string_view key) { return {key, LegacyStringHash(key)}; }

// The keys of this game that older saves hashed; the older list held more that are never asked.
constexpr std::array<LegacyKey, 9> kLegacyKeys = {{
    Entry("FLKasdpwpwoeop"),
    Entry("CBSKLaskdlaskdk"),
    Entry("BBlksldkasldksaldkaslk"),
    Entry("BBKLwadk2lqekwqleqleqweqwe223"),
    Entry("HBKLSDapwodqpweopqwowqpeo"),
    Entry("SSCBSKLaskdlaskdk"),
    Entry("SSBBlksldkasldksaldkaslk"),
    Entry("SSBBKLwadk2lqekwqleqleqweqwe223"),
    Entry("SSHBKLSDapwodqpweopqwowqpeo"),
}};

static_assert(kLegacyKeys[0].hash == -1268758382, "family key must keep its legacy number");

}  // namespace

int32_t OldHashExtension::GetOldHashCode(const std::string& str) {
  for (const LegacyKey& entry : kLegacyKeys) {
    if (entry.key == str) return entry.hash;
  }
  return 0;
}

}  // namespace brine
