/*
 * Makes a sample world on disk and edits it: a folder of fixed-size record files beside small text
 * files. MakeWorld lays down the whole set from one seeded generator, and the other functions open
 * the files afresh on each call, keeping nothing in memory in between. Player n is the n-th record
 * of TRADER.DAT, so that file's size gives the player count, and records are appended or
 * overwritten in place. Before a program is started for a player, WriteHandOff leaves the node's
 * INFO file, making the node's own file first if need be. Files that cannot be read or written end
 * in an exception.
 */
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "HostSim.h"

namespace fs = std::filesystem;

namespace kiv::hostsim {

namespace {

// Item numbers start at 1 and this array at 0, so item 31 is kCargo[30], "Data Cores", and item 40
// is kCargo[39], "Mail Sacks".
const char* const kCargo[host::kCargoTypes] = {
    "Ore",         "Grain",        "Machine Parts", "Medicine",    "Textiles",    "Fuel Cells",
    "Spice",       "Water Ice",    "Circuitry",     "Timber",      "Livestock",   "Alloys",
    "Gemstones",   "Fertiliser",   "Colonists",     "Luxury Goods", "Sidearms",   "Robots",
    "Contraband",  "Artifacts",    "Coolant",       "Polymers",    "Seed Stock",  "Salvage",
    "Isotopes",    "Moon Wine",    "Furs",          "Smoked Fish", "Crystals",    "Hand Tools",
    "Data Cores",  "Antibiotics",  "Glassware",     "Rations",     "Spider Silk", "Scrap Metal",
    "Hydroponics", "Optics",       "Relics",        "Mail Sacks"};
// Goods that ride in the cabin, not the hold.
constexpr int kCabinGoods[] = {31, 40};

const char* const kPlanets[] = {"Varno",       "Kessel Prime", "Drift Nine", "Ostrava",   "Helm",
                                "Cinderfall",  "Quill",        "Marrow",     "Tesk",      "Bright Hollow",
                                "Palisade",    "Orun",         "Far Juniper", "Sable",    "Ketch",
                                "Lanterne",    "Mirewood",     "Castor Reach", "Ivel",    "Umber"};

const char* const kFirst[] = {"Rook", "Mara", "Jessen", "Talia", "Brann", "Oona", "Dax", "Lirel",
                              "Cobb", "Senna", "Vik", "Ama", "Teodor", "Pell", "Ysolde", "Garrow"};
const char* const kLast[] = {"Vantarro", "Quist", "Halloran", "Mbeki", "Strand", "Okonkwo", "Fell",
                             "Ardanza", "Kowal", "Reyes", "Tamm", "Lindqvist", "Osei", "Drummond"};
const char* const kShips[] = {"Rusty Promise", "Second Wind", "Long Odds", "Tin Sparrow", "Nightjar",
                              "Good Intentions", "Brass Monkey", "Slow Boat", "Last Orders"};
const char* const kModels[] = {"Mule Freighter", "Kestrel Scout", "Bulwark Hauler", "Wayfarer",
                               "Dart Interceptor"};
const char* const kCrew[] = {"Ensign Pruitt", "Dr. Anselm", "Lt. Vasquez", "Chief Orrin", "Cadet Milo",
                             "Officer Hale", "Specialist Ines", "Mr. Tobbs"};

std::string Path(const std::string& dir, const std::string& name) { return (fs::path(dir) / name).string(); }

// The flush is what brings a failure to light: a file that did not open, or a full disk, leaves
// the stream in a failed state, which is tested only here. The old content is gone by then, since
// opening truncates.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The record's encoded bytes as a string, so that records can be joined end to end into a file.
template <class Rec>
std::string Image(const Rec& r) {
  auto b = r.Encode();
  return std::string(b.begin(), b.end());
}

// One generator feeds all the draws, so adding, removing or moving one changes the players that a
// given seed makes from there on. `planets` must be at least 1, because between(1, 0) would take a
// remainder by zero.
host::PlayerRecord MakePlayer(int n, int planets, std::mt19937& rng) {
  auto pick = [&rng](auto& list) { return std::string(list[rng() % std::size(list)]); };
  // Both ends are included: between(1, 30) is 1 plus a remainder of 0 to 29.
  auto between = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  host::PlayerRecord r;
  // The host game's own bytes: something other than zeros, so that a bar
  // which loses them shows it.
  for (size_t i = 0; i < r.raw.size(); ++i) r.raw[i] = static_cast<uint8_t>((i * 31 + n) & 0xFF);
  // Decoding the pattern first means that a field not set below keeps whatever the pattern gives
  // it, so fields that matter need a value here.
  r = host::PlayerRecord::Decode(r.raw);
  r.name = pick(kFirst) + " " + pick(kLast);
  r.shipName = pick(kShips);
  r.scienceOfficer = pick(kCrew);
  r.weaponEngineer = pick(kCrew);
  r.shipModel = pick(kModels);
  r.location = static_cast<int16_t>(between(1, planets));
  r.shieldPower = between(200, 20000);
  r.fighters = between(0, 500);
  r.cargoSpaces = between(100, 400);
  r.reactorUnits = between(10, 900);
  r.hyperJumpPower = between(5, 60);
  r.sex = static_cast<uint8_t>(n % 2);  // not 0 = male
  r.money = between(500, 60000);
  r.bank = between(0, 200000);
  r.experience = between(1, 9000);
  r.tacticalRating = static_cast<char>('0' + between(0, 9));
  r.cargo.fill(0);
  int used = 0;
  // At most four lots, ending at the first that does not fit. With 100 spaces and 90 used, a lot
  // of 11 stops the loading and a lot of 10 fills the hold. The same item drawn twice adds up in
  // its slot.
  for (int k = 0; k < 4; ++k) {
    int item = between(1, host::kCargoTypes);
    int amount = between(1, 30);
    if (used + amount > r.cargoSpaces) break;
    r.cargo[item] = static_cast<int16_t>(r.cargo[item] + amount);
    used += amount;
  }
  r.cartel = static_cast<int16_t>(n % 3 == 0 ? between(1, 6) : 0);
  r.organization = static_cast<uint8_t>(n % 3);  // neutral, Alliance, Maraken in turn
  r.inPod = 0;
  r.torpedoBays = static_cast<uint8_t>(between(0, 12));
  r.dead = 0;
  r.eye = n == 2 ? 1 : 0;
  return r;
}

host::GameRecord MakeGame() {
  host::GameRecord g;
  g.maxBank = 2000000;
  for (int i = 1; i <= host::kCargoTypes; ++i) {
    g.cargoItemName[i] = kCargo[i - 1];
    g.cargoItemFlag[i] = std::count(std::begin(kCabinGoods), std::end(kCabinGoods), i) ? 1 : 0;
  }
  return g;
}

}  // namespace

// Over an existing folder this replaces the record files and time.dat, but keeps mail already
// posted and an existing NODE1.DAT. It does not ask whether a world is there; WorldFiles and
// WorldExists tell a caller that beforehand. Both limits are checked before anything is created,
// and 200 players is also the limit that AddPlayer and PostMail hold to.
void MakeWorld(const std::string& dir, const WorldOptions& o) {
  if (o.players < 1 || o.players > 200) throw std::runtime_error("a world holds 1 to 200 players");
  if (o.planets < 1 || o.planets > 100) throw std::runtime_error("a world holds 1 to 100 planets");
  fs::create_directories(dir);
  fs::create_directories(fs::path(dir) / "MAIL");
  std::mt19937 rng(o.seed);

  std::string players;
  for (int n = 1; n <= o.players; ++n) players += Image(MakePlayer(n, o.planets, rng));
  WriteFile(Path(dir, "TRADER.DAT"), players);
  // One departed soul, so that the bar's dead-player paths have a case.
  if (o.players >= 5) {
    // This has to follow the writing of TRADER.DAT, since ReadPlayer and WritePlayer check the
    // number against the file's size. The last player is the one marked: player 5 in a world of 5,
    // and none in a world of 4.
    auto r = ReadPlayer(dir, o.players);
    r.dead = 1;
    WritePlayer(dir, o.players, r);
  }
  WriteFile(Path(dir, "GAME.DAT"), Image(MakeGame()));

  std::string planets;
  for (int n = 1; n <= o.planets; ++n) {
    host::PlanetRecord p;
    // The list has 20 names, so planet 20 is "Umber" and planet 21 becomes "Outpost 21".
    p.name = n <= static_cast<int>(std::size(kPlanets)) ? kPlanets[n - 1] : "Outpost " + std::to_string(n);
    planets += Image(p);
  }
  WriteFile(Path(dir, "PLANETS.DAT"), planets);
  WriteFile(Path(dir, "SHIP.DAT"), std::string(host::ShipRecord::kSize * 5, '\0'));
  WriteFile(Path(dir, "time.dat"), std::to_string(o.day) + "\r\n");
  EnsureNodeFile(dir, 1);
}

// Names the world files that are present, so a half-made world gives a non-empty answer here while
// WorldExists says false. Node files and mail count in neither.
std::string WorldFiles(const std::string& dir) {
  std::string held;
  for (const char* f : {"TRADER.DAT", "GAME.DAT", "PLANETS.DAT", "SHIP.DAT", "time.dat"})
    if (fs::exists(fs::path(dir) / f)) held += (held.empty() ? "" : ", ") + std::string(f);
  return held;
}

bool WorldExists(const std::string& dir) {
  for (const char* f : {"TRADER.DAT", "GAME.DAT", "PLANETS.DAT", "SHIP.DAT", "time.dat"})
    if (!fs::exists(fs::path(dir) / f)) return false;
  return true;
}

// The division drops an unfinished record at the end of the file. A missing TRADER.DAT makes
// file_size throw.
int PlayerCount(const std::string& dir) {
  return static_cast<int>(fs::file_size(Path(dir, "TRADER.DAT")) / host::PlayerRecord::kSize);
}

host::PlayerRecord ReadPlayer(const std::string& dir, int n) {
  if (n < 1 || n > PlayerCount(dir)) throw std::runtime_error("no player " + std::to_string(n));
  std::ifstream in(Path(dir, "TRADER.DAT"), std::ios::binary);
  // Numbers start at 1, so player 3 begins two records into the file.
  in.seekg(static_cast<std::streamoff>((n - 1) * host::PlayerRecord::kSize));
  host::PlayerRecord::Bytes b{};
  in.read(reinterpret_cast<char*>(b.data()), b.size());
  if (!in) throw std::runtime_error("TRADER.DAT: record " + std::to_string(n) + " cannot be read");
  return host::PlayerRecord::Decode(b);
}

void WritePlayer(const std::string& dir, int n, const host::PlayerRecord& r) {
  if (n < 1 || n > PlayerCount(dir)) throw std::runtime_error("no player " + std::to_string(n));
  // Opening for both reading and writing keeps the other records; with `out` alone the file would
  // be emptied.
  std::fstream f(Path(dir, "TRADER.DAT"), std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>((n - 1) * host::PlayerRecord::kSize));
  auto b = r.Encode();
  f.write(reinterpret_cast<const char*>(b.data()), b.size());
  if (!f.flush()) throw std::runtime_error("TRADER.DAT: record " + std::to_string(n) + " cannot be written");
}

host::GameRecord ReadGame(const std::string& dir) {
  std::string s = ReadFile(Path(dir, "GAME.DAT"));
  // A longer file is accepted, and just its first kSize bytes are decoded.
  if (s.size() < host::GameRecord::kSize) throw std::runtime_error("GAME.DAT is short");
  host::GameRecord::Bytes b{};
  std::copy_n(s.begin(), b.size(), b.begin());
  return host::GameRecord::Decode(b);
}

std::vector<std::string> PlanetNames(const std::string& dir) {
  std::string s = ReadFile(Path(dir, "PLANETS.DAT"));
  std::vector<std::string> names;
  // Names are in file order, so planet n is at index n - 1. A file of three and a half records
  // gives three names.
  for (size_t at = 0; at + host::PlanetRecord::kSize <= s.size(); at += host::PlanetRecord::kSize) {
    host::PlanetRecord::Bytes b{};
    std::copy_n(s.begin() + static_cast<std::ptrdiff_t>(at), b.size(), b.begin());
    names.push_back(host::PlanetRecord::Decode(b).name);
  }
  return names;
}

int16_t ReadDay(const std::string& dir) {
  std::istringstream in(ReadFile(Path(dir, "time.dat")));
  // The starting 0 is the answer for an empty file, where nothing is extracted; text that is no
  // number gives 0 too.
  int day = 0;
  in >> day;
  return static_cast<int16_t>(day);
}

int16_t AdvanceDay(const std::string& dir) {
  // A time.dat without a number counts as day 0 and so becomes day 1.
  int16_t day = static_cast<int16_t>(ReadDay(dir) + 1);
  WriteFile(Path(dir, "time.dat"), std::to_string(day) + "\r\n");
  return day;
}

// Letters are appended, so earlier ones in the player's file stay. A letter is its @MESSAGE line,
// the indented text, any @MONEY and @NOCARTEL lines, then @DONE; @REPLY comes after @DONE and only
// with a sender number above 0. The notice file is rewritten, not appended to, so several letters
// leave one notice.
void PostMail(const std::string& dir, const Mail& m) {
  if (m.to < 1 || m.to > 200) throw std::runtime_error("mail goes to players 1 to 200");
  fs::create_directories(fs::path(dir) / "MAIL");
  std::string text = "@MESSAGE " + m.from + "\r\n";
  for (const auto& l : m.lines) text += "  `9" + l + "\r\n";
  if (m.money) text += "@MONEY " + std::to_string(*m.money) + "\r\n";
  if (m.noCartel) text += "@NOCARTEL\r\n";
  text += "@DONE\r\n";
  if (m.fromNumber > 0) text += "@REPLY " + std::to_string(m.fromNumber) + "\r\n";
  std::ofstream out(Path(dir, "MAIL/MAIL" + std::to_string(m.to) + ".DAT"), std::ios::binary | std::ios::app);
  out << text;
  if (!out.flush()) throw std::runtime_error("the mail file cannot be written");
  if (m.notice) WriteFile(Path(dir, "MAIL/play" + std::to_string(m.to) + ".dat"), "\r\n");
}

int AddPlayer(const std::string& dir, const std::string& name) {
  const int count = PlayerCount(dir);
  if (count >= 200) throw std::runtime_error("the world holds 200 players already");
  std::mt19937 rng(static_cast<uint32_t>(std::random_device{}()));
  host::PlayerRecord r = MakePlayer(count + 1, static_cast<int>(PlanetNames(dir).size()), rng);
  // Longer names are cut to 25 characters; an empty one keeps the name MakePlayer drew.
  if (!name.empty()) r.name = name.substr(0, 25);
  // One write at the end of the file: its end then says which record it is.
  const std::string bytes = Image(r);
  // With O_APPEND the system moves to the end of the file as part of the write, so sessions adding
  // players at the same moment do not overwrite each other.
  const int fd = ::open(Path(dir, "TRADER.DAT").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("TRADER.DAT cannot be opened");
  const ssize_t put = ::write(fd, bytes.data(), bytes.size());
  // The offset now stands just after this record: at three record sizes, the new player is number
  // 3. Counting the file again instead could take in a record that another process added since.
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  ::close(fd);
  if (put != static_cast<ssize_t>(bytes.size()) || end < 0) throw std::runtime_error("TRADER.DAT cannot be written");
  return static_cast<int>(end / static_cast<off_t>(host::PlayerRecord::kSize));
}

int FindPlayer(const std::string& dir, const std::string& answer) {
  const int count = PlayerCount(dir);
  // One to three digits are always taken as a number: "7" and "007" are both player 7, and "999"
  // gives 0 without a search by name. The length limit also keeps stoi within range. "1234" is
  // compared with the names, where case is ignored, the whole name must match and the first of two
  // equal names wins.
  if (!answer.empty() && answer.size() <= 3 && answer.find_first_not_of("0123456789") == std::string::npos) {
    const int n = std::stoi(answer);
    return n >= 1 && n <= count ? n : 0;
  }
  for (int n = 1; n <= count; ++n)
    if (::strcasecmp(ReadPlayer(dir, n).name.c_str(), answer.c_str()) == 0) return n;
  return 0;
}

void EnsureNodeFile(const std::string& dir, int node) {
  std::string path = Path(dir, "NODE" + std::to_string(node) + ".DAT");
  // An existing node file is left alone, so settings edited by hand survive later runs.
  if (fs::exists(path)) return;
  WriteFile(path,
            "; Node " + std::to_string(node) + " of the sample world.\r\n"
            "BBSTYPE LOCAL\r\n"
            "COMPORT 0\r\n"
            "STATUS ON\r\n"
            "COLOR\r\n");
}

void WriteHandOff(const std::string& dir, int node, const HandOff& h) {
  EnsureNodeFile(dir, node);
  std::string text;
  // Lines 1 to 16 are the host game's own business; the bar skips them.
  const char* head[16] = {"KIV SAMPLE BBS", "Sample Sysop", "1", "0", "0", "0", "0", "0",
                          "0",              "0",            "0", "0", "0", "0", "0", "0"};
  for (const char* l : head) text += std::string(l) + "\r\n";
  text += std::to_string(h.player) + "\r\n";
  text += std::to_string(h.port) + "\r\n";
  text += std::to_string(h.baud) + "\r\n";
  text += std::to_string(h.minutesLeft) + "\r\n";
  text += std::to_string(h.graphics) + "\r\n";
  text += "SAMPLE\r\nCALLER\r\nhostsim\r\n";
  WriteFile(Path(dir, "INFO." + std::to_string(node)), text);
}

}  // namespace kiv::hostsim
