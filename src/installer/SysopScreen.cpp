/*
 * Passes the screen actions on to the local calls of the output, input and editor modules. It
 * keeps no state but the references, so those modules must outlive it. Alarm alone does work of
 * its own, with the speaker, clock and random generator.
 */
#include "installer/SysopScreen.h"

#include "door/Editors.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Speaker.h"
#include "term/Input.h"
#include "term/Output.h"

namespace kiv::installer {

void SysopScreen::Write(std::string_view coded) { output_.LocalWrite(coded); }
void SysopScreen::Line(std::string_view coded) { output_.LocalWriteLine(coded); }
void SysopScreen::More() { output_.LocalMorePrompt(); }
uint8_t SysopScreen::Choose(std::string_view letters) { return input_.LocalChooseKey(letters); }

std::string SysopScreen::EditText(std::string_view defaultText, int maxLen) {
  std::string text;
  editors_.LocalEditText(text, 0, 0, maxLen, 0, 0, defaultText);
  return text;
}

int32_t SysopScreen::EditNumber(int32_t defaultNumber, int maxLen) {
  return editors_.LocalEditNumber(0, 0, maxLen, 0, 0, defaultNumber);
}

void SysopScreen::NormalCursor() { editors_.CursorUnderline(); }

void SysopScreen::Alarm() {
  constexpr int kToneMs = 10;
  const int from = random_.Next(2000), to = random_.Next(2000);
  const int step = random_.Next(30) + 2, extra = random_.Next(20);
  // Start and target are both raised by 50. From 150 towards 450 in steps of 10, the pitch arrives
  // after 30 tones and then swings between 440 and 450.
  int hertz = from + 50;
  for (int i = 0; i < 21 + extra; ++i) {
    speaker_.Sound(hertz, kToneMs);
    clock_.Sleep(kToneMs);
    hertz += hertz < to + 50 ? step : -step;
  }
  speaker_.NoSound();
}

}  // namespace kiv::installer
