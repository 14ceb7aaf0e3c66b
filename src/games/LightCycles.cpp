#include "games/LightCycles.h"

#include <algorithm>
#include <string>

#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/Directions.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "games/Games.h"
#include "games/Stake.h"
#include "games/TickPacer.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int32_t kMaxStake = 100000;
constexpr char kCycle = static_cast<char>(219);
constexpr int kWordCol = 4, kWordRow = 11, kWordWidth = 72;

std::optional<Heading> HeadingOf(uint8_t key) {
  switch (key) {
    case bar::dir::kUp: return Heading::Up;
    case bar::dir::kLeft: return Heading::Left;
    case bar::dir::kRight: return Heading::Right;
    case bar::dir::kDown: return Heading::Down;
    default: return std::nullopt;
  }
}
}  // namespace

void LightCycleDuel(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  CycleDuel(talk, books, screen).Play();
}

void CycleDuel::Play() {
  talk_.Say("`#Play Tron? `9[`!N`9]:`% ");
  if (talk_.Key() != 'Y') {
    talk_.Chatter();
    return;
  }
  int32_t stake = 0;
  if (!TakeStake(stake)) return;
  screen_.ClearScreen();
  StartArena();
  Countdown();
  Finish(RunTicks(), stake);
}

bool CycleDuel::TakeStake(int32_t& stake) {
  int32_t& money = books_.Caller().money;
  const int32_t half = money / 2;
  stake = AskStake(screen_, {"bet", "", 10}, std::min(half, kMaxStake));
  if (stake < 1) {
    talk_.Say("`3Invalid Amount!");
    return false;
  }
  if (stake > half || stake > kMaxStake) {
    talk_.Say("`3You can't afford that much|`91/2 Gold or 100,000 is max!");
    return false;
  }
  bar::Gain(money, -int64_t{stake});
  return true;
}

void CycleDuel::StartArena() {
  arena_.Reset();
  screen_.ShowSection("TRON2");
  bar_ = {Arena::kLeft, 11, Heading::Right};
  player_ = {Arena::kRight, 11, Heading::Left};
  ticks_ = 0;
  playerDrawnLast_ = false;
}

void CycleDuel::Countdown() {
  auto word = [this](std::string_view w, int pause) {
    screen_.MoveCursor(kWordCol, kWordRow);
    screen_.Write(util::Centre(w, kWordWidth));
    screen_.Pause(pause);
  };
  word("`%READY", 100);
  word("`%SET", 100);
  word("`%GO!", 10);
  word(" ", 0);
  DrawBoth();
}

DuelEnd CycleDuel::RunTicks() {
  TickPacer pacer(screen_, kDuelTickMs);
  pacer.Start();
  for (;;) {
    if (beforeTick) beforeTick(ticks_ + 1);
    pacer.AwaitNext();
    // One key a tick at most: keys held down queue up and never hold the
    // cycles back.
    if (DuelEnd end = Step(screen_.KeyIfWaiting()); end != DuelEnd::Going) return end;
  }
}

DuelEnd CycleDuel::Step(std::optional<uint8_t> key) {
  ++ticks_;
  Cycle moved = player_;
  if (!key) {
    moved = Ahead(player_);
  } else if (std::optional<Heading> h = HeadingOf(*key)) {
    moved.heading = *h;
    moved = Ahead(moved);
  }
  // A key that steers nowhere leaves the cycle on its own trail.
  if (!arena_.Free(moved.x, moved.y)) {
    player_ = moved;
    CrashMarks(player_);
    return DuelEnd::PlayerCrashed;
  }
  player_ = moved;
  bar_.heading = arena_.Steer(bar_, [this](int n) { return talk_.Random(n); });
  bar_ = Ahead(bar_);
  if (!arena_.Free(bar_.x, bar_.y)) {
    CrashMarks(bar_);
    return DuelEnd::BarCrashed;
  }
  // Both are marked only now, so the two may enter one cell in one tick.
  DrawBoth();
  return DuelEnd::Going;
}

// The cycle drawn last goes first: its colour is still on, and its cell is
// next to where the cursor stands, so a slow line gets the tick in fewer
// bytes. Two cycles in one cell leave the player's on top, as ever.
void CycleDuel::DrawBoth() {
  if (playerDrawnLast_ && (player_.x != bar_.x || player_.y != bar_.y)) {
    Draw(player_, "`!");
    Draw(bar_, "`#");
    playerDrawnLast_ = false;
    return;
  }
  Draw(bar_, "`#");
  Draw(player_, "`!");
  playerDrawnLast_ = true;
}

void CycleDuel::Draw(const Cycle& c, const char* colour) {
  screen_.MoveCursor(c.x, c.y);
  screen_.Write(std::string(colour) + kCycle);
  arena_.Block(c.x, c.y);
}

void CycleDuel::CrashMarks(const Cycle& c) {
  struct Mark {
    int dx, dy;
    uint8_t glyph;
  };
  constexpr Mark kMarks[] = {{1, 0, 249}, {-1, 0, 222}, {0, -1, 250}, {0, 1, 223}};
  for (const Mark& m : kMarks) {
    const int x = c.x + m.dx, y = c.y + m.dy;
    if (x < 1 || y < 1) continue;  // off the screen's edge
    screen_.MoveCursor(x, y);
    screen_.Write("`4" + std::string(1, static_cast<char>(m.glyph)));
  }
}

void CycleDuel::Finish(DuelEnd end, int32_t stake) {
  const bool won = end == DuelEnd::BarCrashed;
  screen_.MoveCursor(36, 11);
  screen_.Write(won ? "`%YOU WIN!" : "`%YOU LOSE!");
  screen_.Pause(100);
  screen_.MoveCursor(37, 12);
  screen_.Write("`![`9MORE`!]");
  screen_.PlainKey();
  screen_.Redraw();
  if (!won) {
    talk_.Say("`9Too bad!  You lost all that money!");
    return;
  }
  const int64_t payout = int64_t{stake} * 3 / 2;
  bar::Gain(books_.Caller().money, payout);
  talk_.Say("`#Way to Go!  You won `$" + util::WithSeparators(static_cast<int32_t>(payout)) + "`# bucks!");
}

}  // namespace kiv::games
