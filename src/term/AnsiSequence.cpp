#include <string_view>

#include "platform/TextScreen.h"
#include "term/Ansi.h"

namespace kiv::term {

namespace {

// ANSI colour numbers to PC colours, and the bright forms.
constexpr int kNormal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright[8] = {8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kBlinking = 128;

bool IsDigit(std::string_view s, size_t at) { return at < s.size() && s[at] >= '0' && s[at] <= '9'; }

struct Number {
  int value;
  int digits;
};

// One or two digits at `at`; a third digit is not part of it.
Number NumberAt(std::string_view s, size_t at) {
  if (!IsDigit(s, at)) return {0, 0};
  int v = s[at] - '0';
  if (!IsDigit(s, at + 1)) return {v, 1};
  return {v * 10 + (s[at + 1] - '0'), 2};
}

int NumberOr1(std::string_view s, size_t at) {
  const Number n = NumberAt(s, at);
  return n.digits ? n.value : 1;
}

}  // namespace

void Ansi::CarryOut(AnsiState& st) {
  const std::string_view seq = st.sequence;
  if (seq.empty()) return;
  switch (static_cast<uint8_t>(seq.back())) {
    case 'K': case 'k': screen_.ClearToEndOfLine(); return;
    case 's':
      st.savedColumn = screen_.CursorCol();
      st.savedRow = screen_.CursorRow();
      return;
    case 'u': screen_.GotoXY(st.savedColumn, st.savedRow); return;
    case 'A': Step(0, -NumberOr1(seq, 1)); return;
    case 'B': Step(0, NumberOr1(seq, 1)); return;
    case 'C': Step(NumberOr1(seq, 1), 0); return;
    case 'D': Step(-NumberOr1(seq, 1), 0); return;
    case 'H': case 'f': Goto(st); return;
    case 'm': case 'J': ColourHandler(st); return;
    case 14:
      screen_.Write(seq);
      screen_.Write("\r\n");
      return;
    default: return;
  }
}

// Relative moves that would leave the window are not made at all.
void Ansi::Step(int dCol, int dRow) {
  screen_.GotoXY(screen_.CursorCol() + dCol, screen_.CursorRow() + dRow);
}

void Ansi::Goto(const AnsiState& st) {
  const std::string_view seq = st.sequence;
  const Number row = NumberAt(seq, 1);
  const size_t at = 2 + static_cast<size_t>(row.digits);
  const int column = at + 1 < seq.size() ? NumberOr1(seq, at) : 1;
  screen_.GotoXY(column, row.digits ? row.value : 1);
}

void Ansi::ColourHandler(AnsiState& st) {
  const std::string_view seq = st.sequence;
  for (size_t at = 1; at + 1 < seq.size(); ++at) {
    const Number n = NumberAt(seq, at);
    if (n.digits == 0) continue;
    at += static_cast<size_t>(n.digits - 1);
    Apply(st, n.value);
  }
  Settle(st);
}

void Ansi::Apply(AnsiState& st, int n) {
  if (n == 0) {
    st.resetSeen = st.attributeSeen = true;
    st.bold = st.blink = false;
  } else if (n == 1) {
    st.bold = true;
  } else if (n == 2) {
    screen_.ClearWindow();
    st.attributeSeen = true;
  } else if (n == 5) {
    st.blink = true;
    st.attributeSeen = true;
  } else if (n >= 30 && n <= 37) {
    st.attributeSeen = st.foregroundSeen = true;
    st.foregroundIndex = n - 30;
    const int c = st.bold ? kBright[st.foregroundIndex] : kNormal[st.foregroundIndex];
    Foreground(c + (st.blink ? kBlinking : 0));
  } else if (n >= 40 && n <= 47) {
    st.attributeSeen = st.backgroundSeen = true;
    Background(kNormal[n - 40]);
  }
}

// What a sequence means as a whole once all its numbers are read: a reset
// without colours returns to grey on black, and bold or blink given without a
// colour applies to the last colour set.
void Ansi::Settle(AnsiState& st) {
  if (st.resetSeen) {
    if (!st.foregroundSeen) {
      Foreground(7);
      if (!st.backgroundSeen) Background(0);
      st.foregroundIndex = 7;
    }
    const int i = st.foregroundIndex;
    if (st.bold && !st.foregroundSeen) Foreground(kBright[i]);
    if (st.blink && !st.foregroundSeen) Foreground(kNormal[i] + kBlinking);
    if (st.blink && st.bold && !st.foregroundSeen) Foreground(kBright[i] + kBlinking);
    if (st.foregroundSeen && !st.backgroundSeen) Background(0);
  }
  if (!st.attributeSeen) Foreground(kBright[st.foregroundIndex]);
  if (st.bold && !st.foregroundSeen) Foreground(kBright[st.foregroundIndex]);
  st.resetSeen = st.attributeSeen = st.foregroundSeen = st.backgroundSeen = false;
}

}  // namespace kiv::term
