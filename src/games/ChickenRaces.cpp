/*
 * Runs one visit to the track, from picking four racers through the menu to the bet, the race and
 * the payout. PickRacers must come first, since the menu entries and the race work on field_,
 * whose slots count from 1 and point into the ledger's chickens. Bet takes the stake from the
 * player's money and leaves it in the racer's slot, where EndRace finds it. Starting a race ends
 * the visit, so a field is raced once.
 */
#include "games/ChickenRaces.h"

#include <algorithm>
#include <climits>

#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/GameScreen.h"
#include "bar/Ledger.h"
#include "games/Games.h"
#include "games/Stake.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int32_t kMaxBet = 1000000;

std::string Commas(int32_t n) { return util::WithSeparators(n); }

std::string OddsText(const bar::ChickenRecord& c) {
  // EndRace pays by the same ratio, so the payoff shown before the race is the one paid after it.
  return "`$" + Commas(OddsRatio(c.wins, c.losses)) + "`9 - `$1";
}

std::string Column(int32_t n, int width) { return util::PadLeft(util::WithSeparators(n), width); }
}  // namespace

void ChickenRaces(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen) {
  RaceMeeting(talk, books, screen).Visit();
}

void RaceMeeting::PickRacers() {
  field_ = PickField(books_.Racers(), [this](int n) { return talk_.Random(n); });
  embodied = 0;
  signDrawn_.fill(false);
  markerCol_.fill(0);
  winner_ = 0;
}

void RaceMeeting::Visit() {
  PickRacers();
  talk_.Say("`9Welcome to the Mutant Chicken Races!  `9[`!MORE`9]");
  talk_.Key();
  for (;;) {
    talk_.Say("`9[`!S`9]tats  `9[`!W`9]ho's up next  `9[`!R`9]ace/Bet  `9[`!L`9]eave");
    switch (talk_.Key()) {
      case 'S': Stats(); break;
      case 'W': WhosUpNext(); break;
      // This key works although the menu line does not name it.
      case 'C': Embody(); break;
      case 'L': talk_.Chatter(); return;
      case 'R':
        // Bet may return without a stake, and the race is run all the same.
        Bet();
        Race();
        return;
      // A key that is not on the menu leaves the track too, only without the chatter.
      default: return;
    }
  }
}

void RaceMeeting::Stats() {
  screen_.ClearScreen();
  screen_.ShowSection("MCRSTAT");
  const bar::Chickens& all = books_.Racers();
  for (int n = 1; n <= bar::kChickens; ++n) {
    const bar::ChickenRecord& c = all[n];
    screen_.MoveCursor(6, 10 + n);
    screen_.Write("`!" + c.name + "  `$     " + Column(c.wins, 5) + std::string(8, ' ') + Column(c.losses, 5) +
                 std::string(8, ' ') + "`#" + Column(c.speed, 2) + std::string(10, ' ') + Column(c.stamina, 2) +
                 std::string(12, ' ') + "`4" + Column(c.power, 2));
  }
  screen_.MoveCursor(37, 22);
  screen_.Write("`9[`!MORE`9]");
  talk_.Key();
  screen_.Redraw();
}

void RaceMeeting::WhosUpNext() {
  std::string text = "`%Next Race:|`!";
  for (int k = 1; k <= kRacers; ++k) {
    if (k > 1) text += "|`!";
    text += field_[k].name + "   `9Payoff: " + OddsText(books_.Racers()[field_[k].chicken]);
  }
  talk_.Say(text + "  `9[`!MORE`9]");
  talk_.Key();
}

int RaceMeeting::ChooseRacer() {
  std::string list;
  for (int k = 1; k <= kRacers; ++k) {
    if (k > 1) list += "   ";
    list += "`9[`!" + std::to_string(k) + "`9]`$" + field_[k].name;
  }
  talk_.Say("`9Which chicken?|" + list);
  // The plain reader: the bar's would turn 2 and 4 into directions.
  const uint8_t key = screen_.PlainKey();
  // The digit is the slot in field_ itself, which leaves 0 free to mean that no racer was chosen.
  if (key >= '1' && key <= '4') return key - '0';
  talk_.Say("`3That chicken's not racing!|`% ");
  return 0;
}

void RaceMeeting::Embody() {
  talk_.Say("`3Embody one of the chickens? `9[`!N`9]:");
  if (talk_.Key() != 'Y') return;
  // A wrong number leaves an earlier choice as it was.
  if (int k = ChooseRacer()) embodied = k;
}

void RaceMeeting::Bet() {
  int32_t& money = books_.Caller().money;
  // A wrong racer or amount leads back to the question; only an accepted bet or a key other than Y
  // gets out.
  for (;;) {
    talk_.Say("`9Bet? `9[`!N`9]:`% ");
    if (talk_.Key() != 'Y') return;
    const int k = ChooseRacer();
    if (k == 0) continue;
    const int32_t amount = AskStake(screen_, {"bet", "  ", 10}, money / 10);
    if (amount < 1) {
      talk_.Say("`3Invalid Amount!|`% ");
    } else if (amount > kMaxBet) {
      talk_.Say("`3Over the max betting limit!|`% ");
    } else if (amount > money) {
      talk_.Say("`3You can't afford that much!|`% ");
    } else {
      // The stake is taken here, before the race, and an accepted amount lies between 1 and the
      // smaller of kMaxBet and the player's money.
      bar::Gain(money, -int64_t{amount});
      field_[k].bet = amount;
      return;
    }
  }
}

// The result's waits are plain key reads: the bar's clock does not run
// there, so closing time cannot come between a win and its payout.
void RaceMeeting::EndRace() {
  // Without a winner the stakes stay lost, and returning here means no result is recorded for any
  // of the four.
  if (winner_ == 0) {
    talk_.ShowLower("`3No one `3wins!  (That sucks!)   `9[`!MORE`9]");
    screen_.PlainKey();
    screen_.Redraw();
    return;
  }
  const Racer& w = field_[winner_];
  talk_.ShowLower("`%" + w.name + " `3wins!   `9[`!MORE`9]");
  screen_.PlainKey();
  bar::Chickens& chickens = books_.Racers();
  // The payoff is the winner's as the field was shown, before this race counts.
  const bar::ChickenRecord& before = chickens[w.chicken];
  // The record is a reference into the ledger, not a copy, so this must be worked out before
  // RecordResult. The stake is not returned on top: 100 at a ratio of 3 pays 300, a gain of 200.
  const int64_t payout = int64_t{OddsRatio(before.wins, before.losses)} * w.bet;
  RecordResult(chickens, field_, winner_);
  screen_.Redraw();
  // The result is already recorded at this point; a stake on a losing racer or none at all only
  // ends the payout.
  if (w.bet <= 0) return;
  bar::Gain(books_.Caller().money, payout);
  // Only the text is capped, because Commas takes 32 bits: 1,000,000 at a ratio of 3,000 is
  // 3,000,000,000, and Gain has been given that full amount.
  const auto shown = static_cast<int32_t>(std::min<int64_t>(payout, INT32_MAX));
  talk_.Say("`9Good choosin'!  You won `$" + Commas(shown) + "`9!");
}

}  // namespace kiv::games
