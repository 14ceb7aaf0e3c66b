#include "games/Stake.h"

#include <string>

#include "bar/Scene.h"
#include "util/Text.h"

namespace kiv::games {

namespace {
constexpr int kPromptCol = 15, kPromptRow = 22;
constexpr int kEditorCol = 50;  // the editor starts after the suggested amount's digits
}  // namespace

int32_t AskStake(bar::Scene& scene, const StakePrompt& prompt, int32_t suggested) {
  scene.MoveCursor(kPromptCol, kPromptRow);
  scene.Write("`#  How much you wanna " + std::string(prompt.word) + "? `5(`$" + util::WithSeparators(suggested) +
              "`# max`5):" + std::string(prompt.tail));
  const int digits = static_cast<int>(util::Decimal(suggested).size());
  return scene.EditNumber(kEditorCol + digits, kPromptRow, prompt.width, suggested);
}

}  // namespace kiv::games
