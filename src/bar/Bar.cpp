#include "bar/Bar.h"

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

namespace kiv::bar {

namespace {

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

Bar::Bar(Kit& k)
    : kit(k),
      writer(k.output, k.input),
      screen(k.output, writer, map),
      clock(k.pf.clock, k.output, writer, screen),
      data(k.pf, k.output, k.files),
      shownClock_(k.pf, k.output, k.input) {
  writer.SetTick([this] { Tick(); });
}

host::PlayerRecord& Bar::Caller() { return kit.hostData.Caller(); }
int Bar::Random(int n) { return kit.pf.random.Next(n); }
uint8_t Bar::PlainKey() { return kit.input.ReadChar(); }
bool Bar::KeyWaiting() { return kit.input.KeyWaiting(); }
void Bar::ShowSection(std::string_view name) { kit.display.DisplaySection(name, data.textFile()); }
term::Output& Bar::Out() { return kit.output; }
door::Editors& Bar::Editors() { return kit.editors; }
platform::Clock& Bar::Clock() { return shownClock_; }  // fights: pauses show the sysop's screen

// --- The other players and the planets (the Trader's look-ups) ---
const host::Roster& Bar::Players() { return kit.hostData.Players(); }
const host::PlanetNames& Bar::Planets() { return kit.hostData.Planets(); }
std::optional<host::PlayerRecord> Bar::OtherPlayer(int n) {
  if (!kit.hostData.LoadOtherIfThere(n)) return std::nullopt;
  return kit.hostData.Other();
}
// --- end of the look-ups ---

void Bar::EndDay() {
  Day().secondsLeft = 0;
  Tick();  // announces closing time and ends the visit
}

void Bar::Redraw() {
  kit.output.ClearScreen();
  screen.Draw(player, previous);
}

void Bar::Flash(int background) {
  kit.output.SetBackground(background);
  kit.output.ClearScreen();
  kit.output.SetBackground(0);
  kit.output.ClearScreen();
  screen.Draw(player, previous);
}

void Bar::DrawAbovePlayer(uint8_t glyph) {
  kit.output.MoveCursor(player.col, player.row - 1);
  kit.output.WriteRaw(std::string(1, static_cast<char>(glyph)));
}

void Bar::RedrawAbovePlayer() {
  screen.DrawCell(player.col - FloorMap::kScreenColOffset, player.row - 1 - FloorMap::kScreenRowOffset);
}

void Bar::Run() {
  StartUp();
  MainLoop();
  platform::Halt(0);
}

void Bar::StartUp() {
  kit.startup.KitStartup();
  kit.status.SetDisplayName("The Kiv");
  int n = kit.node.playerNumber;
  playerNumber = n;
  if (n < 1 || n > kMaxPlayers) {
    kit.output.LocalWriteLine("Player number " + util::Decimal(n) + " is not 1 to 200; nothing was changed.");
    platform::Halt(0);
  }
  host::HostData& h = kit.hostData;
  h.LoadCaller(n);
  kit.nodeInfo.SetCallerName([this] { return Caller().Name; });
  h.CheckShips();
  h.LoadGame();
  h.LoadRoster();
  h.LoadPlanets();
  kit.output.SetScreenPause(true);
  orderlyEndSlot_ = kit.pf.exits.Install([this] { OrderlyEnd(); });
  data.setBarDir(kit.node.barDir);
  data.loadBarFiles(n);
  kit.pf.video.HideCursor();
  kit.output.ClearScreen();
  map.Build(kit.pf.random);
  h.LoadGame();
  clock.Restart();
  player = {67, 20};
  previous = {0, 0};
  screen.Draw(player, previous);
}

void Bar::MainLoop() {
  while (!flags.quitRequested) {
    Tick();
    const bool key = kit.input.KeyWaiting();
    if (key) {
      HandleFloorKey();
    } else {
      kit.input.GiveUpTimeSlice();  // an idle visit sleeps instead of spinning
    }
    // Looking for the notice scans the host's folders, so a player standing
    // still has it looked for once a second rather than on every slice.
    const bool newSecond = NewSecond();
    // The status line's redraw also ends a visit whose BBS time is up; the
    // floor reads no key while the player stands still, so it runs here.
    if (newSecond && kit.input.StatusOn()) kit.status.DrawStatusLine();
    if (key || newSecond) CheckMailNotice();
  }
}

bool Bar::NewSecond() {
  const platform::TimeOfDay now = kit.pf.clock.Now();
  const int second = (now.hour * 60 + now.minute) * 60 + now.second;
  if (second == noticeSecond_) return false;
  noticeSecond_ = second;
  return true;
}

void Bar::CheckMailNotice() {
  if (!kit.mail.NoticeWaiting(playerNumber)) return;
  kit.output.ClearScreen();
  // The bar screen would at once draw over the mail just shown.
  if (kit.mail.ReadMailForNotice(playerNumber)) kit.output.MorePrompt();
  screen.Draw(player, previous);
}

void Bar::OrderlyEnd() {
  host::PlayerRecord& p = Caller();
  if (p.Money < 0) p.Money = 0;
  if (p.Bank < 0) p.Bank = 0;
  if (p.Experience < 0) p.Experience = 1;
  Steps steps;
  steps.Run([this] { data.saveBarFiles(); });
  steps.Run([this] { kit.pf.video.NormalCursor(); });
  steps.Run([this] { kit.output.ResetCallerTerminal(); });
  steps.Run([this] { kit.output.WriteRawLine(""); });
  steps.Run([this] { kit.hostData.StoreCaller(); });
  steps.Finish();
}

}  // namespace kiv::bar
