#pragma once
// Cleans text a player typed before other players see it: colour codes that
// could disturb their screens go, and the sysop's words in BADWORDS.DAT are
// replaced by their substitutes.
#include <string>
#include <string_view>

namespace kiv::files {
class SharedFiles;
}

namespace kiv::door {

class BadWords {
 public:
  explicit BadWords(files::SharedFiles& shared) : shared_(shared) {}

  // The text with only the plain colour codes kept and every rule of
  // BADWORDS.DAT applied in file order; at most 255 characters. When the
  // file stays held by another node for 10 s, only the codes are filtered.
  std::string Filter(std::string_view text);

 private:
  std::string ApplyRule(const std::string& text, const std::string& line);

  files::SharedFiles& shared_;
};

}  // namespace kiv::door
