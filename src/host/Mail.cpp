#include "host/Mail.h"

#include <climits>

#include "host/HostData.h"
#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "platform/ExitChain.h"
#include "term/Input.h"
#include "term/Output.h"
#include "files/Files.h"
#include "util/Text.h"

namespace kiv::host {

namespace mailfile {
std::string Incoming(int n) { return "MAIL\\MAIL" + std::to_string(n) + ".DAT"; }
std::string Reading(int n) { return "MAIL\\MAT" + std::to_string(n) + ".DAT"; }
std::string Archive(int n) { return "MAIL\\MAB" + std::to_string(n) + ".DAT"; }
std::string Quote(int n) { return "MAIL\\TEMP" + std::to_string(n) + ".QWT"; }
std::string Reply(int n) { return "MAIL\\TEM" + std::to_string(n) + ".TMP"; }
std::string Notice(int n) { return "mail\\play" + std::to_string(n) + ".dat"; }
}  // namespace mailfile

namespace {
constexpr char kRuleChar = '\xC4';  // horizontal line
constexpr size_t kQuotedPrefix = 4;  // the "  `9" before each mailed line
}  // namespace

Mail::Mail(const platform::Platform& pf, term::Output& output, term::Input& input, files::SharedFiles& files,
           HostData& hostData)
    : pf_(pf), output_(output), input_(input), files_(files), hostData_(hostData) {
  output_.SetMailReader([this] { return ReadMail(); });
}

Mail::~Mail() { output_.SetMailReader(nullptr); }

int Mail::CallerNumber() const { return hostData_.PlayerNumber(); }

void Mail::Check(int ioResult) {
  if (ioResult == 0) return;
  platform::RunError(ioResult, [this](const std::string& s) { output_.LocalWriteLine(s); });
}

void Mail::Append(std::string_view name, std::string_view line) { Check(files::AppendLine(files_, line, name)); }

void Mail::Remove(std::string_view name) { Check(files::DeleteIfPresent(pf_.files, name)); }

bool Mail::ReadMail() { return ReadOnce(CallerNumber()); }

bool Mail::NoticeWaiting(int playerNumber) { return pf_.files.Exists(mailfile::Notice(playerNumber)); }

bool Mail::ReadMailForNotice(int playerNumber) {
  bool shown = ReadOnce(playerNumber);
  Remove(mailfile::Notice(playerNumber));
  return shown;
}

bool Mail::ReadOnce(int n) {
  platform::DosFiles& files = pf_.files;
  bool any = false;
  // Senders append to a fresh incoming file while the moved one is read;
  // whatever arrived meanwhile is read straight after.
  while (files.Exists(mailfile::Incoming(n))) {
    any = true;
    Remove(mailfile::Reading(n));
    files.Rename(mailfile::Incoming(n), mailfile::Reading(n));
    if (!files.Exists(mailfile::Reading(n))) {
      output_.WriteCodedLine("  ERROR RENAMING MAIL FILE!  CONTACT SOMEBODY!");
      return true;
    }
    files::SharedTextFile in(files_);
    in.AssignShared(mailfile::Reading(n));
    Check(files_.RetryWhileRefused([&] { return in.OpenForReading(); }));
    output_.WriteCodedLine("");
    quoting_ = false;
    while (!in.Eof()) {
      std::string line;
      Check(in.ReadLine(&line));
      Line(n, line);
    }
    Check(in.Close());
    quoting_ = false;
    Remove(mailfile::Reading(n));
    Remove(mailfile::Quote(n));
  }
  return any;
}

void Mail::Line(int n, const std::string& line) {
  // Money and cartel orders are carried out once and not kept; the test is
  // on the word as written, so a lower-case order is archived too.
  const std::string first = util::Word(line, 1);
  if (first != "@MONEY" && first != "@NOCARTEL") Append(mailfile::Archive(n), line);
  if (line.empty() || line[0] != '@') {
    output_.WriteCodedLine(line);
    // Lines quoted earlier start with a code; they are not quoted twice.
    if (quoting_ && (line.size() < 2 || line[1] != '`'))
      Append(mailfile::Quote(n), " `!>`3" + line.substr(std::min(line.size(), kQuotedPrefix)));
    return;
  }
  Command(n, line);
}

void Mail::Command(int n, const std::string& line) {
  const std::string word = util::UpperCase(util::Word(line, 1));
  term::Output& out = output_;
  if (word == "@MESSAGE") {
    Header(line);
    Remove(mailfile::Quote(n));
    quoting_ = true;
  } else if (word == "@KEY") {
    out.MorePrompt();
  } else if (word == "@REPLY") {
    OfferReply(n, line);
  } else if (word == "@DONE") {
    Rule();
    out.WriteCodedLine("");
    quoting_ = false;
  } else if (word == "@MONEY") {
    Money(line);
  } else if (word == "@NOCARTEL") {
    hostData_.Caller().cartel = 0;
  }
}

void Mail::Rule() { output_.WriteCodedLine("`7 " + std::string(78, kRuleChar)); }

void Mail::Header(const std::string& line) {
  const std::string officer = hostData_.Caller().scienceOfficer;
  output_.WriteCodedLine("  `!\"Incoming transmission from " + util::RestFromWord(line, 2) + "`!,\"`9 informs " +
                              officer + "`9.");
  output_.WriteCodedLine("");
  Rule();
}

void Mail::Money(const std::string& line) {
  PlayerRecord& me = hostData_.Caller();
  const int64_t balance = int64_t{me.bank} + util::SignedValue(util::Word(line, 2));
  // The bank limit keeps mailed money from going past the game's ceiling; a
  // balance the record cannot hold is refused as well.
  if (balance <= hostData_.Game().maxBank && balance >= INT32_MIN) me.bank = static_cast<int32_t>(balance);
}

std::string Mail::RosterName(int player) const {
  const Roster& r = hostData_.Players();
  return player >= 1 && player <= r.count ? r.entry[player].name : std::string();
}

void Mail::OfferReply(int n, const std::string& line) {
  const int to = util::SignedValue(util::Word(line, 2));
  // Only players on the roster can be answered; a sender number of 0 (the
  // host game itself) or past the roster offers nothing.
  if (to < 1 || to > hostData_.Players().count) return;
  term::Output& out = output_;
  if (hostData_.Players().entry[to].dead != 0) {
    out.WriteCodedLine("`\\  `9You decide answering someone who is dead would be useless.`\\");
    return;
  }
  out.WriteCoded("  `9Reply to `!" + RosterName(to) + "`9? [`!Y`9] `8: `%");
  if (input_.ChooseKey("YN") == 'N') {
    out.WriteCodedLine("");
    Remove(mailfile::Quote(n));
    return;
  }
  out.WriteCodedLine("`\\");
  ComposeReply(mailfile::Reply(n), to);
  Remove(mailfile::Quote(n));
  out.WriteCodedLine("");
}

}  // namespace kiv::host
