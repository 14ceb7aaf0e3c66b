#include "host/HostData.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/ExitCodes.h"
#include "platform/ExitChain.h"
#include "term/Output.h"
#include "records/Codec.h"

namespace kiv::host {

namespace {
constexpr int kNotOpen = 103;  // a file that stayed refused
constexpr int kMaxPlanets = PlanetNames::kMaxPlanets;
}  // namespace

// The first records of an open record file, at most `limit`, in one
// transfer (one system call instead of a seek and a read per record).
int HostData::ReadLeading(files::RecordFile& f, int64_t limit, std::vector<uint8_t>& into, int64_t* count) {
  *count = 0;
  if (int r = files_.RecordCount(f, count)) return r;
  *count = std::min(*count, limit);
  into.assign(static_cast<size_t>(*count) * f.recordSize, 0);
  if (into.empty()) return 0;
  return files_.ReadRecords(f, 0, *count, into.data());
}

void HostData::Fail(std::string_view first, std::string_view second, int code, bool localOnly) {
  term::Output& out = output_;
  if (localOnly) {
    out.LocalWriteLine(first);
    out.LocalWriteLine(second);
  } else {
    out.WriteCodedLine(first);
    out.WriteCodedLine(second);
  }
  platform::Halt(code);
}

void HostData::NotOpen() {
  platform::RunError(kNotOpen, [this](const std::string& s) { output_.LocalWriteLine(s); });
}

// A file refused for good is run-time error 103; the player file refused
// for a player's record shows that number and ends with the host's own
// code for it.
void HostData::OpenOrHalt(files::RecordFile& f, const std::string& name, size_t recordSize, int mode, int notFoundCode,
                          bool localOnly) {
  int r = files_.OpenRecordFile(f, name, recordSize, mode);
  if (r == 5 && notFoundCode == kExitNoPlayerFile) {
    output_.LocalWriteLine("Runtime error " + std::to_string(kNotOpen));
    platform::Halt(notFoundCode);
  }
  if (r == 5) NotOpen();
  if (r != 0) Fail(name + " not found!", "Halting!", notFoundCode, localOnly);
}

void HostData::OpenTrader(files::RecordFile& f, int mode, int notFoundCode, bool localOnly) {
  OpenOrHalt(f, "TRADER.DAT", PlayerRecord::kSize, mode, notFoundCode, localOnly);
}

void HostData::Transfer(int n, PlayerRecord& rec, bool write) {
  // The caller's own load reports on the local screen only: the line to the
  // caller is not trusted yet at that point.
  bool localOnly = !write && &rec == &caller_;
  files::RecordFile f;
  OpenTrader(f, write ? files::kWriteDenyAll : files::kReadDenyWrite, kExitNoPlayerFile, localOnly);
  PlayerRecord::Bytes bytes = rec.raw;
  int r = write ? files_.WriteRecord(f, n - 1, rec.Encode().data()) : files_.ReadRecord(f, n - 1, bytes.data());
  files_.CloseRecordFile(f);
  if (r != 0) Fail("An error occurred reading TRADER.DAT!", "Halting!!!", 0, localOnly);
  if (!write) rec = PlayerRecord::Decode(bytes);
}

void HostData::LoadCaller(int n) {
  playerNumber_ = n;
  Transfer(n, caller_, false);
  callerLoaded_ = true;
}

void HostData::StoreCaller(int n) {
  if (!callerLoaded_) return;  // never write a record that was not read
  Transfer(n, caller_, true);
}

void HostData::LoadOther(int n) { Transfer(n, other_, false); }

bool HostData::LoadOtherIfThere(int n) {
  if (n < 1) return false;
  files::RecordFile f;
  OpenTrader(f, files::kReadDenyWrite, kExitNoPlayerFile, false);
  PlayerRecord::Bytes bytes = other_.raw;
  int r = files_.ReadRecord(f, n - 1, bytes.data());
  files_.CloseRecordFile(f);
  if (r != 0) return false;
  other_ = PlayerRecord::Decode(bytes);
  return true;
}

void HostData::LoadRoster() {
  if (playerNumber_ != 0) StoreCaller(playerNumber_);
  files::RecordFile f;
  OpenTrader(f, files::kReadDenyNone, 0, false);
  // Whole records only: a last record still being written by the host
  // game, or players past the roster's 200, are left out.
  std::vector<uint8_t> all;
  int64_t count = 0;
  int r = ReadLeading(f, Roster::kMaxEntries, all, &count);
  files_.CloseRecordFile(f);
  if (r != 0) Fail("An error occurred reading TRADER.DAT!", "Halting!!!", 0, false);
  // Cleared in place: a fresh roster would be built on the stack first.
  roster_.entry.fill(RosterEntry{});
  roster_.count = 0;
  for (int n = 1; n <= count; ++n) {
    const std::span<const uint8_t, PlayerRecord::kSize> rec(all.data() + static_cast<size_t>(n - 1) * PlayerRecord::kSize,
                                                            PlayerRecord::kSize);
    roster_.entry[n] = {records::ReadField(rec, &PlayerRecord::name), records::ReadField(rec, &PlayerRecord::location),
                        records::ReadField(rec, &PlayerRecord::dead)};
    // The second record is left holding the last player read, as a record
    // by record pass would leave it.
    if (n == count) other_ = PlayerRecord::Decode(rec);
  }
  roster_.count = static_cast<int>(count);
}

// SHIP.DAT only has to be there and readable. Each step is tried once per
// pass of the kit's retry step, which gives up after 3 s.
void HostData::CheckShips() {
  files::SharedFiles& s = files_;
  platform::DosFiles& files = pf_.files;
  constexpr int32_t kLimit = 300;
  const char* name = "SHIP.DAT";
  int handle = -1;
  s.RetryIO(0, 0, name);
  for (;;) {
    s.SetShareMode(files::kReadDenyWrite);
    int r = files.Open(name, s.ShareMode(), &handle);
    s.SetShareMode(files::kReadWriteCompat);
    if (s.RetryIO(kLimit, r, name)) break;
  }
  int64_t size = 0;
  s.RetryIO(0, 0, name);
  while (!s.RetryIO(kLimit, files.Size(handle, &size), name)) {
  }
  s.RetryIO(0, 0, name);
  while (!s.RetryIO(kLimit, files.Close(handle), name)) {
  }
}

void HostData::MissingGame() {
  term::Output& out = output_;
  for (const char* line : {"", "", "              `!EXCUSE ME!", "",
                           "              `9I know you're eager to play the game - But",
                           "              I'm afraid you're going to have to run `%QORVCFG.EXE ",
                           "              `9first.  `9(`!to create the GAME.DAT file`9)", ""})
    out.WriteCodedLine(line);
  out.MoreThenMail();
  out.WriteCodedLine("              Thats life.");
  out.MoreThenMail();
  platform::Halt(0);
}

void HostData::LoadGame() {
  files::SharedFiles& s = files_;
  files::RecordFile f;
  // Every error is retried here, not only a refusal: the host game may be
  // rewriting its settings at this moment.
  auto retryAny = [&](const std::function<int()>& step, double start, int r) {
    while (r != 0 && !s.TimedOut(start, 10)) {
      pf_.clock.Sleep(500);
      r = step();
    }
    return r;
  };
  auto open = [&] { return s.OpenRecordFile(f, "GAME.DAT", GameRecord::kSize, files::kReadDenyWrite); };
  // The first open also tells whether the file is there at all: only a
  // refusal by another node (which the open waits out first) says it is.
  double start = s.SecondsOfDay();
  const int first = open();
  if (first != 0 && first != platform::doserr::kAccessDenied) MissingGame();
  if (retryAny(open, start, first) != 0) NotOpen();
  GameRecord::Bytes bytes = game_.raw;
  auto read = [&] { return s.ReadRecord(f, 0, bytes.data()); };
  start = s.SecondsOfDay();
  int r = retryAny(read, start, read());
  s.CloseRecordFile(f);
  if (r == 0) {
    game_ = GameRecord::Decode(bytes);
    gameLoaded_ = true;
  } else if (!gameLoaded_) {
    // No settings at all (an empty or cut-short GAME.DAT): a visit on a
    // zeroed record would show nameless cargo and a bank limit of 0.
    Fail("An error occurred reading GAME.DAT!", "Halting!!!", 0, false);
  }
  // A re-read that never came whole keeps the settings read before.
}

void HostData::LoadPlanets() {
  files::SharedFiles& s = files_;
  files::RecordFile f;
  OpenOrHalt(f, "PLANETS.DAT", PlanetRecord::kSize, files::kReadDenyWrite, 0, false);
  std::vector<uint8_t> all;
  int64_t count = 0;
  int r = ReadLeading(f, kMaxPlanets, all, &count);
  s.CloseRecordFile(f);
  if (r != 0) Fail("An error occurred reading PLANETS.DAT!", "Halting!!!", 0, false);
  planets_ = PlanetNames{};
  for (int n = 1; n <= count; ++n)
    planets_.name[n] = records::ReadField(
        std::span<const uint8_t, PlanetRecord::kSize>(all.data() + static_cast<size_t>(n - 1) * PlanetRecord::kSize,
                                                      PlanetRecord::kSize),
        &PlanetRecord::name);
  planets_.count = static_cast<int>(count);
}

}  // namespace kiv::host
