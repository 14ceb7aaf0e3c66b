#pragma once
// What the player stammers when he tries his luck: lines for Vessaly (a male
// player) and computer talk for Tolbo the bartender (a female player). Each
// is a message of one to three lines, framed in quotes.
#include <span>

namespace kiv::encounters {

std::span<const char* const> PickupLines(bool forVessaly);

}  // namespace kiv::encounters
