// Vessaly: a favour for the obliterator, or a hook-up that pays experience.
#include <climits>
#include <string>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/Ledger.h"
#include "encounters/Encounters.h"
#include "encounters/PickupLines.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int kVessaly = bar::who::kVessaly;
// Quest state that marks the favour as asked for. AskFavour stores it, and VessalyEncounter tests
// it first to go straight to the reckoning.
constexpr int16_t kFavourRunning = 69;
constexpr int16_t kMostTries = 2;  // beernut grabs she will wait for

// The player came back from the bar counter.
void FavourDue(bar::Dialogue& talk, bar::Ledger& books) {
  // The outcome rests on two visit flags alone. A stolen beernut with a count of 0, 1 or 2 tries
  // earns the obliterator, and Vessaly stays; a count of 3, or no beernut, makes her leave.
  bar::VisitFlags& f = books.Flags();
  if (!f.beernutStolen) {
    talk.Say("`9You don't even have the beernut!|`9LOSER!|`9Get away from me.|`9");
    talk.Chatter();
    books.Present(kVessaly) = 0;
  } else if (f.beernutTries <= kMostTries) {
    talk.Say("`9Thanks, hon!|`9MUNCH MUNCH MUNCH MUNCH|`9Here's your prize.|`9");
    talk.Say("`9Vessaly tosses the obliterator/|`9Black Rhino at you.  Yippee!|`9");
    f.rhinoBombCarried = true;
    talk.Chatter();
  } else {
    talk.Say("`9Too many tries, baby.|`9Maybe tomorrow.");
    books.Present(kVessaly) = 0;
  }
}

void AskFavour(bar::Dialogue& talk, bar::Ledger& books) {
  talk.Say("`9Hey baby...Wanna do me a favor? [`!Y`9]:");
  // Only N declines; every other key accepts the favour.
  if (talk.Key() == 'N') {
    books.Present(kVessaly) = 0;
    talk.Say("`9Fine then.  Don't help a beautiful|`9woman in distress.|`9");
    return;
  }
  talk.Say("`9Steal me a beernut, ok?|`9Get going.|`9");
  // Both flags start afresh before the favour is marked as running, so an earlier theft cannot
  // count towards it.
  books.Flags().beernutTries = 0;
  books.Flags().beernutStolen = false;
  books.QuestState(kVessaly) = kFavourRunning;
}

// The partner's name and the lines depend on the player's sex, but the encounter is Vessaly's in
// either case: every way out clears her presence, also when the partner is Tolbo.
void HookUp(bar::Dialogue& talk, bar::Ledger& books) {
  host::PlayerRecord& p = books.Caller();
  const int64_t score = HookUpScore(p.money, p.bank, p.experience, p.reactorUnits);
  const bool male = p.sex != 0;
  const std::string partner = male ? "Vessaly" : "Tolbo";
  talk.Say(male ? "`9Hook up with Vessaly? [`!N`9]:"
                 : "`9Hey, you wanna try and hook up|`9with Tolbo the Bartender? [`!N`9]:");
  if (talk.Key() != 'Y') {
    talk.Say("`9Fine.  Beat it!");
    books.Present(kVessaly) = 0;
    return;
  }
  // The draw is used as an index from 0, so the list of lines must not be empty.
  const auto lines = PickupLines(male);
  talk.Say("`9You stammer...|`9");
  talk.Say(std::string(lines[static_cast<size_t>(talk.Random(static_cast<int>(lines.size())))]) + "|`9");
  // Whole scores fall into three bands: 2 or less gets the slap, 3 to 5 the brush-off, 6 or more
  // the reward.
  if (score <= 2) {
    talk.Say("`!" + partner + " `4slaps `9the crud out of you!|`9");
  } else if (score <= 5) {
    talk.Say("`!\"`9You look fine, but you smell bad.`!\"|`9");
  } else {
    // Scores above 5 occur only with positive experience, so this is never negative; below 10
    // experience it is 0.
    const int32_t r = p.experience / 10;
    talk.Say("`9You and `!" + partner + "`9 have a suitably|`9snuggly time together.|`9");
    talk.Say("`9You receive `$" + util::WithSeparators(r) + "`9 experience!");
    bar::Gain(p.experience, r);
  }
  books.Present(kVessaly) = 0;
}
}  // namespace

// Wealth per point of experience, times the reactor units. Money 4,000, bank 2,000 and experience
// 1,000 give 6, and with one unit the score is 6, just enough for the reward. The division comes
// first and drops the fraction, so 5,900 in all would give only 5. No units means a score of 0.
int64_t HookUpScore(int32_t money, int32_t bank, int32_t experience, int32_t reactorUnits) {
  // Keeps the division below from a zero divisor; the 0 falls into the lowest band.
  if (experience <= 0) return 0;
  // Widened before adding, since two large 32-bit balances can exceed the 32-bit range.
  const int64_t worth = (int64_t{money} + bank) / experience;
  int64_t score = 0;
  // The product leaves the 64-bit range only at the extreme where the sum is -2^32, the experience
  // 1 and the units -2^31: that makes 2^63, one more than INT64_MAX, and the result is held at the
  // limit.
  if (__builtin_mul_overflow(worth, int64_t{reactorUnits}, &score))
    return (worth < 0) == (reactorUnits < 0) ? INT64_MAX : INT64_MIN;
  return score;
}

void VessalyEncounter(bar::Dialogue& talk, bar::Ledger& books) {
  if (books.QuestState(kVessaly) == kFavourRunning) {
    FavourDue(talk, books);
    return;
  }
  bar::VisitFlags& f = books.Flags();
  // Mood 0 means not drawn yet. The draw of 1 or 2 is kept in the visit flags, so coming back
  // meets the same mood: 1 asks the favour, 2 offers the hook-up.
  if (f.vessalyMood == 0) f.vessalyMood = static_cast<uint8_t>(talk.Random(2) + 1);
  if (f.vessalyMood == 1)
    AskFavour(talk, books);
  else
    HookUp(talk, books);
}

}  // namespace kiv::encounters
