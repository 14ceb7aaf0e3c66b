// What a won fight pays.
#include <algorithm>

#include "bar/Amounts.h"
#include "bar/Dialogue.h"
#include "bar/Ledger.h"
#include "encounters/Encounters.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int32_t kLeastReward = 25;
}

void FightReward(bar::Dialogue& talk, bar::Ledger& books, int divisor) {
  int32_t& exp = books.Caller().experience;
  // The share is taken from the experience held before the win. With a divisor of 50, 5,000
  // experience pays 100, while 1,000 would pay 20 and is raised to 25. The divisor must not be
  // zero.
  const int32_t r = std::max(kLeastReward, exp / divisor);
  talk.Say("`9You collect `$" + util::WithSeparators(r) + "`9 experience!|`%");
  bar::Gain(exp, r);
}

}  // namespace kiv::encounters
