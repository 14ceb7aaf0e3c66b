#pragma once
// A caller's line for tests: keeps every byte sent, hands out queued incoming
// bytes, and has a carrier the test can drop.
#include <deque>
#include <string>
#include <string_view>

#include "term/CallerLine.h"

namespace kiv::test {

class RecordingLine final : public term::CallerLine {
 public:
  void Send(uint8_t byte) override { sent.push_back(static_cast<char>(byte)); }
  bool DataWaiting() override { return !incoming.empty(); }
  uint8_t Receive() override {
    if (incoming.empty()) return 0;
    const uint8_t b = incoming.front();
    incoming.pop_front();
    return b;
  }
  bool Carrier() override { return carrier; }

  void Queue(std::string_view bytes) {
    for (char c : bytes) incoming.push_back(static_cast<uint8_t>(c));
  }
  // The bytes sent since the last call.
  std::string TakeSent() {
    std::string s = sent.substr(taken_);
    taken_ = sent.size();
    return s;
  }

  std::string sent;
  std::deque<uint8_t> incoming;
  bool carrier = true;

 private:
  size_t taken_ = 0;
};

}  // namespace kiv::test
