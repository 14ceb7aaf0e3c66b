#include "host/HostData.h"

#include "platform/ExitChain.h"
#include "term/Kit.h"
#include "term/Output.h"
#include "util/Files.h"

namespace kiv::host {

namespace {
constexpr int kNotOpen = 103;  // a file that stayed refused
constexpr int kMaxPlanets = PlanetNames::kMaxPlanets;
}  // namespace

SharedFiles& HostData::Files() { return *kit_.files; }

void HostData::Fail(std::string_view first, std::string_view second, int code, bool localOnly) {
  term::Output& out = *kit_.output;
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
  platform::RunError(kNotOpen, [this](const std::string& s) { kit_.output->LocalWriteLine(s); });
}

int HostData::OpenTrader(RecordFile& f, int mode, int notFoundCode, bool localOnly) {
  int r = Files().OpenRecordFile(f, "TRADER.DAT", PlayerRecord::kSize, mode);
  if (r == 5) NotOpen();
  if (r != 0) Fail("TRADER.DAT not found!", "Halting!", notFoundCode, localOnly);
  return r;
}

void HostData::Transfer(int n, PlayerRecord& rec, bool write) {
  // The caller's own load reports on the local screen only: the line to the
  // caller is not trusted yet at that point.
  bool localOnly = !write && &rec == &caller_;
  RecordFile f;
  OpenTrader(f, write ? kWriteDenyAll : kReadDenyWrite, 1, localOnly);
  PlayerRecord::Bytes bytes = rec.raw;
  int r = write ? Files().WriteRecord(f, n - 1, rec.Encode().data()) : Files().ReadRecord(f, n - 1, bytes.data());
  Files().CloseRecordFile(f);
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

void HostData::LoadRoster() {
  if (playerNumber_ != 0) StoreCaller(playerNumber_);
  RecordFile f;
  OpenTrader(f, kReadDenyNone, 0, false);
  int64_t count = 0;
  Files().RecordCount(f, &count);
  roster_ = Roster{};
  for (int n = 1; n <= count && n <= Roster::kMaxEntries; ++n) {
    PlayerRecord::Bytes bytes{};
    if (Files().ReadRecord(f, n - 1, bytes.data()) != 0) {
      Files().CloseRecordFile(f);
      Fail("An error occurred reading TRADER.DAT!", "Halting!!!", 0, false);
    }
    other_ = PlayerRecord::Decode(bytes);
    roster_.entry[n] = {other_.Name.substr(0, PlayerRecord::kNameSize), other_.Location, other_.Dead};
    roster_.count = n;
  }
  Files().CloseRecordFile(f);
}

// SHIP.DAT only has to be there and readable. Each step is tried once per
// pass of the kit's retry step, which gives up after 3 s.
void HostData::CheckShips() {
  SharedFiles& s = Files();
  platform::DosFiles& files = kit_.pf.files;
  constexpr int32_t kLimit = 300;
  const char* name = "SHIP.DAT";
  int handle = -1;
  s.RetryIO(0, 0, name);
  for (;;) {
    s.SetShareMode(kReadDenyWrite);
    int r = files.Open(name, s.ShareMode(), &handle);
    s.SetShareMode(kReadWriteCompat);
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
  term::Output& out = *kit_.output;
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
  if (!util::FileExists(kit_, "GAME.DAT")) MissingGame();
  SharedFiles& s = Files();
  RecordFile f;
  // Every error is retried here, not only a refusal: the host game may be
  // rewriting its settings at this moment.
  double start = s.SecondsOfDay();
  int r;
  while ((r = s.OpenRecordFile(f, "GAME.DAT", GameRecord::kSize, kReadDenyWrite)) != 0 && !s.TimedOut(start, 10))
    kit_.pf.clock.Sleep(500);
  if (r != 0) NotOpen();
  GameRecord::Bytes bytes = game_.raw;
  start = s.SecondsOfDay();
  while ((r = s.ReadRecord(f, 0, bytes.data())) != 0 && !s.TimedOut(start, 10)) kit_.pf.clock.Sleep(500);
  s.CloseRecordFile(f);
  // A record that never came whole leaves the settings as they were.
  if (r == 0) game_ = GameRecord::Decode(bytes);
}

void HostData::LoadPlanets() {
  SharedFiles& s = Files();
  RecordFile f;
  int r = s.OpenRecordFile(f, "PLANETS.DAT", PlanetRecord::kSize, kReadDenyWrite);
  if (r == 5) NotOpen();
  if (r != 0) Fail("PLANETS.DAT not found!", "Halting!", 0, false);
  int64_t count = 0;
  s.RecordCount(f, &count);
  planets_ = PlanetNames{};
  for (int n = 1; n <= count && n <= kMaxPlanets; ++n) {
    PlanetRecord::Bytes bytes{};
    if (s.ReadRecord(f, n - 1, bytes.data()) != 0) {
      s.CloseRecordFile(f);
      Fail("An error occurred reading PLANETS.DAT!", "Halting!!!", 0, false);
    }
    planets_.name[n] = PlanetRecord::Decode(bytes).Name.substr(0, PlanetRecord::kNameSize);
    planets_.count = n;
  }
  s.CloseRecordFile(f);
}

}  // namespace kiv::host
