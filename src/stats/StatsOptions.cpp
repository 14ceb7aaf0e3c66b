/*
 * Turns the argument list into a StatsOptions in one pass from left to right, and holds the usage
 * text. ParseOptions stops at the first argument it cannot take; TakeValue moves the loop's index
 * on to the value, so that the value is not read as an option next.
 */
#include "stats/StatsOptions.h"

namespace kiv::stats {

const char* const kUsage =
    "usage: kivstat [--state DIR] [--world DIR] [--json] [--ansi FILE "
    "[--utf8]] [--html FILE]\n"
    "  --state DIR  the bar's state folder (default: kivstat's own folder when "
    "it holds the bar's data, else the installed state folder)\n"
    "  --world DIR  the host game's folder with TRADER.DAT and time.dat "
    "(default: .)\n"
    "  --json       print the report as JSON instead of a table\n"
    "  --ansi FILE  write an ANSI bulletin (code page 437; --utf8 for UTF-8)\n"
    "  --html FILE  write a web page\n"
    "With --ansi or --html nothing is printed unless --json is given too.\n";

namespace {

// The value of an option that takes one; false when there is none.
bool TakeValue(const std::vector<std::string>& args, size_t* i, std::string* into, std::string* error) {
  // An empty value is refused too, because an empty stateDir, ansiFile or htmlFile means the
  // option was not given.
  if (*i + 1 >= args.size() || args[*i + 1].empty()) {
    *error = args[*i] + " needs a value";
    return false;
  }
  *into = args[++*i];
  return true;
}

}  // namespace

std::optional<StatsOptions> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  StatsOptions o;
  // Starts at 0, so args must not include the program's name. An option given twice keeps its
  // later value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool ok = true;
    if (a == "--state")
      ok = TakeValue(args, &i, &o.stateDir, error);
    else if (a == "--world")
      ok = TakeValue(args, &i, &o.worldDir, error);
    else if (a == "--ansi")
      ok = TakeValue(args, &i, &o.ansiFile, error);
    else if (a == "--html")
      ok = TakeValue(args, &i, &o.htmlFile, error);
    else if (a == "--json")
      o.json = true;
    else if (a == "--utf8")
      o.utf8 = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else {
      *error = "unknown option " + a;
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  // Checked after the loop, so --utf8 may stand before or after --ansi.
  if (o.utf8 && o.ansiFile.empty()) {
    *error = "--utf8 goes with --ansi FILE";
    return std::nullopt;
  }
  return o;
}

}  // namespace kiv::stats
