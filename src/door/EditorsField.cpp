#include "door/EditorsField.h"

#include <algorithm>

namespace kiv::door {

std::string TrailingBlanks(int maxLen, int width) {
  const int n = maxLen - width + 1;
  return n >= 1 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

EditField::EditField(FieldSurface& surface, int x, int y, int maxLen, std::string text)
    : surface_(surface), x_(x), y_(y), maxLen_(maxLen), text_(std::move(text)) {}

int EditField::Index(int cur) const { return std::clamp(cur - x_, 0, static_cast<int>(text_.size())); }

// Blanks from the end of the text through column x + maxLen, one beyond the
// field, so a shorter text leaves nothing of the old one behind.
void EditField::Fill() { surface_.Write(TrailingBlanks(maxLen_, static_cast<int>(text_.size()))); }

void EditField::Redraw(int cursorTo) {
  surface_.Move(x_, y_);
  surface_.Write(text_);
  Fill();
  surface_.Move(cursorTo, y_);
}

void EditField::Draw() {
  surface_.Write(text_);
  Fill();
  surface_.Move(x_, y_);
}

void EditField::ReplaceWith(uint8_t c) {
  if (maxLen_ < 1) return;
  text_ = std::string(1, static_cast<char>(c)) + std::string(static_cast<size_t>(maxLen_ - 1), ' ');
  surface_.Move(x_, y_);
  surface_.Write(text_);
  surface_.Move(x_ + 1, y_);
}

void EditField::Clear() {
  text_.clear();
  Redraw(x_);
}

void EditField::Left(int cur) {
  if (cur > x_) surface_.Move(cur - 1, y_);
}

void EditField::Right(int cur) {
  if (cur - x_ < static_cast<int>(text_.size())) surface_.Move(cur + 1, y_);
}

void EditField::Backspace(int cur) {
  if (cur <= x_) return;
  const int i = Index(cur - 1);
  if (i < static_cast<int>(text_.size())) text_.erase(static_cast<size_t>(i), 1);
  Redraw(cur - 1);
}

void EditField::DeleteUnder(int cur) {
  const int i = Index(cur);
  if (i >= static_cast<int>(text_.size())) return;
  text_.erase(static_cast<size_t>(i), 1);
  Redraw(cur);
}

void EditField::Type(int cur, uint8_t c, bool insert) {
  if (maxLen_ < 1) return;
  // Typing at the field's last column works one column to the left; a
  // cursor outside the field (a text that moved it) types at its nearer end.
  cur = std::clamp(cur, x_, x_ + maxLen_ - 1);
  const auto i = static_cast<size_t>(Index(cur));
  if (insert) {
    text_.insert(i, 1, static_cast<char>(c));
    if (text_.size() > static_cast<size_t>(maxLen_)) text_.resize(static_cast<size_t>(maxLen_));
    Redraw(cur + 1);
    return;
  }
  if (i == text_.size())
    text_.push_back(static_cast<char>(c));
  else
    text_[i] = static_cast<char>(c);
  surface_.Move(cur, y_);
  surface_.Write(std::string(1, static_cast<char>(c)));
}

}  // namespace kiv::door
