// A UTF-8 caller's input on arbitrary bytes: never more code-page bytes than
// bytes typed; every printable code-page character typed as UTF-8 comes back
// as its one byte, whatever broken sequence was typed before it; and the keys
// read through the line meet the same rules as on a plain line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzLine.h"
#include "KeyRules.h"
#include "serial/CharsetLine.h"
#include "platform/Cp437.h"
#include "platform/Utf8Reader.h"

namespace {

using kiv::fuzz::FuzzLine;
using kiv::platform::Cp437;
using kiv::platform::Utf8Reader;

void Decoding(std::string_view in) {
  FuzzLine wire(in);
  kiv::serial::CharsetLine line(wire);
  line.UseUtf8(true);
  size_t got = 0;
  while (line.DataWaiting()) {
    line.Receive();
    ++got;
  }
  if (got > in.size()) std::abort();
}

// The PC's pictures for the control codes (the face, the arrows, the note)
// are typed back as nothing: a typed face must not act as Ctrl-A.
bool Printable(uint8_t c) { return c >= 32 && c != 127; }

// The input's printable bytes as code-page text, typed on a UTF-8 terminal
// after the whole input typed as it is (garbage, half characters and all).
void RoundTrip(std::string_view in) {
  const Cp437& table = Cp437::Table();
  Utf8Reader reader;
  for (char c : in) reader.Feed(static_cast<uint8_t>(c));
  std::string text, back;
  for (char c : in)
    if (Printable(static_cast<uint8_t>(c))) text.push_back(c);
  for (char c : text)
    for (char g : table.Utf8(static_cast<uint8_t>(c))) back += reader.Feed(static_cast<uint8_t>(g));
  if (back != text) std::abort();
}

void Keys(std::string_view in) {
  FuzzLine wire(in);
  kiv::serial::CharsetLine line(wire);
  line.UseUtf8(true);
  kiv::fuzz::ReadEveryKey(line, in.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Decoding(bytes);
  RoundTrip(bytes);
  Keys(bytes);
  return 0;
}
