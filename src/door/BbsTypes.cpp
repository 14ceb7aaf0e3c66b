/*
 * Two fixed tables carry the BBS types: a word search gives the code, and the code is the index
 * for the display name and the drop file. The search reports an unknown word as empty, while the
 * name lookups take any int.
 */
#include "door/BbsTypes.h"

#include <array>
#include <utility>

namespace kiv::door {

namespace {

struct BbsType {
  std::string_view name, dropFile;
};

// The position of an entry is its code, so reordering the rows would change what every stored code
// means.
constexpr std::array<BbsType, kBbsTypeCount> kTypes{{
    {"Maint", "n/a"},
    {"Local", "n/a"},
    {"Sysop", "n/a"},
    {"QBBS", "DORINFOx.DEF"},
    {"PCBoard 12", "PCBOARD.SYS"},
    {"WWIV", "CHAIN.TXT"},
    {"PCBoard 15", "PCBOARD.SYS"},
    {"RBBS 16+", "DORINFOx.DEF"},
    {"Phoenix", "INFO.BBS"},
    {"Wildcat", "CALLINFO.BBS"},
    {"PCBoard 14", "PCBOARD.SYS"},
    {"DOORSYS", "DOOR.SYS"},
    {"Spitfire", "SFDOORS.DAT"},
    {"2am-bbs", "JUMPER.DAT"},
    {"TriBBS", "TRIBBS.SYS"},
}};

// Codes 0 and 2 have no word: the node file never selects them.
constexpr std::array<std::pair<std::string_view, uint8_t>, 14> kWords{{
    {"LOCAL", 1},
    {"QBBS", 3},
    {"PCBOARD12", 4},
    {"WWIV", 5},
    {"PCBOARD15", 6},
    {"RBBS16+", 7},
    {"PHOENIX", 8},
    {"WILDCAT", 9},
    {"PCBOARD14", 10},
    {"WC30", 11},
    {"DOORSYS", 11},
    {"SPITFIRE", 12},
    {"2AM-BBS", 13},
    {"TRIBBS", 14},
}};

const BbsType& TypeOf(int code) {
  // The range test comes before the cast, because -1 as a size_t would index far beyond the table.
  return kTypes[(code >= 0 && code < kBbsTypeCount) ? static_cast<size_t>(code) : 0];
}

}  // namespace

std::optional<uint8_t> BbsTypeCode(std::string_view word) {
  for (const auto& [w, code] : kWords)
    if (w == word) return code;
  return std::nullopt;
}

std::string_view BbsTypeName(int code) { return TypeOf(code).name; }
std::string_view DropFileName(int code) { return TypeOf(code).dropFile; }

std::string DropFileForNode(int code, int node) {
  std::string name(DropFileName(code));
  // Only a small x is replaced: code 3 on node 2 turns DORINFOx.DEF into DORINFO2.DEF, while
  // DOOR.SYS stays as it is.
  for (char& c : name)
    if (c == 'x') c = static_cast<char>(48 + node);
  return name;
}

}  // namespace kiv::door
