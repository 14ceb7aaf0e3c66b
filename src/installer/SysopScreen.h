#pragma once
// Everything the installer's screens do with the sysop's console: coded text
// through the local-only writer, the MORE pause, one-key choices and the
// local line editors, the cursor, and the alarm on the speaker. The one
// place the installer meets the kit's terminal modules.
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::term {
class Output;
class Input;
}  // namespace kiv::term
namespace kiv::door {
class Editors;
}
namespace kiv::platform {
class Speaker;
class Clock;
class Random;
}  // namespace kiv::platform

namespace kiv::installer {

class SysopScreen {
 public:
  SysopScreen(term::Output& output, term::Input& input, door::Editors& editors, platform::Speaker& speaker,
              platform::Clock& clock, platform::Random& random)
      : output_(output), input_(input), editors_(editors), speaker_(speaker), clock_(clock), random_(random) {}

  void Write(std::string_view coded);
  void Line(std::string_view coded);
  // "  [MORE]", any key, and the prompt is erased again.
  void More();
  // One of `letters` (taken in upper case); Enter is the first of them.
  uint8_t Choose(std::string_view letters);
  std::string EditText(std::string_view defaultText, int maxLen);
  int32_t EditNumber(int32_t defaultNumber, int maxLen);
  void NormalCursor();
  // A rising or falling run of short tones.
  void Alarm();

 private:
  term::Output& output_;
  term::Input& input_;
  door::Editors& editors_;
  platform::Speaker& speaker_;
  platform::Clock& clock_;
  platform::Random& random_;
};

}  // namespace kiv::installer
