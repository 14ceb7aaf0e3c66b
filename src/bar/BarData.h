#pragma once
// The bar's own files and the bar day. The shipped files are read from the
// data folder, the rest lives in the state folder (files::FindBarFolders:
// both are the program's folder when it holds the data); the host's
// time.dat is read from the current directory:
//   KTIMELMT.DAT  minutes of bar time a day (made with "10" when missing)
//   kivbar.dat    the nine regulars            (shipped, read only)
//   kivmcr.dat    the ten chickens             (state; the shipped one until the first end)
//   kivplay.dat   every player's bar day       (made when missing, merged at the end)
//   bumper.dat    the bartender's quotes       (shipped, read only)
//   kivtxt.dat    the text sections            (shipped, read only)
// The two tables the bar rewrites are written to a temporary file beside
// them and renamed over the old one, under the lock file kivplay.lck, so a
// crash leaves the old table or the new one and two nodes ending at once
// both keep their players' days.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bar/BarRecords.h"
#include "files/BarFolders.h"
#include "platform/Platform.h"

namespace kiv::term {
class Output;
}
namespace kiv::files {
class SharedFiles;
}

namespace kiv::bar {

class BarData {
 public:
  BarData(const platform::Platform& pf, term::Output& output, files::SharedFiles& files);
  ~BarData();

  // The folder holding the running program file, ending in "/".
  const std::string& ProgramDir() const { return programDir_; }
  // For a bar whose files are elsewhere (tests, a second installation).
  void SetProgramDir(std::string dir);
  // The state folder the sysop named (--bar-dir=, BARDIR); empty for the usual.
  void SetBarDir(std::string dir) { barDir_ = std::move(dir); }
  // A file of the state folder, and one of the shipped data.
  std::string PathOf(std::string_view name) const { return folders_.state + std::string(name); }
  std::string DataPath(std::string_view name) const { return folders_.data + std::string(name); }
  const files::BarFolders& Folders() const { return folders_; }
  // The sectioned text file the section viewer is given.
  std::string TextFile() const { return DataPath("kivtxt.dat"); }

  // Loads the bar's files and starts a new bar day for the player when the
  // host's day number has moved on. Ends the program on a missing or broken
  // file; nothing is written then, and SaveBarFiles stays a no-op.
  void LoadBarFiles(int playerNumber);
  // The orderly end's part: merges the working record into kivplay.dat and
  // rewrites kivmcr.dat. Does nothing unless LoadBarFiles completed.
  void SaveBarFiles();
  bool Loaded() const { return loaded_; }

  // One line of bumper.dat, or "Data File Missing".
  std::string RandomQuote();

  // Held for the whole visit once loaded.
  Characters characters{};   // [1..9]
  Chickens chickens{};       // [1..10]
  PlayerTable table{};       // [1..200], as read at the start
  BarPlayerRecord player{};  // the working record: the only copy the bar changes
  int dayLimitMinutes = 0;
  int16_t hostDay = 0;

 private:
  int ReadDayLimit();
  void MakePlayerTable();
  int16_t ReadHostDay();
  template <size_t N>
  void ReadWhole(const std::string& name, std::array<uint8_t, N>& into);
  // As ReadWhole, but a file that does not open answers its DOS error.
  template <size_t N>
  int ReadWholeIfOpens(const std::string& name, std::array<uint8_t, N>& into);
  // Through a fresh temporary file beside it.
  void WriteTable(const std::string& name, const std::vector<uint8_t>& bytes);
  // The lock's handle; -1 when another process kept it for the whole wait,
  // -2 when it could not be had (lockError_, lockReason_).
  int LockTables();
  void MergeDay();
  void ReportUnmerged(bool broken);
  void ReportLockLine(const std::string& line);
  [[noreturn]] void RunError(int number);
  void LocalLine(std::string_view text);

  platform::Platform pf_;
  term::Output& output_;
  files::SharedFiles& files_;
  std::string programDir_;
  std::string barDir_;
  files::BarFolders folders_;
  int playerNumber_ = 0;
  bool loaded_ = false;
  int lockError_ = 0;
  std::string lockReason_;
};

}  // namespace kiv::bar
