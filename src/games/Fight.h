#pragma once
// The bar's shared fight: a duel of turns on a screen of its own between the
// player and a named opponent, and the two ways a fight can end the visit
// for the player: the owner throwing them out and the Insty Pod.
#include <string_view>

namespace kiv::bar {
class Dialogue;
class GameScreen;
class Ledger;
}

namespace kiv::games {

// Runs the whole fight against `opponent` of fighting level 1..4 (held to
// that range). Returns only when the player has won, with the bar screen
// drawn again; a lost fight ends in the Insty Pod and running away ends the
// bar day, both from inside.
void Fight(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen, std::string_view opponent, int level);

// Tovik's voice over the bar; the caller then ends the player's day.
void OwnerThrowsYouOut(bar::Dialogue& talk);

// The loser's end: a red screen, the player marked in the host record as in
// a pod, and the program ended with exit code 3 through the orderly end.
[[noreturn]] void InstyPod(bar::Dialogue& talk, bar::Ledger& books, bar::GameScreen& screen);

}  // namespace kiv::games
