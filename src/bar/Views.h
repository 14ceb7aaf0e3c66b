#pragma once
// The two full-screen views of the floor: the statistics sheet with the
// cargo, and the bar's help text.
#include <cstdint>
#include <string>

namespace kiv::bar {

class Bar;

void StatisticsView(Bar& bar);
void HelpView(Bar& bar);

// Free cargo holds; negative cargo amounts are set to 0 on the way.
int32_t FreeHoldSpace(Bar& bar);
// The "Ship Tactical Rating" text for a signed rating.
std::string TacticalRatingText(int8_t r);
// The lines of the statistics sheet, as written to PNOW<n>.ANS.
std::string StatisticsSheet(Bar& bar);

}  // namespace kiv::bar
