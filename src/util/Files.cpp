/*
 * Small file helpers over the kit's file system: an existence test, a delete that accepts a
 * missing file, and a shared append that retries while refused.
 */
#include "util/Files.h"

#include "host/SharedFiles.h"
#include "host/SharedTextFile.h"
#include "term/Kit.h"

namespace kiv::util {

bool FileExists(Kit& kit, std::string_view name) {
  int handle = -1;
  uint8_t mode = platform::openmode::kRead | platform::openmode::kDenyNone;
  int r = kit.pf.files.Open(name, mode, &handle);
  if (r == platform::doserr::kOk) kit.pf.files.Close(handle);
  // Access denied still proves that the file is there.
  return r == platform::doserr::kOk || r == platform::doserr::kAccessDenied;
}

int DeleteIfPresent(Kit& kit, std::string_view name) {
  if (!kit.pf.files.Exists(name)) return 0;
  return kit.pf.files.Delete(name);
}

int AppendLine(Kit& kit, std::string_view line, std::string_view name) {
  host::SharedFiles own(kit);
  // Stands in when the kit has no shared files; declared before the file, it outlives it.
  host::SharedFiles& shared = kit.files ? *kit.files : own;
  host::SharedTextFile file(shared);
  file.AssignShared(name);
  int r = shared.RetryWhileRefused([&] { return file.Append(); });
  if (r != 0) return r;
  r = file.WriteLine(line);
  int c = file.Close();
  // The file is closed even after a failed write, whose error comes first.
  return r != 0 ? r : c;
}

}  // namespace kiv::util
