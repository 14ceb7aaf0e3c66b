// The node's start-up files and command line on arbitrary text: a wrong line
// gives a message or a run-time error number, never a crash, and the node
// settings stay inside what the rest of the program relies on.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "door/CommandLine.h"
#include "door/HandOff.h"
#include "door/NodeFile.h"
#include "door/NodeSettings.h"
#include "host/Records.h"

namespace {

std::vector<std::string> Split(std::string_view text, char at) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == at) {
      parts.emplace_back(text.substr(from, i - from));
      from = i + 1;
    }
  }
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = Split(text, '\n');

  kiv::door::NodeSettings node;
  kiv::door::ApplyCommandLine(Split(text, ' '), node);
  kiv::door::ApplyNodeFile(lines, node);
  // A drop path fits a stored text and, once set, ends in its backslash.
  if (node.dropPath.size() > 255) std::abort();
  if (!node.dropPath.empty() && !node.dropPath.ends_with('\\')) std::abort();
  if (!kiv::door::WithTrailingBackslash(node.dropPath).ends_with('\\')) std::abort();

  kiv::door::HandOff handOff;
  kiv::door::ParseHandOff(lines, handOff);

  // A text slot never reads past its declared size, whatever its length byte.
  if (size > 0) {
    const size_t declared = data[0] % 41;
    std::vector<uint8_t> slot(data, data + std::min(size, declared + 1));
    slot.resize(declared + 1);
    if (kiv::host::bytes::GetText(slot.data(), declared).size() > declared) std::abort();
  }
  return 0;
}
