/*
 * Splits each read into data and commands; the decoder keeps its state between calls, so a command
 * cut across two reads still comes out whole.
 */
#include "serial/TelnetFramer.h"

namespace kiv::serial {

void TelnetFramer::Take(const uint8_t* bytes, size_t count, std::deque<uint8_t>& data) {
  TelnetUnit unit;
  for (size_t i = 0; i < count; ++i) {
    if (!decoder_.Feed(bytes[i], unit)) continue;
    if (unit.kind == TelnetUnit::Kind::Data) {
      data.push_back(unit.byte);
      continue;
    }
    // Only the command queue is shared between threads, so plain data never takes the lock.
    std::lock_guard lock(mutex_);
    if (commands_.size() < kMaxCommands) commands_.push_back(std::move(unit));
  }
}

bool TelnetFramer::PopCommand(TelnetUnit& unit) {
  std::lock_guard lock(mutex_);
  if (commands_.empty()) return false;
  unit = std::move(commands_.front());
  commands_.pop_front();
  return true;
}

}  // namespace kiv::serial
