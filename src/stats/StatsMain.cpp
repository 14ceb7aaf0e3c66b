/*
 * Runs kivstat from its arguments to its exit code. Main takes the options, finds the folders,
 * loads the report and stamps it, then writes the bulletin, the web page and last the standard
 * output. A failure ends the run at once, so a bulletin already written stays when the page after
 * it fails.
 */
#include "stats/StatsMain.h"

#include <cstdio>
#include <iostream>

#include "files/BarFolders.h"
#include "platform/Clock.h"
#include "platform/DosFiles.h"
#include "stats/Renderers.h"
#include "stats/StatsLoader.h"
#include "stats/StatsOptions.h"
#include "stats/WholeFile.h"
#include "util/ErrorText.h"

namespace kiv::stats {

namespace {

int Fail(const std::string& why) {
  std::cerr << "kivstat: " << why << "\n";
  return 1;
}

std::string Stamp(platform::Clock& clock) {
  const platform::Date d = clock.Today();
  const platform::TimeOfDay t = clock.Now();
  char s[32];
  // Zero-padded fields keep the stamp at 16 characters for a four-digit year: 5 January, 9:07 ends
  // in "-01-05 09:07".
  std::snprintf(s, sizeof s, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, t.hour, t.minute);
  return s;
}

bool WriteOut(platform::DosFiles& files, const std::string& name, const std::string& bytes, std::string* error) {
  // WriteWholeFile answers 0 when done, otherwise an error code.
  if (int e = WriteWholeFile(files, name, bytes)) {
    *error = "cannot write " + name + ": " + util::ErrorText(e) + " (error " + std::to_string(e) + ")";
    return false;
  }
  return true;
}

}  // namespace

int Main(const std::vector<std::string>& args, const std::string& version) {
  std::string error;
  const auto options = ParseOptions(args, &error);
  if (!options) return Fail(error + "\n" + kUsage);
  // Answered before the files are touched, so help works without the bar's data.
  if (options->help) return (std::cout << kUsage) ? 0 : 1;
  if (options->version) return (std::cout << "kivstat " << version << "\n") ? 0 : 1;

  platform::LinuxDosFiles files(".");
  platform::SystemClock clock;
  // The state folder kiv itself would use, unless the sysop names one.
  const files::BarFolders bar = files::FindBarFolders(files, platform::ProgramDir(), options->stateDir);
  StatsFolders folders{bar.state, options->worldDir, bar.data};
  BarReport report;
  if (!LoadReport(files, clock, folders, &report, &error)) return Fail(error);
  // LoadReport leaves the date unset; it must be stamped before the renderers run, and they then
  // all show the same time.
  report.date = Stamp(clock);

  const Charset charset = options->utf8 ? Charset::Utf8 : Charset::Cp437;
  if (!options->ansiFile.empty() && !WriteOut(files, options->ansiFile, Bulletin(report, charset), &error))
    return Fail(error);
  if (!options->htmlFile.empty() && !WriteOut(files, options->htmlFile, HtmlPage(report), &error)) return Fail(error);
  const bool toFiles = !options->ansiFile.empty() || !options->htmlFile.empty();
  if (options->json)
    std::cout << JsonReport(report);
  else if (!toFiles)
    std::cout << TextTable(report);
  // Buffered output may fail only when it is flushed, so the stream is tested after this.
  std::cout.flush();
  return std::cout ? 0 : Fail("cannot write to standard output");
}

}  // namespace kiv::stats
