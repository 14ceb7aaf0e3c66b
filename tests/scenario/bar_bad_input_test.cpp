// Whatever the caller sends and however the bar's files are broken, the
// visit goes on or ends cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "encounters/Encounters.h"
#include "support/BarWorld.h"

namespace kiv::test {
namespace {

constexpr int kTovik = 7;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
  return n;
}

TEST(BarBadInput, EveryByteAtTheFloorLeavesTheVisitGoing) {
  BarWorld w;
  w.Start();
  RecordingLine line;
  w.CallerOn(line);
  std::string bytes;
  for (int c = 0; c < 256; ++c) {
    // Q quits and 2 steps out of the door, so they close the stream.
    if (c == 'Q' || c == 'q' || c == '2') continue;
    bytes.push_back(static_cast<char>(c));
  }
  // One byte at a time, as a caller types; then Q until the bar takes it.
  size_t next = 0;
  w.tp.keyboard.SetPump([&] {
    if (!line.incoming.empty()) return;
    line.Queue(next < bytes.size() ? bytes.substr(next++, 1) : "Q");
  });
  int32_t left = w.bar.Day().secondsLeft;
  EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  EXPECT_TRUE(w.bar.Flags().quitRequested) << w.Screen();  // ended by the caller's Q, not by the clock
  EXPECT_EQ(next, bytes.size());
  EXPECT_GT(w.SavedDay(1).secondsLeft, 0);
  EXPECT_LE(w.SavedDay(1).secondsLeft, left);
  const bar::ScreenPos at = w.bar.PlayerAt();
  EXPECT_TRUE(bar::FloorMap::Walkable(
      w.bar.Map().At(at.col - bar::FloorMap::kScreenColOffset, at.row - bar::FloorMap::kScreenRowOffset)));
}

// The bytes that share a value with the bar's direction codes and the
// editors' keys are characters from the caller, not steps: the player stays
// at the door and the visit goes on until the caller's Q.
TEST(BarBadInput, CodePageBytesNeverWalkThePlayer) {
  for (int c = 128; c <= 138; ++c) {
    SCOPED_TRACE(c);
    BarWorld w;
    w.Start();
    RecordingLine line;
    w.CallerOn(line);
    const bar::ScreenPos start = w.bar.PlayerAt();
    line.Queue(std::string(1, static_cast<char>(c)) + "Q");
    EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
    EXPECT_TRUE(line.incoming.empty()) << "ended by the caller's Q, not by a step out of the door";
    EXPECT_EQ(w.bar.PlayerAt(), start);
  }
}

TEST(BarBadInput, EveryByteAtTheTalkPromptIsAYesOrANo) {
  BarWorld w;
  w.Start();
  RecordingLine line;
  w.CallerOn(line);
  w.bar.QuestState(kTovik) = 4;  // no floor events: a no shows a quote and nothing else
  w.bar.TopicOfDay(kTovik) = 3;
  w.bar.TheFloor().SetLastMove(bar::Move::Right);
  bar::MapPos tovik = w.bar.Map().CharacterPlace(kTovik);
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    // A byte the input layer never hands out (NUL, Ctrl-N) leaves the N behind
    // it as the answer; an Escape takes the N along.
    line.Queue(std::string(1, static_cast<char>(c)) + "N");
    try {
      encounters::BumpInto(w.bar, tovik.col, tovik.row);
    } catch (const platform::ProgramEnd& e) {
      FAIL() << "the visit ended with " << e.code << "\n" << w.Screen();
    }
    // 6 is the step right; the caller's byte 130 is a character, not that step
    bool yes = c == 'Y' || c == 'y' || c == '6';
    EXPECT_EQ(w.MessageLine().find("M'name's Tovik") != std::string::npos, yes) << w.MessageLine();
    EXPECT_EQ(w.bar.TopicOfDay(kTovik), 3);
    line.incoming.clear();
    w.Kit().input.Reset();
  }
}

