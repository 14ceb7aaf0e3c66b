#include "files/Files.h"

#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "platform/DosFiles.h"

namespace kiv::files {

bool FileExists(platform::DosFiles& dos, std::string_view name) {
  int handle = -1;
  uint8_t mode = platform::openmode::kRead | platform::openmode::kDenyNone;
  int r = dos.Open(name, mode, &handle);
  if (r == platform::doserr::kOk) dos.Close(handle);
  return r == platform::doserr::kOk || r == platform::doserr::kAccessDenied;
}

int DeleteIfPresent(platform::DosFiles& dos, std::string_view name) {
  if (!dos.Exists(name)) return 0;
  return dos.Delete(name);
}

int AppendLine(SharedFiles& shared, std::string_view line, std::string_view name) {
  SharedTextFile file(shared);
  file.AssignShared(name);
  int r = shared.RetryWhileRefused([&] { return file.Append(); });
  if (r != 0) return r;
  r = file.WriteLine(line);
  int c = file.Close();
  return r != 0 ? r : c;
}

}  // namespace kiv::files
