// A caller who hangs up in one of the visit's timed pauses: the fight's shot,
// the Insty Pod's lines, the duel's countdown and result, a race's turn,
// the bottles' shaking aim.
// The visit ends within 0.3 s of the hang-up on the test clock, through the
// carrier-loss path, and the record and the day are written all the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bar/BarRecords.h"
#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "games/Gambler.h"
#include "games/Fight.h"
#include "games/Games.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int64_t kActWithinMs = 300;

// The caller hangs up the first time the program is about to wait with the
// screen showing what the case looks for; the time is noted then.
struct HangUpWorld : BarWorld {
  HangUpWorld() {
    Start();
    CallerOn(line);
    bar.QuestState(bar::who::kTovik) = 4;  // no floor events: the common answer is a quote
    Kit().hostData.Caller().money = 10000;
    bar.Day().secondsLeft = 600;
    tp.clock.SetBeforeWait([this] {
      if (line.carrier && showing && showing(*this)) {
        line.carrier = false;
        hungUpAt = tp.clock.TotalWaitedMs();
      }
    });
    // A key for every MORE and every prompt the case answers, in order.
    tp.keyboard.SetPump([this] {
      if (tp.keyboard.Pending() || !line.carrier) return;
      const bool more = Screen().find("[MORE]") != std::string::npos;
      const std::string message = MessageLine();
      const bool prompt = (!message.empty() && message.back() == ':') ||
                          Row(14).find("Your Move...") != std::string::npos;
      if (more) tp.keyboard.Push(' ');
      else if (prompt && next < answers.size()) tp.keyboard.Push(static_cast<uint8_t>(answers[next++]));
    });
  }
  // Runs the place to its end; the time from the hang-up to the end.
  int64_t HangUpIn(const std::function<void()>& place) {
    code = Run(place);
    EXPECT_GE(hungUpAt, 0) << "the caller never hung up:\n" << Screen();
    return tp.clock.TotalWaitedMs() - hungUpAt;
  }
  bool Shows(std::string_view text) { return Screen().find(text) != std::string::npos; }

  RecordingLine line;
  std::function<bool(HangUpWorld&)> showing;
  std::string answers;
  size_t next = 0;
  int64_t hungUpAt = -1;
  int code = -1;
};

TEST(HangUpInAPause, TheFightEndsAtOnceAndKeepsTheRecord) {
  HangUpWorld w;
  w.bar.QuestState(bar::who::kDarro) = 9;  // warned three times: the next talk is the fight
  w.Draws({{3, 0}, {10, 0}, {4, 3}, {40, 39}});  // his topic, then one fist blow and his answer
  w.answers = "YF";
  w.showing = [](HangUpWorld& x) { return x.Shows("fires off a"); };
  const bar::MapPos p = w.bar.Map().CharacterPlace(bar::who::kDarro);
  EXPECT_LE(w.HangUpIn([&] { encounters::BumpInto(w.bar, p.col, p.row); }), kActWithinMs);
  EXPECT_EQ(w.code, 0);
  EXPECT_EQ(w.Stored().inPod, 0);
  EXPECT_EQ(w.SavedDay(1).questState[bar::who::kDarro], 9) << "the day was written";
  EXPECT_TRUE(w.Shows("Carrier Dropped, returning to BBS."));
}

TEST(HangUpInAPause, TheInstyPodEndsAtOnceWithThePlayerInIt) {
  HangUpWorld w;
  w.showing = [](HangUpWorld& x) { return x.Shows("Insty Pod"); };
  EXPECT_LE(w.HangUpIn([&] { games::InstyPod(w.bar, w.bar, w.bar); }), kActWithinMs);
  EXPECT_EQ(w.code, 3);
  EXPECT_EQ(w.Stored().inPod, 1);
}

// The duel with no key steered: the countdown's READY, and the result.
TEST(HangUpInAPause, TheDuelEndsAtOnceInTheCountdownAndAtTheResult) {
  for (const char* shown : {"READY", "YOU LOSE!"}) {
    SCOPED_TRACE(shown);
    HangUpWorld w;
    w.Draws({});
    w.Keys("Y100\r");
    w.showing = [shown](HangUpWorld& x) { return x.Shows(shown); };
    EXPECT_LE(w.HangUpIn([&] { games::LightCycleDuel(w.bar, w.bar, w.bar); }), kActWithinMs);
    EXPECT_EQ(w.code, 0);
    EXPECT_EQ(w.Stored().money, 9900) << "the stake was taken before the duel";
  }
}

TEST(HangUpInAPause, ARaceEndsAtOnceInATurn) {
  HangUpWorld w;
  w.Draws({{10, 0}, {10, 1}, {10, 2}, {10, 3}});  // the field; then the line goes
  w.Keys(" RN");
  const std::string marker(1, static_cast<char>(229));  // a racer on the track
  w.showing = [marker](HangUpWorld& x) { return x.Shows(marker); };
  EXPECT_LE(w.HangUpIn([&] { games::ChickenRaces(w.bar, w.bar, w.bar); }), kActWithinMs);
  EXPECT_EQ(w.code, 0);
}

// The bottles' aim shakes in steps of a pause each until the throw.
TEST(HangUpInAPause, TheBottlesEndAtOnceWhileTheAimShakes) {
  HangUpWorld w;
  w.Draws({});  // the line goes before the aim's first shake draws
  w.answers = "Y";
  w.showing = [](HangUpWorld& x) { return x.Shows("Hit spacebar to throw!"); };
  EXPECT_LE(w.HangUpIn([&] { games::Bottles(w.bar, w.bar, w.bar); }), kActWithinMs);
  EXPECT_EQ(w.code, 0);
  EXPECT_EQ(w.Stored().money, 9900) << "the price was paid before the throw";
}

}  // namespace
}  // namespace kiv::test
