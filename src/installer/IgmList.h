#pragma once
// A planet's IGM list (MAIL\IGM<n>.DAT): one line per module the host game
// offers there, the menu text, "|", then the command it runs. The bar's line
// is recognised by its menu text anywhere in a line. These routines work on
// the list's text as it stands in the file, so the other modules' lines
// keep every byte, their own line ends included.
#include <string>
#include <string_view>
#include <vector>

namespace kiv::installer {

inline constexpr std::string_view kBarMark = "`#T`9he `#K`9iv";

// The lines of a list, each with the line end it has in the file (CR LF,
// LF or CR alone; the last may have none).
std::vector<std::string_view> SplitLines(std::string_view text);
// True when the line (line end or not) names the bar.
bool IsBarLine(std::string_view line);
// True when the text's last line has no line end, so that an appended line
// would join it.
bool EndsOpen(std::string_view text);
// The list without the bar's lines; `removed` counts them.
std::string WithoutBar(std::string_view text, int* removed);
// The bar's line for a bar in `installDir` (which ends in a separator).
std::string BarLine(std::string_view installDir);
// What goes on the end of the list to add `line` to it.
std::string AppendedLine(std::string_view list, std::string_view line);
// The folder can be named in a list line: no "|" (the host game splits the
// line there) and no line end or other control character.
bool FitsListLine(std::string_view folder);

}  // namespace kiv::installer
