// The internal driver at register level, on a PC whose I/O thread is played
// by the test itself: each wait of the driver runs one round of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "serial/UartDriver.h"
#include "platform/ExitChain.h"
#include "platform/Uart8250.h"

namespace kiv::serial {
namespace {

using platform::uart::kIer;
using platform::uart::kIir;

// Plays the whole PC on one thread: the UART sits on the bus and on one interrupt line, and no
// byte moves or interrupt fires until a test calls Round or Arrive, or the driver waits and so
// lands in WaitSince. Tests open a port on the driver, then compare what it left in the registers,
// the masks and `sent`. Modem inputs start all on, so a test needing a lost carrier or a withheld
// clear-to-send must switch them itself. The bus, the controllers and the setup callback refer to
// this object, so it must stay where it was built.
struct SyncPc : platform::LineWaiter {
  SyncPc(uint16_t base, uint8_t irq) : base(base) {
    bus.Attach(base, 8, uart);
    pics.AttachSource(irq, uart);
    uart.SetModemInputs(true, true, true);
    uart.SetLineSetup([this](uint16_t d, uint8_t l) {
      setDivisor = d;
      setLcr = l;
    });
  }
  // What the I/O thread does in one round: the transmitter sends what it
  // holds, and interrupts are delivered until none is pending.
  void Round() {
    // The bound keeps a handler that never quiets its interrupt from hanging the test.
    for (int i = 0; i < 10000; ++i) {
      uint8_t b;
      bool moved = uart.TakeForLine(b);
      if (moved) sent.push_back(static_cast<char>(b));
      // Deliver comes first in the condition so that it runs even when a byte has moved: emptying
      // the transmitter can raise the interrupt whose handler loads the next bytes, and another
      // pass then takes those.
      if (pics.Deliver() == 0 && !moved) break;
    }
  }
  // Running a round for each byte lets the handler collect it before the next comes; without the
  // FIFO, two in a row would overrun the receiver.
  void Arrive(uint8_t b) {
    uart.ReceiveFromLine(b);
    Round();
  }
  uint64_t Mark() override { return rounds; }
  // Never blocks and ignores its mark and timeout. The hook runs before the round, so a modem
  // change made there is in force when interrupts are delivered.
  void WaitSince(uint64_t, int) override {
    ++rounds;
    if (duringWait) duringWait();
    Round();
  }

