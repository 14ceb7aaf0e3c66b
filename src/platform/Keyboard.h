#pragma once
// The PC keyboard: a queue of key codes where an extended key is two codes,
// 0 and then its scan code. The console host fills it.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

namespace kiv::platform {

namespace scan {
constexpr uint8_t kUp = 72, kDown = 80, kRight = 77, kLeft = 75, kHome = 71, kPgUp = 73,
                  kEnd = 79, kPgDn = 81, kIns = 82, kDel = 83;
// ALT + letter, as the PC's keyboard reports them; 0 for anything else.
uint8_t AltLetter(char letter);
}  // namespace scan

class Keyboard {
 public:
  bool KeyPressed();
  // Next code; 0 when the queue is empty (callers test KeyPressed first).
  uint8_t ReadKey();
  void Push(uint8_t code) { queue_.push_back(code); }
  void PushExtended(uint8_t scanCode) {
    queue_.push_back(0);
    queue_.push_back(scanCode);
  }
  void PushText(std::string_view s) {
    for (char c : s) Push(static_cast<uint8_t>(c));
  }
  size_t Pending() const { return queue_.size(); }
  // Called before every look at the queue, so the console can feed it.
  void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }

 private:
  std::deque<uint8_t> queue_;
  std::function<void()> pump_;
};

}  // namespace kiv::platform
