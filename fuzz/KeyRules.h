#pragma once
// What every key handed out must be, whatever line it came through: one the
// readers know (never 0, Ctrl-N or a filtered control code), and never one
// of the kit's own key codes (the bar's directions, the editors' Home to
// Page Down) or the high half.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ExitChain.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "term/Output.h"

namespace kiv::fuzz {

inline bool FilteredControl(uint8_t k) {
  return (k >= 1 && k <= 3) || (k >= 6 && k <= 7) || (k >= 9 && k <= 12) || (k >= 15 && k <= 18) ||
         (k >= 21 && k <= 23) || (k >= 25 && k <= 26);
}

// Reads keys through the line until it runs dry (its carrier drops and the
// program ends); a key against the rules, one from the keyboard, or more
// keys than the line had bytes is a finding.
inline void ReadEveryKey(term::CallerLine& line, size_t bytes) {
  test::TestPlatform tp;
  test::LocalKit kit(tp.Get());
  kit.output.SetLine(&line);
  kit.output.SetLocalMode(false);
  try {
    for (size_t n = 0; n <= bytes; ++n) {
      const uint8_t k = kit.input.ReadChar();
      if (k == 0 || k == 14 || k >= 128 || FilteredControl(k)) std::abort();
      if (!kit.input.LastKeyRemote()) std::abort();
    }
    std::abort();  // more keys than bytes
  } catch (const platform::ProgramEnd&) {
  }
}

}  // namespace kiv::fuzz
