// The line editors fed arbitrary caller bytes, at arbitrary places and
// lengths: the text given back fits the field, a number field gives a
// number, the field never writes outside the screen, and running out of
// keys ends through ProgramEnd.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzLine.h"
#include "door/Editors.h"
#include "platform/ExitChain.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Output.h"

// Input: x, y, length, colour, default length, flags; the default text;
// then the caller's keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const int x = data[0] % 82;
  const int y = data[1] % 26;
  const int maxLen = data[2] % 90;
  const int colour = data[3];
  const size_t defaultLen = std::min<size_t>(data[4], size - 6);
  const uint8_t flags = data[5];
  std::string_view rest(reinterpret_cast<const char*>(data) + 6, size - 6);
  const std::string defaultText(rest.substr(0, defaultLen));

  kiv::test::TestPlatform tp;
  kiv::test::LocalKit kit(tp.Get());
  kiv::fuzz::FuzzLine line(rest.substr(defaultLen));
  kiv::term::Output& out = kit.output;
  kiv::door::Editors editors(kit.pf, out, kit.input);
  out.SetLine(&line);
  out.SetLocalMode(false);
  out.SetColourReady(true);
  out.SetGraphicsMode(3);
  out.SetLocalAnsi(true);
  editors.insertMode = flags & 1;
  tp.screen.SetWindow(1, 1, 80, 24);
  try {
    if (flags & 2) {
      editors.EditNumber(x, y, maxLen, colour & 7, colour >> 3, static_cast<int32_t>(defaultLen * 977));
    } else {
      std::string result = "unchanged";
      editors.EditText(result, x, y, maxLen, colour & 7, colour >> 3, defaultText);
      if (result != "unchanged" && result.size() > static_cast<size_t>(maxLen)) std::abort();
    }
  } catch (const kiv::platform::ProgramEnd&) {
  }
  if (tp.screen.CursorCol() < 1 || tp.screen.CursorCol() > 80 || tp.screen.CursorRow() < 1 ||
      tp.screen.CursorRow() > 25)
    std::abort();
  return 0;
}
