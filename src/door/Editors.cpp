/*
 * Runs the one-line editor on both screens: keys come from the input layer, are translated to one
 * set of edit codes and act on an EditField, which draws through the output layer. The text and
 * number editors share this loop and differ in how they treat the finished text. The local
 * screen's cursor is the editing position, so it is read again before each key.
 */
#include "door/Editors.h"

#include <algorithm>
#include <string>

#include "door/ConfigNumber.h"
#include "door/EditorsField.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::door {

namespace {

constexpr int kScreenWidth = 80;

// Both screens through the output layer; the column is the local cursor's.
class BothScreens final : public FieldSurface {
 public:
  BothScreens(term::Output& output, platform::TextScreen& screen) : output_(output), screen_(screen) {}
  void Move(int column, int row) override { output_.MoveCursor(column, row); }
  void Write(std::string_view text) override { output_.WriteRaw(text); }
  int Column() override { return screen_.CursorCol(); }

 private:
  term::Output& output_;
  platform::TextScreen& screen_;
};

// Keys that edit rather than replace when they come first.
bool KeepsDefault(uint8_t k) {
  return k == term::key::kEnter || k == term::key::kBackspace || k == editkey::kLeft ||
         k == editkey::kRight || k == editkey::kUp || k == editkey::kDown || k == term::key::kHome ||
         k == term::key::kEnd || k == term::key::kDelete;
}

constexpr uint8_t kDel = 127;

// A key that came on its own (not after ESC).
uint8_t PlainEditKey(uint8_t k) {
  switch (k) {
    case term::key::kUp: return editkey::kUp;
    case term::key::kRight: return editkey::kRight;
    case term::key::kDown: return editkey::kDown;
    case term::key::kLeft: return editkey::kLeft;
    case term::key::kInsert: return editkey::kInsert;
    // the sysop's Page Up and Page Down: the field's ends, as in the installer
    case term::key::kPageUp: return term::key::kHome;
    case term::key::kPageDown: return term::key::kEnd;
    case kDel: return term::key::kBackspace;  // what PuTTY and most terminals send for it
    // Everything else keeps its code, Enter and printable characters among them.
    default: return k;
  }
}

// A caller's key sequence; one the editors have no use for types a blank.
uint8_t SequenceEditKey(term::SequenceKey k, uint8_t typed) {
  switch (k) {
    case term::SequenceKey::Typed: return typed;
    case term::SequenceKey::PageUp: return term::key::kHome;
    case term::SequenceKey::PageDown: return term::key::kEnd;
    case term::SequenceKey::Up: return editkey::kUp;
    case term::SequenceKey::Down: return editkey::kDown;
    case term::SequenceKey::Right: return editkey::kRight;
    case term::SequenceKey::Left: return editkey::kLeft;
    case term::SequenceKey::Home: return term::key::kHome;
    case term::SequenceKey::End: return term::key::kEnd;
    case term::SequenceKey::Insert: return editkey::kInsert;
    case term::SequenceKey::Delete: return term::key::kDelete;
    default: return ' ';
  }
}

// ConfigNumber gives 0 for a text with a comma in it, so "1,234" has to become "1234" first.
std::string WithoutCommas(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ','), s.end());
  return s;
}

// A negative length becomes 0; such a field is drawn but takes no characters.
int FieldLength(int maxLen) { return std::clamp(maxLen, 0, static_cast<int>(util::kMaxText)); }

}  // namespace

uint8_t Editors::ReadEditKey() {
  auto& input = input_;
  const uint8_t k = input.WaitKey();
  // ESC does not leave the editor. It ends up as an edit key, as the key that followed it or as a
  // blank, and BarEdit stops on Enter alone.
  if (k != term::key::kEscape) return PlainEditKey(k);
  const term::Input::SequenceRead s = input.ReadSequence();
  switch (s.step) {
    case term::KeySequence::Step::Done:
      return SequenceEditKey(s.key, s.typed);
    case term::KeySequence::Step::Cut:
      // the key that cut the sequence short was typed; a second ESC is a blank
      return s.last == term::key::kEscape ? ' ' : PlainEditKey(s.last);
    default:
      return ' ';  // ESC and a key that starts no sequence
  }
}

