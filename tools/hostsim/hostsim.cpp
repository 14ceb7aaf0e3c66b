// hostsim: the host game's part around a visit of the bar, for trying the
// bar and for the end-to-end tests.
//   hostsim make --world DIR [--players N] [--planets N] [--day D] [--seed S] [--force]
//   hostsim run  --world DIR --bin BINDIR [--player P] [--node N] [--local]
//                [--line=LINE] [--console=PATH]   (handed to kiv as they are)
//   hostsim day  --world DIR
//   hostsim mail --world DIR --to P [--from NAME] [--from-number N] [--text LINE]...
//                [--money AMOUNT] [--nocartel] [--notice]
//   hostsim show --world DIR --player P
//   hostsim play --world DIR --bin BINDIR
//   hostsim igm  --world DIR --planet N [--pick K] [--player P] [--node N] [--local]
//                (the planet's IGM menu; the picked entry is run as the host game runs it)
//   hostsim serve --world DIR [--port P] [--nodes N] [--bind ADDR] [--bin BINDIR]
//                [--charset=SET] [--bar-dir=DIR]   (a telnet BBS of N nodes)
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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

const std::vector<std::string> kFlags = {"local", "nocartel", "notice", "force"};

// kiv's own options, handed on as they are.
const std::vector<std::string> kPassed = {"line", "console", "charset", "bar-dir"};

const char* const kUsage =
    "usage: hostsim COMMAND --world DIR [options]\n"
    "  make  --world DIR [--players N] [--planets N] [--day D] [--seed S] [--force]\n"
    "        a new host world: player, game, planet, ship, day and node files, MAIL;\n"
    "        a folder holding a world already is left alone without --force\n"
    "  run   --world DIR --bin BINDIR [--player P] [--node N] [--local]\n"
    "        [--line=LINE] [--console=PATH] [--charset=SET]\n"
    "        starts kiv as the host game does and reports what changed; without\n"
    "        --local the caller is on standard input and output (or on --line)\n"
    "  day   --world DIR                     the host game's day change\n"
    "  mail  --world DIR --to P [--from NAME] [--from-number N] [--text LINE]...\n"
    "        [--money AMOUNT] [--nocartel] [--notice]\n"
    "  show  --world DIR --player P          a player's record\n"
    "  play  --world DIR --bin BINDIR [--bar-dir=DIR]\n"
    "        make the world if needed, then a local visit\n"
    "  igm   --world DIR --planet N [--pick K] [--player P] [--node N] [--local]\n"
    "        the planet's IGM menu; the picked entry is run as the host game runs it\n"
    "  serve --world DIR [--port P] [--nodes N] [--bind ADDR] [--bin BINDIR]\n"
    "        [--charset=SET] [--bar-dir=DIR]\n"
    "        a telnet BBS on ADDR:P (127.0.0.1:2323; port 0 takes a free one): each\n"
    "        caller gets the lowest free node 1..N (8), picks a player at a login\n"
    "        and visits the bar; a line per visit. A socket handed over by systemd\n"
    "        (LISTEN_FDS) is served instead of P. --bin is hostsim's own folder\n"
    "        unless given\n";

Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s.rfind("--", 0) != 0) throw std::runtime_error("unexpected '" + s + "'");
    s = s.substr(2);
    if (size_t eq = s.find('='); eq != std::string::npos) {  // --name=value
      a.values.emplace(s.substr(0, eq), s.substr(eq + 1));
      continue;
    }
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

// Where the reports go: standard error while a remote caller is on our own
// standard output, which must not get them.
std::ostream& ReportStream(const Run& run) {
  bool callerOnStdout = !run.local && std::none_of(run.extraArgs.begin(), run.extraArgs.end(), [](auto& a) {
    return a.rfind("--line=", 0) == 0 && a != "--line=stdio";
  });
  return callerOnStdout ? std::cerr : std::cout;
}

// Runs one visit through `start` and says what it did to the player's record.
template <typename Start>
int Report(const std::string& world, const Run& run, const std::string& what, Start start) {
  auto game = ReadGame(world);
  auto before = ReadPlayer(world, run.player);
  int code = start();
  auto after = ReadPlayer(world, run.player);
  std::string changes = DescribeChanges(before, after, game);
  const std::string who = "Player " + std::to_string(run.player) + "'s record ";
  ReportStream(run) << "\n" << what << " ended with exit code " << code << ".\n"
                    << (changes.empty() ? who + "did not change.\n" : who + "changed:\n" + changes);
  return code;
}

