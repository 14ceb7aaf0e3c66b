// What happens when the player walks into something.
#include "bar/Bar.h"
#include "bar/FloorMap.h"
#include "encounters/Encounters.h"

namespace kiv::encounters {

namespace {
void runCharacter(bar::Bar& bar, int c) {
  switch (c) {
    case 6: gorlen(bar); return;
    case 7: tovik(bar); return;
    default: comingSoon(bar, c); return;
  }
}

void talk(bar::Bar& bar, int c) {
  bar.Say("`9Talk to " + bar.CharacterName(c) + "? [`!N`9]:`% ");
  uint8_t key = bar.Key();
  bool yes = key == 'Y' || key == bar.StepKey();
  if (bar.Present(c) == 1 && yes) {
    if (bar.TopicOfDay(c) == 0) bar.TopicOfDay(c) = static_cast<int16_t>(bar.Random(bar.TopicCount(c)) + 1);
    runCharacter(bar, c);
  } else if (yes) {
    bar.Say(bar.DepartureText(c));
  } else {
    barChatter(bar);
  }
}
}  // namespace

void bumpInto(bar::Bar& bar, int x, int y) {
  if ((x == 57 || x == 58) && y == 15) {
    bar.flags.quitRequested = true;
    return;
  }
  if (!bar::FloorMap::Inside(x, y)) {
    bar.Say("`7Oof.  `9Darn Wall.");
    return;
  }
  uint8_t c = bar.map.At(x, y);
  if (c < 10) {
    if (c >= 1) talk(bar, c);
  }
  else if (c <= 13) bartender(bar);
  else if (c == 14) tronTable(bar);
  else if (c <= 21) chickenTrack(bar);
  else bar.Say("`@Just a stupid table");
}

void comingSoon(bar::Bar& bar, int character) {
  // Their own encounters are still being built: they excuse themselves.
  bar.Say(bar.DepartureText(character));
}

void tronTable(bar::Bar& bar) { bar.Say("`#The Tron table `9is closed for now."); }
void chickenTrack(bar::Bar& bar) { bar.Say("`9The chicken track is closed for now."); }

}  // namespace kiv::encounters
