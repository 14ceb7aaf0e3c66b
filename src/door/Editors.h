#pragma once
// The one-line editors: a field drawn at a place on the screen, edited with
// the cursor keys, backspace and an insert/overwrite toggle until Enter.
// The bar's editors work on both screens; the installer's variants on the
// local console and keyboard alone. Also the text-cursor shapes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace kiv::term {
class Input;
class Output;
}  // namespace kiv::term

namespace kiv::door {

// Keys as the editors see them.
namespace editkey {
constexpr uint8_t kLeft = 129, kRight = 130, kUp = 131, kDown = 132, kInsert = 133;
}

class Editors {
 public:
  Editors(const platform::Platform& pf, term::Output& output, term::Input& input)
      : pf_(pf), output_(output), input_(input) {}

  // Typed characters are inserted while true; kept from one edit to the next.
  bool insertMode = true;

  // x or y of 0 (or less) means the cursor's place; a background of 0 keeps
  // the current colours. A field that would cross column 80 is not edited
  // and `result` keeps its value.
  void EditText(std::string& result, int x, int y, int maxLen, int background, int foreground,
                std::string_view defaultText);
  // A crossing field gives back the default.
  int32_t EditNumber(int x, int y, int maxLen, int background, int foreground, int32_t defaultNumber);
  uint8_t ReadEditKey();

  void CursorHide();
  void CursorUnderline();
  void CursorBlock();
  int CharacterHeight() const;

  // The installer's editors: local console and keyboard only, no caller, no
  // idle limit. Escape gives back the default as it was passed in.
  void LocalEditText(std::string& result, int x, int y, int maxLen, int background, int foreground,
                     std::string_view defaultText);
  int32_t LocalEditNumber(int x, int y, int maxLen, int background, int foreground, int32_t defaultNumber);

 private:
  struct Outcome {
    bool edited = false;  // false: the field crossed the screen edge
    std::string text;     // trimmed; for numbers also without commas
  };
  Outcome BarEdit(int x, int y, int maxLen, int background, int foreground, std::string text, bool number);
  Outcome LocalEdit(int x, int y, int maxLen, int background, int foreground, std::string_view defaultText,
                    bool number);
  void ToggleInsert();

  platform::Platform pf_;
  term::Output& output_;
  term::Input& input_;
};

}  // namespace kiv::door
