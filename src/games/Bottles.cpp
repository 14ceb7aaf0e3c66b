/*
 * Sells one throw at a pyramid of bottles and pays for each one that falls. Bottles takes the
 * price before the game screen appears; a refusal or too little money returns earlier, with
 * nothing charged. Build sets up the grid, Wobble then moves the aim until a key comes, and Throw
 * starts from wherever the aim stopped, so the three run in that order. The grid is the truth
 * about what stands, and DrawCell paints a cell from it.
 */
#include "games/Bottles.h"

#include <algorithm>
#include <string>

#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "games/Gambler.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int kPyramidRows = 10;
constexpr int kSteadySteps = 20;
constexpr char kBottle[] = {'`', '!', static_cast<char>(234)};  // a built string would be made at every start

bool OnScreen(int x, int y) { return x >= 1 && x <= 80 && y >= 1 && y <= 25; }
}  // namespace

void BottlePyramid::Build() {
  for (auto& col : grid_) col.fill(false);
  for (int r = 1; r <= kPyramidRows; ++r) {
    // Row r is 2r - 1 bottles wide around column 38: row 1 has only x 38, row 10 runs from 29 to
    // 47, and the ten rows add up to 100.
    for (int x = 39 - r; x <= 37 + r; ++x) {
      grid_[static_cast<size_t>(x)][static_cast<size_t>(r + 6)] = true;
      DrawCell(x, r + 6);
    }
  }
}

bool BottlePyramid::BottleAt(int x, int y) const {
  // The screen test must come first, as it keeps the index inside the grid when Knock asks about
  // neighbours past an edge.
  return OnScreen(x, y) && grid_[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

int BottlePyramid::Bottles() const {
  int n = 0;
  for (const auto& col : grid_) n += static_cast<int>(std::count(col.begin(), col.end(), true));
  return n;
}

void BottlePyramid::DrawCell(int x, int y) {
  screen_.MoveCursor(x, y);
  screen_.Write(BottleAt(x, y) ? std::string_view(kBottle, sizeof kBottle) : std::string_view(" "));
}

void BottlePyramid::Jitter() {
  int x = aimX, y = aimY;
  if (talk_.Random(2) == 0)
    x += talk_.Random(3);
  else
    x -= talk_.Random(3);
  if (talk_.Random(2) == 0)
    y += talk_.Random(2);
  else
    y -= talk_.Random(2);
  // A move past a limit is dropped for that axis, not cut to the limit, so the aim stays put there
  // while the other axis may still move.
  if (x >= kLeft && x <= kRight) aimX = x;
  if (y >= kTop && y <= kBottom) aimY = y;
}

void BottlePyramid::Step(int pause) {
  screen_.Pause(pause);
  // The bar's day runs on while the hand shakes: closing time, the caller's
  // BBS time and a hang-up end the throw as they end any key wait.
  screen_.Tick();
  // Repaints what the grid holds under the old aim, which wipes the mark before it moves on.
  DrawCell(aimX, aimY);
  Jitter();
  screen_.MoveCursor(aimX, aimY);
  screen_.Write("`%o");
}

void BottlePyramid::Wobble() {
  // These steps look for no key, so the hand shakes at least twenty times before a throw is
  // possible.
  for (int i = 0; i < kSteadySteps; ++i) Step(3);
  // The key that ends the shaking throws; a byte that is no key is dropped.
  while (!screen_.KeyIfWaiting()) Step(6);
}

int BottlePyramid::Knock(int x, int y) {
  if (!BottleAt(x, y)) return 0;
  // Cleared before the neighbours are tried: a bottle that is down returns 0, so it is not counted
  // twice and the spread comes to an end.
  grid_[static_cast<size_t>(x)][static_cast<size_t>(y)] = false;
  screen_.Pause(2);
  DrawCell(x, y);
  int n = 1;
  constexpr int kAround[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& d : kAround)
    if (talk_.Random(5) == 2) n += Knock(x + d[0], y + d[1]);
  return n;
}

void Bottles(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  int32_t& money = books.Caller().money;
  talk.Say("`9Alright, you have to knock as many|`9bottles down as you can.|`%");
  // About one hundredth of the money, in steps of 10: 25,999 gives 25 * 10 = 250, and less than
  // 2,000 gives the minimum of 10. Dividing first keeps the product in range.
  const int32_t price = std::max(money / 1000 * 10, int32_t{10});
  talk.Say("`9Wanna try for `$" + util::WithSeparators(price) + "`9? [`!N`9]:");
  if (talk.Key() != 'Y') {
    talk.Chatter();
    return;
  }
  if (money < price) {
    talk.Say("`3You can't afford that much!");
    return;
  }
  bar::Gain(money, -int64_t{price});
  // At a price of 250 a bottle pays 16, so 16 bottles win back the price; the minimum of 1 matters
  // for a price of 10, where the division gives 0.
  const int32_t value = std::max(price / 15, int32_t{1});

  screen.ClearScreen();
  screen.ShowSection("BOTTLES");
  BottlePyramid pyramid(talk, screen);
  pyramid.Build();
  talk.ShowLower("`9Hey, shaky hands!  Hit spacebar to throw!");
  screen.MoveCursor(pyramid.aimX, pyramid.aimY);
  screen.Write("`%o");
  // Keys typed before the throw began are thrown away.
  while (screen.KeyIfWaiting()) continue;
  pyramid.Wobble();
  const int hit = pyramid.Throw();
  talk.ShowLower("`9[`!MORE`9]");
  talk.Key();
  screen.Redraw();
  if (hit == 0) {
    talk.Say("`9You stink!");
    return;
  }
  const int64_t won = int64_t{hit} * value;
  talk.Say("`9You hit `$" + util::Decimal(hit) + "`9 bottles!|`9You win `$" +
            util::WithSeparators(static_cast<int32_t>(std::min<int64_t>(won, INT32_MAX))) + "`9!");
  bar::Gain(money, won);
}

}  // namespace kiv::games
