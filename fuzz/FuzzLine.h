#pragma once
// A caller's line for the fuzz targets: hands out the input's bytes, then
// drops the carrier, so whatever waits for a key past the end ends the
// program through ProgramEnd instead of waiting for ever.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "term/CallerLine.h"

namespace kiv::fuzz {

class FuzzLine final : public term::CallerLine {
 public:
  explicit FuzzLine(std::string_view bytes) : incoming_(bytes.begin(), bytes.end()) {}
  void Send(uint8_t byte) override { sent.push_back(static_cast<char>(byte)); }
  bool DataWaiting() override { return !incoming_.empty(); }
  uint8_t Receive() override {
    if (incoming_.empty()) return 0;
    const uint8_t b = static_cast<uint8_t>(incoming_.front());
    incoming_.pop_front();
    return b;
  }
  bool Carrier() override { return !incoming_.empty(); }
  bool Empty() const { return incoming_.empty(); }

  std::string sent;

 private:
  std::deque<char> incoming_;
};

}  // namespace kiv::fuzz
