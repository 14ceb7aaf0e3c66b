// The local ANSI interpreter on arbitrary bytes, in arbitrary windows: it
// must never touch a cell outside the screen nor leave the cursor outside the
// window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/TextScreen.h"
#include "term/Ansi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  kiv::platform::TextScreen screen;
  screen.SetWindow(1 + data[0] % 80, 1 + data[1] % 25, 1 + data[2] % 80, 1 + data[3] % 25);
  kiv::term::Ansi ansi(screen);
  std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
  // Split where the input says, so sequences cross calls of both writers.
  const size_t cut = text.empty() ? 0 : static_cast<uint8_t>(text[0]) % text.size();
  ansi.AnsiWrite(text.substr(0, cut));
  ansi.AnsiWrite(text.substr(cut));
  ansi.AnsiCodedWrite(text.substr(0, cut));
  ansi.AnsiCodedWrite(text.substr(cut));
  if (ansi.WriteState().sequence.size() > 255 || ansi.CodedState().sequence.size() > 255) std::abort();
  if (screen.CursorCol() < screen.WinLeft() || screen.CursorCol() > screen.WinRight() ||
      screen.CursorRow() < screen.WinTop() || screen.CursorRow() > screen.WinBottom())
    std::abort();
  return 0;
}
