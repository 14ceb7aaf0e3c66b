#pragma once
// The PC's I/O port space: 8-bit reads and writes at 16-bit addresses.
// Devices claim a range of addresses; a read where nothing answers gives
// FFh, as an empty bus does, and a write there goes nowhere.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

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
  void Attach(uint16_t base, uint16_t count, IoDevice& device);
  void Detach(IoDevice& device);
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void OutBlock(uint16_t port, const uint8_t* values, size_t count);

 private:
  struct Range {
    uint16_t base, count;
    IoDevice* device;
  };
  IoDevice* Find(uint16_t port, uint16_t& offset);
  std::mutex mutex_;  // guards the map only; devices guard their own state
  std::vector<Range> ranges_;
};

}  // namespace kiv::platform
