#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <time.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/DosFiles.h"

namespace fs = std::filesystem;
using namespace kiv::platform;

namespace {

// A host folder with mixed-case names, as a sysop's copy from DOS looks.
class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kivdosXXXXXX";
    dir_ = ::mkdtemp(tmpl);
    fs::create_directories(dir_ + "/Mail/Sub");
    Put("Mail/Play7.dat", "seven");
    Put("Mail/Sub/Deep.TXT", "deep");
    Put("TRADER.DAT", "0123456789");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Put(const std::string& rel, const std::string& text) { std::ofstream(dir_ + "/" + rel) << text; }
  std::string Slurp(const std::string& rel) {
    std::ifstream in(dir_ + "/" + rel);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir_;
};

TEST_F(DosFilesTest, NamesResolveCaseInsensitivelyThroughEveryFolder) {
  LinuxDosFiles f(dir_);
  struct Case {
    const char* name;
    const char* path;  // relative to the folder; nullptr when it must not exist
  } cases[] = {
      {"MAIL\\PLAY7.DAT", "Mail/Play7.dat"},
      {"mail\\play7.dat", "Mail/Play7.dat"},
      {"mail/sub\\deep.txt", "Mail/Sub/Deep.TXT"},
      {"MAIL\\\\SUB\\DEEP.TXT", "Mail/Sub/Deep.TXT"},
      {"trader.dat", "TRADER.DAT"},
      {"mail\\New.Dat", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.path) {
      EXPECT_TRUE(f.Exists(c.name));
      EXPECT_EQ(f.Resolve(c.name), dir_ + "/" + c.path);
    } else {
      EXPECT_FALSE(f.Exists(c.name));
      EXPECT_EQ(f.Resolve(c.name), dir_ + "/Mail/New.Dat");
    }
  }
  int h;
  ASSERT_EQ(f.Open("MAIL\\SUB\\DEEP.TXT", openmode::kRead | openmode::kDenyNone, &h), 0);
  char buf[8];
  size_t got;
  ASSERT_EQ(f.Read(h, buf, sizeof buf, &got), 0);
  EXPECT_EQ(std::string(buf, got), "deep");
  EXPECT_EQ(f.Close(h), 0);
}

// The folders' listings are kept while they stand still, or followed while
// other nodes change them, so the notice look once a second does not read
// a large folder again; a file that another node puts there, renames or
// takes away is seen at the next look all the same, in a folder that has
// stood still for an hour as in one that changes all the time.
TEST_F(DosFilesTest, AKeptListingFollowsEveryChangeOfItsFolder) {
  for (int i = 0; i < 200; ++i) Put("OLD" + std::to_string(i) + ".LOG", "x");
  for (bool aged : {true, false}) {
    SCOPED_TRACE(aged ? "a folder an hour old" : "a folder just changed");
    if (fs::exists(dir_ + "/MAIL")) fs::rename(dir_ + "/MAIL", dir_ + "/Mail");
    fs::remove(dir_ + "/Mail/play3.dat");
    const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    if (aged) {
      for (const std::string& folder : {dir_, dir_ + "/Mail"})
        ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), anHourAgo, 0), 0);
    }
    LinuxDosFiles f(dir_);
    struct Step {
      const char* what;
      std::function<void()> change;
      bool there;
      const char* path;  // relative to the folder, when there
    };
    const Step steps[] = {
        {"nothing yet", [] {}, false, nullptr},
        {"looked for again", [] {}, false, nullptr},
        {"another node leaves the notice", [&] { Put("Mail/PLAY3.DAT", "notice"); }, true, "Mail/PLAY3.DAT"},
        {"and the same again", [] {}, true, "Mail/PLAY3.DAT"},
        {"read and removed", [&] { fs::remove(dir_ + "/Mail/PLAY3.DAT"); }, false, nullptr},
        {"written under a temporary name", [&] { Put("Mail/TEM3.TMP", "again"); }, false, nullptr},
        {"renamed into place in the other case",
         [&] { fs::rename(dir_ + "/Mail/TEM3.TMP", dir_ + "/Mail/play3.dat"); }, true, "Mail/play3.dat"},
        {"renamed away and back",
         [&] {
           fs::rename(dir_ + "/Mail/play3.dat", dir_ + "/Mail/x");
           fs::rename(dir_ + "/Mail/x", dir_ + "/Mail/play3.dat");
         },
         true, "Mail/play3.dat"},
        {"the folder renamed", [&] { fs::rename(dir_ + "/Mail", dir_ + "/MAIL"); }, true, "MAIL/play3.dat"},
        {"a twin in another case beside it", [&] { Put("MAIL/Play3.DAT", "twin"); }, true, "MAIL/play3.dat"},
        {"the one in the written case gone", [&] { fs::remove(dir_ + "/MAIL/play3.dat"); }, true, "MAIL/Play3.DAT"},
        {"the twin gone too", [&] { fs::remove(dir_ + "/MAIL/Play3.DAT"); }, false, nullptr},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.change();
      EXPECT_EQ(f.Exists("mail\\play3.dat"), s.there);
      if (s.there) {
        EXPECT_EQ(f.Resolve("mail\\play3.dat"), dir_ + "/" + s.path);
      }
    }
    EXPECT_TRUE(f.Exists("old199.log"));
  }
}

