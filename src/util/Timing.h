#pragma once
// Time of day in hundredths, pauses and the time stamp of reports. Everything
// goes through the platform clock, so tests run on a manual one.
#include <cstdint>
#include <string>

#include "platform/Clock.h"

namespace kiv::util {

constexpr int32_t kHundredthsPerDay = 8640000;

int32_t HundredthsNow(platform::Clock& clock);

// Hundredths from `from` to `to`, counting on through midnight.
int32_t HundredthsSince(int32_t from, int32_t to);

// Pauses until more than n hundredths have passed (also across midnight) and
// returns the time of day read last; n <= 0 returns at once.
int32_t Wait(platform::Clock& clock, int32_t hundredths);

// "`9h`%:`9mm AM ON `9MM`%-`9DD " on the clock's current time and date.
std::string TimeStamp(platform::Clock& clock);

}  // namespace kiv::util
