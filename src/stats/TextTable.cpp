#include <algorithm>

#include "stats/Renderers.h"
#include "stats/ShownText.h"

namespace kiv::stats {

namespace {

constexpr size_t kPlayerName = 25;   // TRADER.DAT's name slot
constexpr size_t kChickenName = 30;  // longer chicken names are cut here

std::string QuestList(const VisitorRow& v) {
  if (v.quests.empty()) return "-";
  std::string s;
  for (const auto& q : v.quests) {
    if (!s.empty()) s += ", ";
    s += Utf8Of(q.character) + " " + std::to_string(q.state);
  }
  return s;
}

// A number's column, at least one blank from the one before.
std::string Col(const std::string& s, size_t width) { return " " + FitRight(s, width); }

void Visitors(const BarReport& r, std::string& out) {
  out += "Today's visitors: " + std::to_string(r.visitors.size()) + "\n";
  if (r.visitors.empty()) return;
  out += "   No  " + FitLeft("Name", kPlayerName) + Col("Seconds", 9) + "  Pod  Quests\n";
  for (const auto& v : r.visitors) {
    out += FitRight(std::to_string(v.number), 5) + "  " + Utf8Of(FitLeft(v.name, kPlayerName)) +
           Col(Grouped(v.secondsLeft), 9) + "  " + (v.inPod ? "yes" : "no ") + "  " + QuestList(v) + "\n";
  }
}

void Chickens(const BarReport& r, std::string& out) {
  size_t w = 4;
  for (const auto& c : r.chickens) w = std::max(w, std::min(c.name.size(), kChickenName));
  out += "Chickens\n";
  out += "  " + FitLeft("Name", w) + Col("Wins", 6) + Col("Losses", 7) + Col("Odds", 8) + Col("Speed", 6) +
         Col("Power", 6) + Col("Stamina", 7) + "\n";
  for (const auto& c : r.chickens) {
    out += "  " + Utf8Of(FitLeft(c.name, w)) + Col(Grouped(c.wins), 6) + Col(Grouped(c.losses), 7) +
           Col(OddsShown(c.odds), 8) + Col(Grouped(c.speed), 6) + Col(Grouped(c.power), 6) +
           Col(Grouped(c.stamina), 7) + "\n";
  }
}

}  // namespace

// Names are fitted to their columns in code-page-437 characters and then
// turned into UTF-8: every glyph of the code page is one column wide.
std::string TextTable(const BarReport& report) {
  std::string out =
      Utf8Of(report.barName) + ", host day " + std::to_string(report.hostDay) + ", " + report.date + "\n\n";
  Visitors(report, out);
  out += "\n";
  Chickens(report, out);
  return out;
}

}  // namespace kiv::stats
