#include "stats/WholeFile.h"

namespace kiv::stats {

namespace {

using platform::doserr::kDiskWrite;
using platform::doserr::kFileExists;
using platform::doserr::kOk;

// Names tried for the temporary file; one is taken only while a write is
// under way, or left by a write that was killed.
constexpr int kTemporaryNames = 100;

// ".name.N.tmp" in the target's folder: hidden from a web server's listing.
std::string TemporaryName(const std::string& target, int n) {
  const size_t slash = target.find_last_of("/\\");
  const size_t base = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, base) + "." + target.substr(base) + "." + std::to_string(n) + ".tmp";
}

int Fill(platform::DosFiles& files, int h, std::string_view bytes) {
  size_t written = 0;
  if (int e = files.Write(h, bytes.data(), bytes.size(), &written)) return e;
  if (written != bytes.size()) return kDiskWrite;
  return files.Sync(h);
}

}  // namespace

int WriteWholeFile(platform::DosFiles& files, const std::string& target, std::string_view bytes) {
  std::string tmp;
  int h = -1, e = kFileExists;
  for (int n = 1; n <= kTemporaryNames && e == kFileExists; ++n) {
    tmp = TemporaryName(target, n);
    e = files.CreateNew(tmp, &h);
  }
  if (e != kOk) return e;
  e = Fill(files, h, bytes);
  files.Close(h);
  if (e == kOk) e = files.Rename(tmp, target);
  if (e != kOk) files.Delete(tmp);
  return e;
}

}  // namespace kiv::stats
