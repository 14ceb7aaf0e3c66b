// WriteCoded on arbitrary text, in local and remote mode: every MORE prompt
// finds a key waiting (or the screen pause is off), and whatever ends the
// program ends it through ProgramEnd, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ExitChain.h"
#include "support/RecordingLine.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "support/LocalKit.h"
#include "term/Output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  kiv::test::TestPlatform tp;
  kiv::test::LocalKit kit(tp.Get());
  kiv::test::RecordingLine line;
  kiv::term::Output& out = kit.output;
  out.SetLine(&line);
  const uint8_t flags = data[0];
  out.SetLocalMode(flags & 1);
  out.SetScreenPause(flags & 2);
  out.SetLocalAnsi(!(flags & 4));
  out.SetLocalColour(!(flags & 8));
  out.SetGraphicsMode((flags >> 4) & 3);
  out.SetColourReady(true);
  out.AssumeColours(static_cast<uint8_t>(data[1] % 32), static_cast<uint8_t>((data[1] >> 5) & 7));
  tp.screen.SetWindow(1, 1, 80, 24);
  std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
  // One key per possible prompt: two per code pair, one per screen pause.
  for (size_t i = 0; i < text.size() + 8; ++i) tp.keyboard.Push('x');
  try {
    out.WriteCoded(text);
    out.WriteCodedLine(text);
  } catch (const kiv::platform::ProgramEnd&) {
  }
  if (out.LocalMode() && !line.sent.empty()) std::abort();
  if (out.CurrentForeground() > 31 || out.CurrentBackground() > 7) std::abort();
  return 0;
}
