/*
 * Models the two interrupt controllers and runs handlers for the sources attached to them. Deliver
 * picks the best deliverable source, marks its line in service, then calls the handler from the
 * vector table. That mark holds back the same and lower priorities until an EOI written to port
 * offset 0 clears it. Vectors, sources and delivery share one recursive lock, so a handler may
 * call back into the pair.
 */
#include "platform/Pic8259.h"

#include <algorithm>

namespace kiv::platform {

uint8_t Pic8259::In(uint16_t offset) { return offset == 1 ? mask_.load() : inService_.load(); }

void Pic8259::Out(uint16_t offset, uint8_t value) {
  if (offset == 1) {
    mask_ = value;
    return;
  }
  if (value != 0x20) return;
  // non-specific EOI ends the highest-priority interrupt in service
  uint8_t was = inService_.load();
  // was & (was - 1) drops the lowest set bit, the highest priority: 0x14 becomes 0x10. A failed
  // exchange reloads was, so the retry works from the current value.
  while (was != 0 && !inService_.compare_exchange_weak(was, static_cast<uint8_t>(was & (was - 1)))) {
  }
  ++eois_;
}

uint8_t Pic8259::Mask() { return mask_; }

uint8_t Pic8259::InService() { return inService_; }

uint16_t Pic8259::EoiCount() { return eois_; }

void Pic8259::SetInService(int line) { inService_.fetch_or(static_cast<uint8_t>(1u << line)); }

Pic8259Pair::Pic8259Pair(IoBus& bus) : bus_(bus) {
  bus_.Attach(0x20, 2, first_);
  bus_.Attach(0xA0, 2, second_);
}

Pic8259Pair::~Pic8259Pair() {
  bus_.Detach(first_);
  bus_.Detach(second_);
}

InterruptVector Pic8259Pair::GetVector(uint8_t number) {
  std::lock_guard lock(lock_);
  return vectors_[number];
}

void Pic8259Pair::SetVector(uint8_t number, InterruptVector v) {
  std::lock_guard lock(lock_);
  vectors_[number] = v;
}

void Pic8259Pair::AttachSource(int irq, IrqSource& source) {
  std::lock_guard lock(lock_);
  sources_.push_back({irq & 15, &source});
}

void Pic8259Pair::DetachSource(IrqSource& source) {
  std::lock_guard lock(lock_);
  std::erase_if(sources_, [&](const Source& s) { return s.source == &source; });
}

// Lower IRQ numbers win; IRQ 8-15 rank where the cascade (IRQ 2) does.
static bool Blocks(uint8_t inService, int line) {
  return (inService & static_cast<uint8_t>((2u << line) - 1)) != 0;
}

bool Pic8259Pair::Deliverable(int irq) {
  if (irq < 8) return !(first_.Mask() >> irq & 1) && !Blocks(first_.InService(), irq);
  int line = irq - 8;
  return !(first_.Mask() >> 2 & 1) && !Blocks(first_.InService(), 2) &&
         !(second_.Mask() >> line & 1) && !Blocks(second_.InService(), line);
}

int Pic8259Pair::Deliver() {
  std::lock_guard lock(lock_);
  int ran = 0;
  for (int round = 0; round < 64; ++round) {
    int best = -1;
    for (const Source& s : sources_) {
      // IRQ 8-15 compare as 2, so IRQ 10 goes before IRQ 4 but after IRQ 1.
      if (s.source->IrqAsserted() && Deliverable(s.irq) &&
          (best < 0 || (s.irq < 8 ? s.irq : 2) < (best < 8 ? best : 2))) {
        best = s.irq;
      }
    }
    if (best < 0) break;
    if (best < 8) {
      first_.SetInService(best);
    } else {
      // A second-controller interrupt occupies both controllers, so it needs an EOI at each.
      first_.SetInService(2);
      second_.SetInService(best - 8);
    }
    InterruptVector v = vectors_[VectorOf(best)];
    if (v.handler) {
      v.handler(v.context);
    } else {
      // no handler installed: the BIOS default just acknowledges
      if (best >= 8) second_.Out(0, 0x20);
      first_.Out(0, 0x20);
    }
    ++ran;
  }
  return ran;
}

}  // namespace kiv::platform
