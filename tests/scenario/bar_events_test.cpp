// The owner's weapon check ending the visit, and the renamer's offer.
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
    return Run([&] { encounters::RandomEncounter(bar, bar, bar); });
  }
};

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
    w.bar.Flags().gunCarried = c.gun;
    w.bar.Flags().knifeCarried = c.knife;
    // A gun is looked for one time in five, a knife alone one in fifteen.
    if (c.gun) {
      w.Draws({{5, c.fiveGivesThree ? 3 : 0}});
    } else {
      w.Draws({{15, c.fifteenGivesThree ? 3 : 0}});
    }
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
    std::string before = w.bar.Caller().name;
    EXPECT_EQ(w.bar.SetNameIfValid(c.typed), c.taken);
    EXPECT_EQ(w.bar.Caller().name, c.taken ? c.typed : before);
  }
}

TEST(BarRename, TheRenamerRefusesShortNamesAndFiltersBadWords) {
  EventWorld w;
  w.PutHost("BADWORDS.DAT", "darn|dang\r\n");
  w.Draws({{50, 4}});
  w.Keys("  ");             // the stranger appears
  w.Keys("YJo\r ");         // too short
  w.Keys("Y`9Al\r ");       // too short once the code is left out
  w.Keys("YDarnell\r ");    // taken, with the sysop's word replaced
  w.Roll();
  EXPECT_TRUE(w.Showed("Invalid length!"));
  EXPECT_TRUE(w.Showed("He disappears..."));
  std::string name = util::UpperCase(w.bar.Caller().name);
  EXPECT_EQ(name.find("DARN"), std::string::npos) << w.bar.Caller().name;
  EXPECT_NE(name.find("DANG"), std::string::npos) << w.bar.Caller().name;
  EXPECT_EQ(w.bar.QuestState(kTovik), 1);
  EXPECT_EQ(w.tp.keyboard.Pending(), 0u);

  // The new name is what the host game gets back.
  w.Keys("Q");
  w.Run([&] { w.bar.MainLoop(); });
  EXPECT_EQ(w.Stored().name, w.bar.Caller().name);
}

}  // namespace
}  // namespace kiv::test
