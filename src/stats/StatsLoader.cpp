#include "stats/StatsLoader.h"

#include <algorithm>
#include <vector>

#include "records/BarRecords.h"
#include "records/ChickenOdds.h"
#include "records/HostRecords.h"
#include "stats/ShownText.h"
#include "stats/TableFiles.h"
#include "util/DayNumber.h"
#include "util/Text.h"

namespace kiv::stats {

namespace {

constexpr size_t kDayText = 64 * 257;  // time.dat's day number is in its first lines

std::string Join(const std::string& dir, const char* name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

struct Tables {
  records::Characters characters{};
  records::Chickens chickens{};
  records::PlayerTable players{};
};

bool ReadTables(TableFiles& in, const StatsFolders& f, Tables* t) {
  std::array<uint8_t, records::kBarFileSize> bar{};
  std::array<uint8_t, records::kChickenFileSize> chickens{};
  std::array<uint8_t, records::kPlayerFileSize> players{};
  bool hasPlayers = false;
  const std::string& data = f.data.empty() ? f.state : f.data;
  if (!in.ReadExact(Join(data, "kivbar.dat"), bar)) return false;
  {
    MergeLock lock(in, Join(f.state, "kivplay.lck"));
    if (!lock.Held()) return false;
    // The bar makes kivplay.dat at its first visit: until then nobody has
    // a bar day, as in the new table the bar would make.
    const std::string played = Join(f.state, "kivplay.dat");
    hasPlayers = in.Exists(played);
    if (hasPlayers && !in.ReadExact(played, players)) return false;
    // A state folder no visit has ended in yet races the shipped chickens.
    std::string racers = Join(f.state, "kivmcr.dat");
    if (!in.Exists(racers)) racers = Join(data, "kivmcr.dat");
    if (!in.ReadExact(racers, chickens)) return false;
  }
  t->characters = records::DecodeCharacters(bar);
  t->chickens = records::DecodeChickens(chickens);
  if (hasPlayers) t->players = records::DecodePlayers(players);
  return true;
}

// The players of TRADER.DAT, one decoded record each, player n at n - 1.
bool ReadTraders(TableFiles& in, const StatsFolders& f, std::vector<records::PlayerRecord>* traders) {
  std::vector<uint8_t> bytes;
  if (!in.ReadRecords(Join(f.world, "TRADER.DAT"), records::PlayerRecord::kSize, records::kMaxPlayers, &bytes))
    return false;
  for (size_t at = 0; at + records::PlayerRecord::kSize <= bytes.size(); at += records::PlayerRecord::kSize)
    traders->push_back(records::PlayerRecord::Decode(
        std::span<const uint8_t, records::PlayerRecord::kSize>(bytes.data() + at, records::PlayerRecord::kSize)));
  return true;
}

bool ReadHostDay(TableFiles& in, const StatsFolders& f, int16_t* day) {
  const std::string name = Join(f.world, "time.dat");
  std::string text;
  if (!in.ReadText(name, kDayText, &text)) return false;
  if (!util::ParseDayNumber(text, day)) return in.Refuse(name + " holds no day number");
  return true;
}

// The regulars' names are the bar's own, coloured for its screens: the
// report has them plain. (The players' names are shown as they are.)
std::vector<QuestRow> Quests(const records::BarPlayerRecord& p, const records::Characters& characters) {
  std::vector<QuestRow> quests;
  for (int k = 1; k <= records::kCharacters; ++k)
    if (p.questState[k] != 0) quests.push_back({util::StripCodes(characters[k].name), p.questState[k]});
  return quests;
}

// A record still as a new kivplay.dat holds it was never a visit, even on
// host day 0, the new table's own day stamp.
std::vector<VisitorRow> Visitors(const Tables& t, const std::vector<records::PlayerRecord>& traders, int16_t hostDay) {
  std::vector<VisitorRow> rows;
  const records::BarPlayerRecord fresh{};
  for (int n = 1; n <= records::kMaxPlayers; ++n) {
    const records::BarPlayerRecord& p = t.players[n];
    if (p.dayStamp != hostDay || p == fresh) continue;
    VisitorRow v{n, "", p.secondsLeft, false, Quests(p, t.characters)};
    if (static_cast<size_t>(n) <= traders.size()) {
      v.name = traders[n - 1].name;
      v.inPod = traders[n - 1].inPod != 0;
    }
    rows.push_back(std::move(v));
  }
  return rows;
}

// Most wins first; of equal wins the fewer losses, then the file's order.
std::vector<ChickenRow> ChickenTable(const records::Chickens& chickens) {
  std::vector<ChickenRow> rows;
  for (int k = 1; k <= records::kChickens; ++k) {
    const records::ChickenRecord& c = chickens[k];
    rows.push_back({c.name, c.wins, c.losses, records::OddsRatio(c.wins, c.losses), c.speed, c.power, c.stamina});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ChickenRow& a, const ChickenRow& b) {
    return a.wins != b.wins ? a.wins > b.wins : a.losses < b.losses;
  });
  return rows;
}

}  // namespace

bool LoadReport(platform::DosFiles& files, platform::Clock& clock, const StatsFolders& folders, BarReport* report,
                std::string* error) {
  TableFiles in(files, clock, error);
  Tables tables;
  std::vector<records::PlayerRecord> traders;
  int16_t day = 0;
  if (!ReadTables(in, folders, &tables) || !ReadHostDay(in, folders, &day) || !ReadTraders(in, folders, &traders))
    return false;
  report->hostDay = day;
  report->visitors = Visitors(tables, traders, day);
  report->chickens = ChickenTable(tables.chickens);
  return true;
}

}  // namespace kiv::stats
