/*
 * Edits a field on the local screen with the same EditField as the bar's editor but a key loop of
 * its own, which tells extended keys by scan code and plain ones by character. LocalEdit sets the
 * colours and the cursor, runs the loop and writes the finished text; the two entry points return
 * that as a string or a number. The insert flag is the one the bar's editors use, so a toggle here
 * carries over to them.
 */
#include <algorithm>
#include <string>

#include "door/ConfigNumber.h"
#include "door/Editors.h"
#include "door/EditorsField.h"
#include "platform/Keyboard.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/Text.h"

// The installer's editors: the local console and keyboard, nothing else.

namespace kiv::door {

namespace {

// Goes straight to the text screen, so nothing drawn while keys are typed passes through the
// output layer.
class LocalConsole final : public FieldSurface {
 public:
  explicit LocalConsole(platform::TextScreen& screen) : screen_(screen) {}
  void Move(int column, int row) override { screen_.GotoXY(column, row); }
  void Write(std::string_view text) override { screen_.Write(text); }
  int Column() override { return screen_.CursorCol(); }

 private:
  platform::TextScreen& screen_;
};



}  // namespace

Editors::Outcome Editors::LocalEdit(int x, int y, int maxLen, int background, int foreground,
                                    std::string_view defaultText, bool number) {
  auto& screen = pf_.screen;
  const int keptBackground = screen.Background();
  maxLen = std::clamp(maxLen, 0, static_cast<int>(util::kMaxText));
  // Only this copy is cut to the field. A default of 12 characters in a field of 10 is edited as
  // 10, yet Escape still returns all 12.
  std::string text(defaultText.substr(0, static_cast<size_t>(maxLen)));
  if (x > 0 && y > 0) screen.GotoXY(x, y);
  x = screen.CursorCol();
  y = screen.CursorRow();
  if (background > 0) {
    screen.SetBackground(background);
    screen.SetForeground(foreground);
  }
  CursorUnderline();
  LocalConsole surface(screen);
  EditField field(surface, x, y, maxLen, std::move(text));
  field.Draw();
  bool escaped = false;
  for (bool first = true;; first = false) {
    const int cur = screen.CursorCol();
    const term::LocalKey k = input_.WaitLocalKey();  // also notices a terminal that hung up
    // An extended key also ends the first-key state through the continue below, so Left or Del
    // pressed first keeps the default text for editing.
    if (k.Extended()) {
      switch (k.scan) {
        case platform::scan::kDel: field.DeleteUnder(cur); break;
        case platform::scan::kIns: ToggleInsert(); break;
        case platform::scan::kHome: field.Home(); break;
        case platform::scan::kPgUp: if (!number) field.Home(); break;
        case platform::scan::kEnd: case platform::scan::kPgDn: if (!number) field.End(); break;
        case platform::scan::kLeft: field.Left(cur); break;
        case platform::scan::kRight: field.Right(cur); break;
        default: break;
      }
      continue;
    }
    // Tested before the first-key case, so Enter pressed at once accepts the default instead of
    // replacing it.
    if (k.code == term::key::kEnter) break;
    if (k.code == term::key::kEscape) {
      escaped = true;
      break;
    }
    if (first) {
      // A backspace as the first key empties the field rather than putting
      // a backspace character into it.
      if (k.code == term::key::kBackspace)
        field.Clear();
      else
        field.ReplaceWith(k.code);
      continue;
    }
    if (k.code == term::key::kBackspace)
      field.Backspace(cur);
    else
      field.Type(cur, k.code, insertMode);
  }
  // Trimming removes the blanks ReplaceWith pads with; the default after Escape is not trimmed.
  std::string done = escaped ? std::string(defaultText) : util::TrimRight(field.Text());
  if (number && done.empty()) done = "0";
  screen.GotoXY(x, y);
  screen.SetBackground(keptBackground);
  if (number) {
    screen.Write(done + TrailingBlanks(maxLen, static_cast<int>(done.size())));
  } else {
    // A text can take less room on the screen than in memory, so the blanks are counted from its
    // visible length: 4 visible characters with maxLen 10 are followed by 7 blanks.
    const std::string blanks = TrailingBlanks(maxLen, static_cast<int>(util::VisibleLength(done)));
    output_.LocalWrite(done);
    screen.Write(blanks);
  }
  CursorHide();
  // No position is refused here, so edited is true on every return and the callers do not test it.
  return {true, done};
}

void Editors::LocalEditText(std::string& result, int x, int y, int maxLen, int background, int foreground,
                            std::string_view defaultText) {
  result = LocalEdit(x, y, maxLen, background, foreground, defaultText, false).text;
}

int32_t Editors::LocalEditNumber(int x, int y, int maxLen, int background, int foreground,
                                 int32_t defaultNumber) {
  const std::string def = util::Decimal(defaultNumber);
  const Outcome o = LocalEdit(x, y, maxLen, background, foreground, def, true);
  // After Escape this reads back the default's own decimal text, so the number returns unchanged.
  // Typed text that is no number, such as "12a", gives 0.
  return ConfigNumber(o.text);
}

}  // namespace kiv::door
