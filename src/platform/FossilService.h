#pragma once
// A resident FOSSIL serial driver reached through interrupt 14h: functions
// 00h-09h and the block write 19h of the published interface, serving one
// port over a wire. The registers go in and come back in a FossilRegs; DX
// selects the port.
#include <cstddef>
#include <cstdint>

namespace kiv::platform {

class IoThread;
class SerialWire;

struct FossilRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const uint8_t* esdi = nullptr;  // ES:DI, the caller's buffer of a block transfer
  uint8_t Ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t Al() const { return static_cast<uint8_t>(ax); }
  void SetAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | v << 8); }
  void SetAl(uint8_t v) { ax = static_cast<uint16_t>((ax & 0xFF00) | v); }
};

class FossilInterrupt {
 public:
  virtual ~FossilInterrupt() = default;
  virtual void Int14(FossilRegs& r) = 0;
};

namespace fossil {
constexpr uint16_t kSignature = 0x1954;  // AX after a successful activation
// status word: AH line status, AL modem status
constexpr uint16_t kDataReady = 0x0100, kOverrun = 0x0200, kRoomToSend = 0x2000, kSendEmpty = 0x4000;
constexpr uint16_t kTimeout = 0x8000;
constexpr uint16_t kAlwaysSet = 0x0008, kCarrier = 0x0080;
}  // namespace fossil

class FossilService final : public FossilInterrupt {
 public:
  // Serves the FOSSIL port number `port` (0 = COM1) on the thread's wire.
  FossilService(IoThread& io, SerialWire& wire, uint16_t port);
  void Int14(FossilRegs& r) override;

 private:
  uint16_t Status();
  void SetSpeed(uint8_t params);
  void TransmitWaiting(FossilRegs& r);
  void ReceiveWaiting(FossilRegs& r);
  void WriteBlock(FossilRegs& r);
  void FlushOutput();

  IoThread& io_;
  SerialWire& wire_;
  uint16_t port_;
};

}  // namespace kiv::platform
