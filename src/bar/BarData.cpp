#include "bar/BarData.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <vector>

#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "platform/Platform.h"
#include "platform/ExitChain.h"
#include "term/Output.h"
#include "util/DayNumber.h"
#include "util/ErrorText.h"
#include "files/Files.h"
#include "util/Text.h"
#include "util/Timing.h"

namespace kiv::bar {

using platform::doserr::kAccessDenied;
using platform::doserr::kOk;
namespace om = platform::openmode;

namespace {

constexpr int kReadError = 100;      // a file shorter than its table
constexpr int kNumberFormat = 106;   // time.dat without a day number
constexpr int kLockWaitMs = 10010;   // how long another node may keep the tables' lock
constexpr size_t kDayLines = 64;  // where time.dat's day number may be
constexpr int kLockKept = -1;     // another node kept the lock for the whole wait
constexpr int kLockBroken = -2;   // the lock could not be had at all
constexpr int kDayNotKept = 1;    // the exit code when the day could not be merged

// Closes a DosFiles handle on every way out of a scope, a halt included.
// Not copyable: a copy would close the same handle twice.
struct Handle {
  explicit Handle(platform::DosFiles& f, int handle = -1) : files(f), h(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h >= 0) files.Close(h);
  }
  platform::DosFiles& files;
  int h;
};

// Up to `max` lines of a text file through the shared text driver (CR LF,
// LF or CR line ends, a Ctrl-Z ends the text, lines cut at 255). *opened
// tells an open that failed from a read that did.
int ReadLines(files::SharedFiles& shared, const std::string& name, size_t max,
              std::vector<std::string>* lines, bool* opened = nullptr) {
  files::SharedTextFile f(shared);
  f.AssignShared(name);
  const int opening = f.OpenForReading();
  if (opened) *opened = opening == kOk;
  if (opening) return opening;
  while (lines->size() < max && !f.Eof()) {
    std::string line;
    if (int e = f.ReadLine(&line)) return e;
    lines->push_back(std::move(line));
  }
  return f.Close();
}

}  // namespace

BarData::BarData(const platform::Platform& pf, term::Output& output, files::SharedFiles& files)
    : pf_(pf), output_(output), files_(files) {
  SetProgramDir(platform::ProgramDir());
}
BarData::~BarData() = default;

void BarData::SetProgramDir(std::string dir) {
  if (dir.empty()) dir = ".";
  if (dir.back() != '/' && dir.back() != '\\') dir += '/';
  programDir_ = std::move(dir);
  folders_ = {programDir_, programDir_};
}

void BarData::LocalLine(std::string_view text) {
  output_.LocalWriteLine(text);
}

void BarData::RunError(int number) {
  platform::RunError(number, [this](const std::string& s) { LocalLine(s); });
}

template <size_t N>
void BarData::ReadWhole(const std::string& name, std::array<uint8_t, N>& into) {
  if (int e = ReadWholeIfOpens(name, into)) RunError(e);
}

template <size_t N>
int BarData::ReadWholeIfOpens(const std::string& name, std::array<uint8_t, N>& into) {
  auto& files = pf_.files;
  Handle f{files};
  if (int e = files.Open(name, om::kRead | om::kDenyNone, &f.h)) return e;
  size_t got = 0;
  if (int e = files.Read(f.h, into.data(), N, &got)) RunError(e);
  if (got != N) RunError(kReadError);
  return kOk;
}


// Each file is opened first; whether it is there is asked only when it
// does not open, so a file read at the start costs one open.
int BarData::ReadDayLimit() {
  const std::string name = PathOf("KTIMELMT.DAT");
  std::vector<std::string> lines;
  bool opened = false;
  int read = ReadLines(files_, name, 1, &lines, &opened);
  if (!opened) {
    // Made whole under its name, as the installer writes it: another node
    // starting meanwhile reads it missing or whole, never locked or empty.
    if (!pf_.files.Exists(name)) {
      if (int e = files::ReplaceWhole(pf_.files, name, PathOf("KTIMELMT.TMP"), "10\r\n")) RunError(e);
    }
    // Read again: made here, or by another node since the first try.
    read = ReadLines(files_, name, 1, &lines);
  }
  if (read) RunError(read);
  return lines.empty() ? 0 : util::SignedValue(util::TrimLeadingBlanks(lines[0]));
}

