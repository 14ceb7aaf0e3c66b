#include "platform/IoBus.h"

#include <algorithm>

namespace kiv::platform {

void IoBus::Attach(uint16_t base, uint16_t count, IoDevice& device) {
  std::lock_guard lock(mutex_);
  ranges_.push_back({base, count, &device});
}

void IoBus::Detach(IoDevice& device) {
  std::lock_guard lock(mutex_);
  std::erase_if(ranges_, [&](const Range& r) { return r.device == &device; });
}

IoDevice* IoBus::Find(uint16_t port, uint16_t& offset) {
  std::lock_guard lock(mutex_);
  for (const Range& r : ranges_) {
    if (port >= r.base && port - r.base < r.count) {
      offset = static_cast<uint16_t>(port - r.base);
      return r.device;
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