  uint16_t base;
  // Declared ahead of the controllers, which are built from it.
  platform::IoBus bus;
  platform::Pic8259Pair pics{bus};
  platform::Uart8250 uart;
  std::string sent;
  uint64_t rounds = 0;
  std::function<void()> duringWait;
  // -1 means the setup callback has not run, a value no divisor or line control byte can take.
  int setDivisor = -1, setLcr = -1;
};

// Ports count from 1, so port 1 fills entry 0. Nothing checks the range: port must be 1 to 4.
std::array<door::PortEntry, 4> TableWith(int port, door::PortEntry e) {
  std::array<door::PortEntry, 4> t = door::kStandardPorts;
  t[port - 1] = e;
  return t;
}

struct Fixture {
  explicit Fixture(door::PortEntry e = {0x3F8, 4}, int port = 1) : pc(e.base, e.irq), port(port) {
    driver.SetPortTable(TableWith(port, e));
  }
  // Must precede the driver, which is built on this PC's bus, controllers and waiter.
  SyncPc pc;
  UartDriver driver{pc.bus, pc.pics, pc};
  int port;
};

// The divisor is 115200 / speed, so 9600 gives 12. The ends are clamped: 110 gets the divisor of
// 300, and 230400 gets 1, since 0 would be no usable divisor.
TEST(UartDriver, SpeedProgramsDivisorAndLineControl) {
  struct Case {
    int32_t speed;
    uint16_t divisor;
  } cases[] = {{38400, 3}, {19200, 6}, {9600, 12}, {2400, 48}, {300, 384}, {110, 384},
               {115200, 1}, {230400, 1}, {14400, 8}, {57600, 2}};
  for (const Case& c : cases) {
    Fixture f;
    ASSERT_TRUE(f.driver.Open(1, 64, 64));
    f.driver.SetLine(1, c.speed, 8, 'N', 1);
    EXPECT_EQ(f.pc.uart.Divisor(), c.divisor) << c.speed;
    EXPECT_EQ(f.pc.uart.LineControl(), 0x03) << c.speed;  // latch switched off again
    // what a real serial device's speed is set from
    EXPECT_EQ(f.pc.setDivisor, c.divisor) << c.speed;
    EXPECT_EQ(f.pc.setLcr, 0x03) << c.speed;
  }
}

// Bits 0-1 hold data bits less 5, bit 2 a second stop bit, bits 3-5 the parity. For 7, 'e', 2 that
// is 0x02 + 0x04 + 0x18 = 0x1E. Values out of range fall back to 8N1, and parity letters may be
// lower case.
TEST(UartDriver, LineControlValues) {
  EXPECT_EQ(LineControlFor(8, 'N', 1), 0x03);
  EXPECT_EQ(LineControlFor(7, 'e', 2), 0x1E);
  EXPECT_EQ(LineControlFor(5, 'O', 1), 0x08);
  EXPECT_EQ(LineControlFor(6, 'M', 1), 0x29);
  EXPECT_EQ(LineControlFor(8, 'S', 1), 0x3B);
  EXPECT_EQ(LineControlFor(9, 'x', 3), 0x03);
}

TEST(UartDriver, ReceiveRingFillsThenDropsAndFlagsTheLoss) {
  Fixture f;
  // All four slots are usable: the fourth byte sets the full flag, and the fifth is the one
  // dropped, not the oldest.
  ASSERT_TRUE(f.driver.Open(1, 4, 4));
  for (uint8_t b : {'a', 'b', 'c'}) f.pc.Arrive(b);  // one slot left
  EXPECT_TRUE(f.driver.DataWaiting(1));
  EXPECT_FALSE(f.driver.Status(1) & status::kReceiveFull);
  f.pc.Arrive('d');
  EXPECT_TRUE(f.driver.Status(1) & status::kReceiveFull);
  EXPECT_FALSE(f.driver.Status(1) & status::kReceiveLost);
  EXPECT_TRUE(f.driver.DataWaiting(1));
  f.pc.Arrive('e');
  EXPECT_TRUE(f.driver.Status(1) & status::kReceiveLost);
  EXPECT_TRUE(f.driver.DataWaiting(1));
  std::string got;
  while (f.driver.DataWaiting(1)) got.push_back(static_cast<char>(f.driver.ReadByte(1)));
  EXPECT_EQ(got, "abcd");
  EXPECT_EQ(f.driver.Status(1) & (status::kReceiveFull | status::kReceiveLost), 0);
  // An empty ring reads as 0, the same as a real NUL, so callers must ask DataWaiting first.
  EXPECT_EQ(f.driver.ReadByte(1), 0);
  // the ring wraps and carries on
  for (uint8_t b : {'1', '2', '3', '4', '5', '6'}) {
    f.pc.Arrive(b);
    EXPECT_EQ(f.driver.ReadByte(1), b);
  }
}

// IRQs 0-7 use vectors from 0x08 and mask port 0x21, IRQs 8-15 vectors from 0x70 and port 0xA1.
// The mask bit is 1 << (irq & 7), so IRQ 10 gives vector 0x72 and bit 0x04; a clear bit lets the
// line through.
TEST(UartDriver, OpenAndCloseSetMasksAndVectorsForEitherController) {
  struct Case {
    uint8_t irq;
    uint8_t vector;
    uint16_t maskPort;
    uint8_t bit;
  } cases[] = {{4, 0x0C, 0x21, 0x10}, {3, 0x0B, 0x21, 0x08}, {10, 0x72, 0xA1, 0x04}, {15, 0x77, 0xA1, 0x80}};
  for (const Case& c : cases) {
    Fixture f({0x3E8, c.irq}, 3);
    static int before = 0;
    platform::InterruptVector old{[](void*) {}, &before};
    f.pc.pics.SetVector(c.vector, old);
    f.pc.bus.Out(static_cast<uint16_t>(0x3E8 + kIer), 0x05);  // what the BIOS left there
    ASSERT_TRUE(f.driver.Open(3, 64, 64)) << int(c.irq);
    EXPECT_FALSE(f.pc.bus.In(c.maskPort) & c.bit) << int(c.irq);
    if (c.irq > 7) {
      EXPECT_FALSE(f.pc.bus.In(0x21) & 0x04) << "cascade";
    }
    EXPECT_FALSE(f.pc.pics.GetVector(c.vector) == old);
    // DTR, RTS and OUT2 (1 + 2 + 8); without OUT2 the UART's interrupt does not reach the
    // controller.
    EXPECT_EQ(f.pc.uart.ModemControl(), 0x0B);

    f.driver.Close(3);
    EXPECT_TRUE(f.pc.bus.In(c.maskPort) & c.bit) << int(c.irq);
    if (c.irq > 7) {
      // Masking IRQ 2 again would cut off every other device on the second controller.
      EXPECT_FALSE(f.pc.bus.In(0x21) & 0x04) << "cascade left alone";
    }
    EXPECT_TRUE(f.pc.pics.GetVector(c.vector) == old) << int(c.irq);
    EXPECT_EQ(f.pc.uart.InterruptEnable(), 0x05);
    EXPECT_EQ(f.pc.uart.ModemControl(), 0x0B);  // DTR stays up
  }
}

TEST(UartDriver, OpenIsRefusedForAbsentOrBusyPorts) {
  Fixture f;
  EXPECT_FALSE(f.driver.Open(0, 64, 64));
  EXPECT_FALSE(f.driver.Open(5, 64, 64));
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  EXPECT_FALSE(f.driver.Open(1, 64, 64));
  EXPECT_FALSE(f.driver.Carrier(5));
}

TEST(UartDriver, APortWithoutAnAddressIsNotThere) {
  Fixture f({0x3F8, 4}, 1);
  // Base 0 marks the port absent. Calls on it must return quietly, and WaitUntilSent must not wait
  // for a byte that can never leave.
  f.driver.SetPortTable(TableWith(2, {0, 3}));
  EXPECT_FALSE(f.driver.Open(2, 64, 64));
  EXPECT_FALSE(f.driver.Carrier(2));
  f.driver.Send(2, 'x');
  f.driver.WaitUntilSent(2);
  EXPECT_EQ(f.pc.sent, "");
  EXPECT_EQ(f.driver.ReadByte(2), 0);
}

TEST(UartDriver, SendsThroughTheTransmitInterruptAndSwitchesItOffWhenDone) {
  Fixture f({0x2F8, 3}, 2);
  ASSERT_TRUE(f.driver.Open(2, 64, 64));
  f.driver.SetLine(2, 38400, 8, 'N', 1);
  // Taken after Open and SetLine, so only acknowledgements from the sending count.
  uint16_t eoisBefore = f.pc.pics.First().EoiCount();
  for (char c : std::string("Hi there")) f.driver.Send(2, static_cast<uint8_t>(c));
  f.driver.WaitUntilSent(2);
  EXPECT_EQ(f.pc.sent, "Hi there");
  EXPECT_FALSE(f.pc.uart.InterruptEnable() & 0x02);
  EXPECT_TRUE(f.driver.Status(2) & status::kSendEmpty);
  EXPECT_GT(f.pc.pics.First().EoiCount(), eoisBefore);
  EXPECT_EQ(f.pc.pics.First().InService(), 0);
}

// The driver's handler, counted.
struct Counted {
  // The vector found before the swap; Run passes on its own context, so the driver still does the
  // work.
  platform::InterruptVector original;
  int runs = 0;
  static void Run(void* self) {
    auto* c = static_cast<Counted*>(self);
    ++c->runs;
    c->original.handler(c->original.context);
  }
};

// A block goes into the send ring whole and the transmitter is started once;
// each transmitter interrupt then fills the 16550's FIFO.
TEST(UartDriver, ABlockStartsTheTransmitterOnceAndFillsTheFifoPerInterrupt) {
  Fixture f;
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  int starts = 0;
  f.pc.uart.SetKick([&] { starts += (f.pc.uart.InterruptEnable() & 0x02) != 0; });
  // Must follow Open, which installs the vector being wrapped.
  Counted counted{f.pc.pics.GetVector(0x0C)};  // IRQ 4
  f.pc.pics.SetVector(0x0C, {&Counted::Run, &counted});

  std::string text;
  for (int i = 0; i < 40; ++i) text += static_cast<char>('a' + i % 26);
  f.driver.SendBlock(1, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_EQ(f.pc.sent, "") << "the I/O thread has not run yet";
  EXPECT_EQ(starts, 1);
  f.driver.WaitUntilSent(1);
  EXPECT_EQ(f.pc.sent, text);
  // 40 bytes go out as 16 + 16 + 8, three fills, and one more interrupt may find the ring empty;
  // one byte at a time would take about 40.
  EXPECT_LE(counted.runs, 5) << "16 bytes an interrupt, not one";
  EXPECT_FALSE(f.pc.uart.InterruptEnable() & 0x02);
  EXPECT_TRUE(f.driver.Status(1) & status::kSendEmpty);

  // More than the ring holds: it fills, waits for room, and goes on.
  std::string longer(150, 'z');
  for (size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<char>('A' + i % 26);
  f.pc.sent.clear();
  // 150 bytes exceed the 64-byte ring, so this call can finish only because its waits run rounds
  // that drain it.
  f.driver.SendBlock(1, reinterpret_cast<const uint8_t*>(longer.data()), longer.size());
  f.driver.WaitUntilSent(1);
  EXPECT_EQ(f.pc.sent, longer);
}

TEST(UartDriver, ABlockWithTheCarrierGoneIsDropped) {
  Fixture f;
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  f.pc.uart.SetModemInputs(false, true, true);
  const uint8_t bytes[3] = {'a', 'b', 'c'};
  f.driver.SendBlock(1, bytes, 3);
  f.pc.Round();
  EXPECT_EQ(f.pc.sent, "");
  EXPECT_TRUE(f.driver.Status(1) & status::kSendEmpty);
}

TEST(UartDriver, HandlerOnTheSecondControllerAcknowledgesBoth) {
  // IRQ 11 reaches the CPU through IRQ 2 of the first controller, so both hold an in-service bit
  // and both need an end of interrupt.
  Fixture f({0x3E8, 11}, 3);
  ASSERT_TRUE(f.driver.Open(3, 64, 64));
  uint16_t first = f.pc.pics.First().EoiCount(), second = f.pc.pics.Second().EoiCount();
  f.pc.Arrive('k');
  EXPECT_EQ(f.driver.ReadByte(3), 'k');
  EXPECT_GT(f.pc.pics.First().EoiCount(), first);
  EXPECT_GT(f.pc.pics.Second().EoiCount(), second);
  EXPECT_EQ(f.pc.pics.First().InService(), 0);
  EXPECT_EQ(f.pc.pics.Second().InService(), 0);
}

TEST(UartDriver, AUartLeftInFifoModeIsStillServed) {
  Fixture f;
  // Offset 2 is identification when read and FIFO control when written.
  f.pc.bus.Out(0x3F8 + kIir, 0xC1);  // another program switched the FIFOs on
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  EXPECT_EQ(f.pc.bus.In(0x3F8 + kIir) & 0xC0, 0xC0);
  f.pc.Arrive('x');
  f.driver.Send(1, 'y');
  f.driver.WaitUntilSent(1);
  EXPECT_EQ(f.driver.ReadByte(1), 'x');
  EXPECT_EQ(f.pc.sent, "y");
}

TEST(UartDriver, SendWaitsForClearToSend) {
  Fixture f;
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  f.pc.uart.SetModemInputs(true, false, true);
  int waits = 0;
  f.pc.duringWait = [&] {
    // The driver has to look at clear-to-send again after each wait, not just once.
    if (++waits == 3) f.pc.uart.SetModemInputs(true, true, true);
  };
  f.driver.Send(1, 'z');
  f.driver.WaitUntilSent(1);
  EXPECT_GE(waits, 3);
  EXPECT_EQ(f.pc.sent, "z");
}

// Losing the carrier during the wait leaves Send by a ProgramEnd exception with code 0, whereas a
// carrier gone beforehand just drops the byte.
TEST(UartDriver, CarrierLostWhileWaitingToSendEndsTheProgram) {
  Fixture f;
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  f.pc.uart.SetModemInputs(true, false, true);
  f.pc.duringWait = [&] { f.pc.uart.SetModemInputs(false, false, false); };
  try {
    f.driver.Send(1, 'z');
    ADD_FAILURE() << "send returned";
  } catch (const platform::ProgramEnd& end) {
    EXPECT_EQ(end.code, 0);
  }
  EXPECT_EQ(f.pc.sent, "");
}

TEST(UartDriver, SendingWithTheCarrierAlreadyGoneDropsTheByte) {
  Fixture f;
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  f.pc.uart.SetModemInputs(false, false, false);
  f.driver.Send(1, 'z');  // neither waits nor ends the program
  f.driver.WaitUntilSent(1);
  EXPECT_EQ(f.pc.sent, "");
}

TEST(UartDriver, PurgeEmptiesTheSendRing) {
  Fixture f;
  ASSERT_TRUE(f.driver.Open(1, 64, 64));
  // queue without letting the I/O thread run, as if the line were slow
  f.driver.WriteByte(1, 'a');
  f.driver.WriteByte(1, 'b');
  EXPECT_FALSE(f.driver.Status(1) & status::kSendEmpty);
  f.driver.Clear(1, UartDriver::Which::Send);
  // Gives any byte that had already slipped into the UART its chance to show up in `sent`.
  f.pc.Round();
  f.driver.WaitUntilSent(1);
  EXPECT_EQ(f.pc.sent, "");
}

}  // namespace
}  // namespace kiv::serial
