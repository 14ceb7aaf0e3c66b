#include "installer/Installer.h"
#include "installer/SysopScreen.h"
#include "installer/TextFiles.h"
#include "platform/DosFiles.h"
#include "util/Text.h"

// The bar's daily minutes in KTIMELMT.DAT, which the bar reads at every
// visit: always replaced whole, so a bar starting meanwhile never reads an
// empty file (a day of no minutes).

namespace kiv::installer {

namespace {
constexpr int kLimitField = 2;
}

void Installer::SetTimeLimit() {
  if (!StateDirWritable()) return;
  const std::string name = InInstall("KTIMELMT.DAT"), temp = InInstall("KTIMELMT.TMP");
  if (!files_.Exists(name)) {
    if (int e = ReplaceWhole(files_, name, temp, "10\r\n")) Failed(e, name);
  }
  std::string text;
  if (int e = ReadWholeText(shared_, name, &text)) Failed(e, name);
  const int32_t current = util::SignedValue(util::TrimLeadingBlanks(FirstLine(text)));
  screen_.Line("`\\  `9Current Time Limit is:`$ " + util::Decimal(current));
  screen_.Write("`\\  `9Time Limit for TheKiv `9(`!99 Max, 0 to abort`9) : `%");
  int32_t limit = screen_.EditNumber(current, kLimitField);
  // A stored limit wider than the field shows cut; left as shown, it is
  // kept whole rather than cut short.
  const std::string shown = util::Decimal(current);
  if (shown.size() > kLimitField && limit == util::SignedValue(shown.substr(0, kLimitField))) limit = current;
  screen_.Line("");
  if (limit < 1) return;
  screen_.Line("`\\  `9Limit set!");
  if (int e = ReplaceWhole(files_, name, temp, util::Decimal(limit) + "\r\n")) Failed(e, name);
}

}  // namespace kiv::installer
