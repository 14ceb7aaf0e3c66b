#include "platform/FossilService.h"

#include "platform/IoThread.h"
#include "platform/SerialWire.h"

namespace kiv::platform {

using namespace fossil;

namespace {
constexpr int kWaitMs = 50;  // each bounded wait; the loops re-test the line
}

FossilService::FossilService(IoThread& io, SerialWire& wire, uint16_t port) : io_(io), wire_(wire), port_(port) {}

void FossilService::Int14(FossilRegs& r) {
  uint8_t fn = r.Ah();
  if (r.dx != port_) {
    // no such port: status reads empty, activation fails, nothing is taken
    if (fn <= 0x04 || fn == 0x19) r.ax = 0;
    return;
  }
  switch (fn) {
    case 0x00:
      SetSpeed(r.Al());
      r.ax = Status();
      break;
    case 0x01:
      TransmitWaiting(r);
      break;
    case 0x02:
      ReceiveWaiting(r);
      break;
    case 0x03:
      r.ax = Status();
      break;
    case 0x04:
      wire_.SetDtr(true);
      r.ax = kSignature;
      r.bx = 0x0509;  // revision 5, highest function 09h
      break;
    case 0x05:  // deactivation: nothing to undo
      break;
    case 0x06:
      wire_.SetDtr(r.Al() != 0);
      break;
    case 0x07:
      r.ax = 0x121C;  // timer tick interrupt 1Ch, 18 ticks a second
      r.dx = 55;      // milliseconds per tick
      break;
    case 0x08:
      FlushOutput();
      break;
    case 0x09:
      io_.PurgeSend();
      break;
    case 0x19:
      WriteBlock(r);
      break;
    default:
      break;
  }
}

uint16_t FossilService::Status() {
  uint16_t s = kAlwaysSet;
  if (io_.ReceivedCount() > 0) s |= kDataReady;
  if (io_.SendRoom() > 0) s |= kRoomToSend;
  if (io_.SendIdle()) s |= kSendEmpty;
  if (io_.Modem().dcd) s |= kCarrier;
  return s;
}

void FossilService::SetSpeed(uint8_t params) {
  static constexpr uint32_t kSpeeds[8] = {19200, 38400, 300, 600, 1200, 2400, 4800, 9600};
  uint32_t speed = kSpeeds[params >> 5];
  // bits 0-2 are laid out as in the 8250's line control; bits 3-4 give
  // parity as none, odd, none, even
  uint8_t lcr = params & 0x07;
  uint8_t parity = (params >> 3) & 3;
  if (parity == 1) lcr |= 0x08;
  if (parity == 3) lcr |= 0x18;
  wire_.SetLine(speed, lcr);
}

void FossilService::TransmitWaiting(FossilRegs& r) {
  uint8_t byte = r.Al();
  for (;;) {
    uint64_t mark = io_.Mark();
    if (io_.QueueSend(byte)) break;
    if (!io_.Modem().dcd) {
      r.ax = static_cast<uint16_t>(Status() | kTimeout);
      return;
    }
    io_.WaitSince(mark, kWaitMs);
  }
  r.ax = Status();
}

// Takes as many of CX bytes at ES:DI as the transmit buffer has room for,
// without waiting; AX = how many. The transmitter starts on them at once.
void FossilService::WriteBlock(FossilRegs& r) {
  r.ax = r.esdi && r.cx > 0 ? static_cast<uint16_t>(io_.QueueSend(r.esdi, r.cx)) : 0;
}

void FossilService::ReceiveWaiting(FossilRegs& r) {
  for (;;) {
    uint64_t mark = io_.Mark();
    uint8_t byte;
    if (io_.PopReceived(byte)) {
      r.ax = byte;
      return;
    }
    if (!io_.Connected()) {
      r.ax = kTimeout;
      return;
    }
    io_.WaitSince(mark, kWaitMs);
  }
}

// A caller who stops reading would hold the flush for ever; like a FOSSIL
// with a transmit time-out, it gives up after a while and returns.
void FossilService::FlushOutput() {
  constexpr int kFlushLimitMs = 2000;
  WaitOnLine(io_, [this] { return io_.SendIdle() || !io_.Connected(); }, kFlushLimitMs);
}

}  // namespace kiv::platform