int RunAndReport(const std::string& world, const Run& run) {
  return Report(world, run, "kiv", [&] { return RunBar(run); });
}

Run RunOf(const Args& a, const std::string& world) {
  Run r{world, a.Need("bin"), a.Int("player", 1), a.Int("node", 1), a.Has("local"), {}};
  for (const std::string& k : kPassed)
    for (const std::string& v : a.All(k)) r.extraArgs.push_back(std::string("--").append(k).append("=").append(v));
  return r;
}

// Every command but make and play needs a world already there.
void NeedWorld(const std::string& cmd, const std::string& world) {
  if (cmd == "make" || cmd == "play" || WorldExists(world)) return;
  throw std::runtime_error("no world here: make one with `hostsim make --world " + world + "`");
}

// The host game's planet menu of IGMs and the run of the one picked: the
// line's command as it stands, nothing added.
int RunPlanetIgm(const Args& a, const std::string& world) {
  const int planet = a.Int("planet", 0);
  if (planet < 1) throw std::runtime_error("--planet takes a planet number");
  const Run run{world, "", a.Int("player", 1), a.Int("node", 1), a.Has("local"), {}};
  std::ostream& out = ReportStream(run);
  const std::vector<IgmEntry> menu = ReadIgmMenu(world, planet);
  if (menu.empty()) {
    out << "Planet " << planet << " offers no IGMs.\n";
    return 1;
  }
  out << "Planet " << planet << " offers:\n";
  for (size_t i = 0; i < menu.size(); ++i) out << "  " << i + 1 << ") " << menu[i].text << "\n";
  const int pick = a.Int("pick", menu.size() == 1 ? 1 : 0);
  if (pick < 1 || pick > static_cast<int>(menu.size())) {
    out << "Pick one with --pick 1.." << menu.size() << ".\n";
    return 2;
  }
  const IgmEntry& entry = menu[static_cast<size_t>(pick - 1)];
  out << "Running " << entry.command << "\n" << std::flush;
  return Report(world, run, entry.text, [&] { return RunIgm(entry, run); });
}

// hostsim's own folder: the built kiv is beside it.
std::string OwnFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

// A listening socket systemd passed (Accept=no): descriptor 3.
int HandedSocket() {
  const char* pid = std::getenv("LISTEN_PID");
  const char* fds = std::getenv("LISTEN_FDS");
  if (!pid || !fds || std::atol(pid) != static_cast<long>(::getpid()) || std::atoi(fds) < 1) return -1;
  return 3;
}

int ServeWorld(const Args& a, const std::string& world) {
  ServeOptions o;
  o.world = std::filesystem::absolute(world).string();
  o.bin = std::filesystem::absolute(a.Get("bin", OwnFolder())).string();
  o.bind = a.Get("bind", o.bind);
  o.port = a.Int("port", o.port);
  o.nodes = a.Int("nodes", o.nodes);
  o.listenFd = HandedSocket();
  for (const char* k : {"charset", "bar-dir", "console"})
    for (const std::string& v : a.All(k)) o.kivArgs.push_back(std::string("--") + k + "=" + v);
  return Serve(o);
}

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  std::string cmd = argv[1];
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::cout << kUsage;
      return 0;
    }
  }
  Args a = Parse(argc, argv);
  std::string world = a.Need("world");
  NeedWorld(cmd, world);
  if (cmd == "make") {
    if (std::string held = WorldFiles(world); !held.empty() && !a.Has("force"))
      throw std::runtime_error(world + " holds a world already (" + held + "): --force makes a new one over it");
    MakeWorld(world, WorldOptions{a.Int("players", 10), a.Int("planets", 20),
                                  static_cast<int16_t>(a.Int("day", 1)), static_cast<uint32_t>(a.Int("seed", 1))});
    std::cout << "Made a world of " << PlayerCount(world) << " players in " << world << ".\n";
    return 0;
  }
  if (cmd == "run") return RunAndReport(world, RunOf(a, world));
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
  if (cmd == "igm") return RunPlanetIgm(a, world);
  if (cmd == "serve") return ServeWorld(a, world);
  if (cmd == "play") {
    if (!WorldExists(world)) MakeWorld(world);
    Run run = RunOf(a, world);
    run.player = run.node = 1;
    run.local = true;
    return RunAndReport(world, run);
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