void Editors::ToggleInsert() {
  insertMode = !insertMode;
  if (insertMode)
    CursorUnderline();
  else
    CursorBlock();
}

Editors::Outcome Editors::BarEdit(int x, int y, int maxLen, int background, int foreground, std::string text,
                                  bool number) {
  auto& out = output_;
  auto& screen = pf_.screen;
  maxLen = FieldLength(maxLen);
  out.SetLineCount(1);
  if (text.size() > static_cast<size_t>(maxLen)) text.resize(static_cast<size_t>(maxLen));
  if (x > 0 && y > 0) out.MoveCursor(x, y);
  // Read back after the optional move, so a field placed at the cursor gets its real column and
  // row for the edge test and for all later drawing.
  x = screen.CursorCol();
  y = screen.CursorRow();
  // The sum is the column of the extra blank drawn after the field. With maxLen 10, x = 70 puts
  // that blank in column 80 and is accepted; x = 71 gives 81 and is refused.
  if (x + maxLen > kScreenWidth) {
    out.WriteRaw("** ERROR - EDIT LINE CROSSES SCREEN, ABORTING! **");
    // An empty outcome has edited false, which tells both callers to keep the value they had.
    return {};
  }
  if (background > 0) {
    out.SetBackground(background);
    out.SetForeground(foreground);
  }
  BothScreens surface(output_, pf_.screen);
  EditField field(surface, x, y, maxLen, std::move(text));
  field.Draw();
  for (bool first = true;; first = false) {
    // The editing calls below need this column, because EditField remembers its text but not the
    // cursor.
    const int cur = screen.CursorCol();
    const uint8_t k = ReadEditKey();
    // The continue still runs the loop's first = false, so the default text is replaced at most
    // once. A movement or deleting key as the first key leaves it there to be edited.
    if (first && !KeepsDefault(k)) {
      field.ReplaceWith(k);
      continue;
    }
    if (k == term::key::kEnter) break;
    switch (k) {
      case editkey::kLeft: field.Left(cur); break;
      case editkey::kRight: field.Right(cur); break;
      // Ignored by name, since the default branch would type their codes into the text. A new edit
      // key needs a case here for the same reason.
      case editkey::kUp: case editkey::kDown: break;
      case editkey::kInsert: ToggleInsert(); break;
      case term::key::kBackspace: field.Backspace(cur); break;
      case term::key::kHome: field.Home(); break;
      case term::key::kEnd: field.End(); break;
      case term::key::kDelete: field.DeleteUnder(cur); break;
      default: field.Type(cur, k, insertMode); break;
    }
  }
  // ReplaceWith pads the text to the full field, so typing 7 into a field of 5 leaves "7" and four
  // blanks to trim.
  std::string done = util::TrimRight(field.Text());
  if (number) {
    // Set before the final write, so an emptied number field shows the 0 that is returned.
    if (done.empty()) done = "0";
    done = WithoutCommas(done);
  }
  out.MoveCursor(x, y);
  out.SetBackground(0);
  // This takes the coloured bar off the screen, including the blank beyond the field: maxLen 10
  // and a text of 4 characters give 7 blanks.
  out.WriteRaw(done + TrailingBlanks(maxLen, static_cast<int>(done.size())));
  out.SetLineCount(1);
  return {true, done};
}

void Editors::EditText(std::string& result, int x, int y, int maxLen, int background, int foreground,
                       std::string_view defaultText) {
  // The default is copied before the edit and result is assigned after it, so one string may serve
  // as both.
  Outcome o = BarEdit(x, y, maxLen, background, foreground, std::string(defaultText), false);
  if (o.edited) result = std::move(o.text);
}

int32_t Editors::EditNumber(int x, int y, int maxLen, int background, int foreground, int32_t defaultNumber) {
  const Outcome o = BarEdit(x, y, maxLen, background, foreground, util::Decimal(defaultNumber), true);
  // The typed text follows ConfigNumber's rules: "$1F" gives 31, and a word or a value too large
  // for 32 bits gives 0.
  return o.edited ? ConfigNumber(o.text) : defaultNumber;
}

}  // namespace kiv::door
