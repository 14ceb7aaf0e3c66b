#pragma once
// The internal serial driver: interrupt-driven, for 8250-compatible UARTs on
// COM1..COM4, with a receive ring and a send ring per port. It works the
// UART and the two interrupt controllers through their I/O ports, and
// "disables interrupts" by holding the controllers' interrupt lock.
#include <array>
#include <functional>
#include <cstdint>
#include <vector>

#include "door/NodeSettings.h"
#include "platform/IoBus.h"
#include "platform/IoThread.h"
#include "platform/Pic8259.h"

namespace kiv::serial {

// PortStatus bits.
namespace status {
constexpr uint8_t kReceiveEmpty = 0x01, kReceiveFull = 0x02, kSendEmpty = 0x04, kSendFull = 0x08,
                  kReceiveLost = 0x10, kSendRefused = 0x20;
}

class UartDriver {
 public:
  static constexpr int kPorts = 4;
  enum class Which { Receive, Send, Both };

  UartDriver(platform::IoBus& bus, platform::Pic8259Pair& pics, platform::LineWaiter& waiter);
  ~UartDriver();  // closes every open port
  UartDriver(const UartDriver&) = delete;
  UartDriver& operator=(const UartDriver&) = delete;

  void SetPortTable(const std::array<door::PortEntry, 4>& table);
  // Runs when the caller hangs up while a byte waits to go out (the kit's
  // lost-carrier end, so the sysop is told like on any other hang-up).
  void OnHangUp(std::function<void()> f) { hangUp_ = std::move(f); }
  bool Open(int port, uint16_t receiveSize, uint16_t sendSize);
  void SetLine(int port, int32_t speed, int dataBits, char parity, int stopBits);
  void Clear(int port, Which which);
  uint8_t ReadByte(int port);             // 0 when the ring is empty
  void WriteByte(int port, uint8_t byte); // waits while the send ring is full
  void WaitUntilSent(int port);
  // Nothing left in the send ring nor in the UART's transmitter.
  bool AllSent(int port);
  void Close(int port);
  void CloseAll();

  // What the selection layer builds on.
  // Waits for CTS and the transmitter; a carrier lost while waiting ends the
  // program (exit code 0), a carrier already lost drops the byte.
  void Send(int port, uint8_t byte);
  // A run of bytes into the send ring with the transmitter started once at
  // the end (and whenever the ring fills): no wait for the transmitter per
  // byte, only for CTS and for room. The carrier rules are Send's.
  void SendBlock(int port, const uint8_t* bytes, size_t count);
  bool Carrier(int port);
  bool DataWaiting(int port);
  uint8_t Status(int port);
  bool IsOpen(int port);

 private:
  struct Ring {
    std::vector<uint8_t> bytes;
    uint16_t head = 0, tail = 0;
    uint16_t Next(uint16_t i) const { return static_cast<uint16_t>((i + 1) % bytes.size()); }
  };
  struct UartPort {
    uint16_t base = 0;
    uint8_t irq = 0;
    bool open = false;
    Ring receive, send;
    uint8_t status = status::kReceiveEmpty | status::kSendEmpty;
    bool fifo = false;  // a 16550's transmit FIFO is on: 16 bytes per interrupt
  };

  bool Usable(int port) const { return port >= 1 && port <= kPorts && ports_[port - 1].open; }
  UartPort& At(int port) { return ports_[port - 1]; }
  uint8_t In(const UartPort& p, uint16_t reg) { return bus_.In(static_cast<uint16_t>(p.base + reg)); }
  void Out(const UartPort& p, uint16_t reg, uint8_t v) { bus_.Out(static_cast<uint16_t>(p.base + reg), v); }
  void ReadAllStatus(const UartPort& p);
  void Unmask(uint8_t irq);
  void Mask(uint8_t irq);
  void EndOfInterrupt(bool second);
  // Sleeps until the I/O thread has moved, or a short while passes.
  template <typename Done>
  void WaitFor(Done done);

  static void Interrupt(void* self);
  void HandleInterrupt();
  void ReceivedData(UartPort& p);
  void TransmitterEmpty(UartPort& p);
  void ModemStatus(UartPort& p);
  void LineStatus(UartPort& p);
  void RearmTransmit(UartPort& p);
  void StartTransmit(UartPort& p);
  size_t PutIntoRing(UartPort& p, const uint8_t* bytes, size_t count);
  size_t TakeFromRing(UartPort& p, uint8_t* bytes, size_t max);
  // Waits until CTS is on and the ring has room; ends the program when the
  // caller hangs up while CTS holds the bytes back.
  void WaitToSend(int port, bool forTransmitter);

  platform::IoBus& bus_;
  platform::Pic8259Pair& pics_;
  platform::LineWaiter& waiter_;
  std::array<UartPort, kPorts> ports_{};
  uint8_t savedIer_ = 0;
  std::array<platform::InterruptVector, 16> savedVectors_{};
  bool secondControllerUsed_ = false;
  bool handlerOnSecondController_ = false;
  std::function<void()> hangUp_;
};

// Divisor for a speed: 115200 / speed, nearest, halves up; speed 300..115200.
uint16_t DivisorFor(int32_t speed);
// Line control byte for data bits, parity letter and stop bits.
uint8_t LineControlFor(int dataBits, char parity, int stopBits);

}  // namespace kiv::serial
