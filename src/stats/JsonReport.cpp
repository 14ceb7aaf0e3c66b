#include <cstdio>

#include "stats/Renderers.h"
#include "stats/ShownText.h"

namespace kiv::stats {

namespace {

// A JSON string of a code-page-437 text.
std::string Str(std::string_view cp437) {
  std::string out = "\"";
  for (char c : Utf8Of(cp437)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (static_cast<uint8_t>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
          out += esc;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string Num(int64_t n) { return std::to_string(n); }

std::string Visitor(const VisitorRow& v) {
  std::string quests;
  for (const auto& q : v.quests) {
    if (!quests.empty()) quests += ", ";
    quests += "{\"character\": " + Str(q.character) + ", \"state\": " + Num(q.state) + "}";
  }
  return "{\"number\": " + Num(v.number) + ", \"name\": " + Str(v.name) + ", \"secondsLeft\": " + Num(v.secondsLeft) +
         ", \"inPod\": " + (v.inPod ? "true" : "false") + ", \"quests\": [" + quests + "]}";
}

std::string Chicken(const ChickenRow& c) {
  return "{\"name\": " + Str(c.name) + ", \"wins\": " + Num(c.wins) + ", \"losses\": " + Num(c.losses) +
         ", \"odds\": " + Num(c.odds) + ", \"speed\": " + Num(c.speed) + ", \"power\": " + Num(c.power) +
         ", \"stamina\": " + Num(c.stamina) + "}";
}

template <class Row, class F>
std::string List(const std::vector<Row>& rows, F one) {
  if (rows.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < rows.size(); ++i) out += "    " + one(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
  return out + "  ]";
}

}  // namespace

std::string JsonReport(const BarReport& r) {
  return "{\n  \"bar\": " + Str(r.barName) + ",\n  \"date\": " + Str(r.date) + ",\n  \"hostDay\": " + Num(r.hostDay) +
         ",\n  \"visitors\": " + List(r.visitors, Visitor) + ",\n  \"chickens\": " + List(r.chickens, Chicken) +
         "\n}\n";
}

}  // namespace kiv::stats
