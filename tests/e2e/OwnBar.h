#pragma once
// A copy of the built kiv in a program folder of a test's own, with the
// shipped bar files beside it: the bar's files the test sets up or reads
// back are that test's alone.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "HostSim.h"
#include "bar/BarRecords.h"
#include "bar/Cast.h"
#include "support/TempFolder.h"

namespace kiv::test {

// A kiv of its own beside its own bar files, so that the day it leaves in
// kivplay.dat is this test's alone.
struct OwnBar {
  OwnBar() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_hard_link(std::string(KIV_BIN_DIR) + "/kiv", Program(), ec);
    if (ec) fs::copy_file(std::string(KIV_BIN_DIR) + "/kiv", Program(), fs::copy_options::overwrite_existing);
    kiv::hostsim::InstallBarFiles(KIV_SOURCE_DIR "/data", bin.Path());
  }
  std::string Program() const { return bin.Path() + "/kiv"; }
  void PutDay(int player, const kiv::bar::BarPlayerRecord& day) {
    kiv::bar::PlayerTable t{};
    t[static_cast<size_t>(player)] = day;
    const std::vector<uint8_t> bytes = kiv::bar::EncodePlayers(t);
    bin.Put("kivplay.dat", std::string(bytes.begin(), bytes.end()));
  }
  // Today's day (the host folder's) for the player, an hour left and no
  // floor events to come, so that walking brings nothing unasked.
  void PutQuietDay(int player, const std::string& host) {
    kiv::bar::BarPlayerRecord day;
    day.dayStamp = kiv::hostsim::ReadDay(host);
    day.secondsLeft = 3600;
    day.questState[kiv::bar::who::kTovik] = 4;
    PutDay(player, day);
  }
  kiv::bar::BarPlayerRecord Day(int player) const {
    const std::string b = ReadFile(bin.Path() + "/kivplay.dat");
    std::array<uint8_t, kiv::bar::kPlayerFileSize> bytes{};
    if (b.size() != bytes.size()) return {};
    std::copy(b.begin(), b.end(), bytes.begin());
    return kiv::bar::DecodePlayers(bytes)[static_cast<size_t>(player)];
  }
  TempFolder bin;
};

}  // namespace kiv::test
