// The random floor events rolled whenever the player declines, and the
// renamer's offer.
#include <gtest/gtest.h>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"
#include "util/Text.h"

namespace kiv::test {
namespace {

constexpr int kTovik = 7;

struct EventWorld : BarWorld {
  EventWorld() {
    Start();
    RecordMessages();
  }
  int Roll() {
    return Run([&] { encounters::randomEncounter(bar); });
  }
};

TEST(BarEvents, AtMostFourADay) {
  EventWorld w;
  w.bar.Caller().Money = 0;
  w.bar.Caller().Experience = 100;
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    w.NextDraw(50, 5);  // the waitress, whenever the day still allows an event
    w.Keys("   ");
    w.Roll();
    int events = std::min(i, 4);
    EXPECT_EQ(w.bar.QuestState(kTovik), events);
    EXPECT_EQ(w.bar.Caller().Money, 2 * events);
  }
}

TEST(BarEvents, NoneAboveThreeOrOnTheTopRow) {
  struct Case {
    int16_t count;
    int row;
    bool happens;
  } cases[] = {{3, 20, true}, {4, 20, false}, {11, 20, false}, {0, 8, true}, {0, 7, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " at row " << c.row);
    EventWorld w;
    w.bar.QuestState(kTovik) = c.count;
    w.bar.player.row = c.row;
    w.bar.Caller().Money = 10;
    w.NextDraw(50, 5);
    w.Keys("   ");
    w.Roll();
    EXPECT_EQ(w.bar.Caller().Money, c.happens ? 12 : 10);
    EXPECT_EQ(w.bar.QuestState(kTovik), c.count + (c.happens ? 1 : 0));
  }
}

TEST(BarEvents, TheWaitressDropsAThousandthOfExperienceAndAtLeastTwo) {
  struct Case {
    int32_t experience, cash;
    const char* shown;
  } cases[] = {{0, 2, "drops"}, {2999, 2, "2 in cash!"}, {5000, 5, "5 in cash!"}, {1234567, 1234, "1,234 in cash!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    EventWorld w;
    w.bar.Caller().Experience = c.experience;
    w.bar.Caller().Money = 100;
    w.NextDraw(50, 5);
    w.Keys("   ");
    w.Roll();
    EXPECT_EQ(w.bar.Caller().Money, 100 + c.cash);
    EXPECT_TRUE(w.Showed(c.shown));
  }
}

TEST(BarEvents, TheGunSellerTakesAThousandthOfExperience) {
  for (bool buy : {true, false}) {
    SCOPED_TRACE(buy);
    EventWorld w;
    w.bar.Caller().Experience = 5000;
    w.NextDraw(50, 7);
    w.Keys(buy ? "  Y  " : "  N ");
    w.Roll();
    EXPECT_EQ(w.bar.flags.gunCarried, buy);
    EXPECT_EQ(w.bar.Caller().Experience, buy ? 4995 : 5000);
    EXPECT_EQ(w.bar.QuestState(kTovik), 1);
    EXPECT_TRUE(w.Showed("Want a gun? [N]:"));
    EXPECT_TRUE(w.Showed("The figure vanishes..."));
  }
}

// The owner's check for weapons runs before the day's count is looked at.
TEST(BarEvents, AWeaponGetsThePlayerThrownOut) {
  struct Case {
    const char* what;
    bool gun, knife;
    bool fiveGivesThree, fifteenGivesThree;
    const char* dropped;  // nullptr: not seen
  } cases[] = {
      {"gun, one in five", true, false, true, false, "You drop your gun"},
      {"gun, not one in fifteen", true, false, false, true, nullptr},
      {"knife, one in fifteen", false, true, false, true, "You drop your knife"},
      {"knife, not one in five", false, true, true, false, nullptr},
      {"both: the gun's odds, the knife's name", true, true, true, false, "You drop your knife"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventWorld w;
    w.bar.QuestState(kTovik) = 4;  // the day's events are used up
    w.bar.flags.gunCarried = c.gun;
    w.bar.flags.knifeCarried = c.knife;
    w.SeedWhere([&](platform::Random& r) {
      platform::Random other = r;
      return (r.Next(5) == 3) == c.fiveGivesThree && (other.Next(15) == 3) == c.fifteenGivesThree;
    });
    int32_t before = w.bar.Day().secondsLeft;
    w.Keys("        ");
    int code = w.Roll();
    EXPECT_EQ(code, 0);
    if (c.dropped) {
      EXPECT_TRUE(w.Showed("GET OUT!"));
      EXPECT_TRUE(w.Showed(c.dropped));
      EXPECT_NE(w.Row(22).find("Closing Time!"), std::string::npos) << w.Row(22);
      EXPECT_EQ(w.SavedDay(1).secondsLeft, 0);
    } else {
      EXPECT_FALSE(w.Showed("GET OUT!"));
      EXPECT_EQ(w.bar.Day().secondsLeft, before);
    }
  }
}

TEST(BarRename, VisibleLengthThreeToNineteen) {
  struct Case {
    std::string typed;
    bool taken;
  } cases[] = {
      {"Jo", false},
      {"`9Jo", false},
      {"`9`%Jo`4", false},
      {"Joe", true},
      {"`9J`%oe", true},
      {std::string(19, 'x'), true},
      {"`9" + std::string(19, 'x'), true},
      {std::string(20, 'x'), false},
      {"`9" + std::string(20, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EventWorld w;
    std::string before = w.bar.Caller().Name;
    EXPECT_EQ(w.bar.SetNameIfValid(c.typed), c.taken);
    EXPECT_EQ(w.bar.Caller().Name, c.taken ? c.typed : before);
  }
}

TEST(BarRename, TheRenamerRefusesShortNamesAndFiltersBadWords) {
  EventWorld w;
  w.PutHost("BADWORDS.DAT", "darn|dang\r\n");
  w.NextDraw(50, 4);
  w.Keys("  ");             // the stranger appears
  w.Keys("YJo\r ");         // too short
  w.Keys("Y`9Al\r ");       // too short once the code is left out
  w.Keys("YDarnell\r ");    // taken, with the sysop's word replaced
  w.Roll();
  EXPECT_TRUE(w.Showed("Invalid length!"));
  EXPECT_TRUE(w.Showed("He disappears..."));
  std::string name = util::UpperCase(w.bar.Caller().Name);
  EXPECT_EQ(name.find("DARN"), std::string::npos) << w.bar.Caller().Name;
  EXPECT_NE(name.find("DANG"), std::string::npos) << w.bar.Caller().Name;
  EXPECT_EQ(w.bar.QuestState(kTovik), 1);
  EXPECT_EQ(w.tp.keyboard.Pending(), 0u);

  // The new name is what the host game gets back.
  w.Keys("Q");
  w.Run([&] { w.bar.MainLoop(); });
  EXPECT_EQ(w.Stored().Name, w.bar.Caller().Name);
}

}  // namespace
}  // namespace kiv::test
