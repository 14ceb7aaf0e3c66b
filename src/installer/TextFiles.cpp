/*
 * Reads and appends through a shared text file, and replaces files whole through DosFiles. The
 * shared opens are retried while refused; a later read, write or close is not, and the first
 * failing result goes back to the caller. FirstLine and SecondLine work on text already read, cut
 * up by SplitLines.
 */
#include "installer/TextFiles.h"

#include "files/Files.h"
#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "installer/IgmList.h"
#include "platform/DosFiles.h"

namespace kiv::installer {

namespace {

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
  // Emptied before the open, so a failed open leaves no old text; a failed read leaves the part
  // read so far.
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
  // Closed after a failed read too, whose result then outranks the close's.
  const int closed = file.Close();
  return r != 0 ? r : closed;
}

std::string FirstLine(std::string_view text) { return LineAt(text, 0); }
std::string SecondLine(std::string_view text) { return LineAt(text, 1); }

int ReplaceWhole(platform::DosFiles& dos, std::string_view name, std::string_view temp, std::string_view bytes) {
  // The files:: is needed: without it this function would call itself.
  const int r = files::ReplaceWhole(dos, name, temp, bytes);
  // A copy under the plain name, left by a run cut short before the fresh
  // names, is taken away as that run's own rename would have.
  if (r == 0 && dos.Exists(temp)) dos.Delete(temp);
  return r;
}

int AppendText(files::SharedFiles& shared, std::string_view name, std::string_view text) {
  files::SharedTextFile file(shared);
  file.AssignShared(name);
  int r = shared.RetryWhileRefused([&] { return file.Append(); });
  if (r != 0) return r;
  r = file.Write(text);
  const int closed = file.Close();
  // A failure that shows only at the close is still returned.
  return r != 0 ? r : closed;
}

}  // namespace kiv::installer