int16_t BarData::ReadHostDay() {
  std::vector<std::string> lines;
  bool opened = false;
  const int read = ReadLines(files_, "time.dat", kDayLines, &lines, &opened);
  if (!opened && !pf_.files.Exists("time.dat")) {
    LocalLine("TIME.DAT GONE!");
    platform::Halt(0);
  }
  if (read) RunError(read);
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  int16_t day = 0;
  if (!util::ParseDayNumber(text, &day)) RunError(kNumberFormat);
  return day;
}

int BarData::LockTables() {
  const std::string name = PathOf("kivplay.lck");
  int h = -1, e = kOk;
  std::string reason;
  // Only another node's hold is waited out; the platform queues the
  // waiters on the lock, so each has it as soon as the one before lets go.
  pf_.clock.WaitOn(
      [&](int ms) {
        e = pf_.files.Lock(name, ms, &h, &reason);
        return e != kAccessDenied || !reason.empty();
      },
      kLockWaitMs);
  if (e == kOk) return h;
  if (reason.empty()) return kLockKept;
  lockError_ = e;
  lockReason_ = reason;
  return kLockBroken;
}

// The lock stayed with another process for the whole wait, or could not be
// had at all (its reason said): this visit's day is not merged, and the
// sysop is told which day that is, so it can be put right by hand; the rest
// of the orderly end goes on.
void BarData::ReportUnmerged(bool broken) {
  const int e = broken ? lockError_ : kAccessDenied;
  std::string error = "  ERROR " + std::to_string(e) + " with file " + PathOf("kivplay.lck") + " " +
                      util::ErrorText(e);
  if (broken) error += " (" + lockReason_ + ")";
  const std::string day = "  Not merged into kivplay.dat: player " + std::to_string(playerNumber_) + ", host day " +
                          std::to_string(player.dayStamp) + ", " + std::to_string(player.secondsLeft) +
                          " seconds left.";
  ReportLockLine(error);
  ReportLockLine(day);
  const std::string stamp = util::StripCodes(util::TimeStamp(pf_.clock));
  files::AppendLine(files_, stamp + " " + error + ";" + day, "ERROR.LOG");
}

// A lock that cannot be had is the sysop's to mend: the lines stay readable
// on standard error after the end, whatever the screen showed.
void BarData::ReportLockLine(const std::string& line) {
  LocalLine(line);
  pf_.console.KeepForEnd(line);
}

