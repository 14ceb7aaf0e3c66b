// soak: trials of the built kiv that anyone can rerun, printing their counts.
//   soak --bin DIR [--kills N] [--ends N] [--flood-kb N] [--nodes N] [--seed S]
//        [--visit-ms N] [--answer-ms N]
// DIR holds kiv and the bar's shipped files (a build's bin/). The defaults are
// the full run: 300 kills, 300 ends within 3 s of the bar screen, a 10 MB
// flood whose next key is answered within 1 s, 200 nodes. Exit code 1 on
// any failure.
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Trials.h"

int main(int argc, char** argv) {
  std::string bin;
  int kills = 300, ends = 300, floodKb = 10 * 1024, nodes = 200, visitMs = 3000, answerMs = 1000;
  uint32_t seed = static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string k = argv[i], v = argv[i + 1];
    if (k == "--bin") bin = v;
    else if (k == "--kills") kills = std::atoi(v.c_str());
    else if (k == "--ends") ends = std::atoi(v.c_str());
    else if (k == "--flood-kb") floodKb = std::atoi(v.c_str());
    else if (k == "--visit-ms") visitMs = std::atoi(v.c_str());
    else if (k == "--answer-ms") answerMs = std::atoi(v.c_str());
    else if (k == "--nodes") nodes = std::atoi(v.c_str());
    else if (k == "--seed") seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
    else {
      std::cerr << "soak: unknown option " << k << "\n";
      return 2;
    }
  }
  if (bin.empty()) {
    std::cerr << "usage: soak --bin DIR [--kills N] [--ends N] [--flood-kb N] [--nodes N] [--seed S] [--visit-ms N] [--answer-ms N]\n";
    return 2;
  }
  std::cout << "soak of " << bin << "/kiv, seed " << seed << "\n" << std::flush;
  kiv::soak::Trials t(bin, seed);
  t.visitMs = visitMs;
  t.answerMs = answerMs;
  int failures = 0;
  failures += t.KillsAroundTheSave(kills).failures;
  std::cout << std::flush;
  failures += t.EndsDuringAVisit(ends).failures;
  std::cout << std::flush;
  failures += t.Flood(floodKb).failures;
  std::cout << std::flush;
  failures += t.NodesQuittingAtOnce(nodes).failures;
  std::cout << (failures == 0 ? "soak: no failures\n" : "soak: " + std::to_string(failures) + " failures\n");
  return failures == 0 ? 0 : 1;
}
