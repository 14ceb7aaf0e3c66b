/*
 * Models the serial chip between two sides that share its registers under one mutex: the driver's
 * port reads and writes, and the line side that delivers received bytes, takes bytes to send and
 * reports modem inputs. The interrupt state is not stored as such but worked out from the
 * registers whenever it is asked for. Callbacks are copied under the lock and called after it is
 * released, so one that calls back into the chip does not meet a mutex still held by the same
 * call.
 */
#include "platform/Uart8250.h"

#include <algorithm>
#include <cstring>

namespace kiv::platform {

using namespace uart;

namespace {
constexpr uint8_t kIerReceive = 0x01, kIerTransmit = 0x02, kIerLine = 0x04, kIerModem = 0x08;
constexpr uint8_t kLcrDlab = 0x80;
}  // namespace

// Causes in priority order: line status, received data, transmitter empty,
// modem status; 01h when nothing is pending.
uint8_t Uart8250::Identification() const {
  uint8_t fifo = (fcr_ & kFcrEnable) ? 0xC0 : 0x00;
  // Only the highest enabled cause shows: with an overrun and a byte waiting the low bits read 6,
  // and once the line status has been read they read 4.
  if ((ier_ & kIerLine) && (lsr_ & kLsrOverrun)) return fifo | 0x06;
  if ((ier_ & kIerReceive) && (lsr_ & kLsrDataReady)) return fifo | 0x04;
  if ((ier_ & kIerTransmit) && thrEmptyCause_) return fifo | 0x02;
  if ((ier_ & kIerModem) && (msr_ & 0x0F)) return fifo | 0x00;
  return fifo | 0x01;
}

void Uart8250::ReadIdentification() {
  // Reading clears the transmitter cause only if that was the one reported; when a received byte
  // outranked it, it stays pending for a later read.
  if ((Identification() & 0x0F) == 0x02) thrEmptyCause_ = false;
}

uint8_t Uart8250::In(uint16_t offset) {
  std::lock_guard lock(mutex_);
  bool dlab = lcr_ & kLcrDlab;
  switch (offset) {
    case kData:
      if (dlab) return static_cast<uint8_t>(divisor_);
      lsr_ &= static_cast<uint8_t>(~kLsrDataReady);
      return rbr_;
    case kIer:
      return dlab ? static_cast<uint8_t>(divisor_ >> 8) : ier_;
    case kIir: {
      // Taken before the cause is cleared, or the driver would never be told of an empty
      // transmitter.
      uint8_t v = Identification();
      ReadIdentification();
      return v;
    }
    case kLcr:
      return lcr_;
    case kMcr:
      return mcr_;
    case kLsr: {
      uint8_t v = lsr_;
      lsr_ &= static_cast<uint8_t>(~kLsrOverrun);
      return v;
    }
    case kMsr: {
      uint8_t v = msr_;
      // The low four bits are changes since the last read and end here; the line levels above them
      // stay.
      msr_ &= 0xF0;
      return v;
    }
    default:
      return scratch_;
  }
}

void Uart8250::Out(uint16_t offset, uint8_t value) {
  LineSetup setup;
  Kick kick;
  uint16_t divisor = 0;
  {
    std::lock_guard lock(mutex_);
    kick = kick_;
    bool dlab = lcr_ & kLcrDlab;
    switch (offset) {
      case kData:
        if (dlab) {
          divisor_ = static_cast<uint16_t>((divisor_ & 0xFF00) | value);
        } else {
          Transmit(value);
        }
        break;
      case kIer:
        if (dlab) {
          divisor_ = static_cast<uint16_t>((divisor_ & 0x00FF) | value << 8);
        } else {
          // switching the transmitter interrupt on with the register empty
          // raises it at once
          if ((value & kIerTransmit) && !(ier_ & kIerTransmit) && (lsr_ & kLsrThrEmpty))
            thrEmptyCause_ = true;
          ier_ = value & 0x0F;
        }
        break;
      case kFcr:
        ControlFifos(value);
        break;
      case kLcr:
        // The divisor arrives in two halves, so the line is set up only when the latch bit drops:
        // 80h, then 01h as the high half, is passed on as 0180h with the new line control.
        if ((lcr_ & kLcrDlab) && !(value & kLcrDlab) && lineSetup_) {
          setup = lineSetup_;
          divisor = divisor_;
        }
        lcr_ = value;
        break;
      case kMcr:
        mcr_ = value & 0x1F;
        break;
      case kScratch:
        scratch_ = value;
        break;
      default:
        break;  // line and modem status are read-only
    }
  }
  if (setup) setup(divisor, value);
  if (kick) kick();
}

// A byte for the transmitter. Without the FIFO it overwrites a byte still
// held; a full FIFO loses it, as on the chip.
void Uart8250::Transmit(uint8_t byte) {
  if (TransmitRoom() > 0)
    tx_[txCount_++] = byte;
  else if (!(fcr_ & kFcrEnable))
    tx_[0] = byte;
  lsr_ &= static_cast<uint8_t>(~(kLsrThrEmpty | kLsrIdle));
  thrEmptyCause_ = false;
}

// Switching the FIFOs on or off, or clearing the transmit FIFO, empties the
// transmitter. The receive side stays one holding register either way.
void Uart8250::ControlFifos(uint8_t value) {
  const bool switched = (value ^ fcr_) & kFcrEnable;
  fcr_ = value & kFcrEnable;
  // An already empty transmitter raises no new cause when it is cleared.
  if ((switched || (value & kFcrClearTransmit)) && txCount_ > 0) {
    txCount_ = 0;
    TransmitterEmptied();
  }
}

void Uart8250::TransmitterEmptied() {
  // Both flags rise together, and the cause is kept even while its interrupt is disabled.
  lsr_ |= kLsrThrEmpty | kLsrIdle;
  thrEmptyCause_ = true;
}

// The data register takes a string output under one lock: the driver fills
// the FIFO with one.
void Uart8250::OutBlock(uint16_t offset, const uint8_t* values, size_t count) {
  Kick kick;
  {
    std::lock_guard lock(mutex_);
    // Other registers and divisor access leave count as it is, which sends the block to the base
    // class once the lock is released; count = 0 below marks it as handled here.
    if (offset != kData || (lcr_ & kLcrDlab)) {
      kick = nullptr;
    } else {
      kick = kick_;
      // What fits goes in at once; the rest meets a full transmitter.
      const size_t fit = std::min(count, TransmitRoom());
      std::memcpy(&tx_[txCount_], values, fit);
      txCount_ += fit;
      for (size_t i = fit; i < count; ++i) Transmit(values[i]);
      lsr_ &= static_cast<uint8_t>(~(kLsrThrEmpty | kLsrIdle));
      thrEmptyCause_ = false;
      count = 0;
    }
  }
  if (count > 0) return IoDevice::OutBlock(offset, values, count);
  if (kick) kick();
}

bool Uart8250::IrqAsserted() {
  std::lock_guard lock(mutex_);
  // Identification has its low bit clear while a cause is pending; OUT2 must also be on for the
  // interrupt to get through.
  return (mcr_ & kMcrOut2) && !(Identification() & 0x01);
}

void Uart8250::SetLineSetup(LineSetup f) {
  std::lock_guard lock(mutex_);
  lineSetup_ = std::move(f);
}

void Uart8250::SetKick(Kick f) {
  std::lock_guard lock(mutex_);
  kick_ = std::move(f);
}

bool Uart8250::ReadyForByte() {
  std::lock_guard lock(mutex_);
  return !(lsr_ & kLsrDataReady);
}

void Uart8250::ReceiveFromLine(uint8_t byte) {
  std::lock_guard lock(mutex_);
  // The new byte replaces the unread one, so the older byte is lost; asking ReadyForByte first
  // avoids that.
  if (lsr_ & kLsrDataReady) lsr_ |= kLsrOverrun;
  rbr_ = byte;
  lsr_ |= kLsrDataReady;
}

bool Uart8250::TakeForLine(uint8_t& byte) { return TakeForLine(&byte, 1) == 1; }

size_t Uart8250::TakeForLine(uint8_t* bytes, size_t max) {
  std::lock_guard lock(mutex_);
  const size_t n = txCount_ < max ? txCount_ : max;
  // Without this return, polling an empty transmitter would raise the empty cause again each time.
  if (n == 0) return 0;
  for (size_t i = 0; i < n; ++i) bytes[i] = tx_[i];
  // The rest moves to the front to keep its order: with 5 held and max 2, bytes 2 to 4 become 0 to
  // 2 and the transmitter is not yet empty.
  for (size_t i = n; i < txCount_; ++i) tx_[i - n] = tx_[i];
  txCount_ -= n;
  if (txCount_ == 0) TransmitterEmptied();
  return n;
}

void Uart8250::SetModemInputs(bool dcd, bool cts, bool dsr) {
  std::lock_guard lock(mutex_);
  uint8_t now = static_cast<uint8_t>((dcd ? kMsrDcd : 0) | (cts ? kMsrCts : 0) | (dsr ? kMsrDsr : 0));
  uint8_t was = msr_ & 0xF0;
  uint8_t delta = 0;
  if ((now ^ was) & kMsrCts) delta |= 0x01;
  if ((now ^ was) & kMsrDsr) delta |= 0x02;
  if ((now ^ was) & kMsrDcd) delta |= 0x08;
  // Changes add up until the driver reads them: a carrier that drops and returns in between shows
  // its old level but still has its change bit set.
  msr_ = static_cast<uint8_t>(now | (msr_ & 0x0F) | delta);
}

// Between the driver's two writes this can pair a new half with an old one; the line setup
// callback gets the value after the latch closes.
uint16_t Uart8250::Divisor() {
  std::lock_guard lock(mutex_);
  return divisor_;
}

uint8_t Uart8250::LineControl() {
  std::lock_guard lock(mutex_);
  return lcr_;
}

uint8_t Uart8250::ModemControl() {
  std::lock_guard lock(mutex_);
  return mcr_;
}

uint8_t Uart8250::InterruptEnable() {
  std::lock_guard lock(mutex_);
  return ier_;
}

}  // namespace kiv::platform
