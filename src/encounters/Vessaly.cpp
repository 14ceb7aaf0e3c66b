// Vessaly: a favour for the obliterator, or a hook-up that pays experience.
#include <climits>
#include <string>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Scene.h"
#include "encounters/Encounters.h"
#include "encounters/PickupLines.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int kVessaly = bar::who::kVessaly;
constexpr int16_t kFavourRunning = 69;
constexpr int16_t kMostTries = 2;  // beernut grabs she will wait for

// The player came back from the bar counter.
void favourDue(bar::Scene& scene) {
  bar::VisitFlags& f = scene.Flags();
  if (!f.beernutStolen) {
    scene.Say("`9You don't even have the beernut!|`9LOSER!|`9Get away from me.|`9");
    scene.Chatter();
    scene.Present(kVessaly) = 0;
  } else if (f.beernutTries <= kMostTries) {
    scene.Say("`9Thanks, hon!|`9MUNCH MUNCH MUNCH MUNCH|`9Here's your prize.|`9");
    scene.Say("`9Vessaly tosses the obliterator/|`9Black Rhino at you.  Yippee!|`9");
    f.rhinoBombCarried = true;
    scene.Chatter();
  } else {
    scene.Say("`9Too many tries, baby.|`9Maybe tomorrow.");
    scene.Present(kVessaly) = 0;
  }
}

void askFavour(bar::Scene& scene) {
  scene.Say("`9Hey baby...Wanna do me a favor? [`!Y`9]:");
  if (scene.Key() == 'N') {
    scene.Present(kVessaly) = 0;
    scene.Say("`9Fine then.  Don't help a beautiful|`9woman in distress.|`9");
    return;
  }
  scene.Say("`9Steal me a beernut, ok?|`9Get going.|`9");
  scene.Flags().beernutTries = 0;
  scene.Flags().beernutStolen = false;
  scene.QuestState(kVessaly) = kFavourRunning;
}

void hookUp(bar::Scene& scene) {
  host::PlayerRecord& p = scene.Caller();
  const int64_t score = hookUpScore(p.Money, p.Bank, p.Experience, p.ReactorUnits);
  const bool male = p.Sex != 0;
  const std::string partner = male ? "Vessaly" : "Tolbo";
  scene.Say(male ? "`9Hook up with Vessaly? [`!N`9]:"
                 : "`9Hey, you wanna try and hook up|`9with Tolbo the Bartender? [`!N`9]:");
  if (scene.Key() != 'Y') {
    scene.Say("`9Fine.  Beat it!");
    scene.Present(kVessaly) = 0;
    return;
  }
  const auto lines = pickupLines(male);
  scene.Say("`9You stammer...|`9");
  scene.Say(std::string(lines[static_cast<size_t>(scene.Random(static_cast<int>(lines.size())))]) + "|`9");
  if (score <= 2) {
    scene.Say("`!" + partner + " `4slaps `9the crud out of you!|`9");
  } else if (score <= 5) {
    scene.Say("`!\"`9You look fine, but you smell bad.`!\"|`9");
  } else {
    const int32_t r = p.Experience / 10;
    scene.Say("`9You and `!" + partner + "`9 have a suitably|`9snuggly time together.|`9");
    scene.Say("`9You receive `$" + util::WithSeparators(r) + "`9 experience!");
    bar::Gain(p.Experience, r);
  }
  scene.Present(kVessaly) = 0;
}
}  // namespace

int64_t hookUpScore(int32_t money, int32_t bank, int32_t experience, int32_t reactorUnits) {
  if (experience <= 0) return 0;
  const int64_t worth = (int64_t{money} + bank) / experience;
  int64_t score = 0;
  if (__builtin_mul_overflow(worth, int64_t{reactorUnits}, &score))
    return (worth < 0) == (reactorUnits < 0) ? INT64_MAX : INT64_MIN;
  return score;
}

void vessalyEncounter(bar::Scene& scene) {
  if (scene.QuestState(kVessaly) == kFavourRunning) {
    favourDue(scene);
    return;
  }
  bar::VisitFlags& f = scene.Flags();
  if (f.vessalyMood == 0) f.vessalyMood = static_cast<uint8_t>(scene.Random(2) + 1);
  if (f.vessalyMood == 1)
    askFavour(scene);
  else
    hookUp(scene);
}

}  // namespace kiv::encounters
