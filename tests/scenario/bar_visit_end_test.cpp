// Every way out of a visit writes the player's day and host record back.
#include <gtest/gtest.h>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int kTovik = 7;

TEST(BarVisitEnd, QuitRightAfterStartUpSavesTheDayAndTheRecord) {
  BarWorld w;
  w.PutBin("KTIMELMT.DAT", "7\r\n");
  w.Keys("Q");
  EXPECT_EQ(w.Visit(), 0);
  bar::BarPlayerRecord day = w.SavedDay(1);
  EXPECT_EQ(day.dayStamp, hostsim::ReadDay(w.host));
  // The limit file holds 7 minutes, stored as 420 seconds. Q is queued before the visit begins, so
  // no time is charged for waiting.
  EXPECT_EQ(day.secondsLeft, 7 * 60);
  EXPECT_EQ(day, w.bar.Day());
  // Nobody else's day is touched.
  EXPECT_EQ(w.SavedDay(2), bar::BarPlayerRecord{});
}

TEST(BarVisitEnd, NegativeAmountsAreRepairedOnTheWayOut) {
  // Negative money and bank are stored as 0, but negative experience becomes 1, while an
  // experience of exactly 0 stays 0. INT32_MIN has no positive counterpart, so a repair that
  // merely flipped the sign would fail the last row.
  struct Case {
    int32_t money, bank, experience;
    int32_t storedMoney, storedBank, storedExperience;
  } cases[] = {
      {-50, -7, -3, 0, 0, 1},
      {0, 0, 0, 0, 0, 0},
      {123, 456, 789, 123, 456, 789},
      {INT32_MIN, 5, INT32_MIN, 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    BarWorld w;
    w.Start();
    // Set after Start, in the loaded record, so the repair has to happen on the way out and not
    // while loading.
    w.bar.Caller().money = c.money;
    w.bar.Caller().bank = c.bank;
    w.bar.Caller().experience = c.experience;
    w.Keys("Q");
    EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
    host::PlayerRecord stored = w.Stored();
    EXPECT_EQ(stored.money, c.storedMoney);
    EXPECT_EQ(stored.bank, c.storedBank);
    EXPECT_EQ(stored.experience, c.storedExperience);
  }
}

TEST(BarVisitEnd, ACarrierDropInTheMiddleOfAnEncounterStillSavesBoth) {
  BarWorld w;
  w.Start();
  RecordingLine line;
  w.CallerOn(line);
  w.bar.TopicOfDay(kTovik) = 2;
  w.bar.QuestState(3) = 9;
  w.bar.Caller().experience = 4321;
  w.bar.Caller().money = 777;
  int32_t left = w.bar.Day().secondsLeft;
  // The caller answers the talk prompt, then hangs up while Tovik speaks.
  line.Queue("Y");
  // The pump drops the carrier only once the queued Y has been taken; dropping it sooner would end
  // the visit before Tovik speaks.
  w.tp.keyboard.SetPump([&] {
    if (line.incoming.empty()) line.carrier = false;
  });
  bar::MapPos tovik = w.bar.Map().CharacterPlace(kTovik);
  // The encounter is entered directly, without the main loop, so the saving cannot depend on the
  // loop's own handling of Q.
  EXPECT_EQ(w.Run([&] { encounters::BumpInto(w.bar, tovik.col, tovik.row); }), 0);

  EXPECT_FALSE(line.carrier);
  EXPECT_NE(w.Screen().find("Carrier Dropped, returning to BBS."), std::string::npos) << w.Screen();
  EXPECT_NE(line.sent.find("quiet time"), std::string::npos);  // the caller saw Tovik's first page
  host::PlayerRecord stored = w.Stored();
  EXPECT_EQ(stored.experience, 4321);
  EXPECT_EQ(stored.money, 777);
  bar::BarPlayerRecord day = w.SavedDay(1);
  EXPECT_EQ(day.questState[3], 9);
  EXPECT_EQ(day.secondsLeft, left);
  EXPECT_EQ(day.present[kTovik], 1);  // he had not finished with the player
}

TEST(BarVisitEnd, TheCallersTerminalIsHandedBackInPlainColoursWithItsCursor) {
  BarWorld w;
  w.Start();
  RecordingLine line;
  w.CallerOn(line);
  w.Keys("Q");
  EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  // Cut from the last escape character to the end, so the equality below also proves that nothing
  // follows the parting line.
  const std::string last = line.sent.substr(line.sent.rfind('\x1b'));
  EXPECT_EQ(last, "\x1b[?25h\r\n") << "nothing after the reset but the parting line";
  // The cut above starts after the colour reset, so the whole sequence is looked for here: reset,
  // cursor on, line end.
  EXPECT_NE(line.sent.find("\x1b[0m\x1b[?25h\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kiv::test
