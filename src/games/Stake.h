#pragma once
// The stake prompt the games share: a question with the suggested amount on
// the message line and the number editor right after it, white on blue.
#include <cstdint>
#include <string_view>

namespace kiv::bar {
class GameScreen;
}

namespace kiv::games {

struct StakePrompt {
  std::string_view word;  // "bet" or "ante"
  std::string_view tail;  // the blanks after "max):"
  int width;              // the editor's field
};

// Shows the prompt with `suggested`, pre-fills the editor with it and gives
// back what the player typed (text that is not a number reads as 0).
int32_t AskStake(bar::GameScreen& screen, const StakePrompt& prompt, int32_t suggested);

}  // namespace kiv::games
