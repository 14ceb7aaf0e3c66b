// The statistics sheet written to PNOW<n>.ANS, the free holds, and the time
// the two views cost on a whole visit.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostSim.h"
#include "bar/Views.h"
#include "support/BarWorld.h"
#include "util/Text.h"

using kiv::test::BarWorld;

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

// A caller who reads: once the local screen shows a text, time passes while
// they read, then they press keys.
struct Reading {
  std::string shows;
  int readMs;
  std::string keys;
};

// Watch, when given, sees every look at the keyboard.
void Script(BarWorld& w, std::vector<Reading> steps, std::function<void()> watch = {}) {
  auto next = std::make_shared<size_t>(0);
  w.tp.keyboard.SetPump([&w, steps = std::move(steps), next, watch] {
    if (watch) watch();
    if (*next >= steps.size() || w.tp.keyboard.Pending() != 0) return;
    const Reading& step = steps[*next];
    if (w.Screen().find(step.shows) == std::string::npos) return;
    ++*next;
    w.tp.clock.Advance(step.readMs);
    w.tp.keyboard.PushText(step.keys);
  });
}

// A bar on its floor with the caller's record loaded.
struct Sheet : BarWorld {
  Sheet() { Start(); }
  kiv::host::PlayerRecord& P() { return bar.Caller(); }
  void ClearCargo() { P().cargo.fill(0); }
  // V on the floor; the lines of the sheet file it wrote.
  std::vector<std::string> View() {
    // Keys pressed while the sheet is shown are dropped: the caller answers
    // the MORE prompt once it is there.
    Script(*this, {{"[MORE]", 0, "xy"}});
    Keys("V");
    bar.HandleFloorKey();
    EXPECT_EQ(tp.keyboard.Pending(), 1u) << "the MORE prompt took one key";
    tp.keyboard.ReadKey();
    std::ifstream in(host + "/PNOW1.ANS", std::ios::binary);
    return SplitLines(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  static int Find(const std::vector<std::string>& lines, const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  }
};

const std::string kItemsHeader = "  `!Name Of Items On Board Ship`9-----------------`!Cargo Spaces Filled With Item";

std::string Totals(int total, int free) {
  return "  `9Total Cargo Spaces `%: `!" + std::to_string(total) + "  `9Free Cargo Spaces `%: `!" +
         std::to_string(free);
}

}  // namespace

TEST(BarStatisticsSheet, WithNoCargoTheItemsHeaderIsFollowedByAnEmptyLineAndTheTotals) {
  Sheet s;
  s.ClearCargo();
  s.P().cargoSpaces = 120;
  s.P().name = "Jonas Wilde";
  s.P().money = 1234567;
  s.P().eye = 0;
  // A longer sheet left from an earlier visit is replaced, not written over.
  std::string stale;
  for (int i = 0; i < 40; ++i) stale += "an old line of an old sheet\r\n";
  std::ofstream(s.host + "/PNOW1.ANS", std::ios::binary) << stale;
  const auto lines = s.View();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "`r0`c`r0" + kiv::util::Centre("`%Jonas Wilde's`% Statistics & Info ", 78) + "`r0`\\");
  EXPECT_EQ(lines[2], "  `2Space Bucks on hand   :`0     1,234,567   `2Space Bucks in Bank :`0 " +
                          kiv::util::WithSeparators(s.P().bank));
  const int header = Sheet::Find(lines, kItemsHeader);
  ASSERT_EQ(header, 8) << "eight lines of figures, no Eye line";
  ASSERT_EQ(lines.size(), static_cast<size_t>(header + 4));
  EXPECT_EQ(lines[header + 1], "");
  EXPECT_EQ(lines[header + 2], Totals(120, 120));
  EXPECT_EQ(lines[header + 3], "") << "the sheet ends in an empty line";
  // The view hands back the bar screen.
  EXPECT_NE(s.Row(22).find("Welcome to the Kiv!"), std::string::npos);
  EXPECT_EQ(s.bar.PlayerAt(), (kiv::bar::ScreenPos{67, 20}));
}

