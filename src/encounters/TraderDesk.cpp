// The Trader's keyword desk: the player types what he wants, the Trader
// answers every keyword he recognises in it.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Scene.h"
#include "door/Editors.h"
#include "encounters/Encounters.h"
#include "encounters/TraderLookUp.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int kTrader = bar::who::kTrader;
constexpr int kLineWidth = 20;

bool holds(const std::string& upper, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return upper.find(w) != std::string::npos; });
}

bool closesDesk(const std::string& upper) {
  return upper.empty() || upper == "EXIT" || upper == "X" || upper == "Q" || upper == "QUIT";
}

// The line typed at the prompt, the editor pre-filled with the last one.
std::string askLine(bar::Scene& scene, const std::string& last) {
  scene.Out().MoveCursor(25, 22);
  scene.Write("`9  Whaddya want? ");
  std::string line = last;
  scene.Editors().EditText(line, 41, 22, kLineWidth, 1, 15, last);
  return line;
}

// A gamble for a thousandth of the player's experience, in experience or gold.
void gamble(bar::Scene& scene) {
  host::PlayerRecord& p = scene.Caller();
  if (p.Experience <= 0 || p.Money <= 0) return;
  scene.Say("`9Try to weasel something out of me? [`!N`9]:");
  if (scene.Key() != 'Y') {
    scene.Say("`2Get more stuff, idiot!|`9");  // its own page: the prompt comes back over the line
    return;
  }
  const int32_t a = std::max<int32_t>(1, p.Experience / 1000);
  const bool won = scene.Random(100) > 51;
  const bool inExperience = scene.Random(2) == 1;
  int32_t& amount = inExperience ? p.Experience : p.Money;
  const std::string what = util::Decimal(a) + (inExperience ? " `9experience.|`9" : " `9gold.|`9");
  if (won) {
    scene.Say("`9Here ya go.  `$" + what);
    bar::Gain(amount, a);
  } else {
    scene.Say("`9I'll take `$" + what);
    bar::Gain(amount, -int64_t{a});
    if (amount <= 0) amount = 1;
  }
}

// The names he has something to say about; the first that applies.
std::string_view nameAnswer(const std::string& upper) {
  struct Answer {
    std::initializer_list<std::string_view> words;
    std::string_view text;
  };
  static const Answer kAnswers[] = {
      {{"TOVIK", "BRENNHOLT"}, "`!Tovikar Brennholt`9 is a role model|`9for the whole world, that one.|`%"},
      {{"MARAK", "KRESK"}, "`9Don't try to piss Kresk off.  Don't.|`%"},
      {{"VESSA"}, "`9Vessaly's so beautiful.|`9  And she has the obliterator.|`%"},
      {{"VULM"}, "`9Vulm?  Who's that?  Not worth my time.|`%"},
      {{"KORVAX"}, "`9Gutless slug.|`%"},
  };
  for (const Answer& a : kAnswers)
    if (holds(upper, a.words)) return a.text;
  return "`9Stop wasting my time.|`%";
}

// One line's checks, in order. True when a look-up closed the desk.
bool answer(bar::Scene& scene, const std::string& upper) {
  if (holds(upper, {"GIVE", "CASH", "CHEAT", "GOLD"})) gamble(scene);
  if (holds(upper, {"WEAP", "GUN", "KNIF", "OBLIT"}))
    scene.Say("`9Weapons only last for|`9the duration of each bar visit.|`9");
  if (holds(upper, {"PLAYER", "TRADER"}) && traderLookUp(scene, LookUp::Where)) return true;
  if (holds(upper, {"ATOM", "ZON"}) && traderLookUp(scene, LookUp::Bombs)) return true;
  scene.Say(nameAnswer(upper));
  return false;
}
}  // namespace

void traderDesk(bar::Scene& scene) {
  // He deals with the factions only.
  if (scene.Caller().Organization == 0) {
    scene.Present(kTrader) = 0;
    scene.Say(scene.Character(kTrader).departureText);
    return;
  }
  std::string last;
  for (;;) {
    last = askLine(scene, last);
    const std::string upper = util::UpperCase(last);
    if (closesDesk(upper)) break;
    if (answer(scene, upper)) return;
  }
  scene.Chatter();
}

}  // namespace kiv::encounters
