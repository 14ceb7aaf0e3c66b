/*
 * Turns each serial operation into register sets for one FOSSIL interrupt and reads the answer
 * back from AX. Nearly all of it goes through Call; the block write fills its own registers, as it
 * also needs a count and a buffer address. No port state is kept here, so the caller passes the
 * same port each time.
 */
#include "serial/FossilDriver.h"

#include <algorithm>

namespace kiv::serial {

namespace {
constexpr uint8_t kEightNoneOne = 0x03;
constexpr uint16_t kDataReady = 0x0100;  // AH bit 0 of the status word
constexpr uint16_t kCarrier = 0x0080;    // AL bit 7
}  // namespace

uint8_t FossilSpeedCode(int32_t speed) {
  // The three bits only reach 9600; the fast speeds wrap round onto the
  // codes of 300, 600 and 1200, which drivers read as 57600 and up.
  switch (speed) {
    case 300: return 0x40;
    case 600: return 0x60;
    case 1200: return 0x80;
    case 2400: return 0xA0;
    case 4800: return 0xC0;
    case 9600: return 0xE0;
    case 19200: return 0x00;
    case 38400: return 0x20;
    case 57600: return 0x40;
    case 76800: return 0x60;
    case 115200: return 0x80;
    default: return 0x00;
  }
}

platform::FossilRegs FossilDriver::Call(uint8_t function, uint8_t al, uint16_t port, uint16_t bx) {
  platform::FossilRegs r;
  r.ax = static_cast<uint16_t>(function << 8 | al);
  r.bx = bx;
  r.dx = port;
  fossil_.Int14(r);
  return r;
}

bool FossilDriver::Activate(uint16_t port) { return Call(0x04, 0, port, 0).ax == platform::fossil::kSignature; }

void FossilDriver::Deactivate(uint16_t port) { Call(0x05, 0, port); }

void FossilDriver::SetSpeed(uint16_t port, int32_t speed) {
  // The speed codes leave the low five bits clear, so adding acts as an OR: 38400 gives 0x20 +
  // 0x03 = 0x23.
  Call(0x00, static_cast<uint8_t>(FossilSpeedCode(speed) + kEightNoneOne), port);
}

void FossilDriver::Send(uint16_t port, uint8_t byte) { Call(0x01, byte, port); }

void FossilDriver::SendBlock(uint16_t port, const uint8_t* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    platform::FossilRegs r;
    r.ax = 0x1900;
    // CX holds 16 bits: of 70000 bytes the first call offers 65535. Uncapped, 65536 would be cast
    // to 0.
    r.cx = static_cast<uint16_t>(std::min<size_t>(count - done, 0xFFFF));
    r.dx = port;
    r.esdi = bytes + done;
    fossil_.Int14(r);
    // An answer of 0, or of more than was left, counts as nothing taken, so done can't pass count.
    if (r.ax > 0 && r.ax <= count - done) {
      done += r.ax;
      continue;
    }
    Send(port, bytes[done++]);
  }
}

uint8_t FossilDriver::Receive(uint16_t port) {
  // Function 02h waits for a byte, so the status is asked first. A received zero byte looks the
  // same as none; DataWaiting tells them apart.
  if (!(Call(0x03, 0, port).ax & kDataReady)) return 0;
  return Call(0x02, 0, port).Al();
}

bool FossilDriver::Carrier(uint16_t port) { return (Call(0x03, 0, port).ax & kCarrier) != 0; }

bool FossilDriver::SendEmpty(uint16_t port) { return (Call(0x03, 0, port).ax & platform::fossil::kSendEmpty) != 0; }

bool FossilDriver::DataWaiting(uint16_t port) { return (Call(0x03, 0, port).ax & kDataReady) != 0; }

void FossilDriver::Flush(uint16_t port) { Call(0x08, 0, port); }

void FossilDriver::PurgeOutput(uint16_t port) { Call(0x09, 0, port); }

}  // namespace kiv::serial
