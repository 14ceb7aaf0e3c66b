// The sysop's terminal through ncursesw: the text screen's cells are drawn
// where they changed, typed bytes are decoded into PC keys.
#include "platform/ConsoleHost.h"

#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <term.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Cp437.h"
#include "platform/InputSignal.h"

namespace kiv::platform {
namespace {

constexpr int kNoticeMs = 5000;
constexpr int kEscWaitMs = 30;  // bytes of one key arrive together; a lone ESC waits this long
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int64_t MonotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The terminal is taken to speak UTF-8 whatever the environment's locale.
void UseUtf8() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Asked before newterm, whose own failure path leaks. Leaves the current
// terminal (another console's) as it was.
bool KnownTerminal(const char* type, int fd) {
  TERMINAL* before = cur_term;
  int err = 0;
  const bool known = setupterm(type, fd, &err) == OK;
  TERMINAL* probe = cur_term;
  set_curterm(before);
  if (known && probe != before) del_curterm(probe);
  return known;
}

// The terminal types tried when $TERM names one this system does not know
// (a newer terminal's own type over ssh): the common ones ncurses has.
constexpr const char* kFallbackTypes[] = {"xterm-256color", "vt100"};
constexpr int kLastWordRows = 4;  // rows written again once the terminal is given back

// A character of a drawing rather than of a message: the PC's glyphs for
// the control codes, the shades and the box and block characters.
bool IsDrawing(uint8_t ch) { return (ch >= 1 && ch < 32) || ch == 127 || (ch >= 176 && ch <= 223); }

// The rows of text last written above the cursor, as UTF-8: the reason the
// program stopped, which leaving the alternate screen would take away. A
// row of a drawing (the bar's screen at an ordinary end) is no message.
std::vector<std::string> LastWords(const TextScreen& screen) {
  auto text = [&](int r, bool* drawing) {
    std::string line;
    for (int c = 1; c <= TextScreen::kCols; ++c) {
      const uint8_t ch = screen.At(c, r).ch;
      if (IsDrawing(ch)) *drawing = true;
      line += ch == 0 ? std::string_view(" ") : Cp437::Table().Utf8(ch);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  };
  std::vector<std::string> rows;
  bool drawing = false;
  int r = std::min(screen.CursorRow(), TextScreen::kRows - 1);  // the status line is not a message
  while (r >= 1 && text(r, &drawing).empty()) --r;  // the empty lines written after the last words
  for (; r >= 1 && static_cast<int>(rows.size()) < kLastWordRows; --r) {
    std::string line = text(r, &drawing);
    if (line.empty() || drawing) break;
    rows.insert(rows.begin(), std::move(line));
  }
  return rows;
}

class TerminalConsole final : public ConsoleHost {
 public:
  TerminalConsole(TextScreen& screen, Keyboard& keys, int inFd, InputSignal* wake, bool meta)
      : screen_(screen), keys_(keys), inFd_(inFd), wake_(wake), decoder_(meta) {}
  ~TerminalConsole() override;
  bool Start(int outFd);
  void Present() override;
  void Pump() override;
  bool Headless() const override { return false; }
  void Bell() override { beep(); }
  bool Gone() const override { return inputGone_; }

 private:
  void SetUpColours();
  short PairOf(int fg, int bg) const;
  attr_t CellAttrs(uint8_t attr, short* pair) const;
  void DrawCell(int row, int col, Cell c);
  void PlaceCursor();
  bool CheckSize();
  void ShowNotice();
  std::string Notice() const;
  bool ChooseType(std::string* type);
  bool ReadAvailable();
  void InputGone();

  TextScreen& screen_;
  Keyboard& keys_;
  int inFd_;
  InputSignal* wake_;
  TerminalKeyDecoder decoder_;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  SCREEN* term_ = nullptr;
  termios saved_{};
  bool haveSaved_ = false;
  bool inputGone_ = false;
  int colours_ = 0;  // 0 none, 8 or 16
  bool pairZeroIsNormal_ = false;
  std::array<Cell, TextScreen::kCols * TextScreen::kRows> shown_{};
  bool shownValid_ = false;
  uint64_t version_ = ~0ull;
  int cursorMode_ = -1;
  int rows_ = 0, cols_ = 0;
  int64_t lastByteMs_ = 0;
  int64_t noticeUntilMs_ = 0;  // the notice is shown until then
  std::string typeNotice_;      // a terminal type put in the place of an unknown one
  std::string keptNotice_;      // written again after the end
};

bool TerminalConsole::Start(int outFd) {
  haveSaved_ = ::tcgetattr(inFd_, &saved_) == 0;
  int inCopy = ::dup(inFd_), outCopy = ::dup(outFd);
  in_ = inCopy >= 0 ? ::fdopen(inCopy, "r") : nullptr;
  out_ = outCopy >= 0 ? ::fdopen(outCopy, "w") : nullptr;
  if (!in_ || !out_) {
    if (!in_ && inCopy >= 0) ::close(inCopy);
    if (!out_ && outCopy >= 0) ::close(outCopy);
    return false;
  }
  UseUtf8();
  std::string type;
  if (!ChooseType(&type)) return false;
  term_ = newterm(type.c_str(), out_, in_);
  if (!term_) return false;
  set_term(term_);
  raw();  // every key is a key: ^C must not kill the visit before its orderly end
  noecho();
  nonl();
  meta(stdscr, TRUE);  // eight-bit input: UTF-8 characters and Meta keys arrive whole
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  SetUpColours();
  rows_ = LINES;
  cols_ = COLS;
  if (!Notice().empty()) noticeUntilMs_ = MonotonicMs() + kNoticeMs;
  clear();
  keys_.SetPump([this] { Pump(); });
  screen_.OnBell([this] { Bell(); });
  if (wake_) wake_->Watch(inFd_);
  return true;
}

TerminalConsole::~TerminalConsole() {
  if (term_) {
    keys_.SetPump(nullptr);
    screen_.OnBell(nullptr);
    if (wake_) wake_->Unwatch(inFd_);
    set_term(term_);
    endwin();
    delscreen(term_);
  }
  if (haveSaved_) ::tcsetattr(inFd_, TCSANOW, &saved_);
  if (term_ && out_) {
    if (!keptNotice_.empty()) std::fprintf(out_, "%s\n", keptNotice_.c_str() + 1);
    for (const std::string& line : LastWords(screen_)) std::fprintf(out_, "%s\n", line.c_str());
  }
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
}

// $TERM's type when this system knows it, else the first fallback it knows,
// with a notice; false when it knows none of them.
bool TerminalConsole::ChooseType(std::string* type) {
  const char* env = std::getenv("TERM");
  const std::string asked = env && *env ? env : "vt100";
  if (KnownTerminal(asked.c_str(), ::fileno(out_))) {
    *type = asked;
    return true;
  }
  for (const char* fallback : kFallbackTypes) {
    if (!KnownTerminal(fallback, ::fileno(out_))) continue;
    *type = fallback;
    typeNotice_ = " Terminal type " + asked + " is unknown here; drawn as " + fallback + ".";
    keptNotice_ = typeNotice_;
    return true;
  }
  return false;
}

// The unknown type's notice first, then the small terminal's.
std::string TerminalConsole::Notice() const {
  return typeNotice_.empty() ? SmallTerminalNotice(cols_, rows_) : typeNotice_;
}

void TerminalConsole::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  colours_ = (COLORS >= 16 && COLOR_PAIRS >= 128) ? 16 : (COLORS >= 8 && COLOR_PAIRS >= 64 ? 8 : 0);
  if (!colours_) return;
  // Pair 0 is the terminal's own default and cannot be redefined. With a
  // pair to spare every colour is explicit; otherwise pair 0 is taken to be
  // light grey on black, the PC's normal colour.
  pairZeroIsNormal_ = COLOR_PAIRS < 8 * colours_ + 1;
  if (pairZeroIsNormal_) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < colours_; ++fg) {
      short pair = PairOf(fg, bg);
      if (pair == 0) continue;
      short cfg = static_cast<short>(kPcToCurses[fg & 7] + (fg >= 8 ? 8 : 0));
      init_pair(pair, cfg, kPcToCurses[bg]);
    }
}

// Pairs are numbered by background and foreground; when pair 0 stands for
// light grey on black, that one and black on black trade places.
short TerminalConsole::PairOf(int fg, int bg) const {
  const int n = bg * colours_ + fg;
  if (!pairZeroIsNormal_) return static_cast<short>(n + 1);
  return static_cast<short>(n == 7 ? 0 : n == 0 ? 7 : n);
}

// The PC attribute byte as curses attributes and a colour pair.
attr_t TerminalConsole::CellAttrs(uint8_t attr, short* pair) const {
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  attr_t a = (attr & 0x80) ? A_BLINK : A_NORMAL;
  *pair = 0;
  if (colours_ == 16) {
    *pair = PairOf(fg, bg);
  } else if (colours_ == 8) {
    *pair = PairOf(fg & 7, bg);
    if (fg >= 8) a |= A_BOLD;
  } else {
    if (fg >= 8) a |= A_BOLD;
    if (bg != 0) a |= A_REVERSE;
  }
  return a;
}

void TerminalConsole::DrawCell(int row, int col, Cell c) {
  wchar_t text[2] = {static_cast<wchar_t>(Cp437::Table().ToUnicode(c.ch)), 0};
  short pair;
  attr_t a = CellAttrs(c.attr, &pair);
  cchar_t cc;
  setcchar(&cc, text, a, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &cc);  // the bottom-right cell reports ERR, yet is drawn
}

void TerminalConsole::PlaceCursor() {
  const CursorShape s = screen_.Shape();
  const int mode = screen_.CursorHidden() ? 0 : (s.start == 0 ? 2 : 1);
  if (mode != cursorMode_) {
    curs_set(mode);
    cursorMode_ = mode;
  }
  const int r = screen_.CursorRow(), c = screen_.CursorCol();
  const int at = TerminalRowOf(r, rows_);
  if (at != 0 && c <= cols_) move(at - 1, c - 1);
}

// A resized terminal is redrawn whole; true when the size changed.
bool TerminalConsole::CheckSize() {
  winsize ws{};
  if (::ioctl(::fileno(out_), TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == rows_ && ws.ws_col == cols_) return false;
  resizeterm(ws.ws_row, ws.ws_col);
  rows_ = LINES;
  cols_ = COLS;
  clear();
  return true;
}

void TerminalConsole::Present() {
  if (CheckSize()) {
    shownValid_ = false;
    noticeUntilMs_ = Notice().empty() ? 0 : MonotonicMs() + kNoticeMs;
  }
  if (noticeUntilMs_ && MonotonicMs() >= noticeUntilMs_) {
    noticeUntilMs_ = 0;  // the status line comes back in the notice's place
    typeNotice_.clear();
    shownValid_ = false;
  }
  if (shownValid_ && screen_.Version() == version_) return;
  version_ = screen_.Version();
  const int cols = std::min(cols_, TextScreen::kCols);
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    const int at = TerminalRowOf(r, rows_);
    if (at == 0) continue;
    for (int c = 1; c <= cols; ++c) {
      Cell cell = screen_.At(c, r);
      Cell& shown = shown_[(r - 1) * TextScreen::kCols + (c - 1)];
      if (shownValid_ && shown == cell) continue;
      DrawCell(at, c, cell);
      shown = cell;
    }
  }
  if (noticeUntilMs_) ShowNotice();
  shownValid_ = true;
  PlaceCursor();
  refresh();
}

// For a few seconds after the start or a resize, the last row says why the
// screen is cut, or which terminal type stands in for an unknown one.
void TerminalConsole::ShowNotice() {
  const std::string notice = Notice();
  for (int c = 1; c <= cols_; ++c) {
    const char ch = c <= static_cast<int>(notice.size()) ? notice[c - 1] : ' ';
    DrawCell(rows_, c, Cell{static_cast<uint8_t>(ch), 0x4F});
  }
  shownValid_ = false;  // the status line's cells are drawn again afterwards
}

// Reads what the terminal has typed so far; false when nothing was there.
bool TerminalConsole::ReadAvailable() {
  if (inputGone_) return false;
  pollfd p{inFd_, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (!(p.revents & POLLIN)) {
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) InputGone();
    return false;
  }
  uint8_t buf[256];
  ssize_t n = ::read(inFd_, buf, sizeof buf);
  if (n <= 0) {
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) InputGone();
    return false;
  }
  for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i], keys_);
  return true;
}

