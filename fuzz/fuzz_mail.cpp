// The mail reader on an arbitrary incoming mail file, answered with
// arbitrary caller keys: its commands (@MESSAGE, @KEY, @REPLY, @DONE,
// @MONEY, @NOCARTEL) never crash the reader, mailed money never takes the
// bank past the game's limit, and a reading that ends leaves no incoming
// file behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "FuzzLine.h"
#include "host/HostData.h"
#include "host/Mail.h"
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

namespace fs = std::filesystem;
constexpr int32_t kMaxBank = 1000000;

template <class Record>
void Append(std::string& into, const Record& r) {
  auto b = r.Encode();
  into.append(reinterpret_cast<const char*>(b.data()), b.size());
}

// Three players (the third dead) and the game settings, made once.
const kiv::test::TempFolder& World() {
  static kiv::test::TempFolder dir;
  static bool made = false;
  if (!made) {
    std::string players;
    for (int n = 1; n <= 3; ++n) {
      kiv::host::PlayerRecord p;
      p.name = "Player " + std::to_string(n);
      p.scienceOfficer = "Officer " + std::to_string(n);
      p.bank = 5000;
      p.dead = n == 3;
      Append(players, p);
    }
    dir.Put("TRADER.DAT", players);
    kiv::host::GameRecord g;
    g.maxBank = kMaxBank;
    std::string game;
    Append(game, g);
    dir.Put("GAME.DAT", game);
    made = true;
  }
  fs::remove_all(dir.File("MAIL"));
  fs::create_directories(dir.File("MAIL"));
  return dir;
}

}  // namespace

// Input: the incoming mail, a NUL, the caller's keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  const size_t nul = all.find('\0');
  const std::string_view mailText = all.substr(0, nul);
  const std::string_view keys = nul == std::string_view::npos ? std::string_view() : all.substr(nul + 1);
  const kiv::test::TempFolder& dir = World();
  dir.Put("MAIL/MAIL1.DAT", std::string(mailText));

  kiv::test::TestPlatform tp(dir.Path());
  kiv::test::LocalKit kit(tp.Get());
  kiv::fuzz::FuzzLine line(keys);
  kiv::term::Output& out = kit.output;
  kiv::host::HostData host(kit.pf, out, kit.shared);
  out.SetLine(&line);
  out.SetLocalMode(false);
  out.SetColourReady(true);
  out.SetGraphicsMode(3);
  out.SetLocalAnsi(true);
  out.SetScreenPause(true);
  tp.screen.SetWindow(1, 1, 80, 24);
  bool ended = false;
  try {
    host.LoadCaller(1);
    host.LoadGame();
    host.LoadRoster();
    kiv::host::Mail mail(kit.pf, out, kit.input, kit.shared, host);
    const int32_t bank = host.Caller().bank;
    try {
      mail.ReadMail();
    } catch (const kiv::platform::ProgramEnd&) {
      ended = true;
    }
    if (host.Caller().bank != bank && host.Caller().bank > kMaxBank) std::abort();
  } catch (const kiv::platform::ProgramEnd&) {
    std::abort();  // the world itself is sound: loading it never ends the program
  }
  if (!ended && dir.Has("MAIL/MAIL1.DAT")) std::abort();
  return 0;
}
