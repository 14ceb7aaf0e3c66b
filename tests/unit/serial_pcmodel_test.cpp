// The PC the internal driver runs on: the 8250's registers and the two
// interrupt controllers, as a driver sees them.
#include <gtest/gtest.h>

#include <string>

#include "platform/IoBus.h"
#include "platform/Pic8259.h"
#include "platform/Uart8250.h"

namespace kiv::platform {
namespace {

using namespace uart;

struct Pc {
  Pc() { bus.Attach(0x3F8, 8, u); }
  uint8_t In(uint16_t r) { return bus.In(static_cast<uint16_t>(0x3F8 + r)); }
  void Out(uint16_t r, uint8_t v) { bus.Out(static_cast<uint16_t>(0x3F8 + r), v); }
  IoBus bus;
  Uart8250 u;
};

TEST(Uart8250Model, IdentificationReportsCausesInPriorityOrder) {
  Pc pc;
  pc.Out(kIer, 0x0F);
  pc.u.ReceiveFromLine('a');
  pc.u.ReceiveFromLine('b');  // overrun
  pc.u.SetModemInputs(true, true, true);
  EXPECT_EQ(pc.In(kIir), 0x06);  // line status first
  EXPECT_TRUE(pc.In(kLsr) & kLsrOverrun);
  EXPECT_EQ(pc.In(kIir), 0x04);
  EXPECT_EQ(pc.In(kData), 'b');
  EXPECT_EQ(pc.In(kIir), 0x02);  // transmitter empty, cleared by reading it
  EXPECT_EQ(pc.In(kIir), 0x00);
  EXPECT_EQ(pc.In(kMsr) & 0xF0, kMsrCts | kMsrDsr | kMsrDcd);
  EXPECT_EQ(pc.In(kIir), 0x01);
  EXPECT_EQ(pc.In(kMsr) & 0x0F, 0);  // reading cleared the change bits
}

TEST(Uart8250Model, DivisorLatchAndTransmitter) {
  Pc pc;
  pc.Out(kLcr, 0x83);
  pc.Out(kData, 0x80);
  pc.Out(kIer, 0x01);
  pc.Out(kLcr, 0x03);
  EXPECT_EQ(pc.u.Divisor(), 0x180);
  EXPECT_EQ(pc.In(kIer), 0);  // the latch did not touch the enable register
  uint8_t b = 0;
  EXPECT_FALSE(pc.u.TakeForLine(b));
  pc.Out(kData, 'Q');
  EXPECT_FALSE(pc.In(kLsr) & kLsrThrEmpty);
  ASSERT_TRUE(pc.u.TakeForLine(b));
  EXPECT_EQ(b, 'Q');
  EXPECT_TRUE(pc.In(kLsr) & kLsrThrEmpty);
}

TEST(Uart8250Model, TheTransmitFifoHoldsSixteenBytesOnceSwitchedOn) {
  Pc pc;
  pc.Out(kIer, 0x02);
  EXPECT_EQ(pc.In(kIir), 0x02);  // empty from the start
  // Without the FIFO a second byte overwrites the first.
  pc.Out(kData, 'a');
  pc.Out(kData, 'b');
  uint8_t out[32];
  ASSERT_EQ(pc.u.TakeForLine(out, sizeof out), 1u);
  EXPECT_EQ(out[0], 'b');

  pc.Out(kFcr, kFcrEnable | kFcrClearReceive | kFcrClearTransmit);
  EXPECT_EQ(pc.In(kIir) & 0xC0, 0xC0);
  const uint8_t text[18] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
  pc.bus.OutBlock(0x3F8 + kData, text, sizeof text);  // two more than it holds
  EXPECT_FALSE(pc.In(kLsr) & kLsrThrEmpty);
  EXPECT_EQ(pc.In(kIir) & 0x0F, 0x01) << "no transmitter interrupt while it holds bytes";
  ASSERT_EQ(pc.u.TakeForLine(out, 10), 10u);
  EXPECT_FALSE(pc.In(kLsr) & kLsrThrEmpty) << "empty means the whole FIFO";
  ASSERT_EQ(pc.u.TakeForLine(out + 10, sizeof out - 10), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), "0123456789ABCDEF");
  EXPECT_TRUE(pc.In(kLsr) & kLsrThrEmpty);
  EXPECT_EQ(pc.In(kIir), 0xC2);

