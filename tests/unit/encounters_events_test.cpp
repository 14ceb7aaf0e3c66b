// The random floor events rolled whenever the player declines, on a scene
// without a world, every draw scripted.
#include <gtest/gtest.h>

#include <climits>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/FakeScene.h"

namespace kiv::test {
namespace {

constexpr int kTovik = bar::who::kTovik;

// The scene plays all three parts that RandomEncounter asks for, which is why it is passed three
// times.
struct EventScene : FakeScene {
  int Roll() {
    return Run([&] { encounters::RandomEncounter(*this, *this, *this); });
  }
};

// Tovik's quest state counts the day's events. With 100 experience the waitress drops her minimum
// of 2, so six rolls leave a count of 4 and 8 in cash. Rolls 5 and 6 script no draw, so they must
// end before drawing.
TEST(EncounterEvents, AtMostFourADay) {
  EventScene s;
  s.caller.money = 0;
  s.caller.experience = 100;
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    if (i <= 4) s.Draws({{50, 5}});  // the waitress, while the day still allows an event
    s.Keys("   ");
    s.Roll();
    int events = std::min(i, 4);
    EXPECT_EQ(s.QuestState(kTovik), events);
    EXPECT_EQ(s.caller.money, 2 * events);
    EXPECT_TRUE(s.Draws().Done());
  }
}

// The count is tested before the event: 3 still allows one and becomes 4, while 4 and above allow
// none. Row 8 is the first row where an event can happen.
TEST(EncounterEvents, NoneAboveThreeOrOnTheTopRow) {
  struct Case {
    int16_t count;
    int row;
    bool happens;
  } cases[] = {{3, 20, true}, {4, 20, false}, {11, 20, false}, {0, 8, true}, {0, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " at row " << c.row);
    EventScene s;
    s.QuestState(kTovik) = c.count;
    s.player.row = c.row;
    s.caller.money = 10;
    if (c.happens) s.Draws({{50, 5}});  // no draw at all when the day's events are used up
    s.Keys("   ");
    s.Roll();
    EXPECT_EQ(s.caller.money, c.happens ? 12 : 10);
    EXPECT_EQ(s.QuestState(kTovik), c.count + (c.happens ? 1 : 0));
  }
}

// Whole-number division: 2999 gives 2, and 1234567 gives 1234, so 100 becomes 1334. Below 2000
// experience the floor of 2 applies. In the last row the sum would pass the 32-bit limit, so the
// money stops at INT32_MAX.
TEST(EncounterEvents, TheWaitressDropsAThousandthOfExperienceAndAtLeastTwo) {
  struct Case {
    int32_t experience, money, after;
    const char* shown;
  } cases[] = {{0, 100, 102, "drops"},
               {2999, 100, 102, "2 in cash!"},
               {5000, 100, 105, "5 in cash!"},
               {1234567, 100, 1334, "1,234 in cash!"},
               {INT32_MAX, INT32_MAX - 1, INT32_MAX, "in cash!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    EventScene s;
    s.caller.experience = c.experience;
    s.caller.money = c.money;
    s.Draws({{50, 5}});
    s.Keys("   ");
    s.Roll();
    EXPECT_EQ(s.caller.money, c.after);
    EXPECT_TRUE(s.Said(c.shown));
  }
}

// The price is 5000 / 1000 = 5 experience. Declining costs nothing but still uses up one of the
// day's events, and either way the area above is drawn and restored once.
TEST(EncounterEvents, TheGunSellerTakesAThousandthOfExperience) {
  for (bool buy : {true, false}) {
    SCOPED_TRACE(buy);
    EventScene s;
    s.caller.experience = 5000;
    s.Draws({{50, 7}});
    s.Keys(buy ? "  Y  " : "  N ");
    s.Roll();
    EXPECT_EQ(s.flags.gunCarried, buy);
    EXPECT_EQ(s.caller.experience, buy ? 4995 : 5000);
    EXPECT_EQ(s.QuestState(kTovik), 1);
    EXPECT_TRUE(s.Said("Want a gun? [N]:"));
    EXPECT_TRUE(s.Said("The figure vanishes..."));
    EXPECT_EQ(s.drawnAbove, 1);
    EXPECT_EQ(s.redrawnAbove, 1);
  }
}

// The count of 4 would forbid an ordinary event, so this passes only if the weapon check comes
// first.
TEST(EncounterEvents, AWeaponEndsTheDayBeforeTheCountIsLookedAt) {
  EventScene s;
  s.QuestState(kTovik) = 4;
  s.flags.knifeCarried = true;
  s.Draws({{15, 3}});
  s.Keys("        ");
  EXPECT_EQ(s.Roll(), 0);
  EXPECT_TRUE(s.dayEnded);
  EXPECT_TRUE(s.Said("You drop your knife"));
}

TEST(EncounterEvents, TheRenamerAsksUntilANameIsTaken) {
  EventScene s;
  s.Draws({{50, 4}});
  s.typedName = "Jo";
  int asked = 0;
  // Names under three characters are refused. The second call changes the typed name to "Joe";
  // with "Jo" alone the stranger would ask for ever.
  s.nameRule = [&](const std::string& n) {
    ++asked;
    if (asked == 2) s.typedName = "Joe";
    return n.size() >= 3;
  };
  s.Keys("  ");   // the stranger appears
  s.Keys("Y ");   // refused
  s.Keys("Y ");   // refused once more, then taken
  s.Keys("Y ");
  s.Roll();
  EXPECT_TRUE(s.Said("Invalid length!"));
  EXPECT_TRUE(s.Said("He disappears..."));
  EXPECT_EQ(s.caller.name, "Joe");
  EXPECT_EQ(s.QuestState(kTovik), 1);
}

}  // namespace
}  // namespace kiv::test
