#pragma once
// Input: one stream of keys from the sysop's keyboard and the caller's line,
// with cursor-key decoding, the idle drop, the carrier test and time slices.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Clock.h"
#include "term/KeySequence.h"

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

// One key from the sysop's keyboard alone: an extended key has code 0 and
// its scan code.
struct LocalKey {
  uint8_t code = 0;
  uint8_t scan = 0;
  bool Extended() const { return code == 0; }
};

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

  // The rest of an escape sequence once its ESC is read, byte by byte
  // through WaitKey: how it ended, the key it stands for when complete, and
  // the last byte read (the one typed after ESC, or the one that cut it off).
  struct SequenceRead {
    KeySequence::Step step;
    SequenceKey key;
    uint8_t last;
  };
  SequenceRead ReadSequence();
  int16_t MinutesLeft();
  // Presents the local screen, then sleeps until input may be there or the
  // next whole second. Loops that poll KeyWaiting call it when idle.
  void GiveUpTimeSlice();
  // The caller is gone: the local line and the orderly end.
  [[noreturn]] void LostCarrier();

  // The sysop's screens and the installer: the local keyboard only, with no
  // idle limit and no line; a hang-up signal still ends the program.
  LocalKey WaitLocalKey();
  // ChooseKey on the local keyboard (the installer has no caller).
  uint8_t LocalChooseKey(std::string_view allowed);

  // Back to the state of a fresh visit (the start-up calls it).
  void Reset();

 private:
  bool Remote() const;
  void CheckCarrier();
  uint8_t TakeLocalKey();
  void RedrawStatus();
  [[noreturn]] void Inactivity();

  Kit& kit_;
  bool CallerByteWaiting();
  uint8_t TakeCallerByte();

  bool afterCr_ = false;  // the caller's last byte was CR
  std::optional<uint8_t> callerByte_;  // taken off the line, not yet handed out
};

}  // namespace kiv::term
