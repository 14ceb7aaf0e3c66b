/*
 * Checks that WriteWholeFile either puts the complete content in place or leaves the folder as it
 * was. The tests work on real temporary folders, through LinuxDosFiles or through FullDisk, which
 * makes writes fail, and then compare the target's content and the list of names in the folder, so
 * that a leftover temporary file shows.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/DosFiles.h"
#include "stats/WholeFile.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kiv::platform::LinuxDosFiles;
using kiv::stats::WriteWholeFile;
namespace doserr = kiv::platform::doserr;

namespace {

// The files of a folder, temporary ones included.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // The order of a directory_iterator is unspecified, so the names are sorted before they are
  // compared with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// Real files whose writes fail after the first `good` bytes, as on a full disk.
class FullDisk final : public kiv::platform::DosFiles {
 public:
  explicit FullDisk(const std::string& dir) : real_(dir) {}
  int Open(std::string_view n, uint8_t m, int* h) override { return real_.Open(n, m, h); }
  int Create(std::string_view n, int* h) override { return real_.Create(n, h); }
  int CreateNew(std::string_view n, int* h) override { return real_.CreateNew(n, h); }
  int CreateTemp(std::string_view l, std::string* m, int* h) override { return real_.CreateTemp(l, m, h); }
  int Lock(std::string_view n, int w, int* h, std::string* r) override { return real_.Lock(n, w, h, r); }
  int Read(int h, void* b, size_t n, size_t* got) override { return real_.Read(h, b, n, got); }
  // At most four bytes reach the real file, then the call reports failure whatever the size: "a
  // new bulletin" sent in one call leaves "a ne" on disk. The other calls are passed on, so the
  // caller can still close and delete the partial file.
  int Write(int h, const void* b, size_t n, size_t* written) override {
    real_.Write(h, b, std::min<size_t>(n, 4), written);
    return doserr::kDiskWrite;
  }
  int Seek(int h, int64_t p) override { return real_.Seek(h, p); }
  int Tell(int h, int64_t* p) override { return real_.Tell(h, p); }
  int Size(int h, int64_t* s) override { return real_.Size(h, s); }
  int Sync(int h) override { return real_.Sync(h); }
  int Close(int h) override { return real_.Close(h); }
  int Rename(std::string_view a, std::string_view b) override { return real_.Rename(a, b); }
  int Delete(std::string_view n) override { return real_.Delete(n); }
  int MakeDir(std::string_view n) override { return real_.MakeDir(n); }
  bool Exists(std::string_view n) override { return real_.Exists(n); }
  std::string Resolve(std::string_view n) override { return real_.Resolve(n); }

 private:
  LinuxDosFiles real_;
};

}  // namespace

TEST(StatsWholeFile, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  kiv::test::TempFolder t;
  t.Put("kiv.html", "the old page");
  LinuxDosFiles f(t.Path());
  EXPECT_EQ(WriteWholeFile(f, t.File("kiv.html"), "the new page"), doserr::kOk);
  EXPECT_EQ(t.Get("kiv.html"), "the new page");
  EXPECT_EQ(WriteWholeFile(f, "bulletin.ans", "first"),
            doserr::kOk);  // relative to the folder, made new
  EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"bulletin.ans", "kiv.html"}));
}

TEST(StatsWholeFile, PassesOverATakenTemporaryNameWithoutFollowingIt) {
  kiv::test::TempFolder t;
  t.Put("victim", "keep me");
  // The link occupies a name of the kind WriteWholeFile gives its temporary file. Writing through
  // it would turn "keep me" into "page". The name here has to match that scheme, or nothing
  // collides and the test proves little.
  fs::create_symlink(t.File("victim"), t.File(".kiv.html.1.tmp"));
  LinuxDosFiles f(t.Path());
  EXPECT_EQ(WriteWholeFile(f, t.File("kiv.html"), "page"), doserr::kOk);
  EXPECT_EQ(t.Get("kiv.html"), "page");
  EXPECT_EQ(t.Get("victim"), "keep me");
  EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{".kiv.html.1.tmp", "kiv.html", "victim"}));
}

TEST(StatsWholeFile, AFailedWriteLeavesTheOldTargetAndNoTemporaryFile) {
  kiv::test::TempFolder t;
  t.Put("kiv.ans", "old bulletin");
  FullDisk full(t.Path());
  EXPECT_EQ(WriteWholeFile(full, t.File("kiv.ans"), "a new bulletin"), doserr::kDiskWrite);
  // Opening the target itself for writing would already have cost the old text, so the new content
  // must be complete elsewhere first.
  EXPECT_EQ(t.Get("kiv.ans"), "old bulletin");
  EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"kiv.ans"}));

  LinuxDosFiles f(t.Path());
  EXPECT_EQ(WriteWholeFile(f, t.File("no/such/folder.html"), "x"), doserr::kPathNotFound);
  // The list has no folder called "no" either: missing folders are an error and are not created.
  EXPECT_EQ(Names(t.Path()), (std::vector<std::string>{"kiv.ans"}));
}
