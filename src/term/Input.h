#pragma once
// Input: one stream of keys from the sysop's keyboard and the caller's line,
// with cursor-key decoding, the idle drop, the carrier test and time slices.
#include <cstdint>
#include <string_view>

#include "platform/Clock.h"

namespace kiv {
struct Kit;
}

namespace kiv::term {

namespace key {
constexpr uint8_t kUp = 5, kDown = 24, kRight = 4, kLeft = 19, kBackspace = 8, kEnter = 13,
                  kEscape = 27, kInsert = 20, kHome = 134, kPageUp = 135, kDelete = 136,
                  kEnd = 137, kPageDown = 138;
}

struct ElapsedTime {
  int hours = 0, minutes = 0, seconds = 0;
};

ElapsedTime Elapsed(const platform::TimeOfDay& now, const platform::TimeOfDay& start);

class Input {
 public:
  explicit Input(Kit& kit) : kit_(kit) {}

  platform::TimeOfDay StartTime{};
  int16_t TimeLimit = 60;
  uint8_t HeldKey = 0;
  bool LastKeyRemote = false;
  bool StatusOn = false;
  bool ChatHappened = false;

  uint8_t WaitKey();
  uint8_t ReadChar();
  bool KeyWaiting();
  uint8_t ChooseKey(std::string_view allowed);
  int16_t MinutesLeft();
  void GiveUpTimeSlice();

 private:
  [[noreturn]] void LostCarrier();
  [[noreturn]] void Inactivity();

  Kit& kit_;
};

}  // namespace kiv::term
