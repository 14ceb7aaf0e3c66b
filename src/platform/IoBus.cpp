#include "platform/IoBus.h"

#include <algorithm>

namespace kiv::platform {

bool IoBus::Attach(uint16_t base, uint16_t count, IoDevice& device) {
  std::lock_guard lock(mutex_);
  for (Slot& s : slots_) {
    if (s.device.load(std::memory_order_relaxed) != nullptr) continue;
    s.base.store(base, std::memory_order_relaxed);
    s.count.store(count, std::memory_order_relaxed);
    s.device.store(&device, std::memory_order_release);
    Retable(base, count);
    return true;
  }
  return false;
}

void IoBus::Detach(IoDevice& device) {
  std::lock_guard lock(mutex_);
  for (Slot& s : slots_) {
    if (s.device.load(std::memory_order_relaxed) != &device) continue;
    s.device.store(nullptr, std::memory_order_release);
    Retable(s.base.load(std::memory_order_relaxed), s.count.load(std::memory_order_relaxed));
  }
}

// With mutex_ held, after slots changed: the first slot holding each of
// the ports, for the lookups that follow.
void IoBus::Retable(uint16_t base, uint16_t count) {
  const uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(base) + count, kTabled);
  for (uint32_t port = base; port < end; ++port) {
    uint8_t owner = 0;
    uint16_t offset = 0;
    for (size_t i = 0; i < slots_.size() && owner == 0; ++i)
      if (Holding(slots_[i], static_cast<uint16_t>(port), offset)) owner = static_cast<uint8_t>(i + 1);
    owner_[port].store(owner, std::memory_order_relaxed);
  }
}

IoDevice* IoBus::Holding(Slot& s, uint16_t port, uint16_t& offset) {
  IoDevice* d = s.device.load(std::memory_order_acquire);
  if (!d) return nullptr;
  const uint16_t base = s.base.load(std::memory_order_relaxed);
  if (port < base || port - base >= s.count.load(std::memory_order_relaxed)) return nullptr;
  offset = static_cast<uint16_t>(port - base);
  return d;
}

// The first range attached that holds the port answers: for the PC's own
// ports the table names its slot; a slot changing meanwhile, or a port
// above them, is looked for slot by slot.
IoDevice* IoBus::Find(uint16_t port, uint16_t& offset) {
  if (port < kTabled) {
    const uint8_t owner = owner_[port].load(std::memory_order_relaxed);
    if (owner == 0) return nullptr;
    if (IoDevice* d = Holding(slots_[owner - 1], port, offset)) return d;
  }
  for (Slot& s : slots_)
    if (IoDevice* d = Holding(s, port, offset)) return d;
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
