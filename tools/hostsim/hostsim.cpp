// hostsim: the host game's part around a visit of the bar, for trying the
// bar and for the end-to-end tests.
//   hostsim make --world DIR [--players N] [--planets N] [--day D] [--seed S]
//   hostsim run  --world DIR --bin BINDIR [--player P] [--node N] [--local]
//   hostsim day  --world DIR
//   hostsim mail --world DIR --to P [--from NAME] [--from-number N] [--text LINE]...
//                [--money AMOUNT] [--nocartel] [--notice]
//   hostsim show --world DIR --player P
//   hostsim play --world DIR --bin BINDIR
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "HostSim.h"

namespace {

using namespace kiv::hostsim;

struct Args {
  std::multimap<std::string, std::string> values;
  std::vector<std::string> flags;
  bool Has(const std::string& k) const {
    return values.count(k) || std::find(flags.begin(), flags.end(), k) != flags.end();
  }
  std::string Get(const std::string& k, const std::string& def = "") const {
    auto it = values.find(k);
    return it == values.end() ? def : it->second;
  }
  std::string Need(const std::string& k) const {
    if (!values.count(k)) throw std::runtime_error("--" + k + " is needed");
    return Get(k);
  }
  int Int(const std::string& k, int def) const {
    std::string v = Get(k);
    if (v.empty()) return def;
    size_t used = 0;
    int n = std::stoi(v, &used);
    if (used != v.size()) throw std::runtime_error("--" + k + " takes a number");
    return n;
  }
  std::vector<std::string> All(const std::string& k) const {
    std::vector<std::string> out;
    for (auto [a, b] = values.equal_range(k); a != b; ++a) out.push_back(a->second);
    return out;
  }
};

const std::vector<std::string> kFlags = {"local", "nocartel", "notice"};

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s.rfind("--", 0) != 0) throw std::runtime_error("unexpected '" + s + "'");
    s = s.substr(2);
    if (std::find(kFlags.begin(), kFlags.end(), s) != kFlags.end()) {
      a.flags.push_back(s);
    } else {
      if (i + 1 >= argc) throw std::runtime_error("--" + s + " needs a value");
      a.values.emplace(s, argv[++i]);
    }
  }
  return a;
}

int Show(const std::string& world, int player) {
  std::cout << DescribePlayer(ReadPlayer(world, player), ReadGame(world));
  return 0;
}

int RunAndReport(const std::string& world, const std::string& bin, int player, int node, bool local) {
  auto game = ReadGame(world);
  auto before = ReadPlayer(world, player);
  int code = RunBar(Run{world, bin, player, node, local, {}});
  auto after = ReadPlayer(world, player);
  std::string changes = DescribeChanges(before, after, game);
  std::cout << "\nkiv ended with exit code " << code << ".\n"
            << (changes.empty() ? "Player " + std::to_string(player) + "'s record did not change.\n"
                                : "Player " + std::to_string(player) + "'s record changed:\n" + changes);
  return code;
}

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: hostsim make|run|day|mail|show|play --world DIR ...\n";
    return 2;
  }
  std::string cmd = argv[1];
  Args a = Parse(argc, argv);
  std::string world = a.Need("world");
  if (cmd == "make") {
    MakeWorld(world, WorldOptions{a.Int("players", 10), a.Int("planets", 20),
                                  static_cast<int16_t>(a.Int("day", 1)), static_cast<uint32_t>(a.Int("seed", 1))});
    std::cout << "Made a world of " << PlayerCount(world) << " players in " << world << ".\n";
    return 0;
  }
  if (cmd == "run")
    return RunAndReport(world, a.Need("bin"), a.Int("player", 1), a.Int("node", 1), a.Has("local"));
  if (cmd == "day") {
    std::cout << "It is now day " << AdvanceDay(world) << ".\n";
    return 0;
  }
  if (cmd == "mail") {
    Mail m;
    m.to = a.Int("to", 0);
    m.from = a.Get("from", m.from);
    m.fromNumber = a.Int("from-number", 0);
    m.lines = a.All("text");
    if (a.values.count("money")) m.money = a.Int("money", 0);
    m.noCartel = a.Has("nocartel");
    m.notice = a.Has("notice");
    PostMail(world, m);
    std::cout << "Mail posted to player " << m.to << ".\n";
    return 0;
  }
  if (cmd == "show") return Show(world, a.Int("player", 1));
  if (cmd == "play") {
    if (!WorldExists(world)) MakeWorld(world);
    return RunAndReport(world, a.Need("bin"), 1, 1, true);
  }
  std::cerr << "hostsim: unknown command '" << cmd << "'\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "hostsim: " << e.what() << "\n";
    return 2;
  }
}
