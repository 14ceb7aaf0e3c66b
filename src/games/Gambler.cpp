/*
 * Runs a table of betting games: one key picks the game, and the dice and card games here take the
 * ante before anything is rolled or dealt. TakeAnte removes the money at once, so a lost game just
 * returns, while a win is credited through bar::Gain. An ante of 0 means that it was refused and
 * nothing was taken, and both games stop on it.
 */
#include "games/Gambler.h"

#include <algorithm>
#include <string>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "games/Cards.h"
#include "games/Games.h"
#include "games/Stake.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int32_t kDiceCap = 10000, kPokerCap = 100000;

std::string Commas(int64_t n) {
  // Held to the 32-bit range before the cast, so a larger sum shows as the limit instead of
  // wrapping.
  return util::WithSeparators(static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
}
std::string Num(int n) { return std::to_string(n); }
}  // namespace

void GamblersTable(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  talk.Say("`9You!  Wanna play a game for some dough?  [`!N`9]:`% ");
  // Every key but Y counts as a no, which also clears Tamsel's presence before the departure text
  // is shown.
  if (talk.Key() != 'Y') {
    books.Present(bar::who::kTamsel) = 0;
    talk.Say(books.Character(bar::who::kTamsel).departureText);
    return;
  }
  talk.Say("`9[`!I`9]ndian Poker    [`!B`9]ottles    [`!D`9]ice Roll");
  switch (talk.Key()) {
    case 'D': DiceRoll(talk, books, screen); return;
    case 'I': IndianPoker(talk, books, screen); return;
    case 'B': Bottles(talk, books, screen); return;
    default: return;
  }
}

int32_t TakeAnte(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, int32_t cap) {
  int32_t& money = books.Caller().money;
  // Rounds down: with 1 gold the half is 0, so every ante is refused.
  const int32_t half = money / 2;
  // The smaller limit is only the suggestion; the player can type another figure, hence the checks
  // below.
  const int32_t ante = AskStake(screen, {"ante", "   ", 8}, std::min(half, cap));
  if (ante < 1) {
    talk.Say("`3Invalid Amount!");
    return 0;
  }
  // Both limits count: with 50,000 gold the half is 25,000, yet a dice ante of 10,001 is refused
  // by the cap. Passing the first test also keeps the money from going below zero.
  if (ante > half || ante > cap) {
    talk.Say("`3You can't afford that much|`91/2 Gold or " + Commas(cap) + " is max!");
    return 0;
  }
  bar::Gain(money, -int64_t{ante});
  return ante;
}

void DiceRoll(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  const int32_t ante = TakeAnte(talk, books, screen, kDiceCap);
  if (ante == 0) return;
  const int a = talk.Random(6) + 1, b = talk.Random(6) + 1;
  talk.Say("`9I rolled a `$" + Num(a) + "`9 and a `$" + Num(b) +
            "`9!|`9[`!H`9]igher/[`!L`9]ower/[`!S`9]ame  [`#S`9]:");
  const uint8_t guess = talk.Key();
  const int c = talk.Random(6) + 1, d = talk.Random(6) + 1;
  talk.Say("`9You roll a `$" + Num(c) + "`9 and a `$" + Num(d) + "`9!|`%");
  // Any key other than H or L plays as Same. Equal totals lose for Higher and Lower: 7 against 7
  // wins only for Same.
  const bool won = guess == 'H' ? c + d > a + b : guess == 'L' ? c + d < a + b : c + d == a + b;
  if (!won) {
    talk.Say("`9You Lose!  Hah!");
    return;
  }
  // The ante is already gone, so this includes it: 100 pays 150, a gain of 50. Halves are dropped,
  // so 5 pays 7.
  const int64_t payout = int64_t{ante} * 3 / 2;
  talk.Say("`9You win `$" + Commas(payout) + "`9!");
  bar::Gain(books.Caller().money, payout);
}

void IndianPoker(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  const int32_t ante = TakeAnte(talk, books, screen, kPokerCap);
  if (ante == 0) return;
  const int hers = talk.Random(52) + 1;
  // Starting equal forces at least one draw, repeated until the two cards differ.
  int yours = hers;
  while (yours == hers) yours = talk.Random(52) + 1;
  talk.Say("`9  Tamsel holds " + CardText(hers) + "|`%");
  talk.Say("`9  You hold " + CardText(yours) + "|`%");
  // Different cards can still tie in value, and a tie goes to Tamsel.
  if (CardValue(yours) > CardValue(hers)) {
    talk.Say("`9Wow!  You won!  What luck!  (`$" + Commas(ante) + "`9!)");
    bar::Gain(books.Caller().money, ante);
  } else {
    talk.Say("`9Heh.  I win!  :b");
  }
}

}  // namespace kiv::games