  // Clearing the transmit FIFO empties it at once.
  pc.Out(kData, 'x');
  pc.Out(kFcr, kFcrEnable | kFcrClearTransmit);
  EXPECT_TRUE(pc.In(kLsr) & kLsrThrEmpty);
  EXPECT_EQ(pc.u.TakeForLine(out, sizeof out), 0u);
}

TEST(Uart8250Model, InterruptReachesTheControllerOnlyThroughOut2) {
  Pc pc;
  pc.Out(kIer, 0x01);
  pc.u.ReceiveFromLine('x');
  EXPECT_FALSE(pc.u.IrqAsserted());
  pc.Out(kMcr, kMcrOut2);
  EXPECT_TRUE(pc.u.IrqAsserted());
  pc.Out(2, 0xC1);  // FIFO control
  EXPECT_EQ(pc.In(kIir), 0xC4);
}

struct Line : IrqSource {
  bool IrqAsserted() override { return on; }
  bool on = false;
};

struct Counter {
  static void Handle(void* self) {
    auto* c = static_cast<Counter*>(self);
    ++c->runs;
    if (c->acknowledge) {
      if (c->second) c->bus->Out(0xA0, 0x20);
      c->bus->Out(0x20, 0x20);
    }
    if (c->clear) c->line->on = false;
  }
  IoBus* bus;
  Line* line;
  int runs = 0;
  bool acknowledge = true, clear = true, second = false;
};

TEST(Pic8259Model, MasksInServiceAndEndOfInterrupt) {
  IoBus bus;
  Pic8259Pair pics(bus);
  Line line;
  Counter c{&bus, &line};
  pics.AttachSource(4, line);
  pics.SetVector(0x0C, {&Counter::Handle, &c});
  line.on = true;
  EXPECT_EQ(pics.Deliver(), 0);  // masked at start
  bus.Out(0x21, 0xEF);
  EXPECT_EQ(pics.Deliver(), 1);
  EXPECT_EQ(c.runs, 1);

  // a handler that does not acknowledge blocks its line until it does
  c.acknowledge = false;
  c.clear = false;
  line.on = true;
  EXPECT_EQ(pics.Deliver(), 1);
  EXPECT_EQ(pics.Deliver(), 0);
  EXPECT_EQ(bus.In(0x20), 0x10);  // in service
  bus.Out(0x20, 0x20);
  c.acknowledge = c.clear = true;
  EXPECT_EQ(pics.Deliver(), 1);
  EXPECT_EQ(c.runs, 3);
}

TEST(Pic8259Model, SecondControllerNeedsTheCascadeOpen) {
  IoBus bus;
  Pic8259Pair pics(bus);
  Line line;
  Counter c{&bus, &line};
  c.second = true;
  pics.AttachSource(10, line);
  pics.SetVector(0x72, {&Counter::Handle, &c});
  line.on = true;
  bus.Out(0xA1, 0xFB);
  EXPECT_EQ(pics.Deliver(), 0);  // IRQ 2 still masked on the first
  bus.Out(0x21, 0xFB);
  EXPECT_EQ(pics.Deliver(), 1);
  EXPECT_EQ(pics.First().InService(), 0);
  EXPECT_EQ(pics.Second().InService(), 0);
}

TEST(IoBusModel, EmptyAddressesReadAllOnes) {
  IoBus bus;
  EXPECT_EQ(bus.In(0x2E8), 0xFF);
  bus.Out(0x2E8, 0x12);  // goes nowhere
  Uart8250 u;
  bus.Attach(0x2E8, 8, u);
  bus.Out(0x2EF, 0x12);
  EXPECT_EQ(bus.In(0x2EF), 0x12);
  bus.Detach(u);
  EXPECT_EQ(bus.In(0x2EF), 0xFF);
}

// Where ranges overlap the first slot holding the port answers, through
// detaches and a freed slot taken again; ports above the PC's own work too.
TEST(IoBusModel, TheFirstSlotHoldingAPortAnswers) {
  IoBus bus;
  Uart8250 a, b, c, high;
  constexpr uint16_t kScratch = 7;
  ASSERT_TRUE(bus.Attach(0x3F8, 8, a));
  ASSERT_TRUE(bus.Attach(0x3F8, 8, b));
  bus.Out(0x3FF, 1);
  EXPECT_EQ(a.In(kScratch), 1);
  EXPECT_EQ(b.In(kScratch), 0);
  bus.Detach(a);
  bus.Out(0x3FF, 2);
  EXPECT_EQ(b.In(kScratch), 2);
  ASSERT_TRUE(bus.Attach(0x3F8, 8, c));  // into the slot a left
  bus.Out(0x3FF, 3);
  EXPECT_EQ(c.In(kScratch), 3);
  EXPECT_EQ(b.In(kScratch), 2);
  ASSERT_TRUE(bus.Attach(0xFF00, 8, high));
  bus.Out(0xFF07, 4);
  EXPECT_EQ(bus.In(0xFF07), 4);
  bus.Detach(high);
  EXPECT_EQ(bus.In(0xFF07), 0xFF);
  bus.Detach(c);
  bus.Detach(b);
  EXPECT_EQ(bus.In(0x3FF), 0xFF);
}

}  // namespace
}  // namespace kiv::platform
