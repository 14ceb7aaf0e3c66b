#pragma once
// The bar's own binary records: a character of kivbar.dat, a chicken of
// kivmcr.dat and one player's day in kivplay.dat. Like the host records they
// are byte images with named fields laid over them (see host/Records.h).
// Per-character arrays have one spare element so that the CharacterId (1..9)
// is the index; element 0 is never stored.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/Records.h"

namespace kiv::bar {

constexpr int kCharacters = 9;
constexpr int kChickens = 10;
constexpr int kBarPlayers = 200;

struct BarCharacter {
  static constexpr size_t kSize = 515;
  using Bytes = std::array<uint8_t, kSize>;
  struct Off {
    static constexpr size_t name = 0, topicCount = 256, departureText = 258, spare = 514;
  };

  std::string name;
  int16_t topicCount = 0;
  std::string departureText;
  Bytes raw{};

  static BarCharacter Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
};

struct ChickenRecord {
  static constexpr size_t kSize = 266;
  using Bytes = std::array<uint8_t, kSize>;
  struct Off {
    static constexpr size_t name = 0, wins = 256, losses = 258, speed = 260, power = 262,
                            stamina = 264;
  };

  std::string name;
  int16_t wins = 0, losses = 0, speed = 0, power = 0, stamina = 0;
  Bytes raw{};

  static ChickenRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
};

// A default-made record is the one a new kivplay.dat holds: day 0, no
// seconds, everyone present, no topics, no quest progress.
struct BarPlayerRecord {
  static constexpr size_t kSize = 51;
  using Bytes = std::array<uint8_t, kSize>;
  struct Off {
    static constexpr size_t dayStamp = 0, secondsLeft = 2;
    static constexpr size_t present(int k) { return 5 + static_cast<size_t>(k); }
    static constexpr size_t topicOfDay(int k) { return 13 + 2 * static_cast<size_t>(k); }
    static constexpr size_t questState(int k) { return 31 + 2 * static_cast<size_t>(k); }
  };

  int16_t dayStamp = 0;
  int32_t secondsLeft = 0;
  std::array<uint8_t, kCharacters + 1> present{0, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // [1..9]
  std::array<int16_t, kCharacters + 1> topicOfDay{};                          // [1..9]
  std::array<int16_t, kCharacters + 1> questState{};                          // [1..9]

  static BarPlayerRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  bool operator==(const BarPlayerRecord&) const = default;
};

// Whole files. The sizes are the shipped files' and the bar reads each in one
// piece; Decode of a buffer of any other size is refused by the caller.
constexpr size_t kBarFileSize = BarCharacter::kSize * kCharacters;       // kivbar.dat
constexpr size_t kChickenFileSize = ChickenRecord::kSize * kChickens;    // kivmcr.dat
constexpr size_t kPlayerFileSize = BarPlayerRecord::kSize * kBarPlayers; // kivplay.dat

using Characters = std::array<BarCharacter, kCharacters + 1>;     // [1..9]
using Chickens = std::array<ChickenRecord, kChickens + 1>;        // [1..10]
using PlayerTable = std::array<BarPlayerRecord, kBarPlayers + 1>; // [1..200]

Characters DecodeCharacters(std::span<const uint8_t, kBarFileSize> b);
std::vector<uint8_t> EncodeCharacters(const Characters& c);
Chickens DecodeChickens(std::span<const uint8_t, kChickenFileSize> b);
std::vector<uint8_t> EncodeChickens(const Chickens& c);
PlayerTable DecodePlayers(std::span<const uint8_t, kPlayerFileSize> b);
std::vector<uint8_t> EncodePlayers(const PlayerTable& t);

static_assert(kBarFileSize == 4635);
static_assert(kChickenFileSize == 2660);
static_assert(kPlayerFileSize == 10200);
static_assert(BarCharacter::Off::departureText + 256 == BarCharacter::Off::spare);
static_assert(ChickenRecord::Off::stamina + 2 == ChickenRecord::kSize);
static_assert(BarPlayerRecord::Off::present(1) == 6 && BarPlayerRecord::Off::topicOfDay(1) == 15 &&
              BarPlayerRecord::Off::questState(1) == 33);
static_assert(BarPlayerRecord::Off::questState(kCharacters) + 2 == BarPlayerRecord::kSize);

}  // namespace kiv::bar
