#pragma once
// What a game or the fight draws on a screen of its own: the cursor, the
// clear and the background, text in the bar's colour codes, pauses that
// show both screens, keys read without waiting, the number editor, the
// sections of kivtxt.dat, and the way back to the bar screen.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kiv::bar {

class GameScreen {
 public:
  virtual ~GameScreen() = default;

  virtual void MoveCursor(int col, int row) = 0;
  virtual void ClearScreen() = 0;
  virtual void SetBackground(int colour) = 0;
  virtual void Write(std::string_view text) = 0;  // colour codes applied, no line end
  virtual void ShowSection(std::string_view name) = 0;
  // A number typed at (col, row), `width` wide, white on blue, holding `start`.
  virtual int32_t EditNumber(int col, int row, int width, int32_t start) = 0;

  // The key as typed (no keypad directions), and whether one is waiting.
  virtual uint8_t PlainKey() = 0;
  virtual bool KeyWaiting() = 0;
  // The bar's key (as the dialogue's Key gives it) if one is waiting,
  // without waiting: a byte that is no key is dropped and gives nothing.
  virtual std::optional<uint8_t> KeyIfWaiting() = 0;

  // Pauses for n hundredths, the sysop's screen shown first; Sleep is one
  // such pause in milliseconds, for a real-time game's pace, and
  // Hundredths the time of day it paces on.
  virtual void Pause(int32_t hundredths) = 0;
  virtual void Sleep(int ms) = 0;
  virtual int32_t Hundredths() = 0;
  virtual void Tick() = 0;  // one tick of the bar's day

  virtual void Redraw() = 0;  // clear and draw the bar screen
};

}  // namespace kiv::bar
