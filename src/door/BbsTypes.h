#pragma once
// The BBS software a node can name with BBSTYPE, and the drop file each one
// leaves. Shown to the sysop only; the door reads no drop file itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv::door {

constexpr int kBbsTypeCount = 15;

// The code of a BBSTYPE word (already upper-cased); none for other words.
std::optional<uint8_t> BbsTypeCode(std::string_view word);

// Names for codes 0..14; an out-of-range code shows as code 0.
std::string_view BbsTypeName(int code);
std::string_view DropFileName(int code);

// The drop file as the node sees it: every "x" becomes the character with
// code 48 + node (so node 1 reads DORINFO1.DEF).
std::string DropFileForNode(int code, int node);

}  // namespace kiv::door
