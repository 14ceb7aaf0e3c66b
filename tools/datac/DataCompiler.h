#pragma once
// The data compiler: turns the readable sources in data/ into the bar's
// shipped files. Sources are UTF-8 text; every text that reaches a shipped
// file is converted to code page 437, and "\xHH" then stands for the byte HH
// (for the few bytes that have no UTF-8 face, or to keep a byte exact).
// A fault in a source throws DataError with "file:line: what is wrong"; the
// texts too wide for where the bar draws them (TextWidths.h) are named all
// together, one a line.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bar/BarRecords.h"

namespace kiv::datac {

struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// UTF-8 to code page 437, then the \xHH escapes.
std::string ToShipped(std::string_view utf8, std::string_view where);

// characters source -> the nine records of kivbar.dat
bar::Characters CompileCharacters(std::string_view source, std::string_view file);
// chickens source -> the ten records of kivmcr.dat
bar::Chickens CompileChickens(std::string_view source, std::string_view file);
// quotes source -> the lines of bumper.dat (count first), CR LF
std::string CompileQuotes(std::string_view source, std::string_view file);
// sectioned text source -> kivtxt.dat, CR LF, last section closed
std::string CompileSections(std::string_view source, std::string_view file);

// The sections the bar shows; a text source without one of them is refused.
extern const std::vector<std::string> kRequiredSections;

}  // namespace kiv::datac
