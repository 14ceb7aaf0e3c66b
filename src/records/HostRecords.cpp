/*
 * Binds the host game's record types to the field-driven codec. The Encode overloads that return
 * Bytes supply a buffer and hand it to the span overloads.
 */
#include "records/HostRecords.h"

#include "records/Codec.h"

namespace kiv::records {

PlayerRecord PlayerRecord::Decode(std::span<const uint8_t, kSize> b) { return DecodeRecord<PlayerRecord>(b); }
void PlayerRecord::Encode(std::span<uint8_t, kSize> b) const { EncodeRecord(*this, b); }
PlayerRecord::Bytes PlayerRecord::Encode() const {
  // The zeros don't survive on their own account: the span overload copies raw over the whole
  // buffer before it lays the named fields on top.
  Bytes b{};
  Encode(b);
  return b;
}

GameRecord GameRecord::Decode(std::span<const uint8_t, kSize> b) { return DecodeRecord<GameRecord>(b); }
void GameRecord::Encode(std::span<uint8_t, kSize> b) const { EncodeRecord(*this, b); }
GameRecord::Bytes GameRecord::Encode() const {
  Bytes b{};
  Encode(b);
  return b;
}

PlanetRecord PlanetRecord::Decode(std::span<const uint8_t, kSize> b) { return DecodeRecord<PlanetRecord>(b); }
void PlanetRecord::Encode(std::span<uint8_t, kSize> b) const { EncodeRecord(*this, b); }
PlanetRecord::Bytes PlanetRecord::Encode() const {
  Bytes b{};
  Encode(b);
  return b;
}

}  // namespace kiv::records
