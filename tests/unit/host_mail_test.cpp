#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "HostSim.h"
#include "host/HostData.h"
#include "host/Mail.h"
#include "files/SharedFiles.h"
#include "platform/ExitChain.h"
#include "support/ScreenHelpers.h"
#include "support/HostKit.h"
#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "term/Ansi.h"
#include "term/Input.h"
#include "term/Output.h"

namespace {

using namespace kiv;

// A local visit of player 1 in a world of five players (player 5 is dead),
// with the mail reader wired to the output's MORE prompt.
struct MailWorld : test::HostKit {
  MailWorld() : HostKit(5) {
    host::GameRecord g = hostsim::ReadGame(dir.Path());
    g.maxBank = 1000;
    auto bytes = g.Encode();
    std::ofstream(dir.File("GAME.DAT"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    data.LoadCaller(1);
    data.LoadGame();
    data.LoadRoster();
    mail = std::make_unique<host::Mail>(pf, output, input, shared, data);
  }
  void Incoming(const std::string& text, int to = 1) { dir.Put("MAIL/MAIL" + std::to_string(to) + ".DAT", text); }
  std::string File(const std::string& name) const { return dir.Get("MAIL/" + name); }
  bool Has(const std::string& name) const { return dir.Has("MAIL/" + name); }

  std::unique_ptr<host::Mail> mail;
};

const std::string kQuoteMark = " `!>`3";

TEST(Mail, NoIncomingFileShowsNothing) {
  MailWorld w;
  EXPECT_FALSE(w.mail->ReadMail());
  EXPECT_EQ(w.Screen(), std::string(25, '\n'));
}

// Orders in mail change the caller's record in memory; only orders written
// exactly "@MONEY" or "@NOCARTEL" stay out of the archive.
TEST(Mail, MoneyAndCartelOrders) {
  struct Case {
    const char* line;
    int32_t bank, expectBank;
    bool archived;
  } cases[] = {
      {"@money 500", 100, 600, true},
      {"@MONEY 500", 100, 600, false},
      {"@MONEY 200", 900, 900, false},  // past the bank limit: nothing happens
      {"@MONEY 100", 900, 1000, false},
      {"@MONEY -5000", 900, -4100, false},
      {"@MONEY   7  ", 0, 7, false},
      {"@MONEY 2000", 2147483000, 2147483000, false},  // no wrap past the top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    MailWorld w;
    w.data.Caller().bank = c.bank;
    w.Incoming(std::string(c.line) + "\r\n");
    EXPECT_TRUE(w.mail->ReadMail());
    EXPECT_EQ(w.data.Caller().bank, c.expectBank);
    EXPECT_EQ(w.Has("MAB1.DAT"), c.archived);
    EXPECT_FALSE(w.Has("MAIL1.DAT"));
    EXPECT_FALSE(w.Has("MAT1.DAT"));
  }
  MailWorld w;
  w.data.Caller().cartel = 4;
  w.Incoming("@NOCARTEL\r\n@nocartel\r\n");
  w.mail->ReadMail();
  EXPECT_EQ(w.data.Caller().cartel, 0);
  EXPECT_EQ(w.File("MAB1.DAT"), "@nocartel\r\n");
}

TEST(Mail, MessageIsShownArchivedAndAnsweredWithQuotes) {
  MailWorld w;
  const std::string message =
      "@MESSAGE Zed Ironhand\r\n  `9Hello there\r\n  `9Bring rum\r\n" + kQuoteMark +
      "said before\r\n@KEY\r\n@DONE\r\n@REPLY 2\r\n";
  w.Incoming(message);
  // "n" answers the pause (not the reply), Enter takes the reply, one line, an empty line sends.
  w.tp.keyboard.PushText("n" "\r" "Aye\r" "\r");
  EXPECT_TRUE(w.mail->ReadMail());

  EXPECT_TRUE(w.Shows("\"Incoming transmission from Zed Ironhand,\" informs " + w.data.Caller().scienceOfficer + "."));
  EXPECT_TRUE(w.Shows("Mail sent to " + w.data.Players().entry[2].name + "."));
  EXPECT_EQ(w.File("MAB1.DAT"), message);
  // The earlier quote is not quoted a second time.
  EXPECT_EQ(w.File("MAIL2.DAT"), "@MESSAGE " + w.data.Caller().name + "\r\n" + kQuoteMark + "Hello there\r\n" +
                                     kQuoteMark + "Bring rum\r\n\r\n  `9Aye\r\n@DONE\r\n@REPLY 1\r\n");
  for (const char* gone : {"MAIL1.DAT", "MAT1.DAT", "TEMP1.QWT"}) EXPECT_FALSE(w.Has(gone)) << gone;
  EXPECT_EQ(w.tp.keyboard.Pending(), 0u);
}

TEST(Mail, RepliesThatAreNotSent) {
  struct Case {
    const char* name;
    const char* mail;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"dead sender", "@MESSAGE Ghost\r\n@DONE\r\n@REPLY 5\r\n", "",
       "You decide answering someone who is dead would be useless."},
      {"declined", "@MESSAGE Zed\r\n  `9Hi\r\n@DONE\r\n@REPLY 2\r\n", "n", "Reply to"},
      {"first line empty", "@MESSAGE Zed\r\n@DONE\r\n@REPLY 2\r\n", "y\r", "Mail aborted."},
      {"sender not on the roster", "@MESSAGE Host\r\n@DONE\r\n@REPLY 0\r\n@REPLY 9\r\n", "", "Incoming"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailWorld w;
    w.Incoming(c.mail);
    w.tp.keyboard.PushText(c.keys);
    w.tp.keyboard.PushText("#");  // must still be waiting afterwards
    EXPECT_TRUE(w.mail->ReadMail());
    EXPECT_TRUE(w.Shows(c.shown));
    EXPECT_EQ(w.tp.keyboard.Pending(), 1u);
    for (const char* gone : {"MAIL2.DAT", "MAIL5.DAT", "TEM1.TMP", "TEMP1.QWT", "MAT1.DAT"})
      EXPECT_FALSE(w.Has(gone)) << gone;
  }
}

// What one caller types reaches another caller's terminal through the mail
// file: control bytes are never kept and only plain colour codes survive.
TEST(Mail, TypedReplyLines) {
  struct Case {
    const char* name;
    std::string keys;
    std::string lines;
  } cases[] = {
      {"backspace", "ab\bc\b\b\bd\r", "  `9d\r\n"},
      {"control keys", "a\x1bxb\x7f\x04\x05\x14\x18" "c\r", "  `9axbc\r\n"},
      // typed, a code-page character is no editing key: the high half's '.'
      {"a character with a key code's value", "a\x86" "c\r", "  `9a.c\r\n"},
      {"colour codes", "`8dim`1blue`bblink`r1`c`%end`\r", "  `9dim`1blueblink1`%end\r\n"},
      {"width", std::string(80, 'w') + "\r", "  `9" + std::string(76, 'w') + "\r\n  `9wwww\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailWorld w;
    w.Incoming("@MESSAGE Zed\r\n@DONE\r\n@REPLY 2\r\n");
    w.tp.keyboard.PushText("y");
    w.tp.keyboard.PushText(c.keys);
    w.tp.keyboard.PushText("\r");
    w.mail->ReadMail();
    EXPECT_EQ(w.File("MAIL2.DAT"), "@MESSAGE " + w.data.Caller().name + "\r\n" + c.lines + "@DONE\r\n@REPLY 1\r\n");
  }
}

// A reply to oneself lands in a fresh incoming file while the old one is
// read; the reader picks it up before it returns.
TEST(Mail, MailArrivingWhileReadingIsReadToo) {
  MailWorld w;
  w.Incoming("@MESSAGE Zed\r\n@DONE\r\n@REPLY 1\r\n");
  w.tp.keyboard.PushText("y" "note to self\r" "\r" "n");
  EXPECT_TRUE(w.mail->ReadMail());
  EXPECT_FALSE(w.Has("MAIL1.DAT"));
  EXPECT_NE(w.File("MAB1.DAT").find("  `9note to self\r\n"), std::string::npos);
  EXPECT_EQ(w.tp.keyboard.Pending(), 0u);
}

TEST(Mail, ReaderRunsAfterTheMorePromptAndForTheNotice) {
  MailWorld w;
  w.data.Caller().bank = 0;
  w.Incoming("@MONEY 10\r\n");
  w.tp.keyboard.PushText("ab");  // the MORE prompt, then the one after the mail
  w.output.MoreThenMail();
  EXPECT_EQ(w.data.Caller().bank, 10);
  EXPECT_EQ(w.tp.keyboard.Pending(), 0u);

  w.dir.Put("MAIL/play1.dat", "\r\n");
  EXPECT_TRUE(w.mail->NoticeWaiting(1));
  w.Incoming("@MONEY 5\r\n");
  EXPECT_TRUE(w.mail->ReadMailForNotice(1));
  EXPECT_EQ(w.data.Caller().bank, 15);
  EXPECT_FALSE(w.mail->NoticeWaiting(1));
  // A notice with no mail behind it goes as well.
  w.dir.Put("MAIL/play1.dat", "\r\n");
  EXPECT_FALSE(w.mail->ReadMailForNotice(1));
  EXPECT_FALSE(w.mail->NoticeWaiting(1));
}

TEST(Mail, SendMailAppendsOnlyForExistingFilesAndPlayerNumbers) {
  MailWorld w;
  w.dir.Put("MAIL/out.tmp", "one\r\ntwo\r\n");
  w.Incoming("old\r\n", 3);
  w.mail->SendMail(3, "MAIL\\out.tmp");
  EXPECT_EQ(w.File("MAIL3.DAT"), "old\r\none\r\ntwo\r\n");
  w.mail->SendMail(201, "MAIL\\out.tmp");
  w.mail->SendMail(-1, "MAIL\\out.tmp");
  w.mail->SendMail(4, "MAIL\\none.tmp");
  for (const char* none : {"MAIL201.DAT", "MAIL-1.DAT", "MAIL4.DAT"}) EXPECT_FALSE(w.Has(none)) << none;
}

// A link planted under the archive's name is not written through: the
// reader stops with the run-time error that names the refusal.
TEST(Mail, AnArchivePlantedAsALinkIsNotWrittenThrough) {
  MailWorld w;
  w.dir.Put("target.txt", "keep");
  std::filesystem::create_symlink(w.dir.File("target.txt"), w.dir.File("MAIL/MAB1.DAT"));
  w.Incoming("  `9Hello there\r\n");
  int code = -1;
  try {
    w.mail->ReadMail();
  } catch (const platform::ProgramEnd& e) {
    code = e.code;
  }
  EXPECT_NE(code, -1) << "the reader went on";
  EXPECT_TRUE(w.Shows("Runtime error 19"));
  EXPECT_EQ(w.dir.Get("target.txt"), "keep");
}

TEST(Mail, MissingMailFolderIsARunTimeError) {
  MailWorld w;
  w.dir.Put("note.tmp", "x\r\n");
  std::filesystem::remove_all(w.dir.File("MAIL"));
  int code = -1;
  try {
    w.mail->SendMail(2, "note.tmp");
  } catch (const platform::ProgramEnd& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 3);  // path not found
}

}  // namespace
