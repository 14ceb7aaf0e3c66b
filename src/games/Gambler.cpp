#include "games/Gambler.h"

#include <algorithm>
#include <string>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Scene.h"
#include "games/Cards.h"
#include "games/Games.h"
#include "games/Stake.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int32_t kDiceCap = 10000, kPokerCap = 100000;

std::string Commas(int64_t n) {
  return util::WithSeparators(static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
}
std::string Num(int n) { return std::to_string(n); }
}  // namespace

void gamblersTable(bar::Scene& scene) {
  scene.Say("`9You!  Wanna play a game for some dough?  [`!N`9]:`% ");
  if (scene.Key() != 'Y') {
    scene.Present(bar::who::kTamsel) = 0;
    scene.Say(scene.Character(bar::who::kTamsel).departureText);
    return;
  }
  scene.Say("`9[`!I`9]ndian Poker    [`!B`9]ottles    [`!D`9]ice Roll");
  switch (scene.Key()) {
    case 'D': diceRoll(scene); return;
    case 'I': indianPoker(scene); return;
    case 'B': bottles(scene); return;
    default: return;
  }
}

int32_t TakeAnte(bar::Scene& scene, int32_t cap) {
  int32_t& money = scene.Caller().Money;
  const int32_t half = money / 2;
  const int32_t ante = AskStake(scene, {"ante", "   ", 8}, std::min(half, cap));
  if (ante < 1) {
    scene.Say("`3Invalid Amount!");
    return 0;
  }
  if (ante > half || ante > cap) {
    scene.Say("`3You can't afford that much|`91/2 Gold or " + Commas(cap) + " is max!");
    return 0;
  }
  bar::Gain(money, -int64_t{ante});
  return ante;
}

void diceRoll(bar::Scene& scene) {
  const int32_t ante = TakeAnte(scene, kDiceCap);
  if (ante == 0) return;
  const int a = scene.Random(6) + 1, b = scene.Random(6) + 1;
  scene.Say("`9I rolled a `$" + Num(a) + "`9 and a `$" + Num(b) +
            "`9!|`9[`!H`9]igher/[`!L`9]ower/[`!S`9]ame  [`#S`9]:");
  const uint8_t guess = scene.Key();
  const int c = scene.Random(6) + 1, d = scene.Random(6) + 1;
  scene.Say("`9You roll a `$" + Num(c) + "`9 and a `$" + Num(d) + "`9!|`%");
  const bool won = guess == 'H' ? c + d > a + b : guess == 'L' ? c + d < a + b : c + d == a + b;
  if (!won) {
    scene.Say("`9You Lose!  Hah!");
    return;
  }
  const int64_t payout = int64_t{ante} * 3 / 2;
  scene.Say("`9You win `$" + Commas(payout) + "`9!");
  bar::Gain(scene.Caller().Money, payout);
}

void indianPoker(bar::Scene& scene) {
  const int32_t ante = TakeAnte(scene, kPokerCap);
  if (ante == 0) return;
  const int hers = scene.Random(52) + 1;
  int yours = hers;
  while (yours == hers) yours = scene.Random(52) + 1;
  scene.Say("`9  Tamsel holds " + CardText(hers) + "|`%");
  scene.Say("`9  You hold " + CardText(yours) + "|`%");
  if (CardValue(yours) > CardValue(hers)) {
    scene.Say("`9Wow!  You won!  What luck!  (`$" + Commas(ante) + "`9!)");
    bar::Gain(scene.Caller().Money, ante);
  } else {
    scene.Say("`9Heh.  I win!  :b");
  }
}

}  // namespace kiv::games
