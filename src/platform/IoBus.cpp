#include "platform/IoBus.h"

namespace kiv::platform {

bool IoBus::Attach(uint16_t base, uint16_t count, IoDevice& device) {
  std::lock_guard lock(mutex_);
  for (Slot& s : slots_) {
    if (s.device.load(std::memory_order_relaxed) != nullptr) continue;
    s.base.store(base, std::memory_order_relaxed);
    s.count.store(count, std::memory_order_relaxed);
    s.device.store(&device, std::memory_order_release);
    return true;
  }
  return false;
}

void IoBus::Detach(IoDevice& device) {
  std::lock_guard lock(mutex_);
  for (Slot& s : slots_)
    if (s.device.load(std::memory_order_relaxed) == &device) s.device.store(nullptr, std::memory_order_release);
}

// The first range attached that holds the port answers.
IoDevice* IoBus::Find(uint16_t port, uint16_t& offset) {
  for (Slot& s : slots_) {
    IoDevice* d = s.device.load(std::memory_order_acquire);
    if (!d) continue;
    const uint16_t base = s.base.load(std::memory_order_relaxed);
    if (port >= base && port - base < s.count.load(std::memory_order_relaxed)) {
      offset = static_cast<uint16_t>(port - base);
      return d;
    }
  }
  return nullptr;
}

uint8_t IoBus::In(uint16_t port) {
  uint16_t offset = 0;
  IoDevice* d = Find(port, offset);
  return d ? d->In(offset) : 0xFF;
}

void IoBus::Out(uint16_t port, uint8_t value) {
  uint16_t offset = 0;
  if (IoDevice* d = Find(port, offset)) d->Out(offset, value);
}

void IoBus::OutBlock(uint16_t port, const uint8_t* values, size_t count) {
  uint16_t offset = 0;
  if (IoDevice* d = Find(port, offset)) d->OutBlock(offset, values, count);
}

}  // namespace kiv::platform
