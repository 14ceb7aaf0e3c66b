#pragma once
// The FOSSIL driver: every operation is one or two calls of interrupt 14h
// with DX = the FOSSIL port (0 = COM1).
#include <cstddef>
#include <cstdint>

#include "platform/FossilService.h"

namespace kiv::serial {

// Speed bits (AL bits 5-7) for function 00h; unlisted speeds ask for 19200.
uint8_t FossilSpeedCode(int32_t speed);

class FossilDriver {
 public:
  explicit FossilDriver(platform::FossilInterrupt& fossil) : fossil_(fossil) {}

  bool Activate(uint16_t port);  // 04h, answered with 1954h
  void Deactivate(uint16_t port);
  void SetSpeed(uint16_t port, int32_t speed);  // 8 data bits, no parity, 1 stop bit
  void Send(uint16_t port, uint8_t byte);
  // Block writes (19h) as long as they take bytes; when the buffer is full,
  // one byte with the waiting transmit (01h) and on.
  void SendBlock(uint16_t port, const uint8_t* bytes, size_t count);
  uint8_t Receive(uint16_t port);  // 0 when nothing is waiting
  bool Carrier(uint16_t port);
  bool DataWaiting(uint16_t port);
  bool SendEmpty(uint16_t port);  // nothing left in the transmit buffer
  void Flush(uint16_t port);
  void PurgeOutput(uint16_t port);

 private:
  platform::FossilRegs Call(uint8_t function, uint8_t al, uint16_t port, uint16_t bx = 0);
  platform::FossilInterrupt& fossil_;
};

}  // namespace kiv::serial
