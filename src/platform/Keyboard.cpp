/*
 * Looks up ALT scan codes by keyboard row and hands out queued key codes, running the pump first
 * so that fresh input is seen.
 */
#include "platform/Keyboard.h"

#include <cstring>

namespace kiv::platform {

uint8_t scan::AltLetter(char letter) {
  static const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const uint8_t first[] = {16, 30, 44};
  char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
  for (int r = 0; r < 3; ++r) {
    const char* p = std::strchr(rows[r], up);
    // strchr also finds a row's closing NUL, so a zero letter is refused here. 's' becomes 'S',
    // index 1 in the second row: 30 + 1 = 31.
    if (p && up) return static_cast<uint8_t>(first[r] + (p - rows[r]));
  }
  return 0;
}

bool Keyboard::KeyPressed() {
  if (pump_) pump_();
  return !queue_.empty();
}

uint8_t Keyboard::ReadKey() {
  if (queue_.empty() && pump_) pump_();
  if (queue_.empty()) return 0;
  uint8_t c = queue_.front();
  queue_.pop_front();
  return c;
}

}  // namespace kiv::platform
