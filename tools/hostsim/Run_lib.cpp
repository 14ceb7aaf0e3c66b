/*
 * Builds the bar's data files, starts programs inside a world folder, and puts player records into
 * words. RunBar checks that kiv can be run, has HandOver write the node's hand-off file, and only
 * then calls StartInWorld, which forks, waits and turns the child's end into one number. The two
 * Describe functions touch no files: they work on records the caller has already read, so a visit
 * is reported by reading the player before and after it.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "HostSim.h"
#include "datac/DataCompiler.h"

namespace fs = std::filesystem;

namespace kiv::hostsim {

namespace {

std::string ReadSource(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error(p.string() + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error(p.string() + ": cannot be written");
}

std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Any value other than 0 and 1 comes out as Maraken, not just 2.
std::string Organisation(int o) { return o == 0 ? "Neutral" : o == 1 ? "The Alliance" : "Maraken"; }

}  // namespace

// Each source is read and compiled before Write opens its target, so a source that throws leaves
// its own old file alone; targets written before it stay replaced.
void InstallBarFiles(const std::string& sourceDir, const std::string& programDir) {
  fs::path src(sourceDir), out(programDir);
  fs::create_directories(out);
  auto read = [&](const char* n) { return ReadSource(src / n); };
  Write(out / "kivbar.dat", Str(bar::EncodeCharacters(datac::CompileCharacters(read("characters.txt"), "characters.txt"))));
  Write(out / "kivmcr.dat", Str(bar::EncodeChickens(datac::CompileChickens(read("chickens.txt"), "chickens.txt"))));
  Write(out / "bumper.dat", datac::CompileQuotes(read("quotes.txt"), "quotes.txt"));
  Write(out / "kivtxt.dat", datac::CompileSections(read("kivtxt.txt"), "kivtxt.txt"));
}

// Returns 127 when the folder cannot be entered or the program cannot be executed. A relative
// program path is looked up from the world, because chdir comes before execv.
int StartInWorld(const std::string& world, const std::string& program, std::vector<std::string> args,
                 int callerFd) {
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + program);
  // The child leaves through _exit, so it neither flushes output buffers copied from the parent
  // nor runs the parent's exit handlers.
  if (pid == 0) {
    if (callerFd >= 0) {
      ::dup2(callerFd, 0);
      ::dup2(callerFd, 1);
    }
    // The host game starts its modules in its own directory.
    if (::chdir(world.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A caught signal can cut the wait short with EINTR; giving up there would leave the child
  // unreaped and its exit code unknown.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost track of " + program);
  }
  // A death by signal is told as a shell does: SIGKILL, 9, gives 137.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

void HandOver(const Run& run) {
  WriteHandOff(run.world, run.node, HandOff{run.player, run.local ? 0 : 1, run.local ? 0 : 38400, 60, 3});
}

int RunBar(const Run& run) {
  // absolute, because the bar starts in the world folder
  const std::string program = fs::absolute(fs::path(run.bin) / "kiv").string();
  // Checked before HandOver, so a missing program leaves no new hand-off file behind.
  if (::access(program.c_str(), X_OK) != 0) throw std::runtime_error(program + " is not there");
  HandOver(run);
  std::vector<std::string> args = {program, std::to_string(run.node)};
  if (run.local) args.push_back("/L");
  args.insert(args.end(), run.extraArgs.begin(), run.extraArgs.end());
  return StartInWorld(run.world, program, std::move(args));
}

std::string DescribePlayer(const host::PlayerRecord& r, const host::GameRecord& game) {
  std::ostringstream s;
  s << "Name            " << r.name << (r.dead ? "  (dead)" : "") << (r.inPod ? "  (in an Insty Pod)" : "") << "\n"
    << "Ship            " << r.shipName << ", a " << r.shipModel << "\n"
    << "Location        planet " << r.location << "\n"
    << "Organisation    " << Organisation(r.organization) << ", cartel " << r.cartel << "\n"
    << "Money           " << r.money << " on hand, " << r.bank << " in the bank\n"
    << "Experience      " << r.experience << "\n"
    << "Shields         " << r.shieldPower << ", fighters " << r.fighters << "\n"
    << "Holds           " << r.cargoSpaces << "\n";
  for (int i = 1; i <= host::kCargoTypes; ++i)
    if (r.cargo[i] != 0) s << "  " << game.cargoItemName[i] << ": " << r.cargo[i] << "\n";
  return s.str();
}

std::string DescribeChanges(const host::PlayerRecord& a, const host::PlayerRecord& b, const host::GameRecord& game) {
  std::ostringstream s;
  // Widening to int64_t makes byte-sized fields print as numbers, not characters. 500 to 750 ends
  // in (+250), 750 to 500 in (-250), whose minus comes from the number itself.
  auto num = [&s](const char* what, int64_t x, int64_t y) {
    if (x != y) s << what << ": " << x << " -> " << y << " (" << (y > x ? "+" : "") << y - x << ")\n";
  };
  auto text = [&s](const char* what, const std::string& x, const std::string& y) {
    if (x != y) s << what << ": \"" << x << "\" -> \"" << y << "\"\n";
  };
  text("Name", a.name, b.name);
  num("Money", a.money, b.money);
  num("Bank", a.bank, b.bank);
  num("Experience", a.experience, b.experience);
  num("ShieldPower", a.shieldPower, b.shieldPower);
  num("Fighters", a.fighters, b.fighters);
  num("Cartel", a.cartel, b.cartel);
  num("InPod", a.inPod, b.inPod);
  num("Dead", a.dead, b.dead);
  num("Location", a.location, b.location);
  for (int i = 1; i <= host::kCargoTypes; ++i) num(game.cargoItemName[i].c_str(), a.cargo[i], b.cargo[i]);
  // anything else the bar touched, byte by byte
  auto x = a.Encode(), y = b.Encode();
  int other = 0;
  for (size_t i = 0; i < x.size(); ++i) other += x[i] != y[i];
  // The count includes the bytes of the fields named above, so it is printed only when none of
  // those changed.
  if (other && s.str().empty()) s << other << " other bytes changed\n";
  return s.str();
}

}  // namespace kiv::hostsim
