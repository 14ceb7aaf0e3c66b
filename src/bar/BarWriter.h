#pragma once
// The bar's own writer: its colour codes (which differ from the kit's), the
// keypad reader that keeps the bar clock ticking, and the three message
// lines inside the bar screen.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bar/Directions.h"

namespace kiv::term {
class Input;
class Output;
}  // namespace kiv::term

namespace kiv::bar {

class BarWriter {
 public:
  BarWriter(term::Output& output, term::Input& input) : output_(output), input_(input) {}

  // The clock tick run while a prompt waits for a key.
  void SetTick(std::function<void()> tick) { tick_ = std::move(tick); }

  void Write(std::string_view text);      // colour codes applied, no line end
  void WriteLine(std::string_view text);  // the same, then CR LF
  uint8_t ReadKey();                      // keypad digits become direction codes
  uint8_t WaitForKey();                   // ticks the clock until a key is there
  uint8_t WaitForUpperKey();              // the same, letters in upper case
  // The key of WaitForUpperKey if one is waiting; never waits.
  std::optional<uint8_t> UpperKeyIfWaiting();
  void ShowMessage(std::string_view text);  // the paged message line
  void ShowUpper(std::string_view text);    // the upper game line
  void ShowLower(std::string_view text);    // the lower game line

  // Bar-coded text handed over piece by piece and written as one: the text
  // between codes that change nothing goes out in one piece. Finish writes
  // what is left (a throw from the output must not leave a destructor).
  class Run {
   public:
    explicit Run(BarWriter& writer) : writer_(writer) {}
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    void Add(std::string_view coded);
    void Finish();

   private:
    BarWriter& writer_;
    std::array<char, 512> text_{};  // a full buffer is written and begun again
    size_t size_ = 0;
  };

  static std::string Number(int32_t n);            // plain decimal
  static std::string NumberWithCommas(int32_t n);  // 1,234,567

 private:
  void WriteCodes(std::string_view text);
  void SetColour(char code);
  bool ColourChanges(char code) const;  // SetColour would change what is shown
  void Centred(int column, int row, int width, std::string_view text);

  term::Output& output_;
  term::Input& input_;
  std::function<void()> tick_;
};

}  // namespace kiv::bar
