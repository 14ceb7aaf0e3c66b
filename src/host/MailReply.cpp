/*
 * Builds a caller's reply in a temporary file, then delivers it by appending that file to the
 * recipient's incoming mail. ComposeReply frames the text with the command lines that
 * Mail::Command carries out when the recipient reads it; between them come the quoted message from
 * QuoteReply and the lines gathered by TypeLines. The reply file must be closed before SendMail
 * reads it back, and a file error handed to Check ends the program.
 */
#include "host/HostData.h"
#include "host/Mail.h"
#include "records/HostRecords.h"
#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "term/Input.h"
#include "term/Output.h"
#include "util/Text.h"

namespace kiv::host {

namespace {
// The prompt " >" takes two columns; a line ends with the cursor at 79.
constexpr size_t kTypedWidth = 76;
}  // namespace

bool MailPrintable(uint8_t c) { return c >= 32 && c < 127; }

std::string FilterMailCodes(std::string_view line) {
  // util::DisarmCodes keeps exactly the codes a reader may be sent.
  return util::DisarmCodes(line);
}

// Enter ends the line, and so does the 76th character: the next key then starts a new line, even
// in the middle of a word. Backspace on an empty line does nothing, so the prompt stays.
std::string Mail::TypeLine() {
  term::Output& out = output_;
  out.WriteCoded(" `!>`9");
  std::string line;
  for (;;) {
    const uint8_t k = input_.ReadChar();
    if (k == term::key::kEnter) break;
    if (k == term::key::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        out.WriteRaw("\b \b");
      }
      continue;
    }
    // What one caller types reaches another caller's terminal: nothing that
    // could drive that terminal is kept.
    if (!MailPrintable(k)) continue;
    line += static_cast<char>(k);
    out.WriteRaw(std::string(1, static_cast<char>(k)));
    if (line.size() >= kTypedWidth) break;
  }
  out.WriteCodedLine("");
  return line;
}

// An empty line ends the reply, so it cannot hold blank lines; false means the very first line was
// empty.
bool Mail::TypeLines(files::SharedTextFile& out) {
  bool written = false;
  for (;;) {
    const std::string line = TypeLine();
    if (line.empty()) return written;
    // The prefix is the four characters Mail::Line cuts off when quoting. It also keeps a typed
    // "@MONEY 500" from starting with '@', so the reader shows it as text instead of running it.
    Check(out.WriteLine("  `9" + FilterMailCodes(line)));
    written = true;
  }
}

void Mail::QuoteReply(files::SharedTextFile& out, int n) {
  const std::string name = mailfile::Quote(n);
  if (!pf_.files.Exists(name)) return;
  files::SharedTextFile quote(files_);
  quote.AssignShared(name);
  Check(files_.RetryWhileRefused([&] { return quote.OpenForReading(); }));
  while (!quote.Eof()) {
    std::string line;
    Check(quote.ReadLine(&line));
    output_.WriteCodedLine(line);
    Check(out.WriteLine(line));
  }
  Check(quote.Close());
  Check(out.WriteLine(""));
  output_.WriteCodedLine("");
}

void Mail::ComposeReply(std::string_view file, int to) {
  term::Output& screen = output_;
  files::SharedTextFile out(files_);
  out.AssignShared(file);
  Check(files_.RetryWhileRefused([&] { return out.Create(); }));
  screen.WriteCodedLine("`r1" + util::Centre(" `%COMPOSING YOUR MASTERPIECE  ", 78) + "`r0");
  screen.WriteCodedLine("");
  const int me = CallerNumber();
  const std::string myName = hostData_.Caller().name;
  Check(out.WriteLine("@MESSAGE " + myName));
  QuoteReply(out, me);
  const bool written = TypeLines(out);
  Check(out.WriteLine("@DONE"));
  // The recipient's OfferReply takes this number as the player to answer.
  Check(out.WriteLine("@REPLY " + std::to_string(me)));
  Check(out.Close());
  if (written) {
    SendMail(to, file);
    screen.WriteCodedLine("`\\  `9Mail sent to `!" + RosterName(to) + "`9.");
  } else {
    screen.WriteCodedLine("`\\  `9Mail aborted.");
    Remove(file);
  }
}

void Mail::SendMail(int to, std::string_view file) {
  // A number out of range or a missing file sends nothing and reports nothing.
  if (to < 0 || to > records::kMaxPlayers || !pf_.files.Exists(file)) return;
  files::SharedTextFile in(files_);
  in.AssignShared(file);
  Check(files_.RetryWhileRefused([&] { return in.OpenForReading(); }));
  files::SharedTextFile out(files_);
  out.AssignShared(mailfile::Incoming(to));
  Check(files_.RetryWhileRefused([&] { return out.Append(); }));
  while (!in.Eof()) {
    std::string line;
    Check(in.ReadLine(&line));
    Check(out.WriteLine(line));
  }
  Check(out.Close());
  Check(in.Close());
}

}  // namespace kiv::host