TEST(BarBadInput, AMailNoticeIsHandledOnceAndTheBarComesBack) {
  BarWorld w;
  w.Start();
  bar::ScreenPos at = w.bar.PlayerAt();
  int looks = 0;
  w.tp.keyboard.SetPump([&] {
    ++looks;
    if (looks == 5) {
      hostsim::Mail m;
      m.to = 1;
      m.lines = {"Your cargo is waiting at the dock."};
      m.notice = true;
      hostsim::PostMail(w.host, m);
      // Q on the floor as the notice arrives (an idle pass lasts up to a
      // second); the notice is looked for after that key, and the mail
      // shown then waits at its MORE prompt for the blank.
      w.Keys("Q ");
    }
  });
  EXPECT_EQ(w.Run([&] { w.bar.MainLoop(); }), 0);
  EXPECT_FALSE(w.Kit().pf.files.Exists("mail\\play1.dat"));
  EXPECT_FALSE(w.Kit().pf.files.Exists("MAIL\\MAIL1.DAT"));
  std::string archive = ReadAll(w.host + "/MAIL/MAB1.DAT");  // the mail reader keeps what it showed
  EXPECT_EQ(Count(archive, "Your cargo is waiting at the dock."), 1u) << archive;
  EXPECT_NE(w.Row(22).find("Welcome to the Kiv!"), std::string::npos) << w.Screen();
  EXPECT_EQ(w.Screen().find("Your cargo"), std::string::npos);
  EXPECT_EQ(w.bar.PlayerAt(), at);
}

// Tovik's topic count as kivbar.dat gives it.
void SetTopicCount(BarWorld& w, int16_t count) {
  std::string bytes = ReadAll(w.Bin("kivbar.dat"));
  ASSERT_EQ(bytes.size(), bar::kBarFileSize);
  size_t at = bar::BarCharacter::kSize * (kTovik - 1) + 256;
  bytes[at] = static_cast<char>(count & 0xFF);
  bytes[at + 1] = static_cast<char>((count >> 8) & 0xFF);
  w.PutBin("kivbar.dat", bytes);
}

TEST(BarBadInput, TopicCountsOutOfTheUsualRange) {
  struct Case {
    int16_t count;
    int draw;
    int16_t topic;
    const char* shown;  // nullptr: Tovik says nothing
  } cases[] = {
      {0, 0, 1, "I wrote her in."},
      {-5, 0, 1, "I wrote her in."},
      {30000, 29999, 30000, nullptr},
      {30000, 3, 4, "Yeah, I'm only 16.  So what?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    BarWorld w;
    SetTopicCount(w, c.count);
    w.Start();
    ASSERT_EQ(w.bar.Character(kTovik).topicCount, c.count);
    w.Draws({{c.count, c.draw}});
    w.Keys("Y ");
    bar::MapPos tovik = w.bar.Map().CharacterPlace(kTovik);
    w.Run([&] { encounters::BumpInto(w.bar, tovik.col, tovik.row); });
    EXPECT_EQ(w.bar.TopicOfDay(kTovik), c.topic);
    EXPECT_EQ(w.bar.Present(kTovik), 1);
    if (c.shown) {
      EXPECT_NE(w.MessageLine().find(c.shown), std::string::npos) << w.MessageLine();
    } else {
      EXPECT_NE(w.MessageLine().find("Talk to"), std::string::npos) << w.MessageLine();
    }
  }
}

TEST(BarBadInput, HelpWithoutItsSectionSaysSoAndTheBarGoesOn) {
  struct Case {
    const char* what;
    bool present;
    const char* shown;
  } cases[] = {{"no sections", true, "Cannot find HELP inside of"},
               {"no file", false, "missing - please inform sysop!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarWorld w;
    if (c.present) {
      w.PutBin("kivtxt.dat", "Just some text.\r\nNo sections at all.\r\n");
    } else {
      std::filesystem::remove(w.Bin("kivtxt.dat"));
    }
    std::string help;
    w.tp.keyboard.SetPump([&] {
      std::string s = w.Screen();
      if (s.find(c.shown) != std::string::npos) help = s;
    });
    w.Keys("H Q");
    EXPECT_EQ(w.Visit(), 0);
    EXPECT_FALSE(help.empty()) << w.Screen();
    EXPECT_TRUE(w.bar.Flags().quitRequested);
    EXPECT_NE(w.Row(22).find("Welcome to the Kiv!"), std::string::npos) << w.Screen();
  }
}

TEST(BarBadInput, APlayerNumberOutsideTheTableEndsBeforeAnyWrite) {
  for (int player : {0, 201, -3, 30000}) {
    SCOPED_TRACE(player);
    BarWorld w(player);
    std::string trader = ReadAll(w.host + "/TRADER.DAT");
    ASSERT_FALSE(trader.empty());
    w.Keys("Q");
    EXPECT_EQ(w.Visit(), 0);
    EXPECT_EQ(ReadAll(w.host + "/TRADER.DAT"), trader);
    EXPECT_FALSE(std::filesystem::exists(w.Bin("kivplay.dat")));
    EXPECT_FALSE(std::filesystem::exists(w.Bin("KTIMELMT.DAT")));
    EXPECT_EQ(w.tp.keyboard.Pending(), 1u);
  }
}

}  // namespace
}  // namespace kiv::test
