#include "term/TextDisplay.h"

#include <string>
#include <vector>

#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "platform/ExitChain.h"
#include "term/CallerLine.h"
#include "term/Input.h"
#include "term/Output.h"

namespace kiv::term {

namespace {
constexpr int kEnd = -1;
constexpr int kLinesPerPage = 23;
constexpr uint8_t kCtrlC = 3;
constexpr int kBlinkingRed = 20;

bool LineEnd(int c) { return c == '\r' || c == '\n'; }

// Sets the screen pause for one display and puts it back however it ends.
class PauseFor {
 public:
  PauseFor(Output& out, bool on) : out_(out), was_(out.ScreenPause()) { out.SetScreenPause(on); }
  ~PauseFor() { out_.SetScreenPause(was_); }
  PauseFor(const PauseFor&) = delete;
  PauseFor& operator=(const PauseFor&) = delete;

 private:
  Output& out_;
  bool was_;
};
}  // namespace

// The file's characters in order, every line end given as CR LF, with room
// to put characters back.
class TextDisplay::Source {
 public:
  Source(files::SharedFiles& files, std::string_view name) : file_(files) { file_.AssignShared(name); }

  int Open() { return file_.OpenForReading(); }
  int Close() { return file_.Close(); }
  int ReadLine(std::string* line) { return file_.ReadLine(line); }
  bool Eof() { return held_.empty() && ahead_ == kEnd && file_.Eof(); }

  int Next(int* c) {
    if (!held_.empty()) {
      *c = held_.back();
      held_.pop_back();
      return 0;
    }
    if (int r = Raw(c)) return r;
    if (*c == '\r') {
      // CR LF, LF and CR alone all end one line.
      if (int r = Raw(&ahead_)) return r;
      if (ahead_ == '\n') ahead_ = kEnd;
    }
    if (LineEnd(*c)) {
      held_.push_back('\n');
      *c = '\r';
    }
    return 0;
  }
  void PutBack(int c) {
    if (c != kEnd) held_.push_back(c);
  }

 private:
  int Raw(int* c) {
    if (ahead_ == kEnd) return file_.ReadChar(c);
    *c = ahead_;
    ahead_ = kEnd;
    return 0;
  }

  files::SharedTextFile file_;
  int ahead_ = kEnd;       // read from the file after a CR, not yet used
  std::vector<int> held_;  // to be handed out again, from the back
};

void TextDisplay::Check(int ioResult) {
  if (ioResult == 0) return;
  platform::RunError(ioResult, [this](const std::string& s) { output_.LocalWriteLine(s); });
}

void TextDisplay::DisplayFile(std::string_view name) {
  Output& out = output_;
  PauseFor pause(out, true);
  Source in(files_, name);
  if (in.Open() != 0) {
    out.WriteRawLine("File " + std::string(name) + " missing - please inform sysop");
    return;
  }
  const bool finished = ShowFileText(in);
  Check(in.Close());
  if (finished) {
    out.SetForeground(out.DefaultForeground());
    return;
  }
  // Stopped by the caller: what is still queued for the line would go on
  // scrolling past after the stop.
  out.PurgeCaller();
  out.WriteCodedLine("`r0");
}

// True when the file was shown to its end, false when the caller stopped it.
bool TextDisplay::ShowFileText(Source& in) {
  Output& out = output_;
  int lineCount = 1;
  int last = kEnd;
  while (!in.Eof()) {
    if (last == '\n' && ++lineCount > kLinesPerPage) {
      out.MorePrompt();
      lineCount = 1;
    }
    int c = kEnd;
    Check(in.Next(&c));
    if (c == kEnd) break;
    if (input_.KeyWaiting()) {
      const uint8_t k = input_.ReadChar();
      if (k == ' ' || k == kCtrlC) return false;
    }
    last = kEnd;
    if (c == '`') {
      FileCode(in, lineCount);
    } else {
      out.WriteRaw(std::string(1, static_cast<char>(c)));
      last = c;
    }
  }
  return true;
}

// One code of a whole-file display: the output's own table, except that
// "`)" blinks red and "`;" and "`c" start a new page of this display.
void TextDisplay::FileCode(Source& in, int& lineCount) {
  Output& out = output_;
  int code = kEnd;
  Check(in.Next(&code));
  // A backtick at the end of a line is dropped; the line end stays.
  if (code == kEnd || LineEnd(code)) return in.PutBack(code);
  std::string pair = {'`', static_cast<char>(code)};
  if (code == 'r') {
    int colour = kEnd;
    Check(in.Next(&colour));
    if (colour == kEnd || LineEnd(colour)) return in.PutBack(colour);
    pair += static_cast<char>(colour);
  }
  if (code == ')') {
    out.SetForeground(kBlinkingRed);
  } else if (code == ';') {
    lineCount = 1;
  } else {
    out.WriteCoded(pair);
    if (code == 'c') lineCount = 1;
  }
}

void TextDisplay::DisplaySection(std::string_view section, std::string_view file) {
  Output& out = output_;
  PauseFor pause(out, false);
  Source in(files_, file);
  if (in.Open() != 0) {
    out.WriteRawLine("File " + std::string(file) + " missing - please inform sysop!");
    return;
  }
  const std::string header = "@#" + std::string(section);
  bool found = false;
  while (!found && !in.Eof()) {
    std::string line;
    Check(in.ReadLine(&line));
    found = line == header;
  }
  if (!found) {
    out.WriteRawLine("  Cannot find " + std::string(section) + " inside of " + std::string(file) + "!");
    Check(in.Close());
    return;
  }
  ShowSectionText(in);
  Check(in.Close());
  out.SetForeground(out.DefaultForeground());
}

void TextDisplay::ShowSectionText(Source& in) {
  Output& out = output_;
  for (;;) {
    int c = kEnd;
    Check(in.Next(&c));
    if (c == kEnd) return;
    if (c == '@') {
      int next = kEnd;
      Check(in.Next(&next));
      if (next == '#') return;
      in.PutBack(next);
    }
    // Keys typed meanwhile are used up here, not left for the bar.
    if (input_.KeyWaiting()) input_.ReadChar();
    if (c == '`')
      SectionCode(in);
    else
      out.WriteRaw(std::string(1, static_cast<char>(c)));
  }
}

// One code of a section display: colours, backgrounds, the MORE prompt, the
// spinner and the clear; every other code is dropped.
void TextDisplay::SectionCode(Source& in) {
  Output& out = output_;
  int code = kEnd;
  Check(in.Next(&code));
  if (code == kEnd || LineEnd(code)) return in.PutBack(code);
  switch (code) {
    case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
    case '0': case '!': case '@': case '#': case '$': case '%': case '*': case '^':
    case 'k': case 's':
      out.WriteCoded(std::string{'`', static_cast<char>(code)});
      return;
    case 'r': {
      int colour = kEnd;
      Check(in.Next(&colour));
      if (colour == kEnd || LineEnd(colour)) return in.PutBack(colour);
      if (colour >= '0' && colour <= '7') out.SetBackground(colour - '0');
      return;
    }
    case 'c':
      out.ClearScreen();
      out.WriteRawLine("");
      out.WriteRawLine("");
      return;
    default:
      return;
  }
}

}  // namespace kiv::term