// The table goes to a fresh file of its own (no name another process or a
// planted link could hold), which replaces the old table only when whole.
void BarData::WriteTable(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string like = name.substr(0, name.rfind('.')) + ".tmp";
  const std::string_view whole(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (int e = files::ReplaceWhole(pf_.files, name, like, whole)) RunError(e);  // the old table stays as it was
}

// A state folder without its table gets an empty one, made under the
// tables' lock unless another node made it meanwhile.
void BarData::MakePlayerTable() {
  auto& files = pf_.files;
  if (files.Exists(PathOf("kivplay.dat"))) return;
  Handle lock{files, LockTables()};
  if (lock.h == kLockBroken) {
    ReportLockLine("  ERROR " + std::to_string(lockError_) + " with file " + PathOf("kivplay.lck") + " " +
                   util::ErrorText(lockError_) + " (" + lockReason_ + ")");
    platform::Halt(kDayNotKept);
  }
  if (lock.h < 0) RunError(kAccessDenied);
  if (!files.Exists(PathOf("kivplay.dat"))) WriteTable(PathOf("kivplay.dat"), EncodePlayers(PlayerTable{}));
}

void BarData::LoadBarFiles(int playerNumber) {
  auto& files = pf_.files;
  if (playerNumber < 1 || playerNumber > kMaxPlayers) {
    LocalLine("Player number " + std::to_string(playerNumber) + " has no place in kivplay.dat!");
    platform::Halt(0);
  }
  playerNumber_ = playerNumber;
  folders_ = files::FindBarFolders(files, programDir_, barDir_);

  dayLimitMinutes = ReadDayLimit();

  // The files' bytes and the tables decoded from them are on the heap,
  // which reuses them, rather than on a stack that keeps every page it
  // ever reached.
  auto barBytes = std::make_unique<std::array<uint8_t, kBarFileSize>>();
  if (int e = ReadWholeIfOpens(DataPath("kivbar.dat"), *barBytes)) {
    if (!files.Exists(DataPath("kivbar.dat"))) {
      LocalLine("NO EXISTO KIVBAR.DAT");
      platform::Halt(0);
    }
    RunError(e);
  }
  characters = DecodeCharacters(*barBytes);
  barBytes.reset();

  auto chickenBytes = std::make_unique<std::array<uint8_t, kChickenFileSize>>();
  // A new state folder races the shipped chickens until its first end.
  if (int e = ReadWholeIfOpens(PathOf("kivmcr.dat"), *chickenBytes)) {
    if (files.Exists(PathOf("kivmcr.dat"))) RunError(e);
    ReadWhole(DataPath("kivmcr.dat"), *chickenBytes);
  }
  chickens = DecodeChickens(*chickenBytes);
  chickenBytes.reset();

  auto playerBytes = std::make_unique<std::array<uint8_t, kPlayerFileSize>>();
  if (ReadWholeIfOpens(PathOf("kivplay.dat"), *playerBytes) != kOk) {
    MakePlayerTable();
    ReadWhole(PathOf("kivplay.dat"), *playerBytes);
  }
  table = *std::unique_ptr<PlayerTable>(new PlayerTable(DecodePlayers(*playerBytes)));

  hostDay = ReadHostDay();

  player = table[playerNumber];
  if (player.dayStamp != hostDay) {
    BarPlayerRecord fresh;
    fresh.dayStamp = hostDay;
    int64_t seconds = int64_t{dayLimitMinutes} * 60;
    fresh.secondsLeft = static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
    player = fresh;
  }
  loaded_ = true;
}

void BarData::MergeDay() {
  auto playerBytes = std::make_unique<std::array<uint8_t, kPlayerFileSize>>();
  ReadWhole(PathOf("kivplay.dat"), *playerBytes);
  const std::unique_ptr<PlayerTable> current(new PlayerTable(DecodePlayers(*playerBytes)));
  (*current)[playerNumber_] = player;
  WriteTable(PathOf("kivplay.dat"), EncodePlayers(*current));
  table = *current;
}

// The chickens are written even when the day's merge failed: the two files
// have nothing to do with each other, and kivmcr.dat is last-writer-wins.
// Both are written under the lock when it could be had; each goes through a
// fresh temporary file, so no two nodes ever share a half-written one. A
// lock that could not be had at all ends the visit with the code that says
// the day was not kept.
void BarData::SaveBarFiles() {
  if (!loaded_) return;  // a halt while loading: the tables in memory are not the files'
  std::optional<platform::ProgramEnd> failed;
  Handle lock{pf_.files};
  try {
    lock.h = LockTables();
    if (lock.h < 0)
      ReportUnmerged(lock.h == kLockBroken);
    else
      MergeDay();
    if (lock.h == kLockBroken) failed = platform::ProgramEnd{kDayNotKept};
  } catch (const platform::ProgramEnd& e) {
    failed = e;
  }
  WriteTable(PathOf("kivmcr.dat"), EncodeChickens(chickens));
  if (failed) platform::Halt(failed->code);
}

std::string BarData::RandomQuote() {
  const std::string name = DataPath("bumper.dat");
  if (!pf_.files.Exists(name)) return "Data File Missing";
  std::vector<std::string> count;
  if (int e = ReadLines(files_, name, 1, &count)) RunError(e);
  int n = count.empty() ? 0 : util::SignedValue(count[0]);
  size_t r = static_cast<size_t>(pf_.random.Next(n)) + 1;
  std::vector<std::string> lines;
  if (int e = ReadLines(files_, name, r + 1, &lines)) RunError(e);
  // a count beyond the quotes there are draws an empty one
  return r < lines.size() ? lines[r] : std::string();
}

}  // namespace kiv::bar
