#pragma once
// Welka's twenty items: what each is called, what it costs and what it does.
#include <cstdint>
#include <string>

namespace kiv::bar {
class Dialogue;
class Ledger;
}

namespace kiv::encounters::shop {

constexpr int kItems = 20;
constexpr int kPrizeBox = 5, kBarb = 11;  // the two without a price

std::string ItemName(int item);
// Space Bucks, at least 1, from the caller's record as it is now.
int32_t Price(bar::Ledger& books, int item);

// What the purchase changes for good (the host record, who is present
// today), applied the moment the money is taken; gives the amount granted,
// for the message that comes later.
int32_t ApplyLasting(bar::Ledger& books, int item);
// What comes after the common answer: the item's message and the weapons
// and the cannon carried for this visit.
void Deliver(bar::Dialogue& talk, bar::Ledger& books, int item, int32_t granted);

}  // namespace kiv::encounters::shop
