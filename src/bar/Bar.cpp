#include "bar/Bar.h"

#include "bar/MessageLines.h"
#include "door/Editors.h"
#include "door/NodeInfo.h"
#include "door/NodeSettings.h"
#include "door/Startup.h"
#include "host/HostData.h"
#include "host/Mail.h"
#include "platform/ExitChain.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "kit/Kit.h"
#include "term/Output.h"
#include "term/StatusLine.h"
#include "term/TextDisplay.h"
#include "util/Text.h"
#include "util/Timing.h"

namespace kiv::bar {

namespace {
constexpr int kEditorBackground = 1, kEditorForeground = 15;  // white on blue

// Runs the steps of the orderly end so that a failure in one (a dead line
// while writing the parting line) cannot skip the record writes after it.
// The first run-time error's number is kept for the end; a step that merely
// finds the caller gone (a halt with 0) leaves the program's own exit code
// alone, so a player put in the Insty Pod still ends with 3.
class Steps {
 public:
  template <class F>
  void Run(F f) {
    try {
      f();
    } catch (const platform::ProgramEnd& e) {
      if (code_ == 0) code_ = e.code;
    }
  }
  void Finish() const {
    if (code_ != 0) platform::Halt(code_);
  }

 private:
  int code_ = 0;
};
}  // namespace

Bar::Bar(Kit& k, BumpHandler bump, ChatterHandler chatter)
    : kit_(k),
      bump_(std::move(bump)),
      chatter_(std::move(chatter)),
      writer_(k.output, k.input),
      screen_(k.output, writer_, map_),
      floor_(map_, screen_, [this](int col, int row) { bump_(*this, col, row); }),
      clock_(k.pf.clock, k.output, writer_, screen_),
      data_(k.pf, k.output, k.files),
      renamer_(*this, k.badWords),
      shownClock_(k.pf, k.output, k.input) {
  writer_.SetTick([this] { Tick(); });
}

host::PlayerRecord& Bar::Caller() { return kit_.hostData.Caller(); }
int Bar::Random(int n) { return kit_.pf.random.Next(n); }
uint8_t Bar::PlainKey() { return kit_.input.ReadChar(); }
bool Bar::KeyWaiting() { return kit_.input.KeyWaiting(); }
void Bar::ShowSection(std::string_view name) { kit_.display.DisplaySection(name, data_.TextFile()); }

// The games' screens.
void Bar::MoveCursor(int col, int row) { kit_.output.MoveCursor(col, row); }
void Bar::ClearScreen() { kit_.output.ClearScreen(); }
void Bar::SetBackground(int colour) { kit_.output.SetBackground(colour); }
int32_t Bar::EditNumber(int col, int row, int width, int32_t start) {
  return kit_.editors.EditNumber(col, row, width, kEditorBackground, kEditorForeground, start);
}
void Bar::Pause(int32_t hundredths) { util::Wait(shownClock_, hundredths); }
int32_t Bar::Hundredths() { return util::HundredthsNow(shownClock_); }

std::string Bar::AskText(int col, std::string_view prompt, int editCol, int width, const std::string& start) {
  kit_.output.MoveCursor(col, kMessageLine.row);
  writer_.Write(prompt);
  std::string typed = start;
  kit_.editors.EditText(typed, editCol, kMessageLine.row, width, kEditorBackground, kEditorForeground, start);
  return typed;
}

const host::Roster& Bar::Players() { return kit_.hostData.Players(); }
const host::PlanetNames& Bar::Planets() { return kit_.hostData.Planets(); }
std::optional<host::PlayerRecord> Bar::OtherPlayer(int n) {
  if (!kit_.hostData.LoadOtherIfThere(n)) return std::nullopt;
  return kit_.hostData.Other();
}

void Bar::EndDay() {
  Day().secondsLeft = 0;
  Tick();  // announces closing time and ends the visit
}

void Bar::Redraw() {
  kit_.output.ClearScreen();
  floor_.Draw();
}

void Bar::Flash(int background) {
  kit_.output.SetBackground(background);
  kit_.output.ClearScreen();
  kit_.output.SetBackground(0);
  kit_.output.ClearScreen();
  floor_.Draw();
}

void Bar::DrawAbovePlayer(uint8_t glyph) {
  const ScreenPos at = floor_.At();
  kit_.output.MoveCursor(at.col, at.row - 1);
  kit_.output.WriteRaw(std::string(1, static_cast<char>(glyph)));
}

// A visit the caller ends returns: the orderly end follows on the exit
// chain as after any halt, with no exception to unwind.
void Bar::Run() {
  StartUp();
  MainLoop();
}

void Bar::StartUp() {
  kit_.startup.KitStartup();
  kit_.status.SetDisplayName("The Kiv");
  int n = kit_.node.playerNumber;
  playerNumber_ = n;
  if (n < 1 || n > kMaxPlayers) {
    kit_.output.LocalWriteLine("Player number " + util::Decimal(n) + " is not 1 to 200; nothing was changed.");
    platform::Halt(0);
  }
  host::HostData& h = kit_.hostData;
  h.LoadCaller(n);
  kit_.nodeInfo.SetCallerName([this] { return Caller().name; });
  h.CheckShips();
  h.LoadGame();
  h.LoadRoster();
  h.LoadPlanets();
  kit_.output.SetScreenPause(true);
  orderlyEndSlot_ = kit_.pf.exits.Install([this] { OrderlyEnd(); });
  data_.SetBarDir(kit_.node.barDir);
  data_.LoadBarFiles(n);
  kit_.pf.video.HideCursor();
  kit_.output.ClearScreen();
  map_.Build(kit_.pf.random);
  h.LoadGame();
  clock_.Restart();
  floor_.Enter();
  floor_.Draw();
}

void Bar::MainLoop() {
  while (!flags_.quitRequested) {
    Tick();
    const bool key = kit_.input.KeyWaiting();
    if (key) {
      HandleFloorKey();
    } else {
      kit_.input.GiveUpTimeSlice();  // an idle visit sleeps instead of spinning
    }
    // Looking for the notice scans the host's folders, so a player standing
    // still has it looked for once a second rather than on every slice.
    const bool newSecond = NewSecond();
    // The status line's redraw also ends a visit whose BBS time is up; the
    // floor reads no key while the player stands still, so it runs here.
    if (newSecond && kit_.input.StatusOn()) kit_.status.DrawStatusLine();
    if (key || newSecond) CheckMailNotice();
  }
}

bool Bar::NewSecond() {
  const platform::TimeOfDay now = kit_.pf.clock.Now();
  const int second = (now.hour * 60 + now.minute) * 60 + now.second;
  if (second == noticeSecond_) return false;
  noticeSecond_ = second;
  return true;
}

void Bar::CheckMailNotice() {
  if (!kit_.mail.NoticeWaiting(playerNumber_)) return;
  kit_.output.ClearScreen();
  // The bar screen would at once draw over the mail just shown.
  if (kit_.mail.ReadMailForNotice(playerNumber_)) kit_.output.MorePrompt();
  floor_.Draw();
}

void Bar::OrderlyEnd() {
  host::PlayerRecord& p = Caller();
  if (p.money < 0) p.money = 0;
  if (p.bank < 0) p.bank = 0;
  if (p.experience < 0) p.experience = 1;
  Steps steps;
  steps.Run([this] { data_.SaveBarFiles(); });
  steps.Run([this] { kit_.pf.video.NormalCursor(); });
  steps.Run([this] { kit_.output.ResetCallerTerminal(); });
  steps.Run([this] { kit_.output.WriteRawLine(""); });
  steps.Run([this] { kit_.hostData.StoreCaller(); });
  steps.Finish();
}

}  // namespace kiv::bar
