#pragma once
// The text of one edit field and how it is redrawn, shared by the bar's
// editors and the installer's; the surface says which screens it is drawn on.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::door {

class FieldSurface {
 public:
  virtual ~FieldSurface() = default;
  virtual void Move(int column, int row) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual int Column() = 0;
};

class EditField {
 public:
  EditField(FieldSurface& surface, int x, int y, int maxLen, std::string text);

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  // The text and the blanks after it, then the cursor to the field's start.
  void Draw();
  // The first key typed replaces the default text.
  void ReplaceWith(uint8_t c);
  void Clear();
  void Left(int cur);
  void Right(int cur);
  void Backspace(int cur);
  void DeleteUnder(int cur);
  void Type(int cur, uint8_t c, bool insert);
  void Home() { surface_.Move(x_, y_); }
  void End() { surface_.Move(x_ + static_cast<int>(text_.size()), y_); }

 private:
  void Fill();
  void Redraw(int cursorTo);
  int Index(int cur) const;

  FieldSurface& surface_;
  int x_, y_, maxLen_;
  std::string text_;
};

// Blanks that follow a finished text of visible width `width` in a field of
// maxLen: one more than the free room, none when there is no room.
std::string TrailingBlanks(int maxLen, int width);

}  // namespace kiv::door
