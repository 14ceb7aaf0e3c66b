#pragma once
// What a character's talk uses: the paged message line, the two game lines,
// keys read with the bar clock ticking, the draws, and the bar's common
// answer when the player declines.
#include <cstdint>
#include <string>
#include <string_view>

#include "bar/Directions.h"

namespace kiv::bar {

class Dialogue {
 public:
  virtual ~Dialogue() = default;

  virtual void Say(std::string_view text) = 0;
  virtual void ShowUpper(std::string_view text) = 0;
  virtual void ShowLower(std::string_view text) = 0;
  // Letters in upper case, the keypad's digits as direction codes (dir::).
  virtual uint8_t Key() = 0;
  virtual int Random(int n) = 0;

  // Maybe a floor event, then a quote.
  virtual void Chatter() = 0;
  virtual std::string Quote() = 0;  // one of the bumper file's

  // `prompt` on the message line at column `col`, then the text editor at
  // `editCol`, `width` wide, white on blue, holding `start`; what was typed.
  virtual std::string AskText(int col, std::string_view prompt, int editCol, int width, const std::string& start) = 0;
  // The renamer's editor on the message line, holding the caller's name.
  virtual std::string AskName() = 0;
};

}  // namespace kiv::bar
