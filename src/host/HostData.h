#pragma once
// The host game's data as the bar holds it: the caller's record, a second
// record for looking at another player, the game settings, the roster of all
// players and the planet names. Every file is opened through the shared
// record loop, so other nodes using the same files are waited for.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/Records.h"
#include "files/SharedFiles.h"

namespace kiv::term {
class Output;
}

namespace kiv::host {

class HostData {
 public:
  HostData(const platform::Platform& pf, term::Output& output, files::SharedFiles& files)
      : pf_(pf), output_(output), files_(files) {}

  void LoadCaller(int n);
  void StoreCaller(int n);
  void StoreCaller() { StoreCaller(playerNumber_); }
  void LoadOther(int n);
  // LoadOther for a player who may have left the file since the roster was
  // read: false, and the second record unchanged, when record n is not
  // there whole. A missing TRADER.DAT still ends the program.
  bool LoadOtherIfThere(int n);
  void LoadRoster();
  void CheckShips();
  void LoadGame();
  void LoadPlanets();

  PlayerRecord& Caller() { return caller_; }
  PlayerRecord& Other() { return other_; }
  const GameRecord& Game() const { return game_; }
  const Roster& Players() const { return roster_; }
  const PlanetNames& Planets() const { return planets_; }
  int PlayerNumber() const { return playerNumber_; }
  bool CallerLoaded() const { return callerLoaded_; }

 private:
  void Transfer(int n, PlayerRecord& rec, bool write);
  [[noreturn]] void Fail(std::string_view first, std::string_view second, int code, bool localOnly);
  [[noreturn]] void NotOpen();
  [[noreturn]] void MissingGame();
  void OpenOrHalt(files::RecordFile& f, const std::string& name, size_t recordSize, int mode, int notFoundCode,
                  bool localOnly);
  void OpenTrader(files::RecordFile& f, int mode, int notFoundCode, bool localOnly);
  int ReadLeading(files::RecordFile& f, int64_t limit, std::vector<uint8_t>& into, int64_t* count);

  platform::Platform pf_;
  term::Output& output_;
  files::SharedFiles& files_;
  PlayerRecord caller_{};
  PlayerRecord other_{};
  GameRecord game_{};
  Roster roster_{};
  PlanetNames planets_{};
  int playerNumber_ = 0;
  bool callerLoaded_ = false;
  bool gameLoaded_ = false;
};

}  // namespace kiv::host
