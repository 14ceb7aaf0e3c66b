// The caller's key decoding on arbitrary bytes from the line: every key
// handed out is one the readers know (never 0, Ctrl-N or a filtered control
// code), and nothing from the caller poses as one of the kit's own key codes
// (the bar's directions, the editors' Home to Page Down) or the high half.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzLine.h"
#include "platform/ExitChain.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Output.h"

namespace {

bool Filtered(uint8_t k) {
  return (k >= 1 && k <= 3) || (k >= 6 && k <= 7) || (k >= 9 && k <= 12) || (k >= 15 && k <= 18) ||
         (k >= 21 && k <= 23) || (k >= 25 && k <= 26);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::test::TestPlatform tp;
  kiv::test::LocalKit kit(tp.Get());
  kiv::fuzz::FuzzLine line(std::string_view(reinterpret_cast<const char*>(data), size));
  kiv::term::Input& input = kit.input;
  kit.output.SetLine(&line);
  kit.output.SetLocalMode(false);
  try {
    for (size_t n = 0; n <= size; ++n) {
      const uint8_t k = input.ReadChar();
      if (k == 0 || k == 14 || k >= 128 || Filtered(k)) std::abort();
      if (!input.LastKeyRemote()) std::abort();  // nothing here came from the keyboard
    }
    std::abort();  // more keys than bytes
  } catch (const kiv::platform::ProgramEnd&) {
  }
  return 0;
}
