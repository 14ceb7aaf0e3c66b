// The terminal console on a pseudo-terminal, read back through a terminal
// emulator: what the sysop would see.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/ConsoleHost.h"
#include "platform/InputSignal.h"
#include "platform/SysopConsole.h"

using namespace kiv::platform;

namespace {

class PtyTerminal {
 public:
  PtyTerminal(int rows, int cols, const char* term) : rows_(rows), cols_(cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ok_ = ::openpty(&master_, &slave_, nullptr, nullptr, &ws) == 0;
    ::setenv("TERM", term, 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vs_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(vs_, 1);
  }
  ~PtyTerminal() {
    vterm_free(vt_);
    if (ok_) {
      ::close(master_);
      ::close(slave_);
    }
  }
  bool Ok() const { return ok_; }
  int Slave() const { return slave_; }

  // Feeds everything the console wrote into the emulator; returns the count.
  size_t Drain() {
    size_t total = 0;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    while (::poll(&p, 1, 300) > 0) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      vterm_input_write(vt_, buf, static_cast<size_t>(n));
      total += static_cast<size_t>(n);
    }
    return total;
  }
  void Type(const std::string& bytes) { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  VTermScreenCell CellAt(int col, int row) const {  // 1-based, as the text screen counts
    VTermScreenCell c{};
    vterm_screen_get_cell(vs_, VTermPos{row - 1, col - 1}, &c);
    return c;
  }
  std::string RowText(int row) const {
    std::string t;
    for (int c = 1; c <= cols_; ++c) {
      const uint32_t ch = CellAt(c, row).chars[0];
      t += ch == 0 ? ' ' : ch < 128 ? static_cast<char>(ch) : '?';
    }
    t.erase(t.find_last_not_of(' ') + 1);
    t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
    return t;
  }
  VTermPos Cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

 private:
  int rows_, cols_;
  int master_ = -1, slave_ = -1;
  bool ok_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* vs_ = nullptr;
};

int IndexOf(const VTermColor& c) { return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -1; }

// Reads keys until n codes came or a generous time passed.
std::vector<int> ReadKeys(Keyboard& keys, size_t n) {
  std::vector<int> got;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (got.size() < n && std::chrono::steady_clock::now() < until) {
    if (keys.KeyPressed())
      got.push_back(keys.ReadKey());
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

TEST(TerminalConsole, BoxCharactersColoursAndCursorReachTheTerminal) {
  struct Case {
    const char* term;
    int brightYellow;  // the index the terminal gets for PC colour 14
    bool bold;         // 8-colour terminals show bright colours in bold
  } cases[] = {{"xterm-256color", 11, false}, {"xterm", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    PtyTerminal pty(25, 80, c.term);
    ASSERT_TRUE(pty.Ok());
    TextScreen screen;
    Keyboard keys;
    auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), nullptr);
    ASSERT_FALSE(console->Headless());
    screen.Put(1, 1, {196, 7});
    screen.Put(2, 1, {179, MakeAttr(14, 1)});
    screen.Put(3, 1, {27, 7});
    screen.Put(4, 1, {'*', MakeAttr(16 + 4, 0)});  // blinking red
    screen.Put(80, 25, {'E', 7});
    screen.GotoXY(10, 5);
    console->Present();
    ASSERT_GT(pty.Drain(), 0u);
    EXPECT_EQ(pty.CellAt(1, 1).chars[0], 0x2500u);
    EXPECT_EQ(pty.CellAt(2, 1).chars[0], 0x2502u);
    EXPECT_EQ(pty.CellAt(3, 1).chars[0], 0x2190u);
    EXPECT_EQ(pty.CellAt(80, 25).chars[0], static_cast<uint32_t>('E'));
    VTermScreenCell box = pty.CellAt(2, 1);
    EXPECT_EQ(IndexOf(box.fg), c.brightYellow);
    EXPECT_EQ(IndexOf(box.bg), 4);  // blue
    EXPECT_EQ(box.attrs.bold != 0, c.bold);
    EXPECT_NE(IndexOf(pty.CellAt(1, 1).fg), c.brightYellow);
    EXPECT_EQ(pty.CellAt(1, 1).attrs.blink, 0u);
    EXPECT_EQ(pty.CellAt(4, 1).attrs.blink, 1u);
    EXPECT_EQ(IndexOf(pty.CellAt(4, 1).fg), 1);
    EXPECT_EQ(pty.Cursor().row, 4);
    EXPECT_EQ(pty.Cursor().col, 9);
  }
}

TEST(TerminalConsole, RedrawsOnlyWhatChanged) {
  PtyTerminal pty(25, 80, "xterm-256color");
  ASSERT_TRUE(pty.Ok());
  TextScreen screen;
  Keyboard keys;
  auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), nullptr);
  screen.ClearWindow();
  screen.Write("A full first screen of text");
  console->Present();
  pty.Drain();
  console->Present();  // nothing changed: nothing sent
  EXPECT_EQ(pty.Drain(), 0u);
  screen.Put(40, 12, {'#', MakeAttr(12, 0)});
  console->Present();
  // One cell: a cursor move, a colour and a character, not a screen.
  EXPECT_LT(pty.Drain(), 80u);
  EXPECT_EQ(pty.CellAt(40, 12).chars[0], static_cast<uint32_t>('#'));
  EXPECT_EQ(pty.CellAt(1, 1).chars[0], static_cast<uint32_t>('A'));
}

TEST(TerminalConsole, ASmallTerminalShowsWhatFits) {
  PtyTerminal pty(10, 40, "xterm-256color");
  ASSERT_TRUE(pty.Ok());
  TextScreen screen;
  Keyboard keys;
  auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), nullptr);
  screen.Put(40, 9, {'Z', 7});
  screen.Put(40, 10, {'Y', 7});  // a row the status line's place leaves out
  screen.Put(80, 25, {'Q', 7});
  screen.GotoXY(70, 20);  // off the terminal
  console->Present();
  pty.Drain();
  EXPECT_EQ(pty.CellAt(40, 9).chars[0], static_cast<uint32_t>('Z'));
  // The last row is the status line's; for now it says why the screen is cut.
  EXPECT_EQ(pty.CellAt(2, 10).chars[0], static_cast<uint32_t>('T'));
  EXPECT_NE(pty.CellAt(40, 10).chars[0], static_cast<uint32_t>('Y'));
}

