// The Trader's keyword desk: the player types what he wants, the Trader
// answers every keyword he recognises in it.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "bar/Amounts.h"
#include "bar/Cast.h"
#include "bar/Dialogue.h"
#include "bar/Ledger.h"
#include "bar/Lookups.h"
#include "encounters/Encounters.h"
#include "encounters/TraderLookUp.h"
#include "util/Text.h"

namespace kiv::encounters {

namespace {
constexpr int kTrader = bar::who::kTrader;
constexpr int kLineWidth = 20;

bool Holds(const std::string& upper, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return upper.find(w) != std::string::npos; });
}

bool ClosesDesk(const std::string& upper) {
  return upper.empty() || upper == "EXIT" || upper == "X" || upper == "Q" || upper == "QUIT";
}

// The line typed at the prompt, the editor pre-filled with the last one.
std::string AskLine(bar::Dialogue& talk, const std::string& last) {
  return talk.AskText(25, "`9  Whaddya want? ", 41, kLineWidth, last);
}

// A gamble for a thousandth of the player's experience, in experience or gold.
void Gamble(bar::Dialogue& talk, bar::Ledger& books) {
  host::PlayerRecord& p = books.Caller();
  if (p.experience <= 0 || p.money <= 0) return;
  talk.Say("`9Try to weasel something out of me? [`!N`9]:");
  if (talk.Key() != 'Y') {
    talk.Say("`2Get more stuff, idiot!|`9");  // its own page: the prompt comes back over the line
    return;
  }
  const int32_t a = std::max<int32_t>(1, p.experience / 1000);
  const bool won = talk.Random(100) > 51;
  const bool inExperience = talk.Random(2) == 1;
  int32_t& amount = inExperience ? p.experience : p.money;
  const std::string what = util::Decimal(a) + (inExperience ? " `9experience.|`9" : " `9gold.|`9");
  if (won) {
    talk.Say("`9Here ya go.  `$" + what);
    bar::Gain(amount, a);
  } else {
    talk.Say("`9I'll take `$" + what);
    bar::Gain(amount, -int64_t{a});
    if (amount <= 0) amount = 1;
  }
}

// The names he has something to say about; the first that applies.
std::string_view NameAnswer(const std::string& upper) {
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
    if (Holds(upper, a.words)) return a.text;
  return "`9Stop wasting my time.|`%";
}

// One line's checks, in order. True when a look-up closed the desk.
bool Answer(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups, const std::string& upper) {
  if (Holds(upper, {"GIVE", "CASH", "CHEAT", "GOLD"})) Gamble(talk, books);
  if (Holds(upper, {"WEAP", "GUN", "KNIF", "OBLIT"}))
    talk.Say("`9Weapons only last for|`9the duration of each bar visit.|`9");
  if (Holds(upper, {"PLAYER", "TRADER"}) && TraderLookUp(talk, books, lookups, LookUp::Where)) return true;
  if (Holds(upper, {"ATOM", "ZON"}) && TraderLookUp(talk, books, lookups, LookUp::Bombs)) return true;
  talk.Say(NameAnswer(upper));
  return false;
}
}  // namespace

void TraderDesk(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups) {
  // He deals with the factions only.
  if (books.Caller().organization == 0) {
    books.Present(kTrader) = 0;
    talk.Say(books.Character(kTrader).departureText);
    return;
  }
  std::string last;
  for (;;) {
    last = AskLine(talk, last);
    const std::string upper = util::UpperCase(last);
    if (ClosesDesk(upper)) break;
    if (Answer(talk, books, lookups, upper)) return;
  }
  talk.Chatter();
}

}  // namespace kiv::encounters
