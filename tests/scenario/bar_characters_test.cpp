// The talk prompt at a regular's table, reached by a step of the floor.
#include <gtest/gtest.h>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"
#include "util/Text.h"

namespace kiv::test {
namespace {

constexpr int kTovik = 7;

struct TalkWorld : BarWorld {
  TalkWorld() {
    Start();
    RecordMessages();
  }
  // Bumps into character k's table as a step of the floor would.
  int Talk(int k) {
    bar::MapPos p = bar.Map().CharacterPlace(k);
    return Run([&] { encounters::BumpInto(bar, p.col, p.row); });
  }
  // What a message's last page leaves on the message line.
  static std::string LastPage(const std::string& text) {
    return util::StripCodes(text.substr(text.rfind('|') + 1));
  }
};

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
  bar::MapPos t = w.bar.Map().CharacterPlace(kTovik);
  for (const Approach& a : kApproaches) {
    int c = t.col + a.dc, r = t.row + a.dr;
    if (!bar::FloorMap::Inside(c, r) || !bar::FloorMap::Walkable(w.bar.Map().At(c, r))) continue;
    w.bar.TheFloor().StandAt({c + bar::FloorMap::kScreenColOffset, r + bar::FloorMap::kScreenRowOffset});
    return a;
  }
  ADD_FAILURE() << "Tovik has no free cell beside him";
  return kApproaches[0];
}

char OtherDigit(char digit) { return digit == '6' ? '8' : '6'; }

TEST(BarTalkPrompt, YesOrTheStepAcceptsAnythingElseChatters) {
  enum Answer { Y, LowerY, Step, OtherStep, N, Enter, Space };
  for (Answer answer : {Y, LowerY, Step, OtherStep, N, Enter, Space}) {
    SCOPED_TRACE(answer);
    TalkWorld w;
    w.bar.QuestState(kTovik) = 4;  // no floor events today: the quote is the only draw
    Approach a = StandBesideTovik(w);
    bar::ScreenPos before = w.bar.PlayerAt();
    const std::string keys[] = {"Y", "y", std::string(1, a.digit), std::string(1, OtherDigit(a.digit)),
                                "N", "\r", " "};
    w.Keys(std::string(1, a.digit) + keys[answer]);
    bool accepted = answer == Y || answer == LowerY || answer == Step;
    if (accepted) {
      w.Draws({{5, 2}});  // Tovik's topic 3
    } else {
      w.Draws({{10, 3}});  // the fourth quote
    }
    w.Run([&] { w.bar.HandleFloorKey(); });
    EXPECT_EQ(w.bar.PlayerAt(), before);  // nobody walks into a table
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
  w.Draws({{10, 6}});
  w.Keys("N");
  w.Talk(kTovik);
  EXPECT_NE(w.Row(22).find("Cry Freedom, Cry..."), std::string::npos) << w.Row(22);
}

}  // namespace
}  // namespace kiv::test