// End of file, EIO or a hang-up: the terminal went away (also when it was
// not the controlling terminal, so no SIGHUP came). It is no longer waited
// on, or every wait would wake at once; whoever needs it asks Gone().
void TerminalConsole::InputGone() {
  inputGone_ = true;
  if (wake_) wake_->Unwatch(inFd_);
}

void TerminalConsole::Pump() {
  const int64_t now = MonotonicMs();
  while (ReadAvailable()) lastByteMs_ = now;
  // The bytes of one key come together; an ESC with nothing after it for a
  // moment was the Escape key.
  if (decoder_.Pending() && now - lastByteMs_ >= kEscWaitMs) decoder_.Flush(keys_);
}

}  // namespace

int TerminalRowOf(int screenRow, int terminalRows) {
  if (terminalRows >= TextScreen::kRows) return screenRow;
  if (terminalRows < 1) return 0;
  if (screenRow == TextScreen::kRows) return terminalRows;
  return screenRow < terminalRows ? screenRow : 0;
}

std::string SmallTerminalNotice(int terminalCols, int terminalRows) {
  if (terminalCols >= TextScreen::kCols && terminalRows >= TextScreen::kRows) return "";
  std::string n = " This terminal is " + std::to_string(terminalCols) + "x" + std::to_string(terminalRows) +
                  "; the bar's screen is 80x25.";
  if (terminalRows == TextScreen::kRows - 1) n += " Row 24 is not shown.";
  if (terminalRows < TextScreen::kRows - 1 && terminalRows > 1)
    n += " Rows " + std::to_string(terminalRows) + "-24 are not shown.";
  if (terminalCols < TextScreen::kCols) n += " Columns beyond " + std::to_string(terminalCols) + " are cut.";
  return n;
}

std::unique_ptr<ConsoleHost> MakeTerminalConsole(TextScreen& screen, Keyboard& keys, int inFd,
                                                 int outFd, InputSignal* wake, bool metaLetters) {
  auto console = std::make_unique<TerminalConsole>(screen, keys, inFd, wake, metaLetters);
  if (!console->Start(outFd)) return std::make_unique<HeadlessConsole>();
  return console;
}

}  // namespace kiv::platform
