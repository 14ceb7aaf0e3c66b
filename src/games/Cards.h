#pragma once
// Cards 1..52 of Indian Poker: suit and rank, the text shown for a card,
// and its rank for comparing, the Ace high.
#include <string>

namespace kiv::games {

int CardRank(int card);   // 1 Ace .. 13 King
int CardSuit(int card);   // 1 Diamonds, 2 Clubs, 3 Hearts, 4 Spades
int CardValue(int card);  // 2 .. 14, the Ace counting 14
std::string CardText(int card);

}  // namespace kiv::games
