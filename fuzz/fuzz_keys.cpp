// The caller's key decoding on arbitrary bytes from the line: every key
// handed out is one the readers know (never 0, Ctrl-N or a filtered control
// code), and nothing from the caller poses as one of the kit's own key codes
// (the bar's directions, the editors' Home to Page Down) or the high half.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzLine.h"
#include "KeyRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::fuzz::FuzzLine line(std::string_view(reinterpret_cast<const char*>(data), size));
  kiv::fuzz::ReadEveryKey(line, size);
  return 0;
}