// Names from the host's files hold what their owners typed: a backtick in
// one is shown, never a code (`c would clear the sheet, `k ask for a key).
TEST(BarStatisticsSheet, TheHostsNamesAreShownAsTheyAre) {
  Sheet s;
  s.ClearCargo();
  s.P().name = "Ace`cX";
  s.P().shipName = "Pipe|`kShip";
  s.P().shipModel = "`4Red";
  std::string shown;
  s.tp.keyboard.SetPump([&] {
    if (shown.empty() && s.Screen().find("[MORE]") != std::string::npos) shown = s.Screen();
    if (!shown.empty() && s.tp.keyboard.Pending() == 0) s.Keys("x");
  });
  s.Keys("V");
  s.bar.HandleFloorKey();
  EXPECT_NE(shown.find("Ace`cX's Statistics & Info"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Ship Name           : Pipe|`kShip"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Ship Model          : `4Red"), std::string::npos) << shown;
}

TEST(BarStatisticsSheet, CargoAboveZeroIsListedAndTheEyeHasItsLine) {
  Sheet s;
  s.ClearCargo();
  s.P().cargoSpaces = 100;
  s.P().cargo[2] = 30;
  s.P().cargo[31] = 7;  // cabin goods take no hold
  s.P().eye = 1;
  const auto& game = s.Kit().hostData.Game();
  const auto lines = s.View();
  const int header = Sheet::Find(lines, kItemsHeader);
  ASSERT_EQ(header, 9);
  EXPECT_EQ(lines[8], "  `2Special Things        : `0 `%Eye ");
  const std::string name2 = game.cargoItemName[2], name31 = game.cargoItemName[31];
  ASSERT_FALSE(name2.empty());
  EXPECT_EQ(lines[header + 1], "  `9(`!" + name2.substr(0, 1) + "`9) " + kiv::util::FitToWidth(name2, 20) +
                                   "`!-=-=-" + std::string(29, ' ') + "`9" + "30");
  EXPECT_EQ(lines[header + 2].substr(0, 10), "  `9(`!" + name31.substr(0, 1) + "`9");
  EXPECT_EQ(kiv::util::VisibleLength(lines[header + 2]), 2u + 3 + 20 + 6 + 29 + 1);
  EXPECT_EQ(lines[header + 3], "");
  EXPECT_EQ(lines[header + 4], Totals(100, 70));
}

TEST(BarStatisticsSheet, TheWeaponsCarriedInTheBarFollowTheTotals) {
  struct Case {
    bool gun, knife, bomb;
    std::vector<std::string> after;  // the lines between the totals and the last empty line
  } cases[] = {
      {false, false, false, {}},
      {false, true, false, {"`%Wicked Looking Knife"}},
      {true, true, true, {"`49mm Beretta         ", "`%Wicked Looking Knife", "`8Black Rhino `7Shrapnel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after.size());
    Sheet s;
    s.ClearCargo();
    s.bar.Flags().gunCarried = c.gun;
    s.bar.Flags().knifeCarried = c.knife;
    s.bar.Flags().rhinoBombCarried = c.bomb;
    const auto lines = s.View();
    const int totals = Sheet::Find(lines, "  `9Total Cargo Spaces");
    ASSERT_GT(totals, 0);
    std::vector<std::string> after(lines.begin() + totals + 1, lines.end() - 1);
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(lines.back(), "");
  }
}

TEST(BarStatisticsSheet, TheOrganizationsEndInOneColumn) {
  struct Case {
    uint8_t org;
    const char* shown;
  } cases[] = {{0, "`0Neutral"}, {1, "`%The Alliance"}, {2, "`4Maraken"}, {5, "`4Maraken"}};
  size_t torpedoColumn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.org));
    Sheet s;
    s.P().organization = c.org;
    const std::string line = SplitLines(kiv::bar::StatisticsSheet(s.bar))[7];
    ASSERT_EQ(line.rfind("  `2Organization          :`0 ", 0), 0u) << line;
    const size_t at = line.find(c.shown);
    ASSERT_NE(at, std::string::npos) << line;
    EXPECT_EQ(line.substr(at + std::string(c.shown).size(), 6), "   `2T");
    // In line with the right-hand column of the figures above it.
    const auto lines = SplitLines(kiv::bar::StatisticsSheet(s.bar));
    if (torpedoColumn == 0) torpedoColumn = kiv::util::StripCodes(lines[1]).find("Ship Shield Power");
    EXPECT_EQ(kiv::util::StripCodes(line).find("Torpedo Bays Loaded"), torpedoColumn);
  }
}

TEST(BarStatisticsSheet, TacticalRatingTexts) {
  struct Case {
    int rating;
    const char* digits;  // whole "." tenth
  } cases[] = {{50, "1.0"}, {53, "1.1"}, {55, "1.1"}, {56, "1.2"}, {127, "3.5"},
               {49, "0.9"}, {45, "0.9"}, {44, "0.8"}, {0, "0.0"},
               {-1, "0.0"}, {-5, "0.0"}, {-128, "0.0"}};  // below 0 as 0.0, not "0.-25"
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    const std::string text = kiv::bar::TacticalRatingText(static_cast<int8_t>(c.rating));
    EXPECT_EQ(text, std::string(10, ' ') + "`%" + c.digits[0] + "`2.`%" + c.digits[2]);
  }
  Sheet s;
  s.P().tacticalRating = static_cast<char>(127);
  EXPECT_EQ(SplitLines(kiv::bar::StatisticsSheet(s.bar))[6],
            "  `2Ship Tactical Rating  :`0           `%3`2.`%5   `2Ship Model          :`0 " + s.P().shipModel);

  // The sheet as the caller reads it, from the lowest rating to the highest.
  const std::pair<int, const char*> shown[] = {{-128, "0.0"}, {-1, "0.0"}, {0, "0.0"}, {49, "0.9"},
                                               {50, "1.0"},   {53, "1.1"}, {127, "3.5"}};
  for (const auto& [rating, text] : shown) {
    SCOPED_TRACE(rating);
    s.P().tacticalRating = static_cast<char>(rating);
    const std::string line = kiv::util::StripCodes(SplitLines(kiv::bar::StatisticsSheet(s.bar))[6]);
    EXPECT_EQ(line, std::string("  Ship Tactical Rating  :           ") + text + "   Ship Model          : " +
                        kiv::util::StripCodes(s.P().shipModel));
  }
}

