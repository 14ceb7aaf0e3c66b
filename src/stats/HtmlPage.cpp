/*
 * Builds the whole page as one string, joining fixed markup with the report's values. HtmlPage
 * writes the head and the heading, then adds what Visitors and Chickens return, both of which form
 * their rows from Cell. Text from the report passes through Escaped once, before it reaches Cell,
 * which escapes nothing itself. Each cell repeats its column's heading in data-label, which the
 * style sheet prints beside the value on a narrow screen, where the real headings are hidden.
 */
#include "stats/Renderers.h"
#include "stats/ShownText.h"

namespace kiv::stats {

namespace {

// On a narrow screen each row becomes a card of labelled lines, so no table
// is wider than the phone; a long name wraps anywhere.
constexpr const char* kStyle = R"(
:root { color-scheme: dark; }
body { margin: 0; background: #11151d; color: #e8e8e8; font: 16px/1.4 system-ui, sans-serif; }
main { max-width: 64rem; margin: 0 auto; padding: 1rem; }
h1 { margin: 0; color: #ffd75f; }
h2 { margin: 1.5rem 0 .5rem; font-size: 1.2rem; color: #7fd7ff; }
.date { margin: .25rem 0 0; color: #a8b0bf; }
table { width: 100%; border-collapse: collapse; }
th, td { padding: .3rem .6rem; text-align: left; border-bottom: 1px solid #2b3242; vertical-align: top; }
th { color: #a8b0bf; font-weight: 600; white-space: nowrap; }
.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.name { overflow-wrap: anywhere; }
@media (max-width: 40rem) {
  thead { display: none; }
  table, tbody, tr, td { display: block; }
  tr { border: 1px solid #2b3242; border-radius: .4rem; margin-bottom: .6rem; padding: .3rem .6rem; }
  td { border: 0; padding: .1rem 0; display: flex; justify-content: space-between; gap: 1rem; text-align: right; }
  td::before { content: attr(data-label); color: #a8b0bf; text-align: left; flex: none; }
  .name { font-weight: 600; }
}
)";

// Text for an element or an attribute value.
std::string Escaped(std::string_view cp437) {
  std::string out;
  // Going byte by byte works on UTF-8: the bytes of a multi-byte character are all 128 or more, so
  // none can match a case below. Added text is not scanned again, so the ampersand of a
  // replacement stays as it is.
  for (char c : Utf8Of(cp437)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      // An unescaped quote would end an attribute's value early; both kinds are replaced, so the
      // caller may use either around the value.
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The label and the class go in as they are, so they must be plain literals like those used here;
// html must be finished HTML, already escaped where it holds report text. Keep the label equal to
// the column's heading, or the narrow and the wide layout will name the same value differently.
std::string Cell(const char* label, const char* cls, const std::string& html) {
  return std::string("<td data-label=\"") + label + "\" class=\"" + cls + "\">" + html + "</td>";
}

std::string Quests(const VisitorRow& v) {
  if (v.quests.empty()) return "-";
  std::string s;
  for (const auto& q : v.quests) {
    // Each entry has at least a blank and a digit, so the string is empty before the first quest
    // and no other. Two quests come out like "Ann 3, Bob 1".
    if (!s.empty()) s += ", ";
    s += Escaped(q.character) + " " + std::to_string(q.state);
  }
  return s;
}

std::string Visitors(const BarReport& r) {
  std::string out = "<h2>Today's visitors: " + std::to_string(r.visitors.size()) + "</h2>\n";
  // With no visitors a sentence stands in for the table, so the page then has no element with the
  // id "visitors".
  if (r.visitors.empty()) return out + "<p>No one has been in the bar today.</p>\n";
  out +=
      "<table id=\"visitors\">\n<thead><tr><th "
      "class=\"n\">No</th><th>Name</th><th class=\"n\">Seconds left</th>"
      "<th>In the Pod</th><th>Quests</th></tr></thead>\n<tbody>\n";
  for (const auto& v : r.visitors) {
    // The cells must keep the order of the headings above. The player's number is an identifier
    // and gets no separators, while 3600 seconds are shown as "3,600".
    out += "<tr>" + Cell("No", "n", std::to_string(v.number)) + Cell("Name", "name", Escaped(v.name)) +
           Cell("Seconds left", "n", Grouped(v.secondsLeft)) + Cell("In the Pod", "pod", v.inPod ? "yes" : "no") +
           Cell("Quests", "quests", Quests(v)) + "</tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

std::string Chickens(const BarReport& r) {
  std::string out =
      "<h2>The chickens</h2>\n<table "
      "id=\"chickens\">\n<thead><tr><th>Name</th><th class=\"n\">Wins</th>"
      "<th class=\"n\">Losses</th><th class=\"n\">Odds</th><th "
      "class=\"n\">Speed</th><th class=\"n\">Power</th>"
      "<th class=\"n\">Stamina</th></tr></thead>\n<tbody>\n";
  // Lists the whole table in the report's order, where the bulletin stops at ten.
  for (const auto& c : r.chickens) {
    out += "<tr>" + Cell("Name", "name", Escaped(c.name)) + Cell("Wins", "n", Grouped(c.wins)) +
           Cell("Losses", "n", Grouped(c.losses)) + Cell("Odds", "n", OddsShown(c.odds)) +
           Cell("Speed", "n", Grouped(c.speed)) + Cell("Power", "n", Grouped(c.power)) +
           Cell("Stamina", "n", Grouped(c.stamina)) + "</tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

}  // namespace

std::string HtmlPage(const BarReport& r) {
  // Escaped once here and used twice, in the title and in the heading; escaping it again would
  // show the entities as text.
  const std::string bar = Escaped(r.barName);
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
         "charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, "
         "initial-scale=1\">\n<title>" +
         bar + ": today's bar</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n<h1>" + bar +
         "</h1>\n<p class=\"date\">" + Escaped(r.date) + ", host day " + std::to_string(r.hostDay) + "</p>\n" +
         Visitors(r) + Chickens(r) + "</main>\n</body>\n</html>\n";
}

}  // namespace kiv::stats
