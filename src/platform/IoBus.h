#pragma once
// The PC's I/O port space: 8-bit reads and writes at 16-bit addresses.
// Devices claim a range of addresses; a read where nothing answers gives
// FFh, as an empty bus does, and a write there goes nowhere.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace kiv::platform {

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  // offset counts from the first address of the device's range
  virtual uint8_t In(uint16_t offset) = 0;
  virtual void Out(uint16_t offset, uint8_t value) = 0;
  // A string output (REP OUTSB) to one port; a device may take it at once.
  virtual void OutBlock(uint16_t offset, const uint8_t* values, size_t count) {
    for (size_t i = 0; i < count; ++i) Out(offset, values[i]);
  }
};

class IoBus {
 public:
  static constexpr size_t kSlots = 16;  // ranges attached at one time

  // False when every slot is taken.
  bool Attach(uint16_t base, uint16_t count, IoDevice& device);
  void Detach(IoDevice& device);
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void OutBlock(uint16_t port, const uint8_t* values, size_t count);

 private:
  // Every port access looks a device up, on the I/O thread and the main
  // program alike, so lookups take no lock: a slot's range is written
  // before its device is published, and a detached slot reads as empty.
  struct Slot {
    std::atomic<IoDevice*> device{nullptr};
    std::atomic<uint16_t> base{0}, count{0};
  };
  IoDevice* Find(uint16_t port, uint16_t& offset);
  static IoDevice* Holding(Slot& s, uint16_t port, uint16_t& offset);
  void Retable(uint16_t base, uint16_t count);
  std::mutex mutex_;  // attaching and detaching
  std::array<Slot, kSlots> slots_;
  // The PC's own ports are looked up by table: 1 + the first slot holding
  // the port, 0 for none; rewritten under mutex_ once the slots change.
  static constexpr uint32_t kTabled = 0x400;
  std::array<std::atomic<uint8_t>, kTabled> owner_{};
};

}  // namespace kiv::platform
