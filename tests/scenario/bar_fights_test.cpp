// Fights and the shop in a whole visit: what a lost fight, running away and
// a purchase cut short by the owner leave in TRADER.DAT and kivplay.dat.
#include <gtest/gtest.h>

#include <string>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int kWelka = bar::who::kWelka, kDarro = bar::who::kDarro;

struct FightWorld : BarWorld {
  FightWorld() {
    Start();
    CallerOn(line);
    bar.QuestState(bar::who::kTovik) = 4;  // no floor events: the common answer is a quote
    // A key for every page marker; the answers in order, each once a
    // prompt shows (the fight's picture eats keys typed while it is drawn).
    tp.keyboard.SetPump([this] {
      if (!hangUpAt.empty() && MessageLine().find(hangUpAt) != std::string::npos) line.carrier = false;
      if (tp.keyboard.Pending() || !line.carrier) return;
      if (Row(22).find("[MORE]") != std::string::npos) {
        tp.keyboard.Push(' ');
      } else if (next < answers.size() && Prompting()) {
        tp.keyboard.Push(static_cast<uint8_t>(answers[next++]));
      }
    });
  }
  bool Prompting() {
    const std::string message = MessageLine();
    return (!message.empty() && message.back() == ':') || Row(14).find("Your Move...") != std::string::npos;
  }
  int Talk(int k, std::string_view keys) {
    answers += keys;
    bar::MapPos p = bar.Map().CharacterPlace(k);
    return Run([&] { encounters::BumpInto(bar, p.col, p.row); });
  }
  RecordingLine line;
  std::string hangUpAt;  // the caller hangs up when the message line shows this
  std::string answers;
  size_t next = 0;
};

TEST(BarFights, ALostFightPutsThePlayerInThePodAndEndsWithThree) {
  FightWorld w;
  w.bar.QuestState(kDarro) = 9;  // warned three times: the next talk is the fight
  const int32_t left = w.bar.Day().secondsLeft;
  std::vector<Draw> d{{3, 0}};  // his topic of the day
  for (int i = 0; i < 3; ++i) {  // fist blows of 1 against his power blasts of 40
    d.push_back({10, 0});
    d.push_back({4, 3});
    d.push_back({40, 39});
  }
  w.Draws(d);
  EXPECT_EQ(w.Talk(kDarro, "YFFF"), 3);
  EXPECT_TRUE(w.tp.random.Done());
  EXPECT_EQ(w.Stored().inPod, 1);
  bar::BarPlayerRecord day = w.SavedDay(1);
  EXPECT_EQ(day.questState[kDarro], 9);
  EXPECT_EQ(day.topicOfDay[kDarro], 1);
  EXPECT_GT(day.secondsLeft, 0) << "the pod is no closing time";
  EXPECT_LE(day.secondsLeft, left);
  // The pod's words reached the caller, and after them the orderly end's
  // one parting line: it ran once.
  const size_t pod = w.line.sent.rfind("You hope no one beats you to it...");
  ASSERT_NE(pod, std::string::npos);
  const std::string after = w.line.sent.substr(pod);
  EXPECT_EQ(after.find("\r\n"), after.rfind("\r\n"));
  EXPECT_NE(after.find("\r\n"), std::string::npos);
  EXPECT_TRUE(w.Kit().pf.exits.Empty());
}

TEST(BarFights, RunningAwayEndsTheDayWithNoughtLeft) {
  FightWorld w;
  w.bar.QuestState(kDarro) = 9;
  w.Draws({{3, 0}});
  EXPECT_EQ(w.Talk(kDarro, "YR"), 0);
  EXPECT_EQ(w.SavedDay(1).secondsLeft, 0);
  EXPECT_EQ(w.Stored().inPod, 0);
  EXPECT_NE(w.Row(22).find("Closing Time!"), std::string::npos) << w.Row(22);
  // The bar screen was drawn again before the day ended.
  EXPECT_NE(w.Row(13).find("[Q]uit"), std::string::npos) << w.Screen();
}

TEST(BarFights, APurchaseCutShortByTheOwnerStillReachesTheRecord) {
  FightWorld w;
  w.bar.Flags().gunCarried = true;
  host::PlayerRecord& p = w.bar.Caller();
  p.money = 5000;
  p.shieldPower = 300;
  p.experience = 30000;
  p.cargoSpaces = 400;
  // The shield, then the owner sees the gun in the common answer.
  w.Draws({{3, 0}, {20, 5}, {5, 3}});
  EXPECT_EQ(w.Talk(kWelka, "YYYY"), 0);
  EXPECT_TRUE(w.tp.random.Done());
  host::PlayerRecord stored = w.Stored();
  EXPECT_EQ(stored.money, 4950);
  EXPECT_EQ(stored.shieldPower, 310);
  EXPECT_EQ(w.SavedDay(1).secondsLeft, 0);

  // Holds, bought for a share of the experience.
  FightWorld holds;
  holds.bar.Flags().knifeCarried = true;
  holds.bar.Caller().money = 500;
  holds.bar.Caller().experience = 30000;
  holds.bar.Caller().cargoSpaces = 400;
  holds.Draws({{3, 0}, {20, 16}, {15, 3}});
  EXPECT_EQ(holds.Talk(kWelka, "YYYY"), 0);
  EXPECT_EQ(holds.Stored().money, 440);
  EXPECT_EQ(holds.Stored().cargoSpaces, 402);
}

TEST(BarFights, ACallerWhoHangsUpRightAfterPayingKeepsThePurchase) {
  FightWorld w;
  w.bar.Caller().money = 5000;
  w.bar.Caller().shieldPower = 300;
  w.hangUpAt = "Thanks for the purchase!";
  w.Draws({{3, 0}, {20, 5}});
  EXPECT_EQ(w.Talk(kWelka, "YYYY"), 0);
  EXPECT_NE(w.Screen().find("Carrier Dropped"), std::string::npos);
  EXPECT_EQ(w.Stored().money, 4950);
  EXPECT_EQ(w.Stored().shieldPower, 310);
}

}  // namespace
}  // namespace kiv::test
