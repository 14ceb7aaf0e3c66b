#pragma once
// The bar's own binary records: a character of kivbar.dat, a chicken of
// kivmcr.dat and one player's day in kivplay.dat, with the whole files they
// make. Per-character arrays have one spare element so that the character's
// number (1..9) is the index; element 0 is never stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "records/HostRecords.h"
#include "records/Layout.h"

namespace kiv::records {

inline constexpr int kCharacters = 9;
inline constexpr int kChickens = 10;
inline constexpr size_t kBarTextSize = 255;

struct BarCharacter {
  static constexpr size_t kSize = 515;
  using Bytes = std::array<uint8_t, kSize>;

  std::string name;
  int16_t topicCount = 0;
  std::string departureText;
  Bytes raw{};

  template <class V>
  static constexpr void Fields(V& v) {
    using R = BarCharacter;
    v.Text("name", 0, kBarTextSize, &R::name);
    v.Number("topicCount", 256, &R::topicCount);
    v.Text("departureText", 258, kBarTextSize, &R::departureText);
  }

  static BarCharacter Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
};

struct ChickenRecord {
  static constexpr size_t kSize = 266;
  using Bytes = std::array<uint8_t, kSize>;

  std::string name;
  int16_t wins = 0, losses = 0, speed = 0, power = 0, stamina = 0;
  Bytes raw{};

  template <class V>
  static constexpr void Fields(V& v) {
    using R = ChickenRecord;
    v.Text("name", 0, kBarTextSize, &R::name);
    v.Number("wins", 256, &R::wins);
    v.Number("losses", 258, &R::losses);
    v.Number("speed", 260, &R::speed);
    v.Number("power", 262, &R::power);
    v.Number("stamina", 264, &R::stamina);
  }

  static ChickenRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
};

// A default-made record is the one a new kivplay.dat holds: day 0, no
// seconds, everyone present, no topics, no quest progress. Its fields name
// every byte, so it carries no byte image.
struct BarPlayerRecord {
  static constexpr size_t kSize = 51;
  using Bytes = std::array<uint8_t, kSize>;

  int16_t dayStamp = 0;
  int32_t secondsLeft = 0;
  std::array<uint8_t, kCharacters + 1> present{0, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // [1..9]
  std::array<int16_t, kCharacters + 1> topicOfDay{};                          // [1..9]
  std::array<int16_t, kCharacters + 1> questState{};                          // [1..9]

  template <class V>
  static constexpr void Fields(V& v) {
    using R = BarPlayerRecord;
    v.Number("dayStamp", 0, &R::dayStamp);
    v.Number("secondsLeft", 2, &R::secondsLeft);
    v.Numbers("present", 6, 1, 1, kCharacters, &R::present);
    v.Numbers("topicOfDay", 15, 2, 1, kCharacters, &R::topicOfDay);
    v.Numbers("questState", 33, 2, 1, kCharacters, &R::questState);
  }

  static BarPlayerRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  bool operator==(const BarPlayerRecord&) const = default;
};

static_assert(LayoutSound<BarCharacter>());
static_assert(LayoutSound<ChickenRecord>());
static_assert(LayoutSound<BarPlayerRecord>());

// Whole files. The sizes are the shipped files' and the bar reads each in one
// piece; Decode of a buffer of any other size is refused by the caller.
inline constexpr size_t kBarFileSize = BarCharacter::kSize * kCharacters;        // kivbar.dat
inline constexpr size_t kChickenFileSize = ChickenRecord::kSize * kChickens;     // kivmcr.dat
inline constexpr size_t kPlayerFileSize = BarPlayerRecord::kSize * kMaxPlayers;  // kivplay.dat

using Characters = std::array<BarCharacter, kCharacters + 1>;        // [1..9]
using Chickens = std::array<ChickenRecord, kChickens + 1>;           // [1..10]
using PlayerTable = std::array<BarPlayerRecord, kMaxPlayers + 1>;    // [1..200]

Characters DecodeCharacters(std::span<const uint8_t, kBarFileSize> b);
std::vector<uint8_t> EncodeCharacters(const Characters& c);
Chickens DecodeChickens(std::span<const uint8_t, kChickenFileSize> b);
std::vector<uint8_t> EncodeChickens(const Chickens& c);
PlayerTable DecodePlayers(std::span<const uint8_t, kPlayerFileSize> b);
std::vector<uint8_t> EncodePlayers(const PlayerTable& t);

static_assert(kBarFileSize == 4635);
static_assert(kChickenFileSize == 2660);
static_assert(kPlayerFileSize == 10200);

}  // namespace kiv::records
