#include "serial/SerialLayer.h"

#include "platform/Signals.h"

#include "term/Input.h"

namespace kiv::serial {

SerialLayer::SerialLayer(const door::NodeSettings& node, term::Input& input, platform::Clock& clock)
    : node_(node), input_(input), clock_(clock) {}

// The handler runs on the I/O thread: it stops before the driver goes.
SerialLayer::~SerialLayer() { ReleaseLine(); }

void SerialLayer::AttachWire(std::unique_ptr<platform::SerialWire> wire) { wire_ = std::move(wire); }

void SerialLayer::SetInputWake(std::function<void()> wake) { wake_ = std::move(wake); }

void SerialLayer::UseMachine(platform::IoBus& bus, platform::Pic8259Pair& pics, platform::LineWaiter& waiter) {
  uart_ = std::make_unique<UartDriver>(bus, pics, waiter);
  waiter_ = &waiter;
  uart_->SetPortTable(portTable_);
  WireHangUp();
}

void SerialLayer::UseFossil(platform::FossilInterrupt& fossil) { fossil_ = std::make_unique<FossilDriver>(fossil); }

void SerialLayer::SetPortTable(const std::array<door::PortEntry, 4>& table) {
  portTable_ = table;
  if (uart_) uart_->SetPortTable(table);
}

bool SerialLayer::KeepFossil() const { return node_.keepFossil; }

std::unique_ptr<platform::SerialWire> SerialLayer::TakeWire() {
  if (wire_) return std::move(wire_);
  AttachTarget target = ParseAttach(node_.callerAttach);
  return OpenWire(target, attachError_);
}

// The hardware is built at the first open, for the driver selected then.
void SerialLayer::EnsureDriver(uint8_t port) {
  if (driver_ == Driver::Fossil ? fossil_ != nullptr : uart_ != nullptr) return;
  if (hw_) return;  // built for the other driver; nothing re-opens the line
  std::unique_ptr<platform::SerialWire> wire = TakeWire();
  if (!wire) return;
  if (ParseAttach(node_.callerAttach).telnet) framer_ = std::make_unique<TelnetFramer>();
  if (driver_ == Driver::Fossil) {
    hw_ = BuildFossilLine(std::move(wire), static_cast<uint16_t>(port - 1), wake_, framer_.get());
    fossil_ = std::make_unique<FossilDriver>(*hw_->fossil);
  } else {
    door::PortEntry entry = port >= 1 && port <= 4 ? portTable_[port - 1] : door::PortEntry{};
    hw_ = BuildUartLine(std::move(wire), entry, wake_, framer_.get());
    uart_ = std::make_unique<UartDriver>(*hw_->bus, *hw_->pics, *hw_->io);
    waiter_ = hw_->io.get();
    uart_->SetPortTable(portTable_);
    WireHangUp();
  }
}

bool SerialLayer::SerialOpen(uint8_t port) {
  EnsureDriver(port);
  port_ = port;
  if (driver_ == Driver::Fossil) {
    if (KeepFossil()) {
      fossilPort_ = static_cast<uint16_t>(port - 1);
      openResult_ = true;
    } else if (fossil_) {
      fossil_->Deactivate(fossilPort_);
      fossilPort_ = static_cast<uint16_t>(port - 1);
      openResult_ = fossil_->Activate(fossilPort_);
    } else {
      openResult_ = false;
    }
  } else if (uart_) {
    uart_->CloseAll();
    openResult_ = uart_->Open(port, receiveSize_, sendSize_);
  } else {
    openResult_ = false;
  }
  return openResult_;
}

void SerialLayer::SerialSetSpeed(int32_t speed) {
  if (driver_ == Driver::Fossil) {
    if (fossil_ && !KeepFossil()) fossil_->SetSpeed(fossilPort_, speed);
  } else if (uart_) {
    uart_->SetLine(port_, speed, 8, 'N', 1);
  }
}

// One byte goes out at once with the driver's own send, behind whatever was
// gathered before it.
void SerialLayer::SerialSend(uint8_t byte) {
  Push();
  if (driver_ == Driver::Fossil) {
    if (fossil_) fossil_->Send(fossilPort_, byte);
  } else if (uart_) {
    uart_->Send(port_, byte);
  }
}

void SerialLayer::SendText(std::string_view bytes) {
  Gather(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A batch is never more than the send ring holds, so handing it over does
// not wait while the ring is empty.
void SerialLayer::Gather(const uint8_t* bytes, size_t count) {
  const size_t batch = std::max<size_t>(sendSize_, 1);
  while (count > 0) {
    const size_t n = std::min(count, batch - std::min(gathered_.size(), batch));
    gathered_.insert(gathered_.end(), bytes, bytes + n);
    bytes += n;
    count -= n;
    if (gathered_.size() >= batch) Push();
  }
}

void SerialLayer::Push() {
  if (gathered_.empty()) return;
  // What is being sent is set apart first: a hang-up during the wait ends
  // the program, and the orderly end must not send these bytes again.
  sending_.swap(gathered_);
  gathered_.clear();
  if (driver_ == Driver::Fossil) {
    if (fossil_) fossil_->SendBlock(fossilPort_, sending_.data(), sending_.size());
  } else if (uart_) {
    uart_->SendBlock(port_, sending_.data(), sending_.size());
  }
  sending_.clear();
}

bool SerialLayer::SendRingEmpty() {
  if (!gathered_.empty()) return false;
  if (driver_ == Driver::Fossil) return !fossil_ || fossil_->SendEmpty(fossilPort_);
  return !uart_ || !uart_->IsOpen(port_) || (uart_->Status(port_) & status::kSendEmpty);
}

uint8_t SerialLayer::SerialReceive() {
  Push();  // what answered the last key goes out before the next is handled
  if (driver_ == Driver::Fossil) return fossil_ ? fossil_->Receive(fossilPort_) : 0;
  return uart_ ? uart_->ReadByte(port_) : 0;
}

bool SerialLayer::SerialCarrier() {
  if (driver_ == Driver::Fossil) return fossil_ && fossil_->Carrier(fossilPort_);
  return uart_ && uart_->Carrier(port_);
}

bool SerialLayer::SerialDataWaiting() {
  Push();  // as for a key read: what is gathered goes before the look
  if (driver_ == Driver::Fossil) return fossil_ && fossil_->DataWaiting(fossilPort_);
  return uart_ && uart_->DataWaiting(port_);
}

void SerialLayer::SerialFlush() {
  Push();
  if (driver_ == Driver::Fossil) {
    if (fossil_) fossil_->Flush(fossilPort_);
  } else if (uart_) {
    uart_->WaitUntilSent(port_);
  }
}

void SerialLayer::SerialPurgeOutput() {
  gathered_.clear();
  if (driver_ == Driver::Fossil) {
    if (fossil_) fossil_->PurgeOutput(fossilPort_);
  } else if (uart_) {
    uart_->Clear(port_, UartDriver::Which::Send);
  }
}

void SerialLayer::SerialClose(uint8_t port) {
  if (driver_ == Driver::Fossil) {
    if (fossil_) fossil_->Deactivate(fossilPort_);
  } else if (uart_) {
    uart_->Close(port);
  }
}

void SerialLayer::OpenCallerLine() {
  const door::NodeSettings& node = node_;
  SerialOpen(node.comPort);
  SerialSetSpeed(node.lockedBaud != 0 ? node.lockedBaud : node.baudRate);
  portOpen_ = true;
  clock_.SetBeforeWait([this] {
    Push();
    if (hw_ && hw_->io) hw_->io->Listen();  // a wait is where the thread is needed
  });
}

// With the FOSSIL this is its flush, which has the same bound. With the
// internal driver the wait is on everything the send path holds (the ring,
// the UART, the I/O thread's queue). The thread is woken at the start and
// whenever it has sat a whole wait without a round, so bytes queued without
// a wake-up of their own still go, however the sending is batched.
void SerialLayer::DrainOutput() {
  if (driver_ == Driver::Fossil) {
    if (fossil_) fossil_->Flush(fossilPort_);
    return;
  }
  if (!uart_ || !waiter_) return;
  platform::IoThread* io = hw_ ? hw_->io.get() : nullptr;
  if (io) io->Wake();
  uint64_t lastRound = waiter_->Mark();
  platform::WaitOnLine(
      *waiter_,
      [&] {
        const uint64_t round = waiter_->Mark();
        if (io && round == lastRound) io->Wake();
        lastRound = round;
        return !uart_->Carrier(port_) || (uart_->AllSent(port_) && (!io || io->SendIdle()));
      },
      kDrainMs);
}

void SerialLayer::CloseCallerLine() {
  // After a hang-up signal the caller is gone, and waiting for his output
  // to drain would only hold the end until the BBS kills the door.
  if (portOpen_ && !platform::HangupWatch::HangupSeen()) {
    Push();  // what was gathered joins the driver's ring before the drain waits on it
    DrainOutput();
  }
  if (!KeepFossil()) SerialClose(node_.comPort);
  portOpen_ = false;
  ReleaseLine(true);  // the kit closes the line only at the program's end
}

// Nothing uses the line after it is closed: the I/O thread stops (sending
// what it still holds) and a terminal gets its own settings back.
void SerialLayer::ReleaseLine(bool atEnd) {
  clock_.SetBeforeWait(nullptr);
  DrainBeforeRelease();
  if (hw_ && hw_->io) {
    if (atEnd)
      hw_->io->StopAtEnd();
    else
      hw_->io->Stop();
  }
  uart_.reset();
  fossil_.reset();
  waiter_ = nullptr;
  hw_.reset();
}

}  // namespace kiv::serial

namespace kiv::serial {

// Bytes still gathered or in the driver's ring reach the I/O thread, which
// sends what it holds before it stops; a caller who is gone, or who takes
// nothing for a second, is not waited for.
void SerialLayer::DrainBeforeRelease() {
  if (!hw_ || !hw_->io || platform::HangupWatch::HangupSeen()) {
    gathered_.clear();
    return;
  }
  // Gathered bytes fit an empty ring whole, so pushing them cannot wait
  // for room; behind a full one they are given up.
  const std::vector<uint8_t> held = std::move(gathered_);
  gathered_.clear();
  if (SerialCarrier() && SendRingEmpty()) {
    gathered_ = held;
    Push();
  }
  for (int i = 0; i < 50 && !SendRingEmpty() && SerialCarrier(); ++i) {
    const uint64_t mark = hw_->io->Mark();
    if (SendRingEmpty()) break;
    hw_->io->WaitSince(mark, 20);
  }
}

void SerialLayer::WireHangUp() {
  uart_->OnHangUp([this] { input_.LostCarrier(); });
}

}  // namespace kiv::serial
