#include "term/Ansi.h"

#include "platform/TextScreen.h"
#include "util/ColourCodes.h"

namespace kiv::term {

namespace {

constexpr uint8_t kEsc = 27, kFormFeed = 12, kTab = 9, kReturn = 13, kShowSequence = 14;
constexpr size_t kMaxSequence = 255;

bool EndsSequence(uint8_t c) {
  switch (c) {
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'J': case 'K':
    case 'f': case 'k': case 'm': case 's': case 'u': case kShowSequence:
      return true;
    default:
      return false;
  }
}

void Forget(AnsiState& st) {
  st.inEscape = false;
  st.justAfterEsc = false;
  st.sequence.clear();
  st.bold = false;
  st.blink = false;
}

}  // namespace

void Ansi::AnsiWrite(std::string_view text) { Interpret(write_, text, false); }

void Ansi::AnsiCodedWrite(std::string_view text) {
  Forget(coded_);
  Interpret(coded_, text, true);
}

void Ansi::AnsiReset() {
  write_.inEscape = false;
  write_.sequence.clear();
  write_.bold = false;
  write_.blink = false;
}

void Ansi::Foreground(int c) { screen_.SetForeground((c % 16) | (c >= 16 ? 16 : 0)); }

void Ansi::Background(int b) { screen_.SetBackground(b % 8); }

void Ansi::Tab() {
  screen_.Write(' ');
  // A window narrower than a tab stop would never reach one; seven more
  // blanks always do in a full-width window.
  for (int i = 0; i < 7 && screen_.CursorCol() % 8 != 0; ++i) screen_.Write(' ');
}

namespace {

// How many bytes from the start are glyphs the screen only shows: none of
// the codes interpreted here or acted on by the screen's Write.
size_t GlyphRun(std::string_view text, bool coded) {
  size_t n = 0;
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (c == kFormFeed || c == kTab || c == kEsc || c == 7 || c == 8 || c == 10 || c == kReturn) break;
    if (coded && c == '`') break;
    ++n;
  }
  return n;
}

}  // namespace

void Ansi::Interpret(AnsiState& st, std::string_view text, bool coded) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c == kFormFeed) {
      screen_.ClearWindow();
    } else if (c == kTab) {
      Tab();
    } else if (c == kEsc) {
      st.inEscape = true;
      st.justAfterEsc = true;
    } else if (coded && c == '`') {
      i += CodedColour(st, text, i + 1);
    } else if (st.inEscape) {
      Collect(st, c);
    } else if (const size_t n = GlyphRun(text.substr(i), coded); n > 1) {
      // most of a screen is text: its glyphs go to the screen in one piece
      screen_.WriteGlyphs(text.substr(i, n));
      i += n - 1;
    } else {
      screen_.Write(c);
    }
  }
}

void Ansi::Collect(AnsiState& st, uint8_t c) {
  if (st.justAfterEsc && c != '[') {
    // Not a sequence after all: the ESC shows as its own character.
    Forget(st);
    screen_.Write(kEsc);
    return;
  }
  st.justAfterEsc = false;
  const bool ends = EndsSequence(c);
  if (st.sequence.size() < kMaxSequence)
    st.sequence.push_back(static_cast<char>(c));
  else if (ends)
    st.sequence.back() = static_cast<char>(c);  // a cut sequence still ends as sent
  if (c == kReturn) {
    st.inEscape = false;
  } else if (ends) {
    st.inEscape = false;
    CarryOut(st);
    st.sequence.clear();
  }
}

size_t Ansi::CodedColour(AnsiState& st, std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;  // a lone backtick at the end is dropped
  const char code = text[pos];
  if (const int fg = util::PlainForeground(code); fg >= 0) {
    Foreground(fg);
    return 1;
  }
  switch (code) {
    case '*': Foreground(0); return 1;
    case 'b': Foreground(20); return 1;
    case 'r':
      if (pos + 1 >= text.size()) return 1;
      if (text[pos + 1] >= '0' && text[pos + 1] <= '8') Background((text[pos + 1] - '0') % 8);
      return 2;
    case 'c': case 'C':
      screen_.ClearWindow();
      Forget(st);
      screen_.Write("\r\n\r\n");
      return 1;
    case '\\':
      screen_.Write("\r\n");
      return 1;
    default:
      return 1;
  }
}

}  // namespace kiv::term