TEST(BarStatisticsSheet, FreeHoldsCountOnlyGoodsThatTakeSpace) {
  struct Case {
    std::vector<std::pair<int, int16_t>> cargo;
    int32_t free;
  } cases[] = {
      {{}, 100},
      {{{1, 30}, {2, 20}}, 50},
      {{{31, 40}, {40, 5}}, 100},   // cabin goods
      {{{15, 10}}, 90},             // always in the holds, whatever its flag
      {{{1, 150}}, 0},              // more than the holds
      {{{1, -20}, {2, 30}}, 70},    // a negative amount counts as nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    BarWorld w;
    // Item 15 is marked as cabin goods in this world's game file.
    auto game = kiv::hostsim::ReadGame(w.host);
    game.cargoItemFlag[15] = 1;
    const auto bytes = game.Encode();
    std::ofstream(w.host + "/GAME.DAT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    w.Start();
    ASSERT_EQ(w.Kit().hostData.Game().cargoItemFlag[15], 1);
    auto& p = w.bar.Caller();
    p.cargo.fill(0);
    p.cargoSpaces = 100;
    for (auto [item, amount] : c.cargo) p.cargo[item] = amount;
    EXPECT_EQ(kiv::bar::FreeHoldSpace(w.bar), c.free);
    for (int i = 1; i <= kiv::host::kCargoTypes; ++i) EXPECT_GE(p.cargo[i], 0) << i;
  }
}

TEST(BarStatisticsSheet, ANegativeCargoAmountIsRepairedByTheViewAndStoredAtTheEnd) {
  struct Case {
    bool view;
    int16_t stored;
  } cases[] = {{false, -5}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    BarWorld w;
    auto p = kiv::hostsim::ReadPlayer(w.host, 1);
    p.cargo[3] = -5;
    p.cargo[4] = 12;
    kiv::hostsim::WritePlayer(w.host, 1, p);
    if (c.view) {
      Script(w, {{"Make your move", 0, "V"}, {"[MORE]", 0, "x"}, {"Make your move", 0, "Q"}});
    } else {
      w.Keys("Q");
    }
    EXPECT_EQ(w.Visit(), 0);
    EXPECT_TRUE(w.bar.Flags().quitRequested);
    const auto stored = w.Stored();
    EXPECT_EQ(stored.cargo[3], c.stored);
    EXPECT_EQ(stored.cargo[4], 12);
  }
}


TEST(BarViewsTime, TheStatisticsViewCostsNothingAndTheHelpIsChargedAtTheNextTick) {
  struct Case {
    const char* key;
    int32_t charged;  // seconds, for two minutes on the floor and ten in the view
  } cases[] = {{"V", 120}, {"H", 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    BarWorld w;
    w.dir.Put("bin/KTIMELMT.DAT", "30\r\n");
    std::string shownWithMore;
    Script(w,
           {
               // Two minutes on the floor: the idle floor wakes once a second,
               // so the last of them passes in its wait before the key.
               {"Make your move", 119000, ""},
               {"Make your move", 0, c.key},
               {"[MORE]", 600000, "x"},  // ten minutes in the view
               {"Make your move", 0, "Q"},
           },
           [&] {
             if (shownWithMore.empty() && w.Screen().find("[MORE]") != std::string::npos)
               shownWithMore = w.Screen();
           });
    EXPECT_EQ(w.Visit(), 0);
    EXPECT_TRUE(w.bar.Flags().quitRequested) << "the visit ended by Q, not by closing time";
    EXPECT_EQ(w.bar.Day().secondsLeft, 30 * 60 - c.charged);
    const bool help = std::string(c.key) == "H";
    EXPECT_EQ(shownWithMore.find("Statistics & Info") != std::string::npos, !help);
    // The HELP section of the bar's text file, and nothing of the next one.
    EXPECT_EQ(shownWithMore.find("THE KIV") != std::string::npos, help);
    EXPECT_EQ(shownWithMore.find("Walk with the arrow keys or the keypad: 8 up, 4 left, 6 right, 2 down.") != std::string::npos, help);
    EXPECT_EQ(shownWithMore.find("When it runs out, Kiv throws you out.") != std::string::npos, help);
    EXPECT_EQ(shownWithMore.find("LIGHT CYCLES"), std::string::npos);
    EXPECT_EQ(shownWithMore.find("Make your move"), std::string::npos);
  }
}
