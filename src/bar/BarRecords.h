#pragma once
// The bar's own records as the bar names them; their layouts are in
// records/BarRecords.h.
#include "records/BarRecords.h"

namespace kiv::bar {

using records::BarCharacter;
using records::BarPlayerRecord;
using records::Characters;
using records::ChickenRecord;
using records::Chickens;
using records::DecodeCharacters;
using records::DecodeChickens;
using records::DecodePlayers;
using records::EncodeCharacters;
using records::EncodeChickens;
using records::EncodePlayers;
using records::kBarFileSize;
using records::kChickenFileSize;
using records::kCharacters;
using records::kChickens;
using records::kMaxPlayers;
using records::kPlayerFileSize;
using records::PlayerTable;

}  // namespace kiv::bar
