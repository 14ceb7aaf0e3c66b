#pragma once
// An 8250-compatible UART as a driver sees it through its eight registers,
// with a line side that the line's rounds use to move bytes between the
// registers and the wire. The receive holding register is one byte. The
// transmitter is one byte too until the FIFO control register switches the
// FIFOs on, as on a 16550: then it holds 16 bytes, "transmitter holding
// register empty" means the whole FIFO is empty, and the identification
// register reports FIFO mode in bits 6-7.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/IoBus.h"
#include "platform/Pic8259.h"

namespace kiv::platform {

namespace uart {
// register offsets
constexpr uint16_t kData = 0, kIer = 1, kIir = 2, kLcr = 3, kMcr = 4, kLsr = 5, kMsr = 6, kScratch = 7;
constexpr uint16_t kFcr = 2;  // written: FIFO control
// FIFO control
constexpr uint8_t kFcrEnable = 0x01, kFcrClearReceive = 0x02, kFcrClearTransmit = 0x04;
constexpr size_t kFifoSize = 16;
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
  void OutBlock(uint16_t offset, const uint8_t* values, size_t count) override;
  bool IrqAsserted() override;

  void SetLineSetup(LineSetup f);
  void SetKick(Kick f);

  // Line side (the line's round, or a test standing in for it).
  bool ReadyForByte();                 // the receive holding register is free
  void ReceiveFromLine(uint8_t byte);  // a byte arrives (overrun if not free)
  bool TakeForLine(uint8_t& byte);     // the byte the transmitter sends next
  size_t TakeForLine(uint8_t* bytes, size_t max);  // as many as it holds, up to max
  void SetModemInputs(bool dcd, bool cts, bool dsr);

  // For inspection.
  uint16_t Divisor();
  uint8_t LineControl();
  uint8_t ModemControl();
  uint8_t InterruptEnable();

 private:
  uint8_t Identification() const;  // with mutex_ held
  void ReadIdentification();       // with mutex_ held: reading it clears a THRE cause
  // With mutex_ held.
  void Transmit(uint8_t byte);
  void ControlFifos(uint8_t value);
  void TransmitterEmptied();
  size_t TransmitRoom() const { return ((fcr_ & uart::kFcrEnable) ? uart::kFifoSize : 1) - txCount_; }

  std::mutex mutex_;
  std::array<uint8_t, uart::kFifoSize> tx_{};  // the transmitter: tx_[0] goes out first
  size_t txCount_ = 0;
  uint8_t rbr_ = 0, ier_ = 0, lcr_ = 0, mcr_ = 0, lsr_ = uart::kLsrThrEmpty | uart::kLsrIdle;
  uint8_t msr_ = 0, scratch_ = 0, fcr_ = 0;
  uint16_t divisor_ = 12;
  bool thrEmptyCause_ = false;
  LineSetup lineSetup_;
  Kick kick_;
};

}  // namespace kiv::platform
