/*
 * Exercises the text file layer over real files in a temporary folder: the tests assign a name,
 * open the file to append, read or create, move lines through it and close it, then compare the
 * bytes or lines. Results come back as Pascal-style I/O codes, 0 for success, so a failed call is
 * seen as a number and not as an exception. The cases gather around the 128-byte block, the Ctrl-Z
 * end mark and the 255-character line limit.
 */
#include "files/SharedTextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/SharedFiles.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"

namespace kiv::files {
namespace {

struct Fixture {
  Fixture() : tp(dir.Path()), reporter(tp.screen), shared(tp.Get(), reporter) {}

  std::string AppendTo(const std::string& name, const std::string& line) {
    SharedTextFile f(shared);
    f.AssignShared(name);
    EXPECT_EQ(f.Append(), 0);
    EXPECT_EQ(f.WriteLine(line), 0);
    EXPECT_EQ(f.Close(), 0);
    // Resolve gives the name the file has on disk, which may differ in case: log.txt finds an
    // existing LOG.TXT.
    return dir.Get(std::filesystem::path(tp.files.Resolve(name)).filename().string());
  }

  std::vector<std::string> ReadAll(const std::string& bytes) {
    dir.Put("T.TXT", bytes);
    SharedTextFile f(shared);
    f.AssignShared("T.TXT");
    EXPECT_EQ(f.OpenForReading(), 0);
    std::vector<std::string> lines;
    std::string line;
    while (!f.Eof()) {
      EXPECT_EQ(f.ReadLine(&line), 0);
      lines.push_back(line);
      // Stops a reader that never reaches Eof from looping for ever.
      if (lines.size() > 100) break;
    }
    EXPECT_EQ(f.Close(), 0);
    return lines;
  }

  // Members are built in this order: tp needs the folder's path, and shared needs both tp and
  // reporter.
  test::TempFolder dir;
  test::TestPlatform tp;
  ScreenReporter reporter;
  SharedFiles shared;
};

TEST(SharedTextFile, AppendWritesAtTheEndOfText) {
  const std::string block(128, '.');
  struct Case {
    const char* what;
    bool exists;
    std::string before, after;
  } cases[] = {
      {"missing file is created", false, "", "new\r\n"},
      {"empty file at position 0", true, "", "new\r\n"},
      {"plain end", true, "old\r\n", "old\r\nnew\r\n"},
      {"Ctrl-Z end mark is overwritten", true, "old\r\n\x1a", "old\r\nnew\r\n"},
      {"Ctrl-Z in the last of two blocks", true, block + "old\x1a", block + "oldnew\r\n"},
      {"Ctrl-Z that starts the last block", true, block + "\x1a", block + "new\r\n"},
      {"block of exactly 128 without mark", true, block, block + "new\r\n"},
  };
  for (const auto& c : cases) {
    Fixture f;
    if (c.exists) f.dir.Put("LOG.TXT", c.before);
    // With 128 dots, "old" and a mark, the mark sits at offset 131, and the new line is written
    // from there, over it.
    EXPECT_EQ(f.AppendTo("log.txt", "new"), c.after) << c.what;
  }
}

TEST(SharedTextFile, AppendNeverEmptiesAFileAnotherNodeHolds) {
  Fixture f;
  f.dir.Put("MAIL.DAT", "kept\r\n");
  int other = -1;
  ASSERT_EQ(f.tp.files.Open("MAIL.DAT", platform::openmode::kReadWrite, &other), 0);
  SharedTextFile file(f.shared);
  file.AssignShared("MAIL.DAT");
  // 5 is access denied. Append creates a missing file, so it must tell a held file from a missing
  // one, or it would empty it.
  EXPECT_EQ(file.Append(), 5);
  EXPECT_FALSE(file.IsOpen());
  f.tp.files.Close(other);
  EXPECT_EQ(f.dir.Get("MAIL.DAT"), "kept\r\n");
}

TEST(SharedTextFile, ReadsEveryKindOfLineEnd) {
  Fixture f;
  using Lines = std::vector<std::string>;
  EXPECT_EQ(f.ReadAll("a\r\nb\nc\rd\r\n"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(f.ReadAll("a\n\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(f.ReadAll("a\r\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(f.ReadAll("one\r\n\x1agarbage\r\n"), (Lines{"one"}));
  EXPECT_EQ(f.ReadAll(""), (Lines{}));
  // A CR LF split between two buffer loads is still one line end.
  std::string first(127, 'x');
  // 127 characters and the CR fill the first 128 bytes, so the LF opens the next load and must not
  // yield an empty line.
  EXPECT_EQ(f.ReadAll(first + "\r\nnext"), (Lines{first, "next"}));
}

TEST(SharedTextFile, OverlongLinesAreCutAndTheirRestSkipped) {
  Fixture f;
  std::string longLine(300, 'L');
  auto lines = f.ReadAll(longLine + "\r\nshort\r\n");
  ASSERT_EQ(lines.size(), 2u);
  // Of 300 characters 255 are kept; the other 45 must not turn up as a second line.
  EXPECT_EQ(lines[0], std::string(255, 'L'));
  EXPECT_EQ(lines[1], "short");
}

TEST(SharedTextFile, CreateWritesThroughTheBufferAndReplacesOldText) {
  Fixture f;
  f.dir.Put("OUT.TXT", "old contents that must go");
  SharedTextFile file(f.shared);
  file.AssignShared("OUT.TXT");
  ASSERT_EQ(file.Create(), 0);
  std::string line(300, 'w');
  EXPECT_EQ(file.WriteLine(line), 0);
  EXPECT_EQ(file.WriteLine("end"), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(f.dir.Get("OUT.TXT"), line + "\r\nend\r\n");
}

TEST(SharedTextFile, MisuseGivesTheIoResults) {
  Fixture f;
  SharedTextFile file(f.shared);
  std::string line;
  EXPECT_EQ(file.OpenForReading(), 102);
  EXPECT_EQ(file.Close(), 102);
  // From here a name is assigned, so calls on the closed file give 103, not 102.
  file.AssignShared("NONE.TXT");
  EXPECT_EQ(file.OpenForReading(), 2);
  EXPECT_EQ(file.ReadLine(&line), 103);
  EXPECT_EQ(file.WriteLine("x"), 103);
  EXPECT_EQ(file.Close(), 103);
  EXPECT_TRUE(file.Eof());

  ASSERT_EQ(file.Create(), 0);
  EXPECT_EQ(file.ReadLine(&line), 104);
  EXPECT_EQ(file.Close(), 0);
  ASSERT_EQ(file.OpenForReading(), 0);
  EXPECT_EQ(file.WriteLine("x"), 105);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(f.shared.ShareMode(), 2);
}

TEST(SharedTextFile, ReadersDoNotBlockEachOther) {
  Fixture f;
  f.dir.Put("TXT.DAT", "shared\r\n");
  SharedTextFile a(f.shared), b(f.shared);
  a.AssignShared("TXT.DAT");
  b.AssignShared("TXT.DAT");
  ASSERT_EQ(a.OpenForReading(), 0);
  ASSERT_EQ(b.OpenForReading(), 0);
  std::string la, lb;
  EXPECT_EQ(a.ReadLine(&la), 0);
  EXPECT_EQ(b.ReadLine(&lb), 0);
  EXPECT_EQ(la, "shared");
  EXPECT_EQ(lb, "shared");
}

}  // namespace
}  // namespace kiv::files