// A file opened before is opened at once where it was found; should another
// node rename it, move its folder or take it away, its name is looked up
// again, so every open still reaches the file as it is now.
TEST_F(DosFilesTest, AFileOpenedBeforeIsFoundAgainWhereverItWent) {
  LinuxDosFiles f(dir_);
  auto read = [&](std::string* text) {
    int h;
    if (int e = f.Open("mail\\play7.dat", openmode::kRead | openmode::kDenyNone, &h)) return e;
    char buf[16];
    size_t got = 0;
    EXPECT_EQ(f.Read(h, buf, sizeof buf, &got), 0);
    *text = std::string(buf, got);
    return f.Close(h);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    int error;
    const char* text;
  };
  const Step steps[] = {
      {"the first open", [] {}, 0, "seven"},
      {"renamed to another case", [&] { fs::rename(dir_ + "/Mail/Play7.dat", dir_ + "/Mail/PLAY7.DAT"); }, 0,
       "seven"},
      {"its folder renamed", [&] { fs::rename(dir_ + "/Mail", dir_ + "/MAIL"); }, 0, "seven"},
      {"taken away", [&] { fs::remove(dir_ + "/MAIL/PLAY7.DAT"); }, doserr::kFileNotFound, nullptr},
      {"written anew", [&] { Put("MAIL/play7.dat", "again"); }, 0, "again"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    std::string text;
    EXPECT_EQ(read(&text), s.error);
    if (s.text) {
      EXPECT_EQ(text, s.text);
    }
  }
}

TEST_F(DosFilesTest, CreateKeepsTheWrittenCaseAndReusesAnExistingFile) {
  LinuxDosFiles f(dir_);
  int h;
  size_t n;
  ASSERT_EQ(f.Create("MAIL\\MaIl7.DaT", &h), 0);
  ASSERT_EQ(f.Write(h, "hello", 5, &n), 0);
  EXPECT_EQ(n, 5u);
  f.Close(h);
  EXPECT_EQ(Slurp("Mail/MaIl7.DaT"), "hello");
  // Creating it again in another case truncates the same file, not a twin.
  ASSERT_EQ(f.Create("mail\\mail7.dat", &h), 0);
  f.Close(h);
  EXPECT_TRUE(fs::exists(dir_ + "/Mail/MaIl7.DaT"));
  EXPECT_FALSE(fs::exists(dir_ + "/Mail/mail7.dat"));
  EXPECT_EQ(fs::file_size(dir_ + "/Mail/MaIl7.DaT"), 0u);
}

TEST_F(DosFilesTest, FailuresAreDosErrorNumbers) {
  LinuxDosFiles f(dir_);
  int h;
  size_t n;
  char buf[4];
  EXPECT_EQ(f.Open("MISSING.DAT", openmode::kRead, &h), doserr::kFileNotFound);
  EXPECT_EQ(h, -1);
  EXPECT_EQ(f.Open("MAIL\\MISSING.DAT", openmode::kRead, &h), doserr::kFileNotFound);
  EXPECT_EQ(f.Open("NOFOLDER\\PLAY7.DAT", openmode::kRead, &h), doserr::kPathNotFound);
  EXPECT_EQ(f.Open("TRADER.DAT\\X", openmode::kRead, &h), doserr::kPathNotFound);
  EXPECT_EQ(f.Create("NOFOLDER\\NEW.DAT", &h), doserr::kPathNotFound);
  EXPECT_EQ(f.Open("MAIL", openmode::kRead, &h), doserr::kAccessDenied);
  EXPECT_EQ(f.Open("TRADER.DAT", 0x03, &h), doserr::kInvalidAccessCode);
  EXPECT_EQ(f.Open("TRADER.DAT", 0x70, &h), doserr::kInvalidAccessCode);
  EXPECT_EQ(f.Read(42, buf, 4, &n), doserr::kInvalidHandle);
  EXPECT_EQ(f.Close(-1), doserr::kInvalidHandle);
  EXPECT_EQ(f.Delete("NOFOLDER\\X"), doserr::kPathNotFound);
  EXPECT_EQ(f.Delete("GONE.DAT"), doserr::kFileNotFound);
  EXPECT_EQ(f.Delete("MAIL"), doserr::kAccessDenied);
  EXPECT_EQ(f.MakeDir("MAIL"), doserr::kAccessDenied);
  EXPECT_EQ(f.MakeDir("A\\B"), doserr::kPathNotFound);
  // Reading a write-only open is refused, as DOS refuses it.
  ASSERT_EQ(f.Open("TRADER.DAT", openmode::kWrite, &h), 0);
  EXPECT_EQ(f.Read(h, buf, 4, &n), doserr::kAccessDenied);
  EXPECT_EQ(f.Seek(h, -1), doserr::kInvalidFunction);
  f.Close(h);
  EXPECT_EQ(f.Close(h), doserr::kInvalidHandle);  // closed twice
}

TEST_F(DosFilesTest, ReadOnlyFileCannotBeOpenedForWriting) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
  ::chmod((dir_ + "/TRADER.DAT").c_str(), 0444);
  LinuxDosFiles f(dir_);
  int h;
  EXPECT_EQ(f.Open("trader.dat", openmode::kReadWrite, &h), doserr::kAccessDenied);
}

