#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "HostSim.h"
#include "util/Text.h"

// The host game's side of a planet's IGM list: the menu it shows and the
// command it runs when a player picks an entry.

namespace fs = std::filesystem;

namespace kiv::hostsim {

namespace {

// The entry of `dir` named `name` in any case, as the host game's DOS would
// find it; empty when there is none.
fs::path FindIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (::strcasecmp(e.path().filename().c_str(), name.c_str()) == 0) return e.path();
  return {};
}

std::string Trimmed(std::string s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

}  // namespace

std::vector<IgmEntry> ReadIgmMenu(const std::string& world, int planet) {
  std::vector<IgmEntry> menu;
  const fs::path mail = FindIgnoringCase(world, "MAIL");
  if (mail.empty()) return menu;
  const fs::path list = FindIgnoringCase(mail, "IGM" + std::to_string(planet) + ".DAT");
  if (list.empty()) return menu;
  std::ifstream in(list, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A Ctrl-Z ends the text, as in any DOS text file.
  std::string_view rest(text);
  rest = rest.substr(0, rest.find('\x1a'));
  while (!rest.empty()) {
    const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
    const std::string line(rest.substr(0, end));
    size_t next = end + 1;
    if (end + 1 < rest.size() && rest[end] == '\r' && rest[end + 1] == '\n') ++next;
    rest.remove_prefix(std::min(next, rest.size()));
    const size_t bar = line.find('|');
    if (bar == std::string::npos) continue;  // no entry the host game can run
    menu.push_back({util::StripCodes(line.substr(0, bar)), Trimmed(line.substr(bar + 1))});
  }
  return menu;
}

int RunIgm(const IgmEntry& entry, const Run& run) {
  std::string program = entry.command;
  std::vector<std::string> args;
  if (program.size() >= 2 && program.compare(program.size() - 2, 2, " *") == 0) {
    program = Trimmed(program.substr(0, program.size() - 2));
    args.push_back(std::to_string(run.node));
  }
  // The host game runs a relative command from its own directory.
  if (!program.empty() && program[0] != '/') program = (fs::path(run.world) / program).string();
  if (program.empty() || ::access(program.c_str(), X_OK) != 0)
    throw std::runtime_error("the IGM's program " + (program.empty() ? "(none)" : program) + " is not there");
  HandOver(run);
  args.insert(args.begin(), program);
  return StartInWorld(run.world, program, std::move(args));
}

}  // namespace kiv::hostsim
