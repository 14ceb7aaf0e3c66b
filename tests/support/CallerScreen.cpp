/*
 * Keeps a model of the caller's terminal by sending received bytes through libvterm and reading
 * the cells back in PC terms. Feed turns the bytes into UTF-8 where needed, Emit holds back a
 * character cut off at the end, and libvterm moves the cursor and draws. The readers then convert
 * from 0-based cells, Unicode and ANSI colours to 1-based positions, code page 437 and PC colours.
 */
#include "support/CallerScreen.h"

#include <vterm.h>

#include "platform/Cp437.h"

namespace kiv::test {

namespace {

// ANSI colour numbers back to PC colours.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Three bytes are the longest form written, so cp must stay below 0x10000. U+2588 becomes E2 96
// 88.
void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A BBS caller's terminal, like the PC's console, shows the low codes as
// their glyphs (the face, the card suits); only these are controls.
bool ShowsAsGlyph(uint8_t b) {
  switch (b) {
    // These codes must reach libvterm untouched: 27 starts the escape sequences, and 8, 10 and 13
    // move the cursor.
    case 0: case 7: case 8: case 9: case 10: case 12: case 13: case 27: case 127:
      return false;
    default:
      return b < 32;
  }
}

// ANSI 1 (red) gives PC 4, and its bright form 9 gives 12. RGB colours and palette entries from 16
// up give the fallback.
int PcIndex(const VTermColor& c, int fallback) {
  if (!VTERM_COLOR_IS_INDEXED(&c)) return fallback;
  const int idx = c.indexed.idx;
  if (idx < 8) return kPcOfAnsi[idx];
  if (idx < 16) return kPcOfAnsi[idx - 8] + 8;
  return fallback;
}

}  // namespace

CallerScreen::CallerScreen(Bytes bytes)
    : bytes_(bytes), vt_(vterm_new(kRows, kCols)) {
  // Feed hands on UTF-8 in both modes, so libvterm must decode it.
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the VTerm and goes with it, so screen_ needs no release of its own.
CallerScreen::~CallerScreen() { vterm_free(vt_); }

// libvterm misreads a UTF-8 character whose bytes come in two writes, so a
// character cut off at the end of a read waits for the rest.
void CallerScreen::Emit(std::string_view s) {
  std::string bytes = utf8Tail_ + std::string(s);
  utf8Tail_.clear();
  size_t lead = bytes.size();
  // An unfinished character has at most three bytes present, so looking further back is needless.
  // With E2 96 at the end, 96 is passed over and E2 is the lead: three bytes needed, two there, so
  // both wait in utf8Tail_.
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto b = static_cast<uint8_t>(bytes[bytes.size() - back]);
    if ((b & 0xC0) == 0x80) continue;
    if (b >= 0xC0) lead = bytes.size() - back;
    break;
  }
  if (lead < bytes.size()) {
    const auto b = static_cast<uint8_t>(bytes[lead]);
    const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (bytes.size() - lead < need) {
      utf8Tail_ = bytes.substr(lead);
      bytes.resize(lead);
    }
  }
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void CallerScreen::Feed(std::string_view bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    if (bytes_ == Bytes::Utf8 || (b < 128 && !ShowsAsGlyph(b)))
      out.push_back(ch);
    else
      AppendUtf8(out, platform::Cp437::Table().ToUnicode(b));
  }
  Emit(out);
}

uint8_t CallerScreen::ToCp437(uint32_t cp) const {
  // A cell nothing was written to holds 0 and reads as a blank.
  if (cp == 0) return ' ';
  const int code = platform::Cp437::Table().FromUnicode(static_cast<char32_t>(cp));
  return code < 0 ? '?' : static_cast<uint8_t>(code);
}

std::string CallerScreen::RowText(int row) const {
  std::string out;
  for (int col = 0; col < kCols; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
    out.push_back(static_cast<char>(ToCp437(cell.chars[0])));
  }
  return out;
}

std::string CallerScreen::RowTrimmed(int row) const {
  std::string t = RowText(row);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

PcColour CallerScreen::ColourAt(int col, int row) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  PcColour c;
  c.fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) ? 7 : PcIndex(cell.fg, 7);
  // Bold is the PC's bright bit: bold ANSI red is 4 | 8 = 12. A background keeps only its low
  // three bits.
  if (cell.attrs.bold) c.fg |= 8;
  c.bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : PcIndex(cell.bg, 0) & 7;
  c.blink = cell.attrs.blink != 0;
  return c;
}

int CallerScreen::CursorCol() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col + 1;
}

int CallerScreen::CursorRow() const {
  VTermPos p{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row + 1;
}

}  // namespace kiv::test
