#include "term/TextDisplay.h"

#include "host/SharedFiles.h"
#include "host/SharedTextFile.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "term/Kit.h"
#include "term/Output.h"

namespace kiv::term {

namespace {
constexpr int kLinesPerPage = 24;

// Restores the screen pause whichever way a display ends.
class PauseScope {
 public:
  PauseScope(Output& out, bool on) : out_(out), was_(out.ScreenPause) { out.ScreenPause = on; }
  ~PauseScope() { out_.ScreenPause = was_; }

 private:
  Output& out_;
  bool was_;
};

// Reads the file as one stream of characters: every line with CR LF after
// it, whatever line ends the file itself uses.
class CharStream {
 public:
  explicit CharStream(host::SharedTextFile& f) : f_(f) {}
  bool Next(char* c) {
    while (pos_ >= line_.size()) {
      if (f_.Eof()) return false;
      std::string l;
      if (f_.ReadLine(&l) != 0) return false;
      line_ = l + "\r\n";
      pos_ = 0;
    }
    *c = line_[pos_++];
    return true;
  }

 private:
  host::SharedTextFile& f_;
  std::string line_;
  size_t pos_ = 0;
};
}  // namespace

void TextDisplay::DisplayFile(std::string_view name) {
  Output& out = *kit_.output;
  PauseScope pause(out, true);
  host::SharedTextFile f(*kit_.files);
  f.AssignShared(name);
  if (f.OpenForReading() != 0) {
    out.WriteRawLine("File " + std::string(name) + " missing - please inform sysop");
    return;
  }
  CharStream in(f);
  int lines = 1;
  char last = 0, c = 0;
  while (in.Next(&c)) {
    if (last == '\n' && ++lines == kLinesPerPage) {
      out.MorePrompt();
      lines = 1;
    }
    last = c;
    if (kit_.input->KeyWaiting()) {
      uint8_t k = kit_.input->ReadChar();
      if (k == ' ' || k == 3) {
        f.Close();
        if (kit_.line && !out.LocalMode) kit_.line->PurgeOutput();
        out.WriteCodedLine("`r0");
        return;
      }
    }
    if (c != '`') {
      out.WriteRaw(std::string_view(&c, 1));
      continue;
    }
    char code = 0;
    if (!in.Next(&code)) break;
    last = code;
    switch (code) {
      case ')': out.SetForeground(20); break;
      case ';': lines = 1; out.LineCount = 1; break;
      case 'c': out.WriteCoded("`c"); lines = 1; break;
      case 'r': {
        char bg = 0;
        if (!in.Next(&bg)) break;
        last = bg;
        out.WriteCoded(std::string("`r") + bg);
        break;
      }
      default: out.WriteCoded(std::string("`") + code); break;
    }
  }
  f.Close();
  out.SetForeground(out.DefaultForeground);
}

void TextDisplay::DisplaySection(std::string_view section, std::string_view file) {
  Output& out = *kit_.output;
  PauseScope pause(out, false);
  host::SharedTextFile f(*kit_.files);
  f.AssignShared(file);
  if (f.OpenForReading() != 0) {
    out.WriteRawLine("File " + std::string(file) + " missing - please inform sysop!");
    return;
  }
  const std::string header = "@#" + std::string(section);
  std::string line;
  bool found = false;
  while (!f.Eof()) {
    if (f.ReadLine(&line) != 0) break;
    if (line == header) {
      found = true;
      break;
    }
  }
  if (!found) {
    out.WriteRawLine("  Cannot find " + std::string(section) + " inside of " + std::string(file) + "!");
    f.Close();
    return;
  }
  CharStream in(f);
  char c = 0, held = 0;
  bool haveHeld = false;
  while (true) {
    if (haveHeld) {
      c = held;
      haveHeld = false;
    } else if (!in.Next(&c)) {
      break;
    }
    if (c == '@') {
      char n = 0;
      if (!in.Next(&n) || n == '#') break;
      held = n;
      haveHeld = true;
    }
    if (kit_.input->KeyWaiting()) kit_.input->ReadChar();
    if (c != '`') {
      out.WriteRaw(std::string_view(&c, 1));
      continue;
    }
    char code = 0;
    if (haveHeld) {
      code = held;
      haveHeld = false;
    } else if (!in.Next(&code)) {
      break;
    }
    switch (code) {
      case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      case '0': case '!': case '@': case '#': case '$': case '%': case '*': case '^':
      case 'k': case 's': case 'c':
        out.WriteCoded(std::string("`") + code);
        break;
      case 'r': {
        char bg = 0;
        if (in.Next(&bg) && bg >= '0' && bg <= '7') out.WriteCoded(std::string("`r") + bg);
        break;
      }
      default: break;  // every other code is dropped
    }
  }
  f.Close();
  out.SetForeground(out.DefaultForeground);
}

}  // namespace kiv::term
