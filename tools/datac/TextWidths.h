#pragma once
// The width check of the data compiler: every text of data/ is measured
// against the place the bar draws it in, and one that does not fit is
// refused with its file and line, its width and its place's. A new kind of
// text is checked by naming its place here.
#include <string_view>

namespace kiv::datac {

enum class Place {
  MessageLine,    // the paged message line, 47 columns; "|" starts a page
  UpperGameLine,  // 54 columns, one line, no pages
  LowerGameLine,  // 54 columns, one line, no pages
  ScreenLine,     // a line of a full-screen text or picture
};

// A full-screen line may write up to this column: the PC screen wraps on
// writing the 80th, so the line end after it would leave a blank line that
// the caller's terminal does not.
inline constexpr int kScreenColumns = 79;

// Throws DataError at `where` when `shipped` (code page 437, colour codes
// in it) is wider than `place`. `what` names the text in the message.
void CheckFits(std::string_view shipped, Place place, std::string_view where, std::string_view what);

// The last column a line of a full-screen text writes in, starting from
// column 1: the kit's colour codes take none, "`c" and ESC [H start again at
// column 1, ESC [nC moves right. Throws DataError on an escape sequence
// whose cursor move it cannot follow.
int ScreenColumns(std::string_view line, std::string_view where);

}  // namespace kiv::datac
