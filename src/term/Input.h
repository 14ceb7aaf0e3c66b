#pragma once
// Input: one stream of keys from the sysop's keyboard and the caller's line,
// with cursor-key decoding, the idle drop, the carrier test and time slices.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Platform.h"
#include "term/CallerLine.h"
#include "term/KeySequence.h"


namespace kiv::term {

class HotKeys;
class Output;
class StatusDisplay;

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
  Input(const platform::Platform& pf, Output& output, HotKeys& hotKeys, StatusDisplay& status)
      : pf_(pf), output_(output), hotKeys_(hotKeys), status_(status) {}

  // The visit's time: when it started and its limit in minutes.
  platform::TimeOfDay StartTime() const { return startTime_; }
  int16_t TimeLimit() const { return timeLimit_; }
  void SetStartTime(platform::TimeOfDay t) { startTime_ = t; }
  void SetTimeLimit(int16_t minutes) { timeLimit_ = minutes; }
  // The key wait redraws the status line while it is on.
  bool StatusOn() const { return statusOn_; }
  void SetStatusOn(bool on) { statusOn_ = on; }
  // A key read ahead by the cursor-key decoding, handed out next (and
  // counted as waiting: ESC q is two keys at once).
  uint8_t HeldKey() const { return heldKey_; }
  void DropHeldKey() { heldKey_ = 0; }
  bool LastKeyRemote() const { return lastKeyRemote_; }
  // The sysop chatted: from now on every local key redraws the status line.
  bool ChatHappened() const { return chatHappened_; }
  void NoteChat() { chatHappened_ = true; }

  uint8_t WaitKey();
  uint8_t ReadChar();
  // ReadChar for the games that run on without a key: the key if one is
  // waiting, nothing when none is or what waits is no key (Ctrl-N, a hot
  // key, a sequence swallowed whole).
  std::optional<uint8_t> ReadCharIfWaiting();
  bool KeyWaiting();
  uint8_t ChooseKey(std::string_view allowed);

  // The rest of an escape sequence once its ESC is read, byte by byte
  // through WaitKey: how it ended, the key it stands for when complete, and
  // the last byte read (the one typed after ESC, or the one that cut it off).
  struct SequenceRead {
    KeySequence::Step step;
    SequenceKey key;
    uint8_t last;
    uint8_t typed = 0;  // the character of a Typed key
  };
  SequenceRead ReadSequence();
  int16_t MinutesLeft();
  // Presents the local screen, then sleeps until input may be there or the
  // next whole second. Loops that poll KeyWaiting call it when idle.
  void GiveUpTimeSlice();
  // The caller is gone: the local line and the orderly end.
  [[noreturn]] void LostCarrier();
  // Ends the visit through the carrier-loss path (or the stop's, after a
  // stop signal) when the caller is gone; the pauses call it as key waits do.
  void CheckLine() { CheckCarrier(); }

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
  uint8_t TakeKey(bool& took);  // 0: nothing there (took false) or no key
  // One pass of ReadChar: the key, or nothing when the byte made none.
  std::optional<uint8_t> NextChar(bool wait);
  void RedrawStatus();
  [[noreturn]] void Inactivity();
  [[noreturn]] void Stopped();
  bool CallerByteWaiting();
  void WatchWindow();
  uint8_t TakeCallerByte();

  platform::Platform pf_;
  Output& output_;
  HotKeys& hotKeys_;
  StatusDisplay& status_;
  platform::TimeOfDay startTime_{};
  int16_t timeLimit_ = 60;
  uint8_t heldKey_ = 0;
  bool lastKeyRemote_ = false;
  bool statusOn_ = false;
  bool chatHappened_ = false;
  bool afterCr_ = false;  // the caller's last byte was CR
  std::optional<uint8_t> callerByte_;  // taken off the line, not yet handed out
  std::optional<WindowSize> window_;   // the caller's window when last looked at
};

}  // namespace kiv::term
