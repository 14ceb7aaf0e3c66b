#pragma once
// The host game's binary records. Each is read and written whole as its exact
// byte image: Decode takes the named fields out of the bytes at their offsets
// and keeps every byte in `raw`; Encode starts from `raw` and lays the named
// fields over it. Bytes the bar has no name for therefore go back to the file
// exactly as they came. Integers are little-endian; texts are one length byte
// and a slot of declared size (a length beyond the slot reads as the slot).
//
// Tables that the host game numbers from 1 (cargo item types) are arrays with
// one spare element so that the item number is the index; element 0 is never
// stored.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::host {

// Field access on a record's bytes.
namespace bytes {
int16_t GetI16(const uint8_t* p);
int32_t GetI32(const uint8_t* p);
void PutI16(uint8_t* p, int16_t v);
void PutI32(uint8_t* p, int32_t v);
// A text slot of `declared` characters takes declared + 1 bytes.
std::string GetText(const uint8_t* p, size_t declared);
// Cuts s to the slot; the slot's tail beyond the new length is left as it was,
// and a slot that already reads as s is not touched.
void PutText(uint8_t* p, size_t declared, std::string_view s);
}  // namespace bytes

constexpr int kCargoTypes = 40;

struct PlayerRecord {
  static constexpr size_t kSize = 689;
  using Bytes = std::array<uint8_t, kSize>;

  struct Off {
    static constexpr size_t Name = 0, ShipName = 52, ScienceOfficer = 78, WeaponEngineer = 104,
                            ShieldPower = 390, Location = 394, Fighters = 398, CargoSpaces = 402,
                            ReactorUnits = 406, HyperJumpPower = 410, Sex = 423, Money = 424,
                            Bank = 428, Experience = 432, TacticalRating = 462, ShipModel = 464,
                            CargoBase = 501,  // item i at CargoBase + 2 * i
                            Cartel = 610, Organization = 665, InPod = 667, TorpedoBays = 668,
                            Dead = 673, Eye = 674;
  };
  static constexpr size_t kNameSize = 25;

  std::string Name, ShipName, ScienceOfficer, WeaponEngineer;
  int32_t ShieldPower = 0;
  int16_t Location = 0;
  int32_t Fighters = 0, CargoSpaces = 0, ReactorUnits = 0, HyperJumpPower = 0;
  uint8_t Sex = 0;  // not 0 = male
  int32_t Money = 0, Bank = 0, Experience = 0;
  char TacticalRating = '0';
  std::string ShipModel;
  std::array<int16_t, kCargoTypes + 1> Cargo{};  // Cargo[1..40]
  int16_t Cartel = 0;
  uint8_t Organization = 0;  // 0 Neutral, 1 The Alliance, 2+ Maraken
  uint8_t InPod = 0, TorpedoBays = 0, Dead = 0, Eye = 0;

  Bytes raw{};

  static PlayerRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  Bytes Encode() const;
};

struct GameRecord {
  static constexpr size_t kSize = 2020;
  using Bytes = std::array<uint8_t, kSize>;

  struct Off {
    static constexpr size_t MaxBank = 199;
    static constexpr size_t CargoItemName(int i) { return 626 + 34 * static_cast<size_t>(i); }
    static constexpr size_t CargoItemFlag(int i) { return 656 + 34 * static_cast<size_t>(i); }
  };
  static constexpr size_t kItemNameSize = 29;  // a 30-byte slot

  int32_t MaxBank = 0;
  std::array<std::string, kCargoTypes + 1> CargoItemName{};  // [1..40]
  std::array<int32_t, kCargoTypes + 1> CargoItemFlag{};     // [1..40]; 0 = takes cargo space

  Bytes raw{};

  static GameRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  Bytes Encode() const;
};

struct PlanetRecord {
  static constexpr size_t kSize = 2269;
  using Bytes = std::array<uint8_t, kSize>;
  static constexpr size_t kNameSize = 30;

  std::string Name;
  Bytes raw{};

  static PlanetRecord Decode(std::span<const uint8_t, kSize> b);
  void Encode(std::span<uint8_t, kSize> b) const;
  Bytes Encode() const;
};

// A record of SHIP.DAT; the bar only checks that the file is there.
struct ShipRecord {
  static constexpr size_t kSize = 146;
  std::array<uint8_t, kSize> raw{};
};

// Who is where, one entry per TRADER.DAT record; entry n is player n.
struct RosterEntry {
  std::string Name;  // at most 25 characters
  int16_t Location = 0;
  uint8_t Dead = 0;
};
struct Roster {
  static constexpr int kMaxEntries = 200;
  std::array<RosterEntry, kMaxEntries + 1> entry{};  // entry[1..count]
  int count = 0;
};

// Names of planets 1..100; planet n is entry n.
struct PlanetNames {
  static constexpr int kMaxPlanets = 100;
  std::array<std::string, kMaxPlanets + 1> name{};  // name[1..count]
  int count = 0;
};

// The record sizes are the host game's file layout; a field past the end of
// its record is a layout error, caught here rather than at run time.
static_assert(PlayerRecord::Off::Eye + 1 <= PlayerRecord::kSize);
static_assert(PlayerRecord::Off::CargoBase + 2 * kCargoTypes + 2 <= PlayerRecord::Off::Cartel);
static_assert(PlayerRecord::Off::ShipModel + PlayerRecord::kNameSize + 1 <=
              PlayerRecord::Off::CargoBase + 2);
static_assert(GameRecord::Off::CargoItemFlag(kCargoTypes) + 4 == GameRecord::kSize);
static_assert(GameRecord::Off::CargoItemName(1) + GameRecord::kItemNameSize + 1 ==
              GameRecord::Off::CargoItemFlag(1));
static_assert(PlanetRecord::kNameSize + 1 <= PlanetRecord::kSize);

}  // namespace kiv::host
