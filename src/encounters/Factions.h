#pragma once
// The two factions of the host game as the quests read them, and the daily
// states of Darro's and Kresk's quests.
#include <cstdint>

#include "host/Records.h"

namespace kiv::encounters::faction {

constexpr uint8_t kNeutral = 0, kAlliance = 1;

inline bool Alliance(const host::PlayerRecord& p) { return p.organization == kAlliance; }
// Every organization from 2 up is the Maraken, as the host record reads it.
inline bool Maraken(const host::PlayerRecord& p) { return p.organization > kAlliance; }

// questState of Darro and Kresk: warnings given, or the mission taken.
constexpr int16_t kFirstWarning = 7, kSecondWarning = 8, kFinalWarning = 9, kOnMission = 66;

}  // namespace kiv::encounters::faction
