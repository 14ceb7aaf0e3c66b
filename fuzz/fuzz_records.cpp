// The record loaders on damaged files: one of the host's files (TRADER.DAT,
// GAME.DAT, PLANETS.DAT, SHIP.DAT) or the bar's (kivbar.dat, kivmcr.dat,
// kivplay.dat, KTIMELMT.DAT, time.dat, bumper.dat) replaced by arbitrary
// bytes, the rest sound. Loading either succeeds within the tables' limits
// or ends through ProgramEnd; the end of the visit never writes a table of
// the wrong size; and every record read and written again stays as it is.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "bar/BarData.h"
#include "bar/BarRecords.h"
#include "host/HostData.h"
#include "host/Records.h"
#include "files/SharedFiles.h"
#include "platform/ExitChain.h"
#include "support/TempFolder.h"
#include "support/LocalKit.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Output.h"

namespace {

using namespace kiv;
namespace fs = std::filesystem;

void Check(bool ok) {
  if (!ok) std::abort();
}

template <class Record>
std::string Bytes(const Record& r) {
  auto b = r.Encode();
  return std::string(b.begin(), b.end());
}
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Decoding what was encoded changes nothing: a record goes back to its file
// the way it came, once its fields are in their slots.
template <class Record>
void RoundTrip(const std::string& data) {
  typename Record::Bytes b{};
  std::copy_n(data.begin(), std::min(data.size(), b.size()), b.begin());
  const Record once = Record::Decode(b);
  const auto encoded = once.Encode();
  Check(Bytes(Record::Decode(encoded)) == Bytes(once));
}

template <size_t N, class Decode, class Encode>
void TableRoundTrip(const std::string& data, Decode decode, Encode encode) {
  std::array<uint8_t, N> b{};
  std::copy_n(data.begin(), std::min(data.size(), N), b.begin());
  const std::vector<uint8_t> once = encode(decode(b));
  Check(once.size() == N);
  std::array<uint8_t, N> again{};
  std::copy(once.begin(), once.end(), again.begin());
  Check(encode(decode(again)) == once);
}

const char* const kFiles[] = {"TRADER.DAT", "GAME.DAT",       "PLANETS.DAT",  "SHIP.DAT", "prog/kivbar.dat",
                              "prog/kivmcr.dat", "prog/kivplay.dat", "prog/KTIMELMT.DAT", "time.dat",
                              "prog/bumper.dat"};

// A sound world: three players, the game, five planets, ships, the bar's files.
void MakeWorld(const test::TempFolder& dir) {
  fs::remove_all(dir.File("prog"));
  fs::create_directories(dir.File("prog"));
  std::string players, planets;
  for (int n = 1; n <= 3; ++n) {
    host::PlayerRecord p;
    p.name = "Player " + std::to_string(n);
    p.money = 100 * n;
    players += Bytes(p);
  }
  for (int n = 1; n <= 5; ++n) {
    host::PlanetRecord p;
    p.name = "Planet " + std::to_string(n);
    planets += Bytes(p);
  }
  dir.Put("TRADER.DAT", players);
  dir.Put("GAME.DAT", Bytes(host::GameRecord{}));
  dir.Put("PLANETS.DAT", planets);
  dir.Put("SHIP.DAT", std::string(146 * 2, 's'));
  dir.Put("time.dat", "7\r\n");
  bar::Characters c{};
  for (int k = 1; k <= bar::kCharacters; ++k) c[k].topicCount = 2;
  dir.Put("prog/kivbar.dat", Bytes(bar::EncodeCharacters(c)));
  dir.Put("prog/kivmcr.dat", Bytes(bar::EncodeChickens(bar::Chickens{})));
  dir.Put("prog/kivplay.dat", Bytes(bar::EncodePlayers(bar::PlayerTable{})));
  dir.Put("prog/KTIMELMT.DAT", "10\r\n");
  dir.Put("prog/bumper.dat", "2\r\nOne\r\nTwo\r\n");
}

void Load(host::HostData& host, bar::BarData& bar, int player) {
  host.LoadCaller(player);
  host.CheckShips();
  host.LoadGame();
  host.LoadRoster();
  host.LoadPlanets();
  Check(host.Players().count >= 0 && host.Players().count <= host::Roster::kMaxEntries);
  for (int n = 1; n <= host.Players().count; ++n) Check(host.Players().entry[n].name.size() <= 25);
  Check(host.Planets().count >= 0 && host.Planets().count <= host::PlanetNames::kMaxPlanets);
  for (int n = 1; n <= host.Planets().count; ++n) Check(host.Planets().name[n].size() <= 30);
  bar.LoadBarFiles(player);
  Check(bar.RandomQuote().size() <= 255);
  bar.SaveBarFiles();
  host.StoreCaller();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::TempFolder dir;
  FuzzedDataProvider in(data, size);
  const size_t which = in.ConsumeIntegralInRange<size_t>(0, std::size(kFiles) - 1);
  const int player = in.ConsumeIntegralInRange<int>(1, 4);
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  RoundTrip<host::PlayerRecord>(bytes);
  RoundTrip<host::GameRecord>(bytes);
  RoundTrip<host::PlanetRecord>(bytes);
  TableRoundTrip<bar::kBarFileSize>(bytes, bar::DecodeCharacters, bar::EncodeCharacters);
  TableRoundTrip<bar::kChickenFileSize>(bytes, bar::DecodeChickens, bar::EncodeChickens);
  TableRoundTrip<bar::kPlayerFileSize>(bytes, bar::DecodePlayers, bar::EncodePlayers);

  MakeWorld(dir);
  dir.Put(kFiles[which], bytes);
  test::TestPlatform tp(dir.Path());
  test::LocalKit kit(tp.Get());
  host::HostData host(kit.pf, kit.output, kit.shared);
  bar::BarData bar(kit.pf, kit.output, kit.shared);
  bar.SetProgramDir(dir.File("prog"));
  kit.output.SetLocalMode(true);
  tp.screen.SetWindow(1, 1, 80, 24);
  for (int i = 0; i < 4; ++i) tp.keyboard.Push('\r');  // the missing-game screen's prompts
  try {
    Load(host, bar, player);
  } catch (const platform::ProgramEnd&) {
  }
  // Whatever happened, the bar's tables on disk are whole or untouched.
  const struct {
    const char* name;
    size_t size;
  } tables[] = {{"prog/kivmcr.dat", bar::kChickenFileSize}, {"prog/kivplay.dat", bar::kPlayerFileSize}};
  for (const auto& t : tables) {
    const std::string now = dir.Get(t.name);
    Check(now.size() == t.size || (std::string(kFiles[which]) == t.name && now == bytes));
  }
  return 0;
}