TEST_F(DosFilesTest, SharingModesConflictBetweenOpensOfOneProcess) {
  LinuxDosFiles a(dir_), b(dir_);
  const uint8_t readDenyWrite = openmode::kRead | openmode::kDenyWrite;
  const uint8_t readDenyNone = openmode::kRead | openmode::kDenyNone;
  const uint8_t writeDenyAll = openmode::kWrite | openmode::kDenyAll;
  struct Case {
    uint8_t first, second;
    int expect;
  } cases[] = {
      {readDenyWrite, readDenyNone, 0},
      {readDenyNone, readDenyWrite, 0},
      {readDenyWrite, writeDenyAll, doserr::kAccessDenied},
      {writeDenyAll, readDenyNone, doserr::kAccessDenied},
      {openmode::kReadWrite, openmode::kReadWrite, doserr::kAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << int(c.first) << " then " << int(c.second));
    int h1, h2;
    ASSERT_EQ(a.Open("TRADER.DAT", c.first, &h1), 0);
    EXPECT_EQ(b.Open("trader.dat", c.second, &h2), c.expect);
    if (c.expect == 0) b.Close(h2);
    // Even the same object's second open is another program to the lock.
    EXPECT_EQ(a.Open("Trader.Dat", c.second, &h2), c.expect);
    if (c.expect == 0) a.Close(h2);
    a.Close(h1);
    // Closing released the lock: the second open now succeeds.
    ASSERT_EQ(b.Open("TRADER.DAT", c.second, &h2), 0);
    b.Close(h2);
  }
}

