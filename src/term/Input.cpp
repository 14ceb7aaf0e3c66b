#include "term/Input.h"

#include "platform/ExitChain.h"
#include "platform/Keyboard.h"
#include "platform/Signals.h"
#include "term/CallerLine.h"
#include "term/HotKeys.h"
#include "term/Output.h"
#include "term/StatusLine.h"

namespace kiv::term {

namespace {

// Control codes and the upper code page that no reader expects arrive as ".".
uint8_t Filter(uint8_t k) {
  const bool dropped = (k >= 1 && k <= 3) || (k >= 6 && k <= 7) || (k >= 9 && k <= 12) ||
                       (k >= 15 && k <= 18) || (k >= 21 && k <= 23) || (k >= 25 && k <= 26) ||
                       k >= 139;
  return dropped ? '.' : k;
}

// A typed byte, from the caller's line or a plain key of the sysop's: the
// codes 128-138 are the kit's own key codes (the bar's directions, the
// editors' Home to Page Down), which only the kit's decoding of cursor and
// extended keys may give; typed they are code-page characters.
uint8_t TypedByte(uint8_t k) { return k >= 128 && k <= 138 ? '.' : k; }

// The local keyboard's extended keys that stand for something of their own.
uint8_t MapExtended(uint8_t scanCode) {
  switch (scanCode) {
    case platform::scan::kUp: return key::kUp;
    case platform::scan::kDown: return key::kDown;
    case platform::scan::kRight: return key::kRight;
    case platform::scan::kLeft: return key::kLeft;
    case platform::scan::kIns: return key::kInsert;
    case platform::scan::kHome: return key::kHome;
    case platform::scan::kPgUp: return key::kPageUp;
    case platform::scan::kDel: return key::kDelete;
    case platform::scan::kEnd: return key::kEnd;
    case platform::scan::kPgDn: return key::kPageDown;
    default: return scanCode;
  }
}

bool IsCursorKey(uint8_t k) {
  return k == key::kUp || k == key::kDown || k == key::kRight || k == key::kLeft;
}

// Minutes without a key before the caller counts as asleep: the drop comes
// at the third change of the clock's minute.
constexpr int kIdleLimit = 3;
constexpr uint8_t kLineFeed = 10;

int SecondOfDay(const platform::TimeOfDay& t) { return (t.hour * 60 + t.minute) * 60 + t.second; }

}  // namespace

bool Input::Remote() const {
  return output_.Remote();
}

// The signals count in local play too: a stop means the system is going
// down, and the caller's record must still be written. In local play the
// sysop's terminal is the caller's: its going away is a hang-up, with or
// without the signal.
void Input::CheckCarrier() {
  if (platform::HangupWatch::HangupSeen()) LostCarrier();
  if (Remote() ? !output_.Line()->Carrier() : pf_.console.Gone()) LostCarrier();
  if (platform::HangupWatch::StopSeen()) Stopped();
}

void Input::RedrawStatus() {
  status_.DrawStatusLine();
}

// One key from the local keyboard, with the sysop's hot keys taken out.
uint8_t Input::TakeLocalKey() {
  auto& keys = pf_.keyboard;
  uint8_t k = keys.ReadKey();
  if (k != 0) return TypedByte(k);
  if (!keys.KeyPressed()) return 0;  // a lone prefix: nothing to map
  const uint8_t scanCode = keys.ReadKey();
  k = MapExtended(scanCode);
  // Insert is told by its scan code: ALT-T's second code is Insert's value.
  if (scanCode == platform::scan::kIns) return k;
  if (!IsCursorKey(k) && hotKeys_.DispatchHotKey(k)) k = 0;
  if (chatHappened_) RedrawStatus();
  return k;
}

// The sysop's key goes first; a caller's byte that arrives meanwhile stays
// on the line for the next pass instead of being thrown away.
uint8_t Input::TakeKey(bool& took) {
  uint8_t k = 0;
  bool remote = false;
  took = true;
  if (pf_.keyboard.KeyPressed()) {
    k = TakeLocalKey();
  } else if (CallerByteWaiting()) {
    k = TypedByte(TakeCallerByte());
    remote = true;
  } else {
    took = false;
  }
  k = Filter(k);
  if (k != 0) lastKeyRemote_ = remote;
  return k;
}

uint8_t Input::WaitKey() {
  int minute = pf_.clock.Now().minute;
  int idle = 1;
  int statusSecond = -1;
  lastKeyRemote_ = false;
  for (;;) {
    const platform::TimeOfDay now = pf_.clock.Now();
    if (now.minute != minute) {
      minute = now.minute;
      if (++idle > kIdleLimit) Inactivity();
    }
    CheckCarrier();
    // On entry, and then once a second: an idle pass lasts up to the next
    // whole second, and the time left shown changes no faster than that.
    if (statusOn_ && SecondOfDay(now) != statusSecond) {
      statusSecond = SecondOfDay(now);
      RedrawStatus();
    }
    bool took = false;
    if (const uint8_t k = TakeKey(took)) return k;
    // A single-tasking machine would spin here and only now and then give
    // the processor away; on a shared Linux host every idle pass sleeps.
    // A byte that is no key (NUL, Ctrl-N, a hot key done with) is followed
    // at once by the next: only a line and a keyboard with nothing waiting
    // are waited on.
    if (!took) {
      WatchWindow();
      GiveUpTimeSlice();
    }
  }
}

// A caller who makes the window big enough for the bar gets the screen
// drawn anew, since the terminal may have lost or moved what it showed.
void Input::WatchWindow() {
  if (!Remote()) return;
  const WindowSize now = output_.Line()->Window();
  const bool changed = window_ && *window_ != now;
  window_ = now;
  if (changed && now.cols >= 80 && now.rows >= 25) output_.RepaintCaller();
}

// Terminals end a line with CR LF or CR NUL: one Enter, not two keys. The
// byte after a CR is taken off the line to see, so a swallowed LF never
// counts as a key waiting; any other byte stays on the line until read.
bool Input::CallerByteWaiting() {
  if (callerByte_) return true;
  if (!Remote()) return false;
  if (afterCr_ && output_.Line()->DataWaiting()) {
    const uint8_t b = output_.Line()->Receive();
    afterCr_ = b == key::kEnter;
    if (b != kLineFeed && b != 0) callerByte_ = b;
  }
  return callerByte_.has_value() || output_.Line()->DataWaiting();
}

uint8_t Input::TakeCallerByte() {
  if (callerByte_) {
    const uint8_t b = *callerByte_;
    callerByte_.reset();
    return b;
  }
  const uint8_t b = output_.Line()->Receive();
  afterCr_ = b == key::kEnter;
  // Unix telnet clients and nc end a line with LF alone; after a CR it is
  // taken off above, so here it is a line end of its own.
  return b == kLineFeed ? key::kEnter : b;
}

bool Input::KeyWaiting() {
  const bool waiting = heldKey_ != 0 || pf_.keyboard.KeyPressed() || CallerByteWaiting();
  if (!waiting) WatchWindow();
  CheckCarrier();
  return waiting;
}

// Nothing the idle program shows changes before the next whole second (the
// clocks on both screens) unless a key comes, so it sleeps until one or the
// other; a signal ends the wait too.
void Input::GiveUpTimeSlice() {
  // The caller's bytes go out before the sysop's screen shows the same.
  if (Remote()) output_.Line()->Push();
  pf_.console.Present();
  pf_.clock.WaitForInput(1000 - pf_.clock.Now().hundredth * 10);
}

LocalKey Input::WaitLocalKey() {
  auto& keys = pf_.keyboard;
  while (!keys.KeyPressed()) {
    if (platform::HangupWatch::HangupSeen() || (!Remote() && pf_.console.Gone())) LostCarrier();
    if (platform::HangupWatch::StopSeen()) Stopped();
    GiveUpTimeSlice();
  }
  LocalKey k;
  k.code = keys.ReadKey();
  if (k.code == 0 && keys.KeyPressed()) k.scan = keys.ReadKey();
  return k;
}

void Input::Reset() {
  heldKey_ = 0;
  lastKeyRemote_ = false;
  afterCr_ = false;
  callerByte_.reset();
  window_.reset();
  chatHappened_ = false;
}

void Input::LostCarrier() {
  output_.LocalWriteLine("");
  output_.LocalWriteLine("Carrier Dropped, returning to BBS.");
  platform::Halt(0);
}

// A caller still on the line gets the orderly end's parting words, as
// after Q; the sysop's screen and the BBS's log say why the visit ended.
void Input::Stopped() {
  output_.LocalWriteLine("");
  output_.LocalWriteLine("Stopped by the system, returning to BBS.");
  platform::Halt(0);
}

void Input::Inactivity() {
  auto& out = output_;
  // A farewell must not stop at a MORE prompt and wait for the sleeper.
  out.SetLineCount(1);
  out.WriteRawLine("");
  out.WriteRawLine("");
  out.SetForeground(11);
  out.WriteRawLine("  Ack!  Apperently you didn't find this very exciting, because");
  out.WriteRawLine("  you have obviously fallen asleep.  Please come back sometime when");
  out.WriteRawLine("  you feel like actually doing something.");
  out.WriteRawLine("");
  platform::Halt(0);
}

}  // namespace kiv::term
