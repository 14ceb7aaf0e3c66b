#pragma once
// The players' mail: shows the caller's incoming messages, carries out the
// commands in them (money for the bank, the loss of a cartel, a pause), keeps
// a copy in the archive and lets the caller answer a message with a reply
// that is mailed back to its sender.
//
// Files of player n, all under MAIL\ in the host game's folder:
//   MAIL<n>.DAT  incoming, senders append to it
//   MAT<n>.DAT   the incoming file moved aside while it is read
//   MAB<n>.DAT   archive of what was read
//   TEMP<n>.QWT  the message being read, prepared for quoting
//   TEM<n>.TMP   a reply being written
//   play<n>.dat  the host game's notice that mail is waiting
//
// The mail reader registers itself with the output's MORE-then-mail prompt
// while it lives. Any I/O failure ends the program with its run-time error.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace kiv::term {
class Input;
class Output;
}  // namespace kiv::term

namespace kiv::files {
class SharedFiles;
class SharedTextFile;
}  // namespace kiv::files

namespace kiv::host {

class HostData;

namespace mailfile {
std::string Incoming(int n);
std::string Reading(int n);
std::string Archive(int n);
std::string Quote(int n);
std::string Reply(int n);
std::string Notice(int n);
}  // namespace mailfile

// A typed mail line with every colour code removed that must not be mailed:
// dark grey, blinking colours, backgrounds, pauses, clears and the rest.
std::string FilterMailCodes(std::string_view line);

// True for a key a typed reply may keep: plain printable characters. Control
// bytes, DEL, the cursor keys' codes and 8-bit bytes (some terminals take
// them as control sequence starts) could steer the reader's terminal.
bool MailPrintable(uint8_t c);

class Mail {
 public:
  // Registers itself as the output's mail reader while it lives.
  Mail(const platform::Platform& pf, term::Output& output, term::Input& input, files::SharedFiles& files,
       HostData& hostData);
  ~Mail();
  Mail(const Mail&) = delete;
  Mail& operator=(const Mail&) = delete;

  // Shows and processes the caller's incoming mail; true when there was any.
  bool ReadMail();
  // The bar's main loop calls this while the notice file of the player
  // exists: reads the mail, then removes the notice, so that the bar is not
  // redrawn on every pass for mail already read.
  bool ReadMailForNotice(int playerNumber);
  bool NoticeWaiting(int playerNumber);

  // Lets the caller type a reply into `file` and mails it to player `to`.
  void ComposeReply(std::string_view file, int to);
  // Appends the lines of `file` to player `to`'s incoming mail.
  void SendMail(int to, std::string_view file);

 private:
  bool ReadOnce(int n);
  void Line(int n, const std::string& line);
  void Command(int n, const std::string& line);
  void Header(const std::string& line);
  void OfferReply(int n, const std::string& line);
  void Money(const std::string& line);
  void Rule();
  void QuoteReply(files::SharedTextFile& out, int n);
  bool TypeLines(files::SharedTextFile& out);
  std::string TypeLine();
  std::string RosterName(int player) const;
  int CallerNumber() const;

  void Check(int ioResult);
  void Append(std::string_view name, std::string_view line);
  void Remove(std::string_view name);

  platform::Platform pf_;
  term::Output& output_;
  term::Input& input_;
  files::SharedFiles& files_;
  HostData& hostData_;
  bool quoting_ = false;
};

}  // namespace kiv::host