TEST_F(DosFilesTest, CreateNeitherTruncatesNorTakesAFileSomeoneHolds) {
  LinuxDosFiles a(dir_), b(dir_);
  int reader, h;
  ASSERT_EQ(a.Open("TRADER.DAT", openmode::kRead | openmode::kDenyWrite, &reader), 0);
  EXPECT_EQ(b.Create("trader.dat", &h), doserr::kAccessDenied);
  EXPECT_EQ(Slurp("TRADER.DAT"), "0123456789");
  a.Close(reader);
  ASSERT_EQ(b.Create("trader.dat", &h), 0);
  // A created file is held exclusively until closed.
  EXPECT_EQ(a.Open("TRADER.DAT", openmode::kRead | openmode::kDenyNone, &reader), doserr::kAccessDenied);
  b.Close(h);
}

// Any member of the bar folder's group may plant a link under a name the
// bar writes: no write goes through it, and the refusal is told by path.
// Reading through a link, and writing in a linked folder, stay allowed.
TEST_F(DosFilesTest, WritesRefuseALinkUnderTheNameAndReadsFollowIt) {
  Put("target.txt", "keep");
  fs::create_symlink(dir_ + "/target.txt", dir_ + "/Mail/planted.dat");
  fs::create_symlink(dir_ + "/Mail", dir_ + "/linked");
  LinuxDosFiles f(dir_);
  std::vector<std::string> told;
  f.OnLinkRefused([&](const std::string& path) { told.push_back(path); });
  const std::function<int(int*)> writes[] = {
      [&](int* h) { return f.Open("MAIL\\PLANTED.DAT", openmode::kWrite | openmode::kDenyNone, h); },
      [&](int* h) { return f.Open("mail\\planted.dat", openmode::kReadWrite | openmode::kDenyAll, h); },
      [&](int* h) { return f.Create("mail\\planted.dat", h); },
      [&](int* h) { return f.CreateNew("mail\\planted.dat", h); },
  };
  for (size_t i = 0; i < std::size(writes); ++i) {
    SCOPED_TRACE(i);
    int h = -1;
    EXPECT_EQ(writes[i](&h), i == 3 ? doserr::kFileExists : doserr::kLinkRefused);
    EXPECT_EQ(h, -1);
  }
  std::string reason;
  int h = -1;
  EXPECT_EQ(f.Lock("mail\\planted.dat", 0, &h, &reason), doserr::kLinkRefused);
  EXPECT_EQ(reason, "it is a symbolic link");
  EXPECT_EQ(told, std::vector<std::string>(4, dir_ + "/Mail/planted.dat"));
  EXPECT_EQ(Slurp("target.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(dir_ + "/Mail/planted.dat"));

  ASSERT_EQ(f.Open("MAIL\\PLANTED.DAT", openmode::kRead | openmode::kDenyNone, &h), 0);
  char buf[8];
  size_t got = 0;
  EXPECT_EQ(f.Read(h, buf, sizeof buf, &got), 0);
  EXPECT_EQ(std::string(buf, got), "keep");
  f.Close(h);
  ASSERT_EQ(f.Create("LINKED\\NEW.DAT", &h), 0);
  f.Close(h);
  EXPECT_TRUE(fs::exists(dir_ + "/Mail/NEW.DAT"));
}

// The sysop (root) and the BBS's door user share the bar folder through its
// group, each with umask 022: what either makes there the other may write.
TEST_F(DosFilesTest, WhatIsMadeInAGroupWritableFolderIsGroupWritable) {
  const mode_t saved = ::umask(022);
  fs::create_directories(dir_ + "/shared");
  fs::create_directories(dir_ + "/private");
  ::chmod((dir_ + "/shared").c_str(), 02775);
  ::chmod((dir_ + "/private").c_str(), 0755);
  LinuxDosFiles f(dir_);
  auto modeOf = [&](const std::string& rel) {
    struct stat st {};
    ::lstat((dir_ + "/" + rel).c_str(), &st);
    return st.st_mode & 07777;
  };
  for (std::string folder : {"shared", "private"}) {
    SCOPED_TRACE(folder);
    const bool shared = folder == "shared";
    int h = -1;
    ASSERT_EQ(f.Create(folder + "\\made.dat", &h), 0);
    f.Close(h);
    ASSERT_EQ(f.CreateNew(folder + "\\new.dat", &h), 0);
    f.Close(h);
    std::string temp;
    ASSERT_EQ(f.CreateTemp(folder + "\\kivplay.tmp", &temp, &h), 0);
    f.Close(h);
    std::string reason;
    ASSERT_EQ(f.Lock(folder + "\\kivplay.lck", 0, &h, &reason), 0);
    f.Close(h);
    ASSERT_EQ(f.MakeDir(folder + "\\MAIL"), 0);
    const mode_t file = shared ? 0664 : 0644;
    EXPECT_EQ(modeOf(folder + "/made.dat"), file);
    EXPECT_EQ(modeOf(folder + "/new.dat"), file);
    EXPECT_EQ(modeOf(temp.substr(0, folder.size()) + "/" + temp.substr(folder.size() + 1)), file);
    EXPECT_EQ(modeOf(folder + "/kivplay.lck"), file);
    EXPECT_EQ(modeOf(folder + "/MAIL"), shared ? 02775 : 0755);
  }
  // A file that was there keeps its own mode.
  ::chmod((dir_ + "/shared/made.dat").c_str(), 0600);
  int h = -1;
  ASSERT_EQ(f.Create("shared\\made.dat", &h), 0);
  f.Close(h);
  EXPECT_EQ(modeOf("shared/made.dat"), 0600);
  ::umask(saved);
}

TEST_F(DosFilesTest, TemporaryFilesTakeAFreshNameBesideTheirModelExclusively) {
  Put("Mail/kivplay.tmp", "someone's");
  LinuxDosFiles f(dir_);
  std::string a, b;
  int ha = -1, hb = -1;
  ASSERT_EQ(f.CreateTemp("MAIL\\kivplay.tmp", &a, &ha), 0);
  ASSERT_EQ(f.CreateTemp("MAIL\\kivplay.tmp", &b, &hb), 0);
  EXPECT_NE(a, b);
  for (const std::string& name : {a, b}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(name.rfind("MAIL\\kivplay-", 0), 0u);
    EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
    EXPECT_TRUE(f.Exists(name));
    EXPECT_EQ(f.Resolve(name).rfind(dir_ + "/Mail/kivplay-", 0), 0u) << "in the model's folder";
  }
  f.Close(ha);
  f.Close(hb);
  EXPECT_EQ(Slurp("Mail/kivplay.tmp"), "someone's");
  EXPECT_EQ(f.CreateTemp("NOWHERE\\kivplay.tmp", &a, &ha), doserr::kPathNotFound);
  EXPECT_TRUE(a.empty());
}

// Only another open's hold is worth waiting for; a lock that cannot be had
// says why.
TEST_F(DosFilesTest, TheLockTellsAnotherHoldFromALockThatCannotBeHad) {
  LinuxDosFiles a(dir_), b(dir_);
  std::string reason = "stale";
  int ha = -1, hb = -1;
  ASSERT_EQ(a.Lock("kivplay.lck", 0, &ha, &reason), 0);
  EXPECT_TRUE(reason.empty());
  EXPECT_EQ(b.Lock("KIVPLAY.LCK", 0, &hb, &reason), doserr::kAccessDenied);
  EXPECT_TRUE(reason.empty()) << reason;
  a.Close(ha);
  ASSERT_EQ(b.Lock("KIVPLAY.LCK", 0, &hb, &reason), 0);
  b.Close(hb);

  fs::create_directories(dir_ + "/folder.lck");
  struct Case {
    const char* name;
    int error;
    const char* reason;
  } cases[] = {
      {"gone\\kivplay.lck", doserr::kPathNotFound, "its folder is missing"},
      {"folder.lck", doserr::kAccessDenied, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.Lock(c.name, 60000, &ha, &reason), c.error) << "not waited for";
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(ha, -1);
  }
}

// A lock another open holds is waited for in the kernel: the waiter has it
// once the holder lets go, and gives up with 5 (no reason) when it never does.
TEST_F(DosFilesTest, TheLockWaitsForAnotherOpenToLetGoUpToItsDeadline) {
  LinuxDosFiles a(dir_), b(dir_);
  std::string reason;
  int ha = -1, hb = -1;
  ASSERT_EQ(a.Lock("kivplay.lck", 0, &ha, &reason), 0);
  EXPECT_EQ(b.Lock("kivplay.lck", 30, &hb, &reason), doserr::kAccessDenied);
  EXPECT_TRUE(reason.empty()) << reason;
  EXPECT_EQ(hb, -1);

  std::thread holder([&] {
    ::usleep(50000);
    a.Close(ha);
  });
  EXPECT_EQ(b.Lock("kivplay.lck", 60000, &hb, &reason), 0);
  holder.join();
  EXPECT_GE(hb, LinuxDosFiles::kFirstHandle);
  EXPECT_EQ(a.Lock("kivplay.lck", 0, &ha, &reason), doserr::kAccessDenied) << "the waiter holds it now";
  b.Close(hb);
}

// The system's clock hands the whole wait to what waits; a clock of its own
// time tries, sleeps the wait on itself, and tries once more.
TEST(ClockWaitOn, TheSystemClockBlocksInTheAttemptAndAManualOneSleeps) {
  SystemClock system;
  std::vector<int> asked;
  EXPECT_TRUE(system.WaitOn([&](int ms) { return asked.push_back(ms), true; }, 10010));
  EXPECT_EQ(asked, (std::vector<int>{10010}));

  ManualClock manual;
  asked.clear();
  EXPECT_FALSE(manual.WaitOn([&](int ms) { return asked.push_back(ms), false; }, 10010));
  EXPECT_EQ(asked, (std::vector<int>{0, 0}));
  EXPECT_EQ(manual.TotalWaitedMs(), 10010);
}

TEST_F(DosFilesTest, SeekTellSizeAndPartialReads) {
  LinuxDosFiles f(dir_);
  int h;
  ASSERT_EQ(f.Open("TRADER.DAT", openmode::kReadWrite, &h), 0);
  int64_t size = 0, pos = 0;
  ASSERT_EQ(f.Size(h, &size), 0);
  EXPECT_EQ(size, 10);
  ASSERT_EQ(f.Seek(h, 7), 0);
  char buf[8];
  size_t got;
  ASSERT_EQ(f.Read(h, buf, sizeof buf, &got), 0);  // only 3 bytes left
  EXPECT_EQ(std::string(buf, got), "789");
  ASSERT_EQ(f.Tell(h, &pos), 0);
  EXPECT_EQ(pos, 10);
  // Writing past the end grows the file.
  size_t n;
  ASSERT_EQ(f.Seek(h, 12), 0);
  ASSERT_EQ(f.Write(h, "AB", 2, &n), 0);
  ASSERT_EQ(f.Size(h, &size), 0);
  EXPECT_EQ(size, 14);
  EXPECT_EQ(f.Sync(h), 0);
  f.Close(h);
}

// A handle open for reading knows its file's size under its lock: reads
// stop there, also after a seek past it, and each handle keeps its place.
TEST_F(DosFilesTest, AHandleOpenForReadingReadsToItsEndAndNoFurther) {
  LinuxDosFiles f(dir_);
  int a, b;
  ASSERT_EQ(f.Open("TRADER.DAT", openmode::kRead | openmode::kDenyNone, &a), 0);
  ASSERT_EQ(f.Open("trader.dat", openmode::kRead | openmode::kDenyNone, &b), 0);
  char buf[16];
  size_t got = 99;
  ASSERT_EQ(f.Seek(a, 20), 0);
  ASSERT_EQ(f.Read(a, buf, sizeof buf, &got), 0);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(f.Seek(a, 8), 0);
  ASSERT_EQ(f.Read(a, buf, sizeof buf, &got), 0);
  EXPECT_EQ(std::string(buf, got), "89");
  ASSERT_EQ(f.Read(a, buf, sizeof buf, &got), 0);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(f.Read(b, buf, 4, &got), 0);
  EXPECT_EQ(std::string(buf, got), "0123");
  int64_t pos = 0, size = 0;
  ASSERT_EQ(f.Tell(a, &pos), 0);
  EXPECT_EQ(pos, 10);
  ASSERT_EQ(f.Tell(b, &pos), 0);
  EXPECT_EQ(pos, 4);
  ASSERT_EQ(f.Size(b, &size), 0);
  EXPECT_EQ(size, 10);
  f.Close(a);
  f.Close(b);
}

TEST_F(DosFilesTest, FullDiskWriteIsError101) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LinuxDosFiles f("/dev");
  int h;
  ASSERT_EQ(f.Open("FULL", openmode::kWrite, &h), 0);
  size_t n = 99;
  EXPECT_EQ(f.Write(h, "abc", 3, &n), doserr::kDiskWrite);
  EXPECT_EQ(n, 0u);
  f.Close(h);
}

TEST_F(DosFilesTest, RenameReplacesTheTargetInItsOwnCase) {
  LinuxDosFiles f(dir_);
  Put("Mail/KIVPLAY.TMP", "new");
  Put("Mail/KivPlay.Dat", "old");
  ASSERT_EQ(f.Rename("MAIL\\kivplay.tmp", "mail\\KIVPLAY.DAT"), 0);
  EXPECT_EQ(Slurp("Mail/KivPlay.Dat"), "new");
  EXPECT_FALSE(fs::exists(dir_ + "/Mail/KIVPLAY.DAT"));
  EXPECT_FALSE(fs::exists(dir_ + "/Mail/KIVPLAY.TMP"));
  EXPECT_EQ(f.Rename("GONE.TMP", "X.DAT"), doserr::kFileNotFound);
  EXPECT_EQ(f.Rename("TRADER.DAT", "NOFOLDER\\X.DAT"), doserr::kPathNotFound);
  ASSERT_EQ(f.MakeDir("Mail\\Archive"), 0);
  EXPECT_TRUE(fs::is_directory(dir_ + "/Mail/Archive"));
  ASSERT_EQ(f.Delete("MAIL\\PLAY7.DAT"), 0);
  EXPECT_FALSE(fs::exists(dir_ + "/Mail/Play7.dat"));
}

TEST_F(DosFilesTest, HandlesAreReusedAndDestructorClosesLeftovers) {
  int first, again;
  {
    LinuxDosFiles f(dir_);
    ASSERT_EQ(f.Open("TRADER.DAT", openmode::kReadWrite, &first), 0);
    EXPECT_GE(first, LinuxDosFiles::kFirstHandle);
    f.Close(first);
    ASSERT_EQ(f.Open("TRADER.DAT", openmode::kReadWrite, &again), 0);
    EXPECT_EQ(again, first);
  }
  // The destroyed object's open no longer holds the lock.
  LinuxDosFiles g(dir_);
  int h;
  EXPECT_EQ(g.Open("TRADER.DAT", openmode::kReadWrite, &h), 0);
}

TEST(ProgramDir, IsTheFolderOfTheRunningTest) {
  std::string dir = ProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_TRUE(fs::exists(fs::path(dir) / fs::read_symlink("/proc/self/exe").filename()));
}

// Started by a relative name through a link in another folder, the program
// still finds the folder of its own file. The test runs itself again that
// way; the second run only writes what it found.
TEST(ProgramDir, FollowsALinkStartedByARelativeName) {
  if (const char* out = std::getenv("KIV_PROGRAMDIR_OUT")) {
    std::ofstream(out) << ProgramDir();
    return;
  }
  char tmpl[] = "/tmp/kivexe.XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  fs::create_symlink(self, dir / "door");
  const std::string out = (dir / "found").string();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0 || ::setenv("KIV_PROGRAMDIR_OUT", out.c_str(), 1) != 0) ::_exit(126);
    ::execl("./door", "door", "--gtest_filter=ProgramDir.FollowsALinkStartedByARelativeName", nullptr);
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string found;
  std::getline(std::ifstream(out), found);
  EXPECT_EQ(found, fs::canonical(self).parent_path().string());
  fs::remove_all(dir);
}

}  // namespace
