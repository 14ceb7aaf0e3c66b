/*
 * Shows a [MORE] prompt, waits for a key, wipes the prompt and puts the colours back; a timed
 * pause and a spinner built on it complete the set. The prompts save the colours first, because
 * the codes inside them set new ones.
 */
#include <string>

#include "term/Input.h"
#include "term/Output.h"

namespace kiv::term {

namespace {
constexpr std::string_view kMorePrompt = "`r0  `9[`!MORE`9]";
constexpr std::string_view kPagePrompt = "  `9[`!MORE`9]";
// Both prompts show "  [MORE]".
constexpr int kPromptWidth = 8;

// Back n, blank n, back n: the cursor ends where the prompt began.
std::string Erasure(int n) { return std::string(n, '\b') + std::string(n, ' ') + std::string(n, '\b'); }
}  // namespace

// Hundredths of a second become milliseconds: Pause(10) sleeps 100 ms.
void Output::Pause(int hundredths) { pf_.clock.Sleep(hundredths * 10); }

int Output::ReadKeyForPause() { return input_.ReadChar(); }

// A plain-text terminal cannot be relied on to back over the prompt, so it
// gets a new line instead.
void Output::ErasePrompt() {
  if (graphicsMode_ == 1)
    WriteCodedLine("");
  else
    WriteCoded(Erasure(kPromptWidth));
}

void Output::MorePrompt() {
  const int fg = currentForeground_, bg = currentBackground_;
  WriteCoded(kMorePrompt);
  ReadKeyForPause();
  ErasePrompt();
  SetForeground(fg);
  SetBackground(bg);
}

void Output::MoreThenMail() {
  const int fg = currentForeground_, bg = currentBackground_;
  WriteCoded(kMorePrompt);
  ReadKeyForPause();
  ErasePrompt();
  // A second prompt follows only when the mail reader returns true. The saved colours go back
  // after both.
  if (mailReader_ && mailReader_()) MorePrompt();
  SetForeground(fg);
  SetBackground(bg);
}

void Output::PagePause() {
  const int fg = currentForeground_;
  SetForeground(2);
  WriteCoded(kPagePrompt);
  ReadKeyForPause();
  WriteRaw(Erasure(kPromptWidth));
  SetForeground(fg);
}

void Output::Spinner() {
  for (const char* frame : {"`%-", "`%/", "`%|", "`%\\"}) {
    WriteCoded(frame);
    Pause(10);
    WriteCoded("\b");
  }
  WriteCoded(" \b");
}

}  // namespace kiv::term
