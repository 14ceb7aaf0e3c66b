#pragma once
// The Trader's paid look-ups: where another player is, and how many Zone
// Atomic Bombs he carries.
#include <string_view>

namespace kiv::bar {
class Dialogue;
class Ledger;
class Lookups;
}
namespace kiv::host {
struct Roster;
}

namespace kiv::encounters {

enum class LookUp { Where, Bombs };

// Asks who, finds him, asks for the fee and answers. True when the desk
// closes after it (nobody found, or the answer given and paid for).
bool TraderLookUp(bar::Dialogue& talk, bar::Ledger& books, bar::Lookups& lookups, LookUp what);

// The first player in the roster whose name holds the typed one, both
// without colour codes and in upper case; 0 for none (and for an empty name).
int FindPlayer(const host::Roster& roster, std::string_view typed);

}  // namespace kiv::encounters
