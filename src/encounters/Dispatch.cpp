// What happens when the player walks into something.
#include "bar/Cast.h"
#include "bar/FloorMap.h"
#include "bar/Scene.h"
#include "encounters/Encounters.h"
#include "bar/TalkPrompt.h"
#include "games/Games.h"

namespace kiv::encounters {

namespace {
// The same scene is passed for every parameter, so an encounter's dialogue, ledger and views all
// act on one visit.
void RunCharacter(bar::Scene& scene, int c) {
  switch (c) {
    case bar::who::kTrader: TraderDesk(scene, scene, scene); return;
    case bar::who::kVessaly: VessalyEncounter(scene, scene); return;
    case bar::who::kWelka: JunkDealer(scene, scene, scene, scene); return;
    case bar::who::kKiv: KivEncounter(scene, scene, scene, scene); return;
    case bar::who::kKresk: KreskEncounter(scene, scene, scene, scene); return;
    case bar::who::kDarro: DarroEncounter(scene, scene, scene); return;
    case bar::who::kGorlen: Gorlen(scene, scene); return;
    case bar::who::kTovik: Tovik(scene, scene, scene); return;
    case bar::who::kTamsel: games::GamblersTable(scene, scene, scene); return;
  }
}

void Talk(bar::Scene& scene, int c) {
  scene.Say(bar::TalkPrompt(scene.Character(c).name));
  uint8_t key = scene.Key();
  bool yes = key == 'Y' || key == scene.StepKey();
  // An encounter that sets Present to 0, as Tovik's QuietTime does, makes a later yes get the
  // departure text.
  if (scene.Present(c) == 1 && yes) {
    // A topic of 0 means none yet. Adding 1 keeps a rolled topic off 0, so it lasts: a topicCount
    // of 5 gives 1 to 5.
    if (scene.TopicOfDay(c) == 0)
      scene.TopicOfDay(c) = static_cast<int16_t>(scene.Random(scene.Character(c).topicCount) + 1);
    RunCharacter(scene, c);
  } else if (yes) {
    scene.Say(scene.Character(c).departureText);
  } else {
    BarChatter(scene, scene, scene);
  }
}
}  // namespace

void BumpInto(bar::Scene& scene, int x, int y) {
  namespace f = bar::furniture;
  // Tested before the wall, so that a doorway cell lying outside the floor would not be answered
  // as a wall.
  if ((x == bar::doorway::kLeftCol || x == bar::doorway::kRightCol) && y == bar::doorway::kRow) {
    scene.Flags().quitRequested = true;
    return;
  }
  // CellAt below is reached with coordinates inside the floor only.
  if (!bar::FloorMap::Inside(x, y)) {
    scene.Say("`7Oof.  `9Darn Wall.");
    return;
  }
  uint8_t c = scene.CellAt(x, y);
  // The tests climb through the cell codes, and each relies on those before it having taken the
  // lower ones. A new code must fit that order. Codes below kFirst do nothing.
  if (c <= bar::who::kLast) {
    if (c >= bar::who::kFirst) Talk(scene, c);
  } else if (c <= f::kLastCounter) {
    Bartender(scene, scene, scene);
  } else if (c == f::kTronTable) {
    games::LightCycleDuel(scene, scene, scene);
  } else if (c <= f::kLastTrack) {
    games::ChickenRaces(scene, scene, scene);
  } else {
    scene.Say("`@Just a stupid table");
  }
}

}  // namespace kiv::encounters
