// Tovik and Gorlen on a scene without a world, every draw scripted.
#include <gtest/gtest.h>

#include <climits>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"
#include "util/Text.h"

namespace kiv::test {
namespace {

constexpr int kGorlen = bar::who::kGorlen, kTovik = bar::who::kTovik;

// A scene with character k's table at map place (5, 5).
struct TalkScene : FakeScene {
  // The cell function captures k by value because it is called long after the constructor has
  // returned. Cell (5, 5) answers with the character's number and the others with 219, so a bump
  // at (5, 5) meets character k.
  explicit TalkScene(int k) {
    cells = [k](int col, int row) -> uint8_t { return col == 5 && row == 5 ? k : 219; };
  }
  // Presence, the day's topic and quest state live in the scene, so a second Talk() on the same
  // scene carries on the same day.
  int Talk() {
    return Run([&] { encounters::BumpInto(*this, 5, 5); });
  }
  // The text the message line is left with.
  std::string Line() { return RowText(Screen(), 22); }
};

TEST(EncounterTovik, QuietTimeNChargesOrRewardsAndHeLeaves) {
  struct Case {
    const char* what;
    int roll;  // Random(11), so the state is roll + 1
    // The 4,000 row loses a twentieth, 200, and the 30,000 row gains a thirtieth, 1,000. The rows
    // at 0 and 1 pin the lower bound: the amount is at least 1, and a penalty still leaves 1
    // experience.
    int32_t experience, after;
    const char* shown;
  } cases[] = {
      {"penalty on nothing", 9, 0, 1, "(-1 exp)"},  // raised to 2, 1 taken
      {"penalty on 1", 10, 1, 1, "(-1 exp)"},
      {"penalty on 4000", 8, 4000, 3800, "(-200 exp)"},
      {"bonus on nothing", 0, 0, 1, "(+1 exp)"},
      {"bonus on 30000", 7, 30000, 31000, "(+1,000 exp)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TalkScene s(kTovik);
    // Setting the topic beforehand keeps the topic draw out of the script, so Random(11) is the
    // one draw expected.
    s.TopicOfDay(kTovik) = 2;
    s.caller.experience = c.experience;
    s.Draws({{11, c.roll}});
    // Y accepts the talk, the blank turns a page and N answers the Leave prompt. The blanks after
    // it turn the pages of what follows.
    s.Keys("Y N   ");
    s.Talk();
    EXPECT_EQ(s.caller.experience, c.after);
    EXPECT_EQ(s.QuestState(kTovik), c.roll + 1);
    EXPECT_EQ(s.Present(kTovik), 0);
    EXPECT_TRUE(s.Said("Leave? [Y]:"));
    EXPECT_TRUE(s.Said(c.shown)) << s.Line();
    // Rolls 0 to 7 are states 1 to 8 and pay a bonus; rolls 8 to 10 are states 9 to 11 and charge
    // a penalty. The rows with rolls 7 and 8 sit on either side of that border.
    EXPECT_EQ(s.flashes.size(), c.roll > 7 ? 1u : 0u) << "the red flash comes with the penalty";
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(EncounterTovik, AnyOtherAnswerThanksAndHeStillLeaves) {
  TalkScene s(kTovik);
  s.TopicOfDay(kTovik) = 2;
  s.caller.experience = 500;
  // No draw is scripted, so a roll made after this answer would fail the test; the quest state
  // staying 0 shows the same.
  s.Keys("Y Y");
  s.Talk();
  EXPECT_NE(s.Line().find("Thanks."), std::string::npos) << s.Line();
  EXPECT_EQ(s.caller.experience, 500);
  EXPECT_EQ(s.QuestState(kTovik), 0);
  EXPECT_EQ(s.Present(kTovik), 0);

  // Gone for the day: talking again gives his departure text.
  s.Keys("Y   ");
  // The first talk left Presence at 0, and that is what turns this second talk into the departure
  // text.
  s.Talk();
  // The cast text carries colour codes while the screen row is plain, so the codes come off before
  // the search.
  EXPECT_NE(s.Line().find(util::StripCodes(s.cast[kTovik].departureText)), std::string::npos) << s.Line();
}

TEST(EncounterTovik, TheTopicIsDrawnAtTheFirstTalkOfTheDay) {
  TalkScene s(kTovik);
  // Here the topic is left unset, unlike in the tests above, so the first talk has to draw it. The
  // stored topic is the draw plus one: 0 to 4 become 1 to 5.
  s.Draws({{5, 2}});  // topic 3
  s.Keys("Y");
  s.Talk();
  EXPECT_EQ(s.TopicOfDay(kTovik), 3);
  EXPECT_NE(s.Line().find("M'name's Tovik.  I wrote this bar."), std::string::npos) << s.Line();
  s.Keys("Y");
  s.Talk();  // no second draw: the script is empty and would fail the test
  EXPECT_EQ(s.TopicOfDay(kTovik), 3);
}

TEST(EncounterGorlen, TheBottleTakesAThousandthAndLeavesAtLeastOne) {
  struct Case {
    // A thousandth of 500 is 0, so the loss is raised to 1 and 499 remain; 2,500,000 loses 2,500.
    // Zero and INT32_MIN both end at 1, which also shows that a negative record does not wrap when
    // the loss is taken.
    int32_t shields, after;
    const char* loss;
  } cases[] = {{500, 499, "Lose 1 shields!"},
               {0, 1, "Lose 1 shields!"},
               {2500000, 2497500, "Lose 2,500 shields!"},
               {INT32_MIN, 1, "shields!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shields);
    TalkScene s(kGorlen);
    s.TopicOfDay(kGorlen) = 1;
    s.caller.shieldPower = c.shields;
    // Random(13) picks what happens at this topic: 2 is the bottle here, while the tests below use
    // 0 for the help desk and 6 for the foam.
    s.Draws({{13, 2}});
    s.Keys("Y ");
    s.Talk();
    EXPECT_EQ(s.caller.shieldPower, c.after);
    EXPECT_NE(s.Line().find(c.loss), std::string::npos) << s.Line();
    EXPECT_EQ(s.Present(kGorlen), 1);  // he never leaves
  }
}

TEST(EncounterGorlen, TheHelpDeskAnswersItsKeys) {
  // Each script starts with Y for the talk prompt and two blanks for the desk's two pages. P opens
  // the list of people, which takes a second letter. A null text marks a key the desk does not
  // answer.
  struct Case {
    const char* keys;
    const char* shown;
  } cases[] = {{"Y  T  ", "loop!"},
               {"Y  M ", "embody a chicken..."},
               {"Y  K  ", "Praise him."},
               {"Y  P  S ", "she usually wins!"},
               {"Y  P  I ", "Just don't be callous..."},
               {"Y  X", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TalkScene s(kGorlen);
    s.TopicOfDay(kGorlen) = 1;
    s.Draws({{13, 0}});
    s.Keys(c.keys);
    s.Talk();
    if (c.shown) {
      EXPECT_TRUE(s.Said(c.shown)) << s.Line();
    } else {
      EXPECT_EQ(s.said.size(), 2u) << "the talk prompt and the desk, nothing more";
    }
    // An answer with fewer pages than its script has blanks would leave keys behind, so this also
    // pins the page counts.
    EXPECT_EQ(s.tk.tp.keyboard.Pending(), 0u);
  }
}

TEST(EncounterGorlen, TheHelpDeskAndThePeopleListFitTheMessageLine) {
  // The first letter is typed at the desk, and a second one picks a name from the list that P
  // opens.
  const char* paths[] = {"T", "M", "K", "PT", "PD", "PK", "PS", "PO", "PV", "PW", "PI"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    TalkScene s(kGorlen);
    s.TopicOfDay(kGorlen) = 1;
    s.Draws({{13, 0}});
    std::string keys = "Y  ";  // the talk prompt, then the desk's two pages
    for (const char* k = path; *k; ++k) keys += std::string(1, *k) + "  ";
    s.Keys(keys);
    s.Talk();
    // The talk prompt and the desk are two messages and each key adds one, so "PT" must give 4. A
    // key without an answer would otherwise slip past the fit check below.
    ASSERT_EQ(s.said.size(), 2 + std::string(path).size()) << "an answer for every key";
    for (const std::string& text : s.said) EXPECT_EQ(MessageOverrun(text), "") << text;
  }
  // Every regular is still on the list with the key that names them.
  TalkScene s(kGorlen);
  s.TopicOfDay(kGorlen) = 1;
  s.Draws({{13, 0}});
  // X belongs to nobody on the list, so the talk ends with the list as its last message.
  s.Keys("Y  P  X");
  s.Talk();
  // The bracketed letters are the ones the P paths above type, and they must stay distinct: the
  // Trader has T, so Tamsel answers to S and Tovik to O.
  for (const char* name : {"[T]rader", "[D]arro", "[K]resk", "Tam[S]el", "T[O]vik", "[V]essaly", "[W]elka", "K[I]v"})
    EXPECT_TRUE(s.Said(name)) << name;
}

TEST(EncounterLimits, ToviksBonusAndTheBeernutStopAtTheTop) {
  TalkScene s(kTovik);
  s.TopicOfDay(kTovik) = 2;
  // Roll 0 pays a thirtieth, far more than the 5 points of room left, so an unchecked sum would
  // overflow.
  s.caller.experience = INT32_MAX - 5;
  s.Draws({{11, 0}});
  s.Keys("Y N  ");
  s.Talk();
  EXPECT_EQ(s.caller.experience, INT32_MAX);

  // One scene stands in for all three interfaces the bartender takes. Its experience is already at
  // the top, so the number alone cannot show that a reward was given.
  FakeScene counter;
  counter.caller.experience = INT32_MAX;
  counter.Draws({{4, 1}});
  counter.Keys("SY    ");
  FakeScene::Run([&] { encounters::Bartender(counter, counter, counter); });
  EXPECT_EQ(counter.caller.experience, INT32_MAX);
  // The flag proves that the beernut branch ran; without it the unchanged experience would also
  // pass if nothing had happened.
  EXPECT_TRUE(counter.flags.beernutStolen);
}

// The long texts of the counter, Gorlen and Tovik come in pages that keep
// to the message line: every page centred in its 47 columns, the frame on
// either side (columns 14 and 62) never written over.
TEST(EncounterTexts, LongTextsComeInPagesThatLeaveTheFrameWhole) {
  struct Case {
    const char* what;
    std::function<void(FakeScene&)> talk;
    std::vector<std::string> pages;  // the last ones shown, trimmed
  } cases[] = {
      {"the counter's kind words",
       [](FakeScene& s) {
         s.Draws({{4, 3}});
         s.Keys("SY    ");
         FakeScene::Run([&] { encounters::Bartender(s, s, s); });
       },
       {"Tovik's immortal kind words  [MORE]", "(Don't Steal)  [MORE]", "echo through your head.  [MORE]",
        "You change your mind."}},
      {"Gorlen's foam",
       [](FakeScene& s) {
         s.Draws({{13, 6}});
         s.Keys("    ");
         FakeScene::Run([&] { encounters::Gorlen(s, s); });
       },
       {"You see a slight trace of  [MORE]", "what appears to be rabid foam  [MORE]", "on Gorlen's lips.  [MORE]",
        "You decide against conversation."}},
      {"Tovik's THOCK with a long penalty",
       [](FakeScene& s) {
         s.QuestState(kTovik) = 0;
         s.TopicOfDay(kTovik) = 2;
         // The largest record gives the widest penalty text: a twentieth of INT32_MAX is
         // 107,374,182.
         s.caller.experience = INT32_MAX;
         s.Draws({{11, 10}});
         s.Keys("Y N    ");
         FakeScene::Run([&] { encounters::BumpInto(s, 5, 5); });
       },
       {" [THOCK!]  [MORE]", "Don't you ever do that again.  [MORE]", "(-107,374,182 exp)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TalkScene s(kTovik);
    // A mark is put on each side of the message area before the talk. Text that runs over, or a
    // clear that is too wide, would wipe one out.
    for (int col : {14, 62}) {
      s.MoveCursor(col, 22);
      s.Write("`1#");
    }
    std::vector<std::string> rows;  // row 22 at every key wait, and at the end
    // The pump runs while a key is awaited, possibly many times for one page, so a row equal to
    // the last one is not stored again.
    s.tk.tp.keyboard.SetPump([&] {
      const std::string now = RowText(s.Screen(), 22);
      if (rows.empty() || rows.back() != now) rows.push_back(now);
    });
    c.talk(s);
    // The last page asks for no key, so the pump does not see it and it is read here after the
    // talk returns. If it were awaited too, it would be stored twice and shift the comparison
    // below.
    rows.push_back(RowText(s.Screen(), 22));
    // This has to stop the test on failure, because the unsigned subtraction below would wrap with
    // too few rows.
    ASSERT_GE(rows.size(), c.pages.size());
    for (const std::string& row : rows) {
      // Screen columns count from 1 and the string from 0, so column 14 is row[13] and column 62
      // is row[61].
      EXPECT_EQ(row[13], '#') << row;
      EXPECT_EQ(row[61], '#') << row;
    }
    // Prompts and earlier pages come first in rows, so the expected pages are matched against the
    // tail.
    const size_t first = rows.size() - c.pages.size();
    for (size_t i = 0; i < c.pages.size(); ++i) {
      const std::string& page = c.pages[i];
      // An odd space left over goes to the right: "You decide against conversation." has 32
      // characters, so 7 blanks stand before it and 8 after.
      const size_t left = (47 - page.size()) / 2;
      EXPECT_EQ(rows[first + i].substr(14, 47), std::string(left, ' ') + page + std::string(47 - left - page.size(), ' '));
    }
  }
}

}  // namespace
}  // namespace kiv::test