TEST(TerminalConsole, TypedKeysArriveAsPcKeysAndWakeTheWait) {
  PtyTerminal pty(25, 80, "xterm");
  ASSERT_TRUE(pty.Ok());
  TextScreen screen;
  Keyboard keys;
  InputSignal wake;
  auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), &wake);
  pty.Type("\x1b[Ax\x7f\x1bq");
  wake.Wait(5000);  // returns as soon as the bytes are there
  EXPECT_EQ(ReadKeys(keys, 6), (std::vector<int>{0, scan::kUp, 'x', 8, 0, scan::AltLetter('q')}));
  pty.Type("\x1b");  // a lone ESC, after its short wait
  EXPECT_EQ(ReadKeys(keys, 1), (std::vector<int>{27}));
}

TEST(TerminalConsole, DestroyingTheConsoleRestoresTheTerminal) {
  PtyTerminal pty(25, 80, "xterm");
  ASSERT_TRUE(pty.Ok());
  termios before{}, during{}, after{};
  ASSERT_EQ(::tcgetattr(pty.Slave(), &before), 0);
  TextScreen screen;
  Keyboard keys;
  {
    auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), nullptr);
    ASSERT_EQ(::tcgetattr(pty.Slave(), &during), 0);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  }
  ASSERT_EQ(::tcgetattr(pty.Slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  // The keyboard no longer calls into the destroyed console.
  EXPECT_FALSE(keys.KeyPressed());
}

// A terminal type this system does not know (a newer terminal's, over ssh)
// is drawn as a common one, and the sysop is told on the last row.
TEST(TerminalConsole, AnUnknownTerminalTypeIsDrawnAsAKnownOneWithANotice) {
  PtyTerminal pty(25, 80, "no-such-terminal-kiv");
  ASSERT_TRUE(pty.Ok());
  TextScreen screen;
  Keyboard keys;
  auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), nullptr);
  ASSERT_FALSE(console->Headless());
  screen.SetAttr(0x0E);
  screen.Write("The Kiv");
  console->Present();
  pty.Drain();
  EXPECT_EQ(pty.RowText(1), "The Kiv");
  EXPECT_EQ(IndexOf(pty.CellAt(1, 1).fg), 11) << "256 colours, as xterm-256color";
  EXPECT_EQ(pty.RowText(25), "Terminal type no-such-terminal-kiv is unknown here; drawn as xterm-256color.");
  EXPECT_EQ(IndexOf(pty.CellAt(1, 25).bg), 1) << "on red";
}

