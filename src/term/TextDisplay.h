#pragma once
// Shows the bar's text files on both screens, character by character, with
// the colour codes interpreted as it goes: a whole file (paged every 23
// lines, stopped by a blank or Ctrl-C from the caller) or one section of a
// sectioned file (a line "@#NAME" starts section NAME, the next "@#" ends it;
// no pages, no stopping). Files are opened shared, so several nodes may show
// one at once. Line ends are shown as CR LF whatever the file holds (CR LF,
// LF alone or CR alone).
#include <string_view>

namespace kiv::files {
class SharedFiles;
}

namespace kiv::term {

class Input;
class Output;

class TextDisplay {
 public:
  TextDisplay(Output& output, Input& input, files::SharedFiles& files)
      : output_(output), input_(input), files_(files) {}

  void DisplayFile(std::string_view name);
  void DisplaySection(std::string_view section, std::string_view file);

 private:
  class Source;
  void Check(int ioResult);
  bool ShowFileText(Source& in);
  void ShowSectionText(Source& in);
  void FileCode(Source& in, int& lineCount);
  void SectionCode(Source& in);

  Output& output_;
  Input& input_;
  files::SharedFiles& files_;
};

}  // namespace kiv::term
