#pragma once
// The caller's end of the serial line as the terminal layer sees it. The
// serial layer's selection layer implements it; tests use a recording line.
#include <cstdint>

namespace kiv::term {

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  virtual void Send(uint8_t byte) = 0;
  virtual bool DataWaiting() = 0;
  virtual uint8_t Receive() = 0;  // 0 when nothing is waiting
  virtual bool Carrier() = 0;
  // Throws away output not yet sent (an interrupted display stops at once).
  virtual void PurgeOutput() {}
};

}  // namespace kiv::term
