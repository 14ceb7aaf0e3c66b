/*
 * Tests, deletes, appends to and replaces files, handing errors back as codes with 0 for success.
 * AppendLine writes in place and so goes through SharedFiles to wait its turn, while ReplaceWhole
 * prepares a separate file and needs only a rename at the end.
 */
#include "files/Files.h"

#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "platform/DosFiles.h"

namespace kiv::files {

bool FileExists(platform::DosFiles& dos, std::string_view name) {
  int handle = -1;
  // Denies nothing to others, so the test itself does not lock another node out.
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
  // Closed even after a failed write, so the handle is not left open; the write's error takes
  // precedence over the close's.
  int c = file.Close();
  return r != 0 ? r : c;
}

int ReplaceWhole(platform::DosFiles& dos, std::string_view name, std::string_view like, std::string_view bytes) {
  int handle = -1;
  std::string made;  // a fresh name beside `like`: nobody else's file, no planted link
  int r = dos.CreateTemp(like, &made, &handle);
  if (r == 0) {
    size_t written = 0;
    r = dos.Write(handle, bytes.data(), bytes.size(), &written);
    // A short write can come back without an error, so the count is checked as well.
    if (r == 0 && written != bytes.size()) r = platform::doserr::kDiskWrite;
    // The bytes must be durable before the rename, or a crash could leave the name pointing at
    // incomplete data.
    if (r == 0) r = dos.Sync(handle);
    const int closed = dos.Close(handle);
    if (r == 0) r = closed;
  }
  if (r == 0) r = dos.Rename(made, name);
  // Also reached when the rename fails. The result of this delete is dropped so that r keeps the
  // error that mattered.
  if (r != 0 && !made.empty()) dos.Delete(made);
  return r;
}

}  // namespace kiv::files
