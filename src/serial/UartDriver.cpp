#include "serial/UartDriver.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/ExitChain.h"

namespace kiv::serial {

using namespace status;

namespace {
// UART registers, as offsets from the port's base.
constexpr uint16_t kData = 0, kIer = 1, kIir = 2, kFcr = 2, kLcr = 3, kMcr = 4, kLsr = 5, kMsr = 6;
// FIFOs on, both cleared; an 8250 without them ignores the write and keeps
// bits 6-7 of the identification clear.
constexpr uint8_t kFifoOn = 0x07;
constexpr size_t kFifoBytes = 16;
constexpr uint8_t kIerTransmit = 0x02;
constexpr uint8_t kModemControlOn = 0x0B;  // DTR, RTS and OUT2 (lets the IRQ through)
constexpr uint16_t kPic1Command = 0x20, kPic1Mask = 0x21, kPic2Command = 0xA0, kPic2Mask = 0xA1;
constexpr uint8_t kEoi = 0x20;
constexpr int kWaitMs = 20;

uint8_t VectorOf(uint8_t irq) { return irq > 7 ? static_cast<uint8_t>(0x70 + irq - 8) : static_cast<uint8_t>(0x08 + irq); }
}  // namespace

uint16_t DivisorFor(int32_t speed) {
  if (speed < 300) speed = 300;
  if (speed > 115200) speed = 115200;
  return static_cast<uint16_t>((2 * 115200 + speed) / (2 * speed));
}

uint8_t LineControlFor(int dataBits, char parity, int stopBits) {
  uint8_t v = dataBits >= 5 && dataBits <= 8 ? static_cast<uint8_t>(dataBits - 5) : 3;
  if (stopBits == 2) v |= 0x04;
  switch (parity >= 'a' && parity <= 'z' ? parity - 'a' + 'A' : parity) {
    case 'O': v |= 0x08; break;
    case 'E': v |= 0x18; break;
    case 'M': v |= 0x28; break;
    case 'S': v |= 0x38; break;
    default: break;
  }
  return v;
}

UartDriver::UartDriver(platform::IoBus& bus, platform::Pic8259Pair& pics, platform::LineWaiter& waiter)
    : bus_(bus), pics_(pics), waiter_(waiter) {}

UartDriver::~UartDriver() { CloseAll(); }

void UartDriver::SetPortTable(const std::array<door::PortEntry, 4>& table) {
  for (int i = 0; i < kPorts; ++i) {
    if (ports_[i].open) continue;
    ports_[i].base = table[i].base;
    ports_[i].irq = table[i].irq & 15;
  }
}

template <typename Done>
void UartDriver::WaitFor(Done done) {
  for (;;) {
    uint64_t mark = waiter_.Mark();
    if (done()) return;
    if (waiter_.RunRoundHere()) continue;
    waiter_.WaitSince(mark, kWaitMs);
  }
}

void UartDriver::ReadAllStatus(const UartPort& p) {
  In(p, kMsr);
  In(p, kLsr);
  In(p, kData);
  In(p, kIir);
}

void UartDriver::Unmask(uint8_t irq) {
  if (irq > 7) {
    bus_.Out(kPic2Mask, static_cast<uint8_t>(bus_.In(kPic2Mask) & ~(1u << (irq - 8))));
    bus_.Out(kPic1Mask, static_cast<uint8_t>(bus_.In(kPic1Mask) & ~0x04u));  // the cascade
    handlerOnSecondController_ = true;
  } else {
    bus_.Out(kPic1Mask, static_cast<uint8_t>(bus_.In(kPic1Mask) & ~(1u << irq)));
  }
}

void UartDriver::Mask(uint8_t irq) {
  // the cascade stays open: other devices on the second controller use it
  if (irq > 7)
    bus_.Out(kPic2Mask, static_cast<uint8_t>(bus_.In(kPic2Mask) | 1u << (irq - 8)));
  else
    bus_.Out(kPic1Mask, static_cast<uint8_t>(bus_.In(kPic1Mask) | 1u << irq));
}

void UartDriver::EndOfInterrupt(bool second) {
  bus_.Out(kPic1Command, kEoi);
  if (second) bus_.Out(kPic2Command, kEoi);
}

bool UartDriver::Open(int port, uint16_t receiveSize, uint16_t sendSize) {
  // The handler reads the routing flags on the I/O thread: they change only
  // with interrupts disabled.
  std::lock_guard lock(pics_.InterruptLock());
  secondControllerUsed_ = false;
  handlerOnSecondController_ = false;
  // base 0 in the port table: no UART there
  if (port < 1 || port > kPorts || At(port).open || At(port).base == 0) return false;
  if (receiveSize == 0 || sendSize == 0) return false;
  UartPort& p = At(port);
  savedIer_ = In(p, kIer);
  Out(p, kIer, 0x0D);  // received data, line status, modem status
  Out(p, kFcr, kFifoOn);
  p.fifo = (In(p, kIir) & 0xC0) == 0xC0;
  ReadAllStatus(p);
  if (p.irq > 7) secondControllerUsed_ = true;
  uint8_t vector = VectorOf(p.irq);
  savedVectors_[p.irq] = pics_.GetVector(vector);
  pics_.SetVector(vector, {&UartDriver::Interrupt, this});
  Unmask(p.irq);
  Out(p, kMcr, kModemControlOn);
  p.receive.bytes.assign(receiveSize, 0);
  p.send.bytes.assign(sendSize, 0);
  p.receive.head = p.receive.tail = p.send.head = p.send.tail = 0;
  p.status = kReceiveEmpty | kSendEmpty;
  p.open = true;
  return true;
}

void UartDriver::SetLine(int port, int32_t speed, int dataBits, char parity, int stopBits) {
  if (!Usable(port)) return;
  UartPort& p = At(port);
  std::lock_guard lock(pics_.InterruptLock());
  uint16_t divisor = DivisorFor(speed);
  uint8_t lcr = LineControlFor(dataBits, parity, stopBits);
  In(p, kLsr);
  In(p, kData);
  Out(p, kLcr, lcr);
  Out(p, kLcr, lcr | 0x80);  // divisor latch access
  Out(p, kData, static_cast<uint8_t>(divisor));
  Out(p, kIer, static_cast<uint8_t>(divisor >> 8));
  Out(p, kLcr, lcr);
  ReadAllStatus(p);
  Out(p, kMcr, kModemControlOn);
  Clear(port, Which::Both);
  EndOfInterrupt(secondControllerUsed_);
}

void UartDriver::Clear(int port, Which which) {
  if (!Usable(port)) return;
  UartPort& p = At(port);
  std::lock_guard lock(pics_.InterruptLock());
  if (which != Which::Send) {
    p.receive.head = p.receive.tail = 0;
    p.status = static_cast<uint8_t>((p.status & ~(kReceiveFull | kReceiveLost)) | kReceiveEmpty);
    ReadAllStatus(p);
  }
  if (which != Which::Receive) {
    p.send.head = p.send.tail = 0;
    p.status = static_cast<uint8_t>((p.status & ~(kSendFull | kSendRefused)) | kSendEmpty);
    // Nothing is left to send, so the transmitter interrupt goes off here:
    // reading the identification below may swallow the request it had
    // raised, and the interrupt would then stay on with no one to switch it
    // off, leaving the wait until sent waiting for ever.
    Out(p, kIer, static_cast<uint8_t>(In(p, kIer) & ~kIerTransmit));
    In(p, kIir);
    In(p, kMsr);
    In(p, kLsr);
  }
}

uint8_t UartDriver::ReadByte(int port) {
  if (!Usable(port)) return 0;
  waiter_.Listen();
  UartPort& p = At(port);
  std::lock_guard lock(pics_.InterruptLock());
  if (p.status & kReceiveEmpty) return 0;
  p.receive.tail = p.receive.Next(p.receive.tail);
  uint8_t byte = p.receive.bytes[p.receive.tail];
  p.status &= static_cast<uint8_t>(~(kReceiveFull | kReceiveLost));
  if (p.receive.tail == p.receive.head) p.status |= kReceiveEmpty;
  return byte;
}

void UartDriver::WriteByte(int port, uint8_t byte) {
  if (!Usable(port)) return;
  UartPort& p = At(port);
  WaitFor([&] { return (Status(port) & (kSendFull | kSendRefused)) == 0; });
  std::lock_guard lock(pics_.InterruptLock());
  p.send.head = p.send.Next(p.send.head);
  p.send.bytes[p.send.head] = byte;
  if (p.send.head == p.send.tail) p.status |= kSendFull;
  p.status &= static_cast<uint8_t>(~kSendEmpty);
  Out(p, kIer, In(p, kIer) | kIerTransmit);  // the UART asks for the next byte
}

void UartDriver::WaitUntilSent(int port) {
  if (!Usable(port)) return;
  UartPort& p = At(port);
  WaitFor([&] { return (Status(port) & kSendEmpty) && !(In(p, kIer) & kIerTransmit); });
}

bool UartDriver::AllSent(int port) {
  if (!Usable(port)) return true;
  UartPort& p = At(port);
  constexpr uint8_t kLsrIdle = 0x40;  // holding and shift register both empty
  return (Status(port) & kSendEmpty) && !(In(p, kIer) & kIerTransmit) && (In(p, kLsr) & kLsrIdle);
}

void UartDriver::Close(int port) {
  if (!Usable(port)) return;
  UartPort& p = At(port);
  std::lock_guard lock(pics_.InterruptLock());
  Out(p, kIer, savedIer_);
  p.open = false;
  bool shared = false;
  for (const UartPort& other : ports_) shared = shared || (other.open && other.irq == p.irq);
  if (!shared) {
    Mask(p.irq);
    pics_.SetVector(VectorOf(p.irq), savedVectors_[p.irq]);
  }
  ReadAllStatus(p);
  p.receive.bytes.clear();
  p.send.bytes.clear();
  // modem control stays as it is: DTR up, the caller stays connected
}

void UartDriver::CloseAll() {
  for (int port = 1; port <= kPorts; ++port) Close(port);
}

void UartDriver::WaitToSend(int port, bool forTransmitter) {
  UartPort& p = At(port);
  WaitFor([&] {
    uint8_t msr = In(p, kMsr);
    bool ready = forTransmitter ? (In(p, kLsr) & 0x20) != 0
                                : (Status(port) & (kSendFull | kSendRefused)) == 0;
    if ((msr & 0x10) && ready) return true;
    // Held back by CTS and the caller has hung up: that wait would never
    // end. A busy transmitter empties by itself, carrier or not.
    if (!(msr & 0x80) && !(msr & 0x10)) {
      if (hangUp_) hangUp_();
      platform::Halt(0);
    }
    return false;
  });
}

void UartDriver::Send(int port, uint8_t byte) {
  if (!Usable(port)) return;
  // With the carrier already gone there is no one to wait for: the byte is
  // dropped and the input side reports the lost caller. Ending the program
  // here would cut short the orderly end, which still writes a line to the
  // caller before it saves the caller's record.
  if (!(In(At(port), kMsr) & 0x80)) return;
  WaitToSend(port, true);
  WriteByte(port, byte);
  waiter_.RunRoundHere();
}

void UartDriver::SendBlock(int port, const uint8_t* bytes, size_t count) {
  if (!Usable(port)) return;
  UartPort& p = At(port);
  if (!(In(p, kMsr) & 0x80)) return;  // as in Send: nobody is there
  size_t done = 0;
  while (done < count) {
    // Straight in while CTS is on and there is room; only otherwise a wait.
    {
      std::lock_guard lock(pics_.InterruptLock());
      const size_t n = (In(p, kMsr) & 0x10) ? PutIntoRing(p, bytes + done, count - done) : 0;
      if (n > 0) {
        done += n;
        StartTransmit(p);
        continue;
      }
    }
    WaitToSend(port, false);
  }
  waiter_.RunRoundHere();
}

// With interrupts disabled: as many bytes as the send ring has room for,
// stored after the head as one byte at a time would be; how many.
size_t UartDriver::PutIntoRing(UartPort& p, const uint8_t* bytes, size_t count) {
  Ring& r = p.send;
  const size_t size = r.bytes.size();
  const size_t used = (p.status & kSendEmpty) ? 0 : (p.status & kSendFull) ? size : (r.head + size - r.tail) % size;
  const size_t n = std::min(count, size - used);
  if (n == 0) return 0;
  const size_t first = (r.head + 1u) % size;
  const size_t run = std::min(n, size - first);
  std::memcpy(&r.bytes[first], bytes, run);
  std::memcpy(r.bytes.data(), bytes + run, n - run);
  r.head = static_cast<uint16_t>((r.head + n) % size);
  if (used + n == size) p.status |= kSendFull;
  p.status &= static_cast<uint8_t>(~kSendEmpty);
  return n;
}

// With interrupts disabled: up to max bytes from the tail of the send ring.
size_t UartDriver::TakeFromRing(UartPort& p, uint8_t* bytes, size_t max) {
  if (p.status & kSendEmpty) return 0;
  Ring& r = p.send;
  const size_t size = r.bytes.size();
  const size_t used = (p.status & kSendFull) ? size : (r.head + size - r.tail) % size;
  const size_t n = std::min(max, used);
  const size_t first = (r.tail + 1u) % size;
  const size_t run = std::min(n, size - first);
  std::memcpy(bytes, &r.bytes[first], run);
  std::memcpy(bytes + run, r.bytes.data(), n - run);
  r.tail = static_cast<uint16_t>((r.tail + n) % size);
  if (n == used) p.status |= kSendEmpty;
  return n;
}

// With interrupts disabled. The transmitter interrupt stays on until the
// handler has emptied the ring, so it is switched on (and the I/O thread
// woken) only when it is off.
void UartDriver::StartTransmit(UartPort& p) {
  const uint8_t ier = In(p, kIer);
  if (!(ier & kIerTransmit)) Out(p, kIer, ier | kIerTransmit);
}

bool UartDriver::Carrier(int port) {
  if (port < 1 || port > kPorts || At(port).base == 0) return false;
  waiter_.Listen();  // a hang-up is seen only while the line is served
  return (In(At(port), kMsr) & 0x80) != 0;
}

bool UartDriver::DataWaiting(int port) {
  if (!Usable(port)) return false;
  waiter_.Listen();
  return !(Status(port) & kReceiveEmpty);
}

uint8_t UartDriver::Status(int port) {
  if (port < 1 || port > kPorts) return 0;
  std::lock_guard lock(pics_.InterruptLock());
  return At(port).status;
}

bool UartDriver::IsOpen(int port) { return Usable(port); }

void UartDriver::Interrupt(void* self) { static_cast<UartDriver*>(self)->HandleInterrupt(); }

// Runs on the I/O thread with interrupts disabled. Only bits 1-2 of the
// identification are looked at: a UART left in FIFO mode sets bits 6-7,
// and comparing the whole byte would then never match and never end.
void UartDriver::HandleInterrupt() {
  bool found = true;
  while (found) {
    found = false;
    for (UartPort& p : ports_) {
      if (!p.open) continue;
      uint8_t iir = In(p, kIir);
      if (iir & 0x01) continue;
      switch (iir & 0x06) {
        case 0x04: ReceivedData(p); break;
        case 0x02: TransmitterEmpty(p); break;
        case 0x00: ModemStatus(p); break;
        default: LineStatus(p); break;
      }
      found = true;
      break;  // start the scan again at the first port
    }
  }
  EndOfInterrupt(handlerOnSecondController_);
}

void UartDriver::ReceivedData(UartPort& p) {
  uint8_t byte = In(p, kData);
  p.status &= static_cast<uint8_t>(~kReceiveEmpty);
  if (p.status & kReceiveFull) {
    p.status |= kReceiveLost;
  } else {
    p.receive.head = p.receive.Next(p.receive.head);
    p.receive.bytes[p.receive.head] = byte;
    if (p.receive.head == p.receive.tail) p.status |= kReceiveFull;
  }
  RearmTransmit(p);
}

// Without a FIFO one byte per interrupt; with one, up to 16 in one string
// output.
void UartDriver::TransmitterEmpty(UartPort& p) {
  uint8_t chunk[kFifoBytes];
  const size_t n = TakeFromRing(p, chunk, p.fifo ? kFifoBytes : 1);
  if (n == 1) Out(p, kData, chunk[0]);
  if (n > 1) bus_.OutBlock(static_cast<uint16_t>(p.base + kData), chunk, n);
  p.status &= static_cast<uint8_t>(~(kSendFull | kSendRefused));
  ModemStatus(p);
}

// The transmitter interrupt follows the send ring; the register is written
// only when that changes it.
void UartDriver::ModemStatus(UartPort& p) {
  In(p, kMsr);
  const uint8_t ier = In(p, kIer);
  const uint8_t want = (p.status & (kSendEmpty | 0x40 | 0x80)) ? static_cast<uint8_t>(ier & ~kIerTransmit)
                                                               : static_cast<uint8_t>(ier | kIerTransmit);
  if (want != ier) Out(p, kIer, want);
}

void UartDriver::LineStatus(UartPort& p) {
  In(p, kLsr);
  RearmTransmit(p);
}

// Switching the transmitter interrupt off and on again makes the UART raise
// it anew if the holding register is empty, so no byte waits in the ring.
void UartDriver::RearmTransmit(UartPort& p) {
  uint8_t ier = In(p, kIer);
  Out(p, kIer, static_cast<uint8_t>(ier & ~kIerTransmit));
  Out(p, kIer, ier);
}

}  // namespace kiv::serial