// What the program said last (why it stopped) is written again once the
// terminal is given back, since leaving the alternate screen takes it away.
TEST(TerminalConsole, TheLastLinesAreWrittenAgainAfterTheTerminalIsGivenBack) {
  PtyTerminal pty(25, 80, "no-such-terminal-kiv");
  ASSERT_TRUE(pty.Ok());
  TextScreen screen;
  Keyboard keys;
  {
    auto console = MakeTerminalConsole(screen, keys, pty.Slave(), pty.Slave(), nullptr);
    screen.Write("a bar drawing\r\n");
    screen.Write("\xBA frame \xBA\r\n");  // a drawing's row ends the last words above
    screen.Write("TIME.DAT GONE!\r\nRuntime error 2\r\n");
    screen.GotoXY(1, 25);
    screen.Write("status line");
    screen.GotoXY(1, 5);
    console->Present();
    pty.Drain();
  }
  pty.Drain();
  std::string after;
  for (int r = 1; r <= 25; ++r) after += pty.RowText(r) + "\n";
  const std::string expected =
      "Terminal type no-such-terminal-kiv is unknown here; drawn as xterm-256color.\n"
      "TIME.DAT GONE!\nRuntime error 2\n";
  EXPECT_NE(after.find(expected), std::string::npos) << after;
  EXPECT_EQ(after.find("frame", after.find("drawn as")), std::string::npos) << "only the last words";
  EXPECT_EQ(after.find("a bar drawing", after.find("drawn as")), std::string::npos);
  EXPECT_EQ(after.find("status line", after.find("drawn as")), std::string::npos);
}

// A line the sysop must mend reaches standard error after the end, even
// while a terminal was shown (where local-only lines are not logged).
TEST(SysopConsole, ALineKeptForTheEndReachesStandardErrorOnceTheTerminalIsGivenBack) {
  PtyTerminal pty(25, 80, "xterm-256color");
  ASSERT_TRUE(pty.Ok());
  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  const int savedErr = ::dup(2);
  ::dup2(err[1], 2);
  std::string during;
  {
    TextScreen screen;
    Keyboard keys;
    SysopConsole console(screen, keys, nullptr);
    ASSERT_TRUE(console.UseDevice(::ttyname(pty.Slave())));
    console.LogLine("a local line, shown on the screen");
    console.KeepForEnd("  ERROR 5 with file kivplay.lck File access denied (Permission denied)");
    pollfd p{err[0], POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) {
      char buf[256];
      during.assign(buf, static_cast<size_t>(std::max<ssize_t>(0, ::read(err[0], buf, sizeof buf))));
    }
    pty.Drain();
  }
  ::dup2(savedErr, 2);
  ::close(savedErr);
  ::close(err[1]);
  std::string after;
  char buf[256];
  for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) after.append(buf, static_cast<size_t>(n));
  ::close(err[0]);
  EXPECT_EQ(during, "");
  EXPECT_EQ(after, "  ERROR 5 with file kivplay.lck File access denied (Permission denied)\n");
}

}  // namespace

namespace {

TEST(SmallTerminal, TheStatusLineKeepsTheLastRowAndTheSysopIsTold) {
  struct Case {
    int rows;
    std::vector<int> shown;  // terminal row of screen rows 1, 23, 24, 25
  } cases[] = {{25, {1, 23, 24, 25}}, {50, {1, 23, 24, 25}}, {24, {1, 23, 0, 24}}, {10, {1, 0, 0, 10}}, {1, {0, 0, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    int i = 0;
    for (int screenRow : {1, 23, 24, 25}) EXPECT_EQ(kiv::platform::TerminalRowOf(screenRow, c.rows), c.shown[i++]) << screenRow;
  }
  EXPECT_EQ(kiv::platform::SmallTerminalNotice(80, 25), "");
  EXPECT_EQ(kiv::platform::SmallTerminalNotice(132, 43), "");
  EXPECT_EQ(kiv::platform::SmallTerminalNotice(80, 24),
            " This terminal is 80x24; the bar's screen is 80x25. Row 24 is not shown.");
  EXPECT_NE(kiv::platform::SmallTerminalNotice(60, 20).find("Rows 20-24 are not shown. Columns beyond 60 are cut."),
            std::string::npos);
}

}  // namespace
