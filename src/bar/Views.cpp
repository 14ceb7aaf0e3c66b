/*
 * Shows the player's statistics and the help text on a cleared screen, then puts the bar screen
 * back. SheetLines builds the statistics from the caller's record and the host's game record;
 * StatisticsView writes them to a file and displays it, while StatisticsSheet joins the same lines
 * into one string. Building a sheet can also change the caller's record, because FreeHoldSpace
 * corrects negative cargo counts.
 */
#include "bar/Views.h"

#include <vector>

#include "bar/Bar.h"
#include "host/HostData.h"
#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "kit/Kit.h"
#include "term/Output.h"
#include "term/TextDisplay.h"
#include "util/Text.h"

namespace kiv::bar {

namespace {
constexpr int kStuffedHold = 15;  // this item always takes cargo space

std::string Right13(const std::string& s) { return util::PadLeft(s, 13); }

// The 15 characters are the 13 columns of Right13 plus the two of the colour code, which keeps the
// sheet's right half in line. Any value other than 0 and 1 takes the third name.
std::string OrganizationText(uint8_t org) {
  const char* t = org == 0 ? "`0Neutral" : org == 1 ? "`%The Alliance" : "`4Maraken";
  return util::PadLeft(t, 15);
}

// The player's and the ship's names come from the host's files: shown as
// they are, their backticks never codes.
std::vector<std::string> SheetLines(Bar& bar, const host::GameRecord& g) {
  host::PlayerRecord& p = bar.Caller();
  std::vector<std::string> l;
  l.push_back("`r0`c`r0" + util::Centre("`%" + util::KitPlainText(p.name) + "'s`% Statistics & Info ", 78) + "`r0`\\");
  l.push_back("`2  Experience            :`0 " + Right13(util::WithSeparators(p.experience)) +
              "   `2Ship Shield Power   :`0 " + util::WithSeparators(p.shieldPower));
  l.push_back("  `2Space Bucks on hand   :`0 " + Right13(util::WithSeparators(p.money)) +
              "   `2Space Bucks in Bank :`0 " + util::WithSeparators(p.bank));
  l.push_back("  `2Fighter Drone Escort  :`0 " + Right13(util::WithSeparators(p.fighters)) +
              "   `2Ship Name           :`0 " + util::KitPlainText(p.shipName));
  l.push_back("  `2Reactor Units         :`0 " + Right13(util::WithSeparators(p.reactorUnits)) +
              "   `2Science Officer     :`0 " + util::KitPlainText(p.scienceOfficer));
  l.push_back("  `2Hyper Jump Power Left :`0 " + Right13(util::Decimal(p.hyperJumpPower)) +
              "   `2Weapon Engineer     :`0 " + util::KitPlainText(p.weaponEngineer));
  // Not passed through Right13: the text brings its own 10 blanks, which with a rating such as 1.2
  // make the same 13 columns.
  l.push_back("  `2Ship Tactical Rating  :`0 " + TacticalRatingText(static_cast<int8_t>(p.tacticalRating)) +
              "   `2Ship Model          :`0 " + util::KitPlainText(p.shipModel));
  l.push_back("  `2Organization          :`0 " + OrganizationText(p.organization) +
              "   `2Torpedo Bays Loaded :`0 " + util::WithSeparators(static_cast<int8_t>(p.torpedoBays)));
  if (p.eye != 0) l.push_back("  `2Special Things        : `0 `%Eye ");
  l.push_back("  `!Name Of Items On Board Ship`9-----------------`!Cargo Spaces Filled With Item");
  for (int i = 1; i <= host::kCargoTypes; ++i) {
    if (p.cargo[i] <= 0) continue;
    const std::string& name = g.cargoItemName[i];
    std::string first = name.empty() ? " " : name.substr(0, 1);
    l.push_back("  `9(`!" + first + "`9) " + util::FitToWidth(name, 20) + "`!-=-=-" + std::string(29, ' ') +
                "`9" + util::Decimal(p.cargo[i]));
  }
  l.push_back("");
  l.push_back("  `9Total Cargo Spaces `%: `!" + util::Decimal(p.cargoSpaces) + "  `9Free Cargo Spaces `%: `!" +
              util::Decimal(FreeHoldSpace(bar)));
  if (bar.Flags().gunCarried) l.push_back(util::FitToWidth("`49mm Beretta", 20));
  if (bar.Flags().knifeCarried) l.push_back(util::FitToWidth("`%Wicked Looking Knife", 20));
  if (bar.Flags().rhinoBombCarried) l.push_back(util::FitToWidth("`8Black Rhino `7Shrapnel Bomb", 20));
  l.push_back("");
  return l;
}
}  // namespace

// Below 50 each 5 points make a tenth, above it each 3 points do: 49 gives 0.9, 50 gives 1.0, 53
// gives 1.1 and 127, the highest an int8_t holds, gives 3.5. Above 50 the quotient therefore has
// exactly two digits, which the split around the point relies on.
std::string TacticalRatingText(int8_t r) {
  const std::string pad(10, ' ');
  if (r == 50) return pad + "`%1`2.`%0";
  if (r > 50) {
    std::string v = util::Decimal((r - 50) / 3 + 10);
    return pad + "`%" + v.substr(0, 1) + "`2.`%" + v.substr(1, 1);
  }
  // r div 5 of a rating below 0 would show as "0.-2"
  return pad + "`%0`2.`%" + util::Decimal(r < 0 ? 0 : r / 5);
}

// Adds up the items whose flag is 0, and item 15 whatever its flag. With 50 spaces, 12 of a flag 0
// item and 5 of item 15, 17 are used and 33 are free. A hold filled past its size counts as full
// and gives 0.
int32_t FreeHoldSpace(Bar& bar) {
  host::PlayerRecord& p = bar.Caller();
  const host::GameRecord& g = bar.kit_.hostData.Game();
  int32_t used = 0;
  for (int i = 1; i <= host::kCargoTypes; ++i) {
    // Written back to the caller's record, so a negative count is gone for later readers too and
    // cannot add free space to the sum.
    if (p.cargo[i] < 0) p.cargo[i] = 0;
    if (g.cargoItemFlag[i] == 0 || i == kStuffedHold) used += p.cargo[i];
  }
  if (used > p.cargoSpaces) used = p.cargoSpaces;
  if (used < 0) used = 0;
  return p.cargoSpaces - used;
}

std::string StatisticsSheet(Bar& bar) {
  std::string all;
  for (const std::string& line : SheetLines(bar, bar.kit_.hostData.Game())) all += line + "\r\n";
  return all;
}

void StatisticsView(Bar& bar) {
  term::Output& out = bar.kit_.output;
  out.SetBackground(0);
  out.ClearScreen();
  // Named by player number: player 7 gets PNOW7.ANS.
  std::string name = "PNOW" + util::Decimal(bar.playerNumber_) + ".ANS";
  // A sheet that could not be written (a link planted under its name) is
  // not shown: what the name points at is nobody's sheet.
  bool written = false;
  {
    files::SharedTextFile sheet(bar.kit_.files);
    sheet.AssignShared(name);
    written = sheet.Create() == 0;
    if (written)
      for (const std::string& line : SheetLines(bar, bar.kit_.hostData.Game())) sheet.WriteLine(line);
    // Closed before DisplayFile reads the same name.
    sheet.Close();
  }
  out.SetBackground(0);
  out.ClearScreen();
  if (written) bar.kit_.display.DisplayFile(name);
  // Asked even when no sheet could be shown, so the screen does not jump straight back to the bar.
  out.MorePrompt();
  bar.Redraw();
  bar.clock_.Restart();  // the time in the view is not charged
}

void HelpView(Bar& bar) {
  bar.kit_.output.ClearScreen();
  bar.kit_.display.DisplaySection("HELP", bar.data_.TextFile());
  bar.kit_.output.WriteCoded("`9[`!MORE`9]");
  // Only holds the text on the screen; which key was pressed does not matter.
  bar.writer_.ReadKey();
  bar.Redraw();
}

}  // namespace kiv::bar
