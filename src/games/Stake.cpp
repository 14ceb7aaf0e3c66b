/*
 * Writes the stake question and leaves the typing to the screen's number editor; the maximum shown
 * is not enforced here, so callers check the returned figure.
 */
#include "games/Stake.h"

#include <string>

#include "bar/GameScreen.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int kPromptCol = 15, kPromptRow = 22;
constexpr int kEditorCol = 50;  // the editor starts after the suggested amount's digits
}  // namespace

int32_t AskStake(bar::GameScreen& screen, const StakePrompt& prompt, int32_t suggested) {
  screen.MoveCursor(kPromptCol, kPromptRow);
  screen.Write("`#  How much you wanna " + std::string(prompt.word) + "? `5(`$" + util::WithSeparators(suggested) +
              "`# max`5):" + std::string(prompt.tail));
  // A suggestion of 5000 has 4 digits, which puts the editor at column 54.
  const int digits = static_cast<int>(util::Decimal(suggested).size());
  return screen.EditNumber(kEditorCol + digits, kPromptRow, prompt.width, suggested);
}

}  // namespace kiv::games
