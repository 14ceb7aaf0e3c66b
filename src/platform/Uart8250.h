#pragma once
// An 8250-compatible UART as a driver sees it through its eight registers,
// with a line side that the I/O thread uses to move bytes between the
// registers and the wire. The receive and transmit holding registers are
// one byte each; FIFOs can be switched on through the FIFO control register
// (only so that the identification register reports them, as a 16550 left
// in FIFO mode by another program would).
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/IoBus.h"
#include "platform/Pic8259.h"

namespace kiv::platform {

namespace uart {
// register offsets
constexpr uint16_t kData = 0, kIer = 1, kIir = 2, kLcr = 3, kMcr = 4, kLsr = 5, kMsr = 6, kScratch = 7;
// line status
constexpr uint8_t kLsrDataReady = 0x01, kLsrOverrun = 0x02, kLsrThrEmpty = 0x20, kLsrIdle = 0x40;
// modem status
constexpr uint8_t kMsrCts = 0x10, kMsrDsr = 0x20, kMsrRing = 0x40, kMsrDcd = 0x80;
// modem control
constexpr uint8_t kMcrDtr = 0x01, kMcrRts = 0x02, kMcrOut2 = 0x08;
}  // namespace uart

class Uart8250 final : public IoDevice, public IrqSource {
 public:
  // Called when the driver switches the divisor latch off after setting the
  // line up: divisor and line control, for a wire that has a real speed.
  using LineSetup = std::function<void(uint16_t divisor, uint8_t lineControl)>;
  // Called after a register write that may give the I/O thread work.
  using Kick = std::function<void()>;

  uint8_t In(uint16_t offset) override;
  void Out(uint16_t offset, uint8_t value) override;
  bool IrqAsserted() override;

  void SetLineSetup(LineSetup f);
  void SetKick(Kick f);

  // Line side (the I/O thread, or a test standing in for it).
  bool ReadyForByte();                 // the receive holding register is free
  void ReceiveFromLine(uint8_t byte);  // a byte arrives (overrun if not free)
  bool TakeForLine(uint8_t& byte);     // the byte the transmitter sends next
  void SetModemInputs(bool dcd, bool cts, bool dsr);

  // For inspection.
  uint16_t Divisor();
  uint8_t LineControl();
  uint8_t ModemControl();
  uint8_t InterruptEnable();

 private:
  uint8_t Identification() const;  // with mutex_ held
  void ReadIdentification();       // with mutex_ held: reading it clears a THRE cause

  std::mutex mutex_;
  uint8_t rbr_ = 0, thr_ = 0, ier_ = 0, lcr_ = 0, mcr_ = 0, lsr_ = uart::kLsrThrEmpty | uart::kLsrIdle;
  uint8_t msr_ = 0, scratch_ = 0, fcr_ = 0;
  uint16_t divisor_ = 12;
  bool thrEmptyCause_ = false;
  LineSetup lineSetup_;
  Kick kick_;
};

}  // namespace kiv::platform
