/*
 * Draws the node's settings and the caller's names on the sysop's screen, waits at a prompt and
 * puts the earlier screen back. ShowNodeInfo runs the whole sequence; WriteBox draws the title and
 * WriteSettings the values, both through the local-only calls of Output.
 */
#include "door/NodeInfo.h"

#include "door/BbsTypes.h"
#include "door/NodeSettings.h"
#include "term/Output.h"
#include "util/ScreenSave.h"
#include "util/Text.h"

namespace kiv::door {

namespace {

constexpr char kTopLeft = '\xDA', kLine = '\xC4', kTopRight = '\xBF', kSide = '\xB3',
               kBottomLeft = '\xC0', kBottomRight = '\xD9';

// The 41 line characters span the two leading blanks and the centred title of WriteBox: a name of
// 9 takes 15 + 9 + 15 = 39, and 2 more make 41.
std::string Border(char left, char right) { return left + std::string(41, kLine) + right; }

}  // namespace

std::string CentredTitle(const std::string& name) {
  const int n = (40 - static_cast<int>(util::VisibleLength(name))) / 2;
  // A name of 39 or more visible characters gets no padding; the test also keeps a negative n from
  // turning into a huge size.
  const std::string pad = n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
  return pad + name + pad;
}

void NodeInfo::ShowNodeInfo() {
  // A screen of its own: the chat may hold the kit's shared copy meanwhile.
  util::ScreenSave saved(pf_.screen);
  // Taken before the window is cleared, or Restore would bring back an empty screen.
  saved.Save();
  pf_.screen.ClearWindow();
  // Calling an empty std::function throws, hence the test first.
  WriteBox(displayName_ ? displayName_() : std::string());
  WriteSettings();
  output_.LocalMorePrompt();
  saved.Restore();
}

void NodeInfo::WriteBox(const std::string& name) {
  term::Output& out = output_;
  out.LocalWriteLine("");
  out.LocalWriteLine("`9" + Border(kTopLeft, kTopRight));
  // The std::string makes this a concatenation; a char plus a literal would move the pointer
  // instead.
  out.LocalWriteLine(kSide + std::string("`%  ") + CentredTitle(name) + "`9" + kSide);
  out.LocalWriteLine(Border(kBottomLeft, kBottomRight));
  out.LocalWriteLine("");
}

void NodeInfo::WriteSettings() {
  const NodeSettings& n = node_;
  term::Output& out = output_;
  using util::Decimal;
  out.LocalWriteLine("     `9Baud rate`%: `!" + Decimal(n.baudRate));
  out.LocalWriteLine("         `9Local`%: `!" + util::TruthText(n.localMode));
  out.LocalWriteLine("      `9Graphics`%: `!" + Decimal(n.graphicsMode));
  out.LocalWriteLine("     `9Time left`%: `!" + Decimal(n.timeLimit));
  out.LocalWriteLine("      `9Com Port`%: `!" + Decimal(n.comPort));
  out.LocalWriteLine("          `9User`%: `!" + n.userFirstName + " " + n.userLastName);
  out.LocalWriteLine("     `9QORV Name`%: `!" + (callerName_ ? callerName_() : std::string()));
  // Shown unsigned: a level of -1 reads 65535.
  out.LocalWriteLine("  `9Access level`%: `!" + Decimal(static_cast<uint16_t>(n.accessLevel)));
  out.LocalWriteLine("   `9Node number`%: `!" + Decimal(n.nodeNumber));
  out.LocalWrite("   `9Locked Baud`%: `!");
  out.LocalWriteLine(n.lockedBaud == 0 ? std::string("Not Locked") : Decimal(n.lockedBaud));
  out.LocalWriteLine("");
  out.LocalWriteLine("  `9Software    `%: `!" + std::string(BbsTypeName(n.bbsType)));
  out.LocalWriteLine("  `9Drop file   `%: `!" + DropFileForNode(n.bbsType, n.nodeNumber));
  out.LocalWriteLine("  `9Drop Path   `%:`! " + n.dropPath);
  out.LocalWriteLine("");
}

}  // namespace kiv::door
