// The FOSSIL driver through the selection layer, against a FOSSIL that
// records every call.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "door/NodeSettings.h"
#include "serial/SerialLayer.h"
#include "platform/IoThread.h"
#include "platform/Signals.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"

namespace kiv::serial {
namespace {

// A scripted FOSSIL: it logs each call and answers from the members below, which a test sets to
// choose signature, carrier, waiting input and buffer room.
struct RecordingFossil : platform::FossilInterrupt {
  struct Call {
    uint8_t function, al;
    uint16_t bx, dx;
  };
  void Int14(platform::FossilRegs& r) override {
    // Logged before the switch, because the answers overwrite ax and with it the function number.
    calls.push_back({r.Ah(), r.Al(), r.bx, r.dx});
    switch (r.Ah()) {
      case 0x02:
        // With nothing queued it returns the time-out value 0x8000 at once instead of waiting for
        // a byte, so a test cannot hang here.
        r.ax = incoming.empty() ? 0x8000 : incoming.front();
        if (!incoming.empty()) incoming.pop_front();
        break;
      case 0x03:
        // 0x0100 reports a byte waiting and 0x80 the carrier; 0x6008 is set in every answer. An
        // idle line with a caller reads 0x6088, and 0x6188 once input is queued.
        r.ax = static_cast<uint16_t>(0x6008 | (incoming.empty() ? 0 : 0x0100) | (carrier ? 0x80 : 0));
        break;
      case 0x04:
        r.ax = answer;
        break;
      case 0x01:
        sent.push_back(r.Al());
        r.ax = 0x6008;
        break;
      case 0x19: {
        // Takes no more than the room left and reports that count in ax, leaving the rest to the
        // sender. Room never grows back by itself: with 3 left, six bytes offered give 3, and the
        // next call gives 0.
        const uint16_t taken = std::min<uint16_t>(r.cx, room);
        if (taken > 0) blocks.emplace_back(reinterpret_cast<const char*>(r.esdi), taken);
        room = static_cast<uint16_t>(room - taken);
        r.ax = taken;
        break;
      }
      default:
        break;
    }
  }
  std::vector<uint8_t> Functions() const {
    std::vector<uint8_t> f;
    for (const Call& c : calls) f.push_back(c.function);
    return f;
  }
  // Returns the first matching call, or null if there was none. The pointer goes into the calls
  // vector, so it must not be kept across another FOSSIL call, which may move the elements.
  const Call* Find(uint8_t function) const {
    for (const Call& c : calls)
      if (c.function == function) return &c;
    return nullptr;
  }
  std::vector<Call> calls;
  std::deque<uint8_t> incoming;
  std::vector<uint8_t> sent;
  std::vector<std::string> blocks;  // what each block write took
  uint16_t room = 0xFFFF;           // left in the transmit buffer
  bool carrier = true;
  uint16_t answer = 0x1954;
};

// Builds a layer wired to the recording FOSSIL but does not open it, so a test can still change
// node or fossil before OpenCallerLine.
struct FossilLine {
  explicit FossilLine(uint8_t comPort = 2, int32_t baud = 38400) {
    node.comPort = comPort;
    node.baudRate = baud;
    node.useFossil = true;
    layer.UseFossil(fossil);
    layer.SelectFossil();
  }
  test::TestPlatform tp;
  test::LocalKit kit{tp.Get()};
  door::NodeSettings node;
  RecordingFossil fossil;
  // Declared last so that it is destroyed first, while the node, kit and fossil it was given still
  // exist.
  SerialLayer layer{node, kit.input, kit.pf.clock};
};

TEST(FossilDriver, SpeedCodes) {
  struct Case {
    int32_t speed;
    uint8_t code;
  } cases[] = {{300, 0x40},   {600, 0x60},   {1200, 0x80},  {2400, 0xA0},  {4800, 0xC0},
               {9600, 0xE0},  {19200, 0x00}, {38400, 0x20}, {57600, 0x40}, {76800, 0x60},
               {115200, 0x80}, {14400, 0x00}, {0, 0x00},    {-1, 0x00}};
  // The code sits in the top three bits, so only eight exist and the high speeds reuse the low
  // ones: 57600 shares 0x40 with 300, and 115200 shares 0x80 with 1200. A speed not in the list,
  // zero and negative included, gives 0x00, the code of 19200.
  for (const Case& c : cases) EXPECT_EQ(FossilSpeedCode(c.speed), c.code) << c.speed;
}

TEST(FossilDriver, OpeningActivatesThePortAndSetsEightNoneOne) {
  FossilLine f(2, 57600);
  f.layer.OpenCallerLine();
  EXPECT_TRUE(f.layer.OpenResult());
  // The order is deactivate, activate, then set the line parameters.
  ASSERT_EQ(f.fossil.Functions(), (std::vector<uint8_t>{0x05, 0x04, 0x00}));
  EXPECT_EQ(f.fossil.calls[0].dx, 0);  // the port recorded before: none yet
  EXPECT_EQ(f.fossil.calls[1].dx, 1);  // COM2
  EXPECT_EQ(f.fossil.calls[1].bx, 0);
  // The speed code for 57600, 0x40, combined with 0x03 for eight data bits, no parity and one stop
  // bit.
  EXPECT_EQ(f.fossil.calls[2].al, 0x43);
  EXPECT_EQ(f.fossil.calls[2].dx, 1);
}

TEST(FossilDriver, LockedBaudWinsOverTheCallersSpeed) {
  FossilLine f(1, 2400);
  // Set after the layer was built and still honoured, since the settings are read when the line
  // opens.
  f.node.lockedBaud = 19200;
  f.layer.OpenCallerLine();
  ASSERT_NE(f.fossil.Find(0x00), nullptr);
  // 19200 has speed code 0x00, which leaves just the 0x03 of the line format; the caller's 2400
  // would have given 0xA3.
  EXPECT_EQ(f.fossil.Find(0x00)->al, 0x03);
}

TEST(FossilDriver, NoSignatureMeansTheOpenFailed) {
  FossilLine f;
  f.fossil.answer = 0;
  f.layer.OpenCallerLine();
  EXPECT_FALSE(f.layer.OpenResult());
  EXPECT_TRUE(f.layer.PortOpen());  // later calls are made regardless
  f.layer.Send('x');
  EXPECT_EQ(f.fossil.sent, (std::vector<uint8_t>{'x'}));
}

TEST(FossilDriver, ReceiveAndStatusGoThroughTheStatusCall) {
  FossilLine f;
  f.layer.OpenCallerLine();
  EXPECT_FALSE(f.layer.DataWaiting());
  // An empty line reads as 0, the same as a received zero byte, so callers need DataWaiting to
  // tell the two apart.
  EXPECT_EQ(f.layer.Receive(), 0);
  EXPECT_EQ(f.fossil.Find(0x02), nullptr);  // nothing fetched without data ready
  f.fossil.incoming = {'6', 'q'};
  EXPECT_TRUE(f.layer.DataWaiting());
  EXPECT_EQ(f.layer.Receive(), '6');
  EXPECT_EQ(f.layer.Receive(), 'q');
  EXPECT_TRUE(f.layer.Carrier());
  f.fossil.carrier = false;
  EXPECT_FALSE(f.layer.Carrier());
}

TEST(FossilDriver, ClosingFlushesThenDeactivates) {
  FossilLine f(3);
  f.layer.OpenCallerLine();
  // Drops the calls made by the opening, so the list below holds only the purge and the close.
  f.fossil.calls.clear();
  f.layer.SerialPurgeOutput();
  f.layer.CloseCallerLine();
  // 0x09 is the purge; the close itself is 0x08, which waits for output to drain, and then 0x05.
  // Deactivating first could lose what is still queued.
  EXPECT_EQ(f.fossil.Functions(), (std::vector<uint8_t>{0x09, 0x08, 0x05}));
  EXPECT_EQ(f.fossil.calls.back().dx, 2);
  EXPECT_FALSE(f.layer.PortOpen());
}

TEST(FossilDriver, AfterAHangUpSignalClosingDoesNotWaitForOutput) {
  FossilLine f;
  f.layer.OpenCallerLine();
  f.fossil.calls.clear();
  // Must come before the raise: without a handler, SIGHUP ends the test process.
  platform::HangupWatch::Install(nullptr);
  raise(SIGHUP);
  f.layer.CloseCallerLine();
  // The hang-up mark is process-wide, so it is cleared here or later tests would close their lines
  // without the flush.
  platform::HangupWatch::ResetForTests();
  EXPECT_EQ(f.fossil.Functions(), (std::vector<uint8_t>{0x05}));
}

TEST(FossilDriver, KeepFossilLeavesTheBbsSetUpAlone) {
  FossilLine f(2, 38400);
  f.node.keepFossil = true;
  f.layer.OpenCallerLine();
  EXPECT_TRUE(f.layer.OpenResult());
  f.fossil.incoming = {'y'};
  EXPECT_EQ(f.layer.Receive(), 'y');
  f.layer.Send('o');
  EXPECT_TRUE(f.layer.Carrier());
  f.layer.CloseCallerLine();
  for (const RecordingFossil::Call& c : f.fossil.calls) {
    EXPECT_NE(c.function, 0x00);
    EXPECT_NE(c.function, 0x04);
    EXPECT_NE(c.function, 0x05);
    // Even without an opening call, every request must name COM2, which is port 1 counted from
    // zero.
    EXPECT_EQ(c.dx, 1);
  }
  EXPECT_NE(f.fossil.Find(0x01), nullptr);
  EXPECT_NE(f.fossil.Find(0x02), nullptr);
  // The closing still flushes; only the deactivation is left out.
  EXPECT_NE(f.fossil.Find(0x08), nullptr);
}

// What is written between two waits goes to the FOSSIL in one block write;
// a full transmit buffer is waited on byte by byte.
TEST(FossilDriver, TextGoesOutInOneBlockWriteAtTheNextWait) {
  FossilLine f;
  f.layer.OpenCallerLine();
  f.layer.SendText("Hello, ");
  f.layer.SendText("caller.");
  EXPECT_TRUE(f.fossil.blocks.empty()) << "nothing before the program waits";
  // The wait is what pushes the collected text out, so both pieces arrive as one block.
  f.tp.clock.Sleep(10);
  EXPECT_EQ(f.fossil.blocks, (std::vector<std::string>{"Hello, caller."}));
  EXPECT_TRUE(f.fossil.sent.empty());

  // Room for three of the six bytes: the block write takes "abc", and the rest follows through
  // function 0x01 one at a time.
  f.fossil.room = 3;
  f.layer.SendText("abcdef");
  f.tp.clock.WaitForInput(10);
  EXPECT_EQ(f.fossil.blocks.back(), "abc");
  EXPECT_EQ(f.fossil.sent, (std::vector<uint8_t>{'d', 'e', 'f'}));

  f.layer.SendText("dropped");
  f.layer.SerialPurgeOutput();
  f.tp.clock.Sleep(10);
  EXPECT_EQ(f.fossil.blocks.size(), 2u) << "purged before it went out";
}

// The resident FOSSIL itself, on a socket pair.
TEST(FossilService, AnswersOnItsOwnPortOnly) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  auto wire = platform::SerialWire::FromDescriptor(sv[0], true);
  platform::IoThread io(*wire);
  platform::FossilService fossil(io, *wire, 2);
  io.Start();
  // Packs the function into the high byte of ax and al into the low one, and returns the registers
  // as the service left them.
  auto call = [&](uint8_t fn, uint16_t dx, uint8_t al = 0) {
    platform::FossilRegs r;
    r.ax = static_cast<uint16_t>(fn << 8 | al);
    r.dx = dx;
    fossil.Int14(r);
    return r;
  };
  EXPECT_NE(call(0x04, 0).ax, 0x1954);
  // Another port gets no status bits at all, not even the one that is always set.
  EXPECT_EQ(call(0x03, 0).ax, 0);
  EXPECT_EQ(call(0x04, 2).ax, 0x1954);
  uint16_t status = call(0x03, 2).ax;
  EXPECT_EQ(status & 0x6088, 0x6088);  // room, all sent, always-set bit, carrier
  EXPECT_FALSE(status & 0x0100);
  platform::FossilRegs tick = call(0x07, 2);
  // The tick answer names the PC's timer interrupt, 0x1C, and its period of about 55 milliseconds.
  EXPECT_EQ(tick.Al(), 0x1C);
  EXPECT_EQ(tick.dx, 55);
  ASSERT_EQ(write(sv[1], "k", 1), 1);
  platform::FossilRegs got = call(0x02, 2);  // waits for the byte
  EXPECT_EQ(got.ax, 'k');
  close(sv[1]);
  // The I/O thread notices the closed end in its own time, so the status is polled, for at most
  // 500 rounds.
  for (int i = 0; i < 500 && (call(0x03, 2).ax & 0x80); ++i) io.WaitSince(io.Mark(), 10);
  EXPECT_FALSE(call(0x03, 2).ax & 0x80);
  EXPECT_EQ(call(0x02, 2).ax, 0x8000);  // nothing will come: time-out, not a hang
}

TEST(FossilService, BlockWriteTakesWhatFitsAndSendsItInOneGo) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  auto wire = platform::SerialWire::FromDescriptor(sv[0], true);
  platform::IoThread io(*wire);
  platform::FossilService fossil(io, *wire, 0);
  io.Start();
  const std::string text = "\x1b[2J\x1b[1;1fThe Kiv";
  auto block = [&](uint16_t dx, const uint8_t* bytes, size_t n) {
    platform::FossilRegs r;
    r.ax = 0x1900;
    // cx holds 16 bits, so a length above 65535 would wrap here.
    r.cx = static_cast<uint16_t>(n);
    r.dx = dx;
    r.esdi = bytes;
    fossil.Int14(r);
    return static_cast<size_t>(r.ax);
  };
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  EXPECT_EQ(block(1, bytes, text.size()), 0u) << "another port takes nothing";
  EXPECT_EQ(block(0, bytes, text.size()), text.size());
  std::string got;
  // A stream socket may deliver the text in pieces, so the loop reads until the full length is in.
  while (got.size() < text.size()) {
    char buf[64];
    ssize_t n = read(sv[1], buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, text);
  // A buffer with less room than asked takes only what fits.
  std::vector<uint8_t> lots(platform::IoThread::kQueueSize + 100, 'x');
  // An upper bound rather than an exact count, as the room left depends on what the I/O thread has
  // already moved on.
  EXPECT_LE(block(0, lots.data(), lots.size()), platform::IoThread::kQueueSize);
  close(sv[1]);
}

}  // namespace
}  // namespace kiv::serial
