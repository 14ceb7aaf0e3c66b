// Talking to the regulars: the talk prompt, Tovik and Gorlen.
#include <gtest/gtest.h>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"
#include "util/Text.h"

namespace kiv::test {
namespace {

constexpr int kGorlen = 6, kTovik = 7;

struct TalkWorld : BarWorld {
  TalkWorld() {
    Start();
    RecordMessages();
  }
  // Bumps into character k's table as a step of the floor would.
  int Talk(int k) {
    bar::MapPos p = bar.map.CharacterPlace(k);
    return Run([&] { encounters::bumpInto(bar, p.col, p.row); });
  }
  // What a message's last page leaves on the message line.
  static std::string LastPage(const std::string& text) {
    return util::StripCodes(text.substr(text.rfind('|') + 1));
  }
};

TEST(BarTovik, QuietTimeNChargesOrRewardsAndHeLeaves) {
  struct Case {
    const char* what;
    int roll;  // Random(11), so the state is roll + 1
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
    TalkWorld w;
    w.bar.TopicOfDay(kTovik) = 2;
    w.bar.Caller().Experience = c.experience;
    w.NextDraw(11, c.roll);
    w.Keys("Y N   ");
    w.Talk(kTovik);
    EXPECT_EQ(w.bar.Caller().Experience, c.after);
    EXPECT_EQ(w.bar.QuestState(kTovik), c.roll + 1);
    EXPECT_EQ(w.bar.Present(kTovik), 0);
    EXPECT_TRUE(w.Showed("Leave? [Y]:")) << w.Screen();
    EXPECT_TRUE(w.Showed(c.shown) || w.Row(22).find(c.shown) != std::string::npos) << w.Row(22);
  }
}

TEST(BarTovik, AnyOtherAnswerThanksAndHeStillLeaves) {
  TalkWorld w;
  w.bar.TopicOfDay(kTovik) = 2;
  w.bar.Caller().Experience = 500;
  w.Keys("Y Y");
  w.Talk(kTovik);
  EXPECT_NE(w.Row(22).find("Thanks."), std::string::npos) << w.Row(22);
  EXPECT_EQ(w.bar.Caller().Experience, 500);
  EXPECT_EQ(w.bar.QuestState(kTovik), 0);
  EXPECT_EQ(w.bar.Present(kTovik), 0);

  // Gone for the day: talking again gives his departure text.
  w.Keys("Y   ");
  w.Talk(kTovik);
  EXPECT_NE(w.Row(22).find(TalkWorld::LastPage(w.bar.DepartureText(kTovik))), std::string::npos)
      << w.Row(22);
}

TEST(BarGorlen, TheBottleTakesAThousandthAndLeavesAtLeastOne) {
  struct Case {
    int32_t shields, after;
    const char* loss;
  } cases[] = {{500, 499, "Lose 1 shields!"}, {0, 1, "Lose 1 shields!"}, {2500000, 2497500, "Lose 2,500 shields!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shields);
    TalkWorld w;
    w.bar.TopicOfDay(kGorlen) = 1;
    w.bar.Caller().ShieldPower = c.shields;
    w.NextDraw(13, 2);
    w.Keys("Y ");
    w.Talk(kGorlen);
    EXPECT_EQ(w.bar.Caller().ShieldPower, c.after);
    EXPECT_NE(w.Row(22).find(c.loss), std::string::npos) << w.Row(22);
    EXPECT_EQ(w.bar.Present(kGorlen), 1);  // he never leaves
  }
}

// The step that brought the player into the table, as the floor makes it.
struct Approach {
  bar::Move move;
  char digit;
  int dc, dr;  // where the player stands, from the table
};
constexpr Approach kApproaches[] = {{bar::Move::Right, '6', -1, 0},
                                    {bar::Move::Left, '4', 1, 0},
                                    {bar::Move::Down, '2', 0, -1},
                                    {bar::Move::Up, '8', 0, 1}};

// Puts the player on a free cell beside Tovik and returns the step into him.
Approach StandBesideTovik(TalkWorld& w) {
  bar::MapPos t = w.bar.map.CharacterPlace(kTovik);
  for (const Approach& a : kApproaches) {
    int c = t.col + a.dc, r = t.row + a.dr;
    if (!bar::FloorMap::Inside(c, r) || !bar::FloorMap::Walkable(w.bar.map.At(c, r))) continue;
    w.bar.player = {c + bar::FloorMap::kScreenColOffset, r + bar::FloorMap::kScreenRowOffset};
    return a;
  }
  ADD_FAILURE() << "Tovik has no free cell beside him";
  return kApproaches[0];
}

char OtherDigit(char digit) { return digit == '6' ? '8' : '6'; }

TEST(BarTalkPrompt, YesOrTheStepAcceptsAnythingElseChatters) {
  enum Answer { kY, kLowerY, kStep, kOtherStep, kN, kEnter, kSpace };
  for (Answer answer : {kY, kLowerY, kStep, kOtherStep, kN, kEnter, kSpace}) {
    SCOPED_TRACE(answer);
    TalkWorld w;
    w.bar.QuestState(kTovik) = 4;  // no floor events today: the quote is the only draw
    Approach a = StandBesideTovik(w);
    bar::ScreenPos before = w.bar.player;
    const std::string keys[] = {"Y", "y", std::string(1, a.digit), std::string(1, OtherDigit(a.digit)),
                                "N", "\r", " "};
    w.Keys(std::string(1, a.digit) + keys[answer]);
    bool accepted = answer == kY || answer == kLowerY || answer == kStep;
    if (accepted) {
      w.NextDraw(5, 2);  // Tovik's topic 3
    } else {
      w.NextDraw(10, 3);  // the fourth quote
    }
    w.Run([&] { w.bar.HandleFloorKey(); });
    EXPECT_EQ(w.bar.player, before);  // nobody walks into a table
    if (accepted) {
      EXPECT_EQ(w.bar.TopicOfDay(kTovik), 3);
      EXPECT_NE(w.Row(22).find("M'name's Tovik.  I wrote this bar."), std::string::npos) << w.Row(22);
    } else {
      EXPECT_EQ(w.bar.TopicOfDay(kTovik), 0);
      EXPECT_NE(w.Row(22).find("Checkin' out the Kiv..."), std::string::npos) << w.Row(22);
    }
  }
}

TEST(BarTalkPrompt, DecliningAGoneCharacterStillChatters) {
  TalkWorld w;
  w.bar.QuestState(kTovik) = 4;
  w.bar.Present(kTovik) = 0;
  w.NextDraw(10, 6);
  w.Keys("N");
  w.Talk(kTovik);
  EXPECT_NE(w.Row(22).find("Cry Freedom, Cry..."), std::string::npos) << w.Row(22);
}

}  // namespace
}  // namespace kiv::test
