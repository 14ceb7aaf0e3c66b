#pragma once
// The two 8259A interrupt controllers of an AT in cascade (IRQ 0-7 on the
// first at 20h/21h, IRQ 8-15 on the second at A0h/A1h through IRQ 2), the
// interrupt vector table, and the processor's interrupt flag. A driver
// "disables interrupts" by holding InterruptLock(); Deliver() runs handlers
// on the calling thread (the one running the line's round: its I/O thread,
// or a sender's) with that lock held.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/IoBus.h"

namespace kiv::platform {

struct InterruptVector {
  void (*handler)(void* context) = nullptr;
  void* context = nullptr;
  bool operator==(const InterruptVector&) const = default;
};

// Something that drives an IRQ line (a UART with OUT2 on and a cause pending).
class IrqSource {
 public:
  virtual ~IrqSource() = default;
  virtual bool IrqAsserted() = 0;
};

// One controller: mask register, in-service register, non-specific EOI.
class Pic8259 final : public IoDevice {
 public:
  uint8_t In(uint16_t offset) override;
  void Out(uint16_t offset, uint8_t value) override;
  uint8_t Mask();
  uint8_t InService();
  uint16_t EoiCount();
  void SetInService(int line);

 private:
  // Every delivery reads the mask and the in-service register: each is
  // one atomic, and each change to it a single atomic step, so neither
  // the deliveries nor the driver's writes take a lock.
  std::atomic<uint8_t> mask_{0xFF};  // everything masked until a driver opens a line
  std::atomic<uint8_t> inService_{0};
  std::atomic<uint16_t> eois_{0};
};

class Pic8259Pair {
 public:
  explicit Pic8259Pair(IoBus& bus);
  ~Pic8259Pair();
  Pic8259Pair(const Pic8259Pair&) = delete;
  Pic8259Pair& operator=(const Pic8259Pair&) = delete;

  std::recursive_mutex& InterruptLock() { return lock_; }
  // DOS get/set interrupt vector.
  InterruptVector GetVector(uint8_t number);
  void SetVector(uint8_t number, InterruptVector v);

  void AttachSource(int irq, IrqSource& source);
  void DetachSource(IrqSource& source);
  // Runs the handler of every asserted, unmasked IRQ that is not already in
  // service, highest priority first, until none is left (bounded, so a
  // handler that never clears its cause cannot hold the thread). Returns
  // how many handlers ran.
  int Deliver();

  Pic8259& First() { return first_; }
  Pic8259& Second() { return second_; }

 private:
  bool Deliverable(int irq);
  static uint8_t VectorOf(int irq) { return irq < 8 ? 0x08 + irq : 0x70 + (irq - 8); }

  IoBus& bus_;
  std::recursive_mutex lock_;
  Pic8259 first_, second_;
  std::array<InterruptVector, 256> vectors_{};
  struct Source {
    int irq;
    IrqSource* source;
  };
  std::vector<Source> sources_;
};

}  // namespace kiv::platform
