#pragma once
// The caller's serial line: one set of operations over the selected driver
// (the internal UART driver or a FOSSIL), and the kit's OpenCallerLine and
// CloseCallerLine. The terminal layer reaches it as its CallerLine.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "door/NodeSettings.h"
#include "serial/FossilDriver.h"
#include "serial/LineHardware.h"
#include "serial/UartDriver.h"
#include "platform/Clock.h"
#include "serial/TelnetFramer.h"
#include "term/CallerLine.h"

namespace kiv::term {
class Input;
}

namespace kiv::serial {

class SerialLayer final : public term::CallerLine {
 public:
  enum class Driver { Internal, Fossil };
  static constexpr uint16_t kRingSize = 2048;

  SerialLayer(const door::NodeSettings& node, term::Input& input, platform::Clock& clock);
  ~SerialLayer() override;
  SerialLayer(const SerialLayer&) = delete;
  SerialLayer& operator=(const SerialLayer&) = delete;

  // Where the caller is. Without a wire given here, the first open takes
  // the one the node's callerAttach names (standard input/output when empty).
  void AttachWire(std::unique_ptr<platform::SerialWire> wire);
  // Called on the I/O thread when bytes arrive or the carrier drops, so an
  // idle wait can end at once (the program's input signal).
  void SetInputWake(std::function<void()> wake);
  // Why the line could not be attached; empty when it was.
  const std::string& AttachError() const { return attachError_; }

  // Test seams: run the drivers on a machine or FOSSIL the test owns.
  void UseMachine(platform::IoBus& bus, platform::Pic8259Pair& pics, platform::LineWaiter& waiter);
  void UseFossil(platform::FossilInterrupt& fossil);

  void SelectFossil() { driver_ = Driver::Fossil; }
  void SelectInternal() { driver_ = Driver::Internal; }
  void SetPortTable(const std::array<door::PortEntry, 4>& table);

  bool SerialOpen(uint8_t port);
  void SerialSetSpeed(int32_t speed);
  void SerialSend(uint8_t byte);
  uint8_t SerialReceive();
  bool SerialCarrier();
  bool SerialDataWaiting();
  void SerialFlush();
  void SerialPurgeOutput();
  void SerialClose(uint8_t port);

  // Bytes sent are gathered and handed to the driver in one block write when
  // the program is about to wait (the clock calls this before every pause
  // and idle wait), when a key is read, when a ring's worth has gathered,
  // and before a flush or close.
  void Push() override;
  // Nothing is left to send: the driver's send ring is empty and nothing
  // is gathered for it.
  bool SendRingEmpty();

  void OpenCallerLine();
  void CloseCallerLine();
  // Lets what was queued for the caller reach the wire: returns once it is
  // all out, the carrier is gone, or about kDrainMs have passed.
  void DrainOutput();
  static constexpr int kDrainMs = 2000;
  bool OpenResult() const { return openResult_; }
  bool PortOpen() const { return portOpen_; }

  // term::CallerLine
  void Send(uint8_t byte) override { SerialSend(byte); }
  void SendText(std::string_view bytes) override;
  bool DataWaiting() override { return SerialDataWaiting(); }
  uint8_t Receive() override { return SerialReceive(); }
  bool Carrier() override { return SerialCarrier(); }
  void PurgeOutput() override { SerialPurgeOutput(); }

  // The machine under the line once it is built (for tests and benchmarks).
  LineHardware* Hardware() { return hw_.get(); }
  UartDriver* Uart() { return uart_.get(); }
  // The telnet commands taken off a raw telnet socket; none on other lines.
  TelnetFramer* Framer() { return framer_.get(); }

 private:
  bool KeepFossil() const;
  void ReleaseLine(bool atEnd = false);
  void EnsureDriver(uint8_t port);
  std::unique_ptr<platform::SerialWire> TakeWire();
  void Gather(const uint8_t* bytes, size_t count);
  void DrainBeforeRelease();

  const door::NodeSettings& node_;
  term::Input& input_;
  platform::Clock& clock_;  // its waits push the gathered bytes first
  Driver driver_ = Driver::Internal;
  uint8_t port_ = 1;
  uint16_t fossilPort_ = 0;
  bool openResult_ = false;
  bool portOpen_ = false;
  uint16_t receiveSize_ = kRingSize, sendSize_ = kRingSize;
  std::array<door::PortEntry, 4> portTable_{};

  std::vector<uint8_t> gathered_, sending_;
  std::function<void()> wake_;
  std::string attachError_;
  std::unique_ptr<platform::SerialWire> wire_;
  std::unique_ptr<TelnetFramer> framer_;  // outlives the thread that feeds it
  std::unique_ptr<LineHardware> hw_;
  platform::LineWaiter* waiter_ = nullptr;  // the internal driver's
  void WireHangUp();
  std::unique_ptr<UartDriver> uart_;
  std::unique_ptr<FossilDriver> fossil_;
};

}  // namespace kiv::serial
