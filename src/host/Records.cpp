/*
 * Converts the host game's fixed-size records between their file bytes and named fields. Decode
 * keeps a full copy of the bytes in raw, and Encode starts from that copy and lays the fields over
 * it, so bytes that no field covers go back to the file as they were read. The Get and Put helpers
 * fix the byte order and the text format for all three record types.
 */
#include "host/Records.h"

#include <algorithm>
#include <cstring>

namespace kiv::host {

namespace bytes {

// The low byte comes first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1.
int16_t GetI16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t GetI32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift; a top byte of 0x80 or more shifted by 24 as
  // a plain int would run into the sign bit.
  uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(v);
}

void PutI16(uint8_t* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
}

void PutI32(uint8_t* p, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

// The first byte is the length and the characters follow it. A length beyond the field is cut to
// the declared size, so a damaged byte of 200 in a 25-character field reads 25 characters and not
// the fields behind it.
std::string GetText(const uint8_t* p, size_t declared) {
  size_t n = std::min<size_t>(p[0], declared);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

void PutText(uint8_t* p, size_t declared, std::string_view s) {
  // An unchanged text keeps its bytes, even a length byte the host left odd.
  if (GetText(p, declared) == s) return;
  // Longer text is cut to the field. Only the length and the new characters are written: "AB" over
  // "ABCDE" sets the length to 2 and leaves "CDE" behind it, which GetText no longer reads.
  size_t n = std::min(s.size(), declared);
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, s.data(), n);
}

}  // namespace bytes

using namespace bytes;

// The fields are copies taken from raw, so a later change to a field does not show in raw until
// the record is encoded and decoded again.
PlayerRecord PlayerRecord::Decode(std::span<const uint8_t, kSize> b) {
  PlayerRecord r;
  std::copy(b.begin(), b.end(), r.raw.begin());
  const uint8_t* p = r.raw.data();
  r.Name = GetText(p + Off::Name, kNameSize);
  r.ShipName = GetText(p + Off::ShipName, kNameSize);
  r.ScienceOfficer = GetText(p + Off::ScienceOfficer, kNameSize);
  r.WeaponEngineer = GetText(p + Off::WeaponEngineer, kNameSize);
  r.ShieldPower = GetI32(p + Off::ShieldPower);
  r.Location = GetI16(p + Off::Location);
  r.Fighters = GetI32(p + Off::Fighters);
  r.CargoSpaces = GetI32(p + Off::CargoSpaces);
  r.ReactorUnits = GetI32(p + Off::ReactorUnits);
  r.HyperJumpPower = GetI32(p + Off::HyperJumpPower);
  r.Sex = p[Off::Sex];
  r.Money = GetI32(p + Off::Money);
  r.Bank = GetI32(p + Off::Bank);
  r.Experience = GetI32(p + Off::Experience);
  r.TacticalRating = static_cast<char>(p[Off::TacticalRating]);
  r.ShipModel = GetText(p + Off::ShipModel, kNameSize);
  // Cargo is numbered from 1, so the first amount lies two bytes past CargoBase; entry 0 is not
  // read from the record.
  for (int i = 1; i <= kCargoTypes; ++i) r.Cargo[i] = GetI16(p + Off::CargoBase + 2 * i);
  r.Cartel = GetI16(p + Off::Cartel);
  r.Organization = p[Off::Organization];
  r.InPod = p[Off::InPod];
  r.TorpedoBays = p[Off::TorpedoBays];
  r.Dead = p[Off::Dead];
  r.Eye = p[Off::Eye];
  return r;
}

void PlayerRecord::Encode(std::span<uint8_t, kSize> b) const {
  // This copy has to come first: it would overwrite fields already stored, and PutText compares
  // each text with the bytes it finds here.
  std::copy(raw.begin(), raw.end(), b.begin());
  uint8_t* p = b.data();
  PutText(p + Off::Name, kNameSize, Name);
  PutText(p + Off::ShipName, kNameSize, ShipName);
  PutText(p + Off::ScienceOfficer, kNameSize, ScienceOfficer);
  PutText(p + Off::WeaponEngineer, kNameSize, WeaponEngineer);
  PutI32(p + Off::ShieldPower, ShieldPower);
  PutI16(p + Off::Location, Location);
  PutI32(p + Off::Fighters, Fighters);
  PutI32(p + Off::CargoSpaces, CargoSpaces);
  PutI32(p + Off::ReactorUnits, ReactorUnits);
  PutI32(p + Off::HyperJumpPower, HyperJumpPower);
  p[Off::Sex] = Sex;
  PutI32(p + Off::Money, Money);
  PutI32(p + Off::Bank, Bank);
  PutI32(p + Off::Experience, Experience);
  p[Off::TacticalRating] = static_cast<uint8_t>(TacticalRating);
  PutText(p + Off::ShipModel, kNameSize, ShipModel);
  for (int i = 1; i <= kCargoTypes; ++i) PutI16(p + Off::CargoBase + 2 * i, Cargo[i]);
  PutI16(p + Off::Cartel, Cartel);
  p[Off::Organization] = Organization;
  p[Off::InPod] = InPod;
  p[Off::TorpedoBays] = TorpedoBays;
  p[Off::Dead] = Dead;
  p[Off::Eye] = Eye;
}

PlayerRecord::Bytes PlayerRecord::Encode() const {
  Bytes b{};
  Encode(b);
  return b;
}

// Item names and flags are numbered from 1 like the cargo amounts of a player, so the same index
// fits both.
GameRecord GameRecord::Decode(std::span<const uint8_t, kSize> b) {
  GameRecord r;
  std::copy(b.begin(), b.end(), r.raw.begin());
  const uint8_t* p = r.raw.data();
  r.MaxBank = GetI32(p + Off::MaxBank);
  for (int i = 1; i <= kCargoTypes; ++i) {
    r.CargoItemName[i] = GetText(p + Off::CargoItemName(i), kItemNameSize);
    r.CargoItemFlag[i] = GetI32(p + Off::CargoItemFlag(i));
  }
  return r;
}

void GameRecord::Encode(std::span<uint8_t, kSize> b) const {
  std::copy(raw.begin(), raw.end(), b.begin());
  uint8_t* p = b.data();
  PutI32(p + Off::MaxBank, MaxBank);
  for (int i = 1; i <= kCargoTypes; ++i) {
    PutText(p + Off::CargoItemName(i), kItemNameSize, CargoItemName[i]);
    PutI32(p + Off::CargoItemFlag(i), CargoItemFlag[i]);
  }
}

GameRecord::Bytes GameRecord::Encode() const {
  Bytes b{};
  Encode(b);
  return b;
}

PlanetRecord PlanetRecord::Decode(std::span<const uint8_t, kSize> b) {
  PlanetRecord r;
  std::copy(b.begin(), b.end(), r.raw.begin());
  // The name is the only field taken out, and it starts at the first byte of the record.
  r.Name = GetText(r.raw.data(), kNameSize);
  return r;
}

void PlanetRecord::Encode(std::span<uint8_t, kSize> b) const {
  std::copy(raw.begin(), raw.end(), b.begin());
  PutText(b.data(), kNameSize, Name);
}

PlanetRecord::Bytes PlanetRecord::Encode() const {
  Bytes b{};
  Encode(b);
  return b;
}

}  // namespace kiv::host
