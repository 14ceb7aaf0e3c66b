/*
 * Splits a card number by arithmetic, thirteen cards to a suit with the Ace first: card 14 has
 * rank 1 and suit 2. CardText builds on both for its coloured text.
 */
#include "games/Cards.h"

namespace kiv::games {

// Counting from 0 inside the division keeps card 13 at rank 13 instead of 0.
int CardRank(int card) { return (card - 1) % 13 + 1; }
int CardSuit(int card) { return (card - 1) / 13 + 1; }
int CardValue(int card) { return CardRank(card) == 1 ? 14 : CardRank(card); }

std::string CardText(int card) {
  std::string rank;
  switch (CardRank(card)) {
    case 1: rank = "A"; break;
    case 11: rank = "J"; break;
    case 12: rank = "Q"; break;
    case 13: rank = "K"; break;
    default: rank = std::to_string(CardRank(card)); break;
  }
  std::string suit;
  switch (CardSuit(card)) {
    case 1: suit = "`$\x04"; break;
    case 2: suit = "`0\x05"; break;
    case 3: suit = "`@\x03"; break;
    default: suit = "`7\x06"; break;
  }
  return "`%" + rank + suit;
}

}  // namespace kiv::games
