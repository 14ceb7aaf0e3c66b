#include "installer/TextFiles.h"

#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "installer/IgmList.h"
#include "platform/DosFiles.h"

namespace kiv::installer {

namespace {

constexpr int kWriteError = 101;

std::string WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return std::string(line);
}

std::string LineAt(std::string_view text, size_t index) {
  const auto lines = SplitLines(text);
  return index < lines.size() ? WithoutLineEnd(lines[index]) : std::string();
}

}  // namespace

int ReadWholeText(files::SharedFiles& shared, std::string_view name, std::string* text) {
  text->clear();
  files::SharedTextFile file(shared);
  file.AssignShared(name);
  int r = shared.RetryWhileRefused([&] { return file.OpenForReading(); });
  if (r != 0) return r;
  for (int c = 0;;) {
    r = file.ReadChar(&c);
    if (r != 0 || c < 0) break;
    text->push_back(static_cast<char>(c));
  }
  const int closed = file.Close();
  return r != 0 ? r : closed;
}

std::string FirstLine(std::string_view text) { return LineAt(text, 0); }
std::string SecondLine(std::string_view text) { return LineAt(text, 1); }

int ReplaceWhole(platform::DosFiles& files, std::string_view name, std::string_view temp,
                 std::string_view bytes) {
  int handle = -1;
  std::string made;  // a fresh name beside `temp`: nobody else's file, no planted link
  int r = files.CreateTemp(temp, &made, &handle);
  if (r == 0) {
    size_t written = 0;
    r = files.Write(handle, bytes.data(), bytes.size(), &written);
    if (r == 0 && written != bytes.size()) r = kWriteError;
    if (r == 0) r = files.Sync(handle);
    const int closed = files.Close(handle);
    if (r == 0) r = closed;
  }
  if (r == 0) r = files.Rename(made, name);
  if (r != 0 && !made.empty()) files.Delete(made);
  // A copy under the plain name, left by a run cut short before the fresh
  // names, is taken away as that run's own rename would have.
  if (r == 0 && files.Exists(temp)) files.Delete(temp);
  return r;
}

int AppendText(files::SharedFiles& shared, std::string_view name, std::string_view text) {
  files::SharedTextFile file(shared);
  file.AssignShared(name);
  int r = shared.RetryWhileRefused([&] { return file.Append(); });
  if (r != 0) return r;
  r = file.Write(text);
  const int closed = file.Close();
  return r != 0 ? r : closed;
}

}  // namespace kiv::installer
