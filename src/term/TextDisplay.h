#pragma once
// Shows text files on both screens with the backtick colour codes: a whole
// file with MORE pauses that the caller may interrupt, or one named section
// of a sectioned file ("@#NAME" header lines) without pauses.
#include <string>
#include <string_view>

namespace kiv {
struct Kit;
}

namespace kiv::term {

class TextDisplay {
 public:
  explicit TextDisplay(Kit& kit) : kit_(kit) {}

  void DisplayFile(std::string_view name);
  void DisplaySection(std::string_view section, std::string_view file);

 private:
  Kit& kit_;
};

}  // namespace kiv::term
