// Output figures: bytes and time for one full coloured screen written with
// the colour codes, against the same screen with a full colour sequence at
// every change; and the local ANSI interpreter's throughput.
#include <chrono>
#include <cstdio>
#include <string>

#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/CallerLine.h"
#include "support/LocalKit.h"
#include "term/Output.h"

namespace {

using kiv::term::AnsiBackgroundCode;
using kiv::term::AnsiForegroundCode;

// Keeps the carrier up and never offers a key, so only the output side is at work. Bytes are
// stored only while keep is set; the timed screens are merely counted.
class CountingLine final : public kiv::term::CallerLine {
 public:
  void Send(uint8_t b) override {
    ++bytes;
    if (keep) kept.push_back(static_cast<char>(b));
  }
  bool DataWaiting() override { return false; }
  uint8_t Receive() override { return 0; }
  bool Carrier() override { return true; }
  size_t bytes = 0;
  bool keep = false;
  std::string kept;
};

// A bar-like screen: title bar, a walled floor with tables and characters,
// and a status panel on the right.
std::string BarScreen() {
  std::string s = "`r1`%  The Kiv                                                   `$Day 12  `!23:41  `r0";
  for (int row = 2; row <= 24; ++row) {
    s += "`3\xb3";
    for (int col = 2; col < 58; ++col) {
      // Scatters the floor by a fixed formula, so each run writes the same screen. Row 2, column
      // 21 gives 14 + 273 = 287 = 7 * 41, so v is 0 and the cell is a table numbered 1 + 23 % 9 =
      // 6.
      const int v = (row * 7 + col * 13) % 41;
      if (v == 0) s += "`$" + std::to_string(1 + (row + col) % 9);
      else if (v < 4) s += "`6\xdb";
      else if (v == 5) s += "`b*";
      else s += "`8.";
    }
    s += "`3\xb3 ";
    const std::string label = row % 2 ? "`9Money    " : "`9Turns    ";
    s += label + "`%" + std::to_string(10000 + row * 371) + "`0 ok   ";
    // The last row gets no line break, which would scroll the 24-row window.
    s += row < 24 ? "`\\" : "";
  }
  return s;
}

// Gives the colour number behind a code letter, or -1 if it sets no foreground. '*' is 0, '9' is
// 9, '0' is 10 and '%' is 15; from 16 up the blink bit is set, so 'b' is 20 = 16 + 4.
int CodeColour(char c) {
  static const std::string kCodes = "*123456789";
  static const std::string kBright = "0!@#$%";
  if (const size_t k = kCodes.find(c); k != std::string::npos) return int(k);
  if (const size_t k = kBright.find(c); k != std::string::npos) return 10 + int(k);
  if (c == 'b') return 20;
  if (c == 'y') return 30;
  if (c == '^') return 31;
  return -1;
}

// The same screen as a naive writer would send it: the whole colour state at
// every colour change.
size_t NaiveBytes(const std::string& coded) {
  size_t bytes = 0;
  int fg = 7, bg = 0;
  for (size_t i = 0; i < coded.size(); ++i) {
    // A backquote at the very end has no code letter after it and counts as an ordinary byte.
    if (coded[i] != '`' || i + 1 >= coded.size()) {
      ++bytes;
      continue;
    }
    const char c = coded[++i];
    int nfg = fg, nbg = bg;
    if (CodeColour(c) >= 0) nfg = CodeColour(c);
    if (c == 'r' && i + 1 < coded.size() && coded[i + 1] >= '0' && coded[i + 1] <= '7') nbg = coded[++i] - '0';
    if (c == '\\') bytes += 2;
    // A code that leaves both colours as they were costs nothing, so a run of "`8." cells pays for
    // one sequence and then a byte per dot.
    if (nfg == fg && nbg == bg) continue;
    fg = nfg;
    bg = nbg;
    // The leading 0 resets everything, so bold and blink must be given again each time. Colour 14
    // adds only "1;", 20 only "5;", and 30 = 16 + 8 + 6 adds both.
    std::string seq = "\x1b[0;";
    if (fg & 8) seq += "1;";
    if (fg & 16) seq += "5;";
    seq += std::to_string(AnsiForegroundCode(fg)) + ";" + std::to_string(AnsiBackgroundCode(bg)) + "m";
    bytes += seq.size();
  }
  return bytes;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  kiv::test::TestPlatform tp;
  kiv::test::LocalKit kit(tp.Get());
  kiv::term::Output& out = kit.output;
  CountingLine line;
  out.SetLine(&line);
  out.SetLocalMode(false);
  out.SetColourReady(true);
  out.SetLocalAnsi(true);
  tp.screen.SetWindow(1, 1, 80, 24);

  const std::string screen = BarScreen();
  out.MoveCursor(1, 1);
  // Cleared after the cursor move, so that only the screen's own bytes are compared with
  // NaiveBytes.
  line.bytes = 0;
  line.keep = true;
  out.WriteCoded(screen);
  // Taken now because the timed loop below goes on adding to the line's counter.
  const size_t sent = line.bytes;
  const std::string oneScreen = line.kept;
  line.keep = false;
  const size_t naive = NaiveBytes(screen);

  constexpr int kScreens = 3000;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kScreens; ++i) {
    out.MoveCursor(1, 1);
    out.WriteCoded(screen);
  }
  const double perScreen = Seconds(std::chrono::steady_clock::now() - t0) / kScreens;

  std::printf("full coloured 80x24 screen through WriteCoded\n");
  std::printf("  bytes sent            %zu\n", sent);
  std::printf("  full sequence bytes   %zu\n", naive);
  std::printf("  ratio                 %.3f\n", double(sent) / double(naive));
  std::printf("  time per screen       %.1f us (both screens)\n", perScreen * 1e6);
  // Each byte takes ten bits on the line, eight of data with a start and a stop bit, so 3840 bytes
  // would last one second.
  std::printf("  at 38400 bps          %.2f s on the line\n", sent * 10.0 / 38400.0);

  // The interpreter alone, on what the caller received.
  std::string stream;
  while (stream.size() < (8u << 20)) stream += "\x1b[1;1H" + oneScreen;
  kiv::platform::TextScreen local;
  local.SetWindow(1, 1, 80, 24);
  kiv::term::Ansi interp(local);
  t0 = std::chrono::steady_clock::now();
  constexpr size_t kChunk = 4096;
  // The cuts fall wherever 4096 bytes end, even inside a sequence, so the interpreter has to carry
  // a half-read one into the next call.
  for (size_t at = 0; at < stream.size(); at += kChunk)
    interp.AnsiWrite(std::string_view(stream).substr(at, kChunk));
  const double secs = Seconds(std::chrono::steady_clock::now() - t0);
  std::printf("ANSI interpreter (AnsiWrite, 4 KiB calls)\n");
  std::printf("  input                 %.1f MB\n", stream.size() / 1e6);
  std::printf("  throughput            %.1f MB/s\n", stream.size() / 1e6 / secs);
  return 0;
}
