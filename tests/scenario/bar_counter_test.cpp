// The bar counter: stealing a beernut and the bartender's quotes.
#include <gtest/gtest.h>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"
#include "util/Text.h"

namespace kiv::test {
namespace {

// Starts the bar and its message recording up front, so a test sets only state, draws and keys
// before it steps up to the counter.
struct CounterWorld : BarWorld {
  CounterWorld() {
    Start();
    RecordMessages();
  }
  // Bumps into map cell 56, 3 directly, without walking there; keys and draws must be queued
  // first, since the prompts use them during this call.
  int AtCounter() {
    return Run([&] { encounters::BumpInto(bar, 56, 3); });
  }
};

TEST(BarCounter, StealOutcomes) {
  struct Case {
    const char* what;
    // Result of the one draw out of 4: 0 is caught, 1 swiped, 2 dropped, 3 a change of mind.
    int draw;
    int32_t experience, after;
    bool stolen;
    const char* last;
  } cases[] = {
      {"caught on nothing", 0, 0, 0, false, "You lose 0 experience!"},
      {"caught on 1", 0, 1, 1, false, "You lose 0 experience!"},
      {"caught on 2", 0, 2, 1, false, "You lose 1 experience!"},
      {"caught on 100000", 0, 100000, 98000, false, "You lose 2,000 experience!"},
      {"swiped on nothing", 1, 0, 1, true, "You gain 1 experience!"},
      {"swiped on 150000", 1, 150000, 152000, true, "You gain 2,000 experience!"},
      {"dropped", 2, 70, 70, false, "You dropped it."},
      {"changed mind", 3, 70, 70, false, "You change your mind."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CounterWorld w;
    w.bar.Caller().experience = c.experience;
    w.Draws({{4, c.draw}});
    w.Keys("SY      ");
    EXPECT_EQ(w.AtCounter(), 0);
    EXPECT_EQ(w.bar.Caller().experience, c.after);
    EXPECT_EQ(w.bar.Flags().beernutStolen, c.stolen);
    // Each outcome uses up a try, even the change of mind; only an N at the question does not.
    EXPECT_EQ(w.bar.Flags().beernutTries, 1);
    EXPECT_NE(w.Row(22).find(c.last), std::string::npos) << w.Row(22);
  }
}

TEST(BarCounter, NotSureIsNoAttempt) {
  CounterWorld w;
  w.bar.QuestState(7) = 4;  // no floor events: the quote is the only draw
  w.bar.Caller().experience = 70;
  // Draws count from 0, so 1 out of 10 is the second quote.
  w.Draws({{10, 1}});
  w.Keys("SN");
  w.AtCounter();
  EXPECT_EQ(w.bar.Flags().beernutTries, 0);
  EXPECT_EQ(w.bar.Caller().experience, 70);
  EXPECT_NE(w.Row(22).find("Tron is calling your name.  Go."), std::string::npos) << w.Row(22);
}

TEST(BarCounter, ListenShowsTheDrawnQuote) {
  CounterWorld w;
  // The first line gives the number of quotes, which is the range of the draw; 1 picks "Second."
  w.PutBin("bumper.dat", "3\r\n`9First.\r\n`9Second.\r\n`9Third.\r\n");
  w.Draws({{3, 1}});
  w.Keys("L");
  w.AtCounter();
  EXPECT_NE(w.Row(22).find("Second."), std::string::npos) << w.Row(22);
}

TEST(BarCounter, ACountBeyondTheQuotesGivesAnEmptyOne) {
  CounterWorld w;
  // The file claims 40 quotes but holds one, so draw 30 points past its end.
  w.PutBin("bumper.dat", "40\r\n`9Only one.\r\n");
  w.Draws({{40, 30}});
  w.Keys("L");
  EXPECT_EQ(w.AtCounter(), 0);
  EXPECT_EQ(w.MessageLine(), "");  // the question was written over with blanks
  EXPECT_TRUE(w.Showed("isten to Quotes?"));
}

TEST(BarCounter, AMissingQuoteFileSaysSo) {
  CounterWorld w;
  // Removed after the start, so the missing file is met only when the caller asks to listen.
  std::remove(w.Bin("bumper.dat").c_str());
  w.Keys("l");
  w.AtCounter();
  EXPECT_NE(w.Row(22).find("Data File Missing"), std::string::npos) << w.Row(22);
}

}  // namespace
}  // namespace kiv::test
