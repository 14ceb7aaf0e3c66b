#pragma once
// The host stand-in: plays the host game's part around a visit. It makes a
// sample world (player, game, planet and ship files, the day counter, a node
// file and the MAIL folder), hands a caller to the bar the way the host game
// does (INFO.<node>, the world as current directory, the node number on the
// command line), advances the day, posts mail and shows a player's record.
// The tests build their worlds with it too.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Records.h"

namespace kiv::hostsim {

struct WorldOptions {
  int players = 10;  // 1..200
  int planets = 20;  // 1..100
  int16_t day = 1;
  uint32_t seed = 1;  // the same seed makes the same world
};

// Makes (or remakes) the host game's files in dir, which is created if needed.
void MakeWorld(const std::string& dir, const WorldOptions& options = {});
bool WorldExists(const std::string& dir);
// The world's files already in dir, comma-separated; empty for none.
std::string WorldFiles(const std::string& dir);

int PlayerCount(const std::string& dir);
host::PlayerRecord ReadPlayer(const std::string& dir, int n);
void WritePlayer(const std::string& dir, int n, const host::PlayerRecord& r);
host::GameRecord ReadGame(const std::string& dir);
std::vector<std::string> PlanetNames(const std::string& dir);

int16_t ReadDay(const std::string& dir);
// The host game's day change: time.dat one day on. Returns the new day.
int16_t AdvanceDay(const std::string& dir);

struct Mail {
  int to = 1;
  std::string from = "The Quartermaster";
  int fromNumber = 0;  // 0: no reply is offered
  std::vector<std::string> lines;
  std::optional<int32_t> money;  // an "@MONEY" line for the bank
  bool noCartel = false;         // an "@NOCARTEL" line
  bool notice = false;           // also make mail\play<to>.dat, the bar's cue
};
// Appends one message to MAIL\MAIL<to>.DAT.
void PostMail(const std::string& dir, const Mail& mail);

struct HandOff {
  int player = 1;
  int port = 0;  // 0: the caller is at the local keyboard
  int32_t baud = 0;
  int minutesLeft = 60;
  int graphics = 3;  // 0/1 plain, 2 ANSI, 3 ANSI with colours set at start
};
// INFO.<node> as the host game writes it, and NODE<node>.DAT if missing.
void WriteHandOff(const std::string& dir, int node, const HandOff& h);
void EnsureNodeFile(const std::string& dir, int node);

// Compiles the shipped data sources (data/) into a bar folder.
void InstallBarFiles(const std::string& sourceDir, const std::string& programDir);

struct Run {
  std::string world;
  std::string bin;  // the folder holding kiv and the bar's files
  int player = 1;
  int node = 1;
  bool local = true;  // /L; otherwise the caller is on standard input and output
  std::vector<std::string> extraArgs;
};
// Starts kiv for the player and waits for it; the exit code, or 128 + the
// signal that ended it.
int RunBar(const Run& run);

// The host game's start of a module: INFO.<node> for the run's player and
// node, then `program` with `args` (its argv, program first) in the world
// folder; waits for it and gives its exit code, or 128 + its signal. With
// `callerFd`, the module's standard input and output are that descriptor.
void HandOver(const Run& run);
int StartInWorld(const std::string& world, const std::string& program, std::vector<std::string> args,
                 int callerFd = -1);

// One entry of a planet's IGM menu (a line of MAIL\IGM<n>.DAT): the menu
// text before the "|", colour codes removed, and the command after it.
struct IgmEntry {
  std::string text;
  std::string command;
};
// The planet's IGM menu as the host game offers it; empty without a list.
std::vector<IgmEntry> ReadIgmMenu(const std::string& world, int planet);
// Runs an entry the way the host game does: the hand-off file, the world as
// current directory, and the command with "*" standing for the node number
// (a program path, then optionally " *"; no shell is involved). The exit
// code, or 128 + the signal that ended it.
int RunIgm(const IgmEntry& entry, const Run& run);

// A new player at the end of TRADER.DAT, named `name` (a made-up name when
// empty); its number. Two nodes adding at once each get a record of their own.
int AddPlayer(const std::string& dir, const std::string& name);
// The player a caller names at the login: a record number, or a name in any
// case; 0 for none.
int FindPlayer(const std::string& dir, const std::string& answer);

// The BBS of `hostsim serve`: a telnet port where each connection is the
// lowest free node 1..nodes, a player of the world's roster chosen at a
// short login, and a run of kiv on the socket.
struct ServeOptions {
  std::string world;
  std::string bin;  // the folder of kiv
  std::string bind = "127.0.0.1";
  int port = 2323;  // 0: any free port (the one taken is printed)
  int nodes = 8;
  int listenFd = -1;  // a listening socket handed over (systemd), or -1
  std::vector<std::string> kivArgs;  // handed to every kiv as they are
};
// Serves until SIGINT or SIGTERM; each visit still on then is hung up.
int Serve(const ServeOptions& options);

// The record as the host game's status screen would list it.
std::string DescribePlayer(const host::PlayerRecord& r, const host::GameRecord& game);
// One line per field that differs; empty when nothing changed.
std::string DescribeChanges(const host::PlayerRecord& before, const host::PlayerRecord& after,
                            const host::GameRecord& game);

}  // namespace kiv::hostsim
