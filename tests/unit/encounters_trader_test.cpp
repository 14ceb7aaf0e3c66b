// The Trader's keyword desk on a scene without a world: the gamble, the
// weapons note, the paid look-ups and the names he answers, every draw
// scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "encounters/TraderLookUp.h"
#include "support/ExpectedScreen.h"
#include "support/FakeScene.h"
#include "support/MessageFit.h"

namespace kiv::test {
namespace {

constexpr int kTrader = bar::who::kTrader;

// The starting player passes the desk's conditions: an organization other than 0, more money than
// the look-up fee, and experience to gamble with. Rook is player 1 on planet 3 and Ada player 2 on
// planet 7, numbers the look-up tests count on.
struct DeskScene : FakeScene {
  DeskScene() {
    caller.organization = 1;
    caller.money = 500000;
    caller.experience = 5000;
    AddPlanets(30);
    AddPlayer("Rook Vanter", 3);
    AddPlayer("Ada Quill", 7);
    // The message line each time a key is awaited; once the test's keys
    // are used up the caller hangs up, so a wait the test did not foresee
    // ends the desk instead of waiting for ever.
    tk.tp.keyboard.SetPump([this] {
      std::string row = RowText(Screen(), 22);
      if (prompts.empty() || prompts.back() != row) prompts.push_back(row);
      if (tk.tp.keyboard.Pending() == 0) tk.line.carrier = false;
    });
  }
  // Runs the desk; unless a hang-up is the point, it must close by itself.
  int Desk(bool hangUp = false) {
    // Run gives -1 when the desk returns by itself and 0 when the carrier is lost.
    int code = Run([&] { encounters::TraderDesk(*this, *this, *this); });
    // Each test that goes through Desk() thereby also checks that its messages fit the line.
    for (const std::string& s : said) EXPECT_EQ(MessageOverrun(s), "") << s;
    if (!hangUp) {
      EXPECT_EQ(code, -1) << "the keys ran out before the desk closed";
    }
    return code;
  }
  int Count(std::string_view text) const {
    // Counts messages holding the text, not occurrences within one, and looks past colour codes.
    return static_cast<int>(std::count_if(said.begin(), said.end(), [&](const std::string& s) {
      return util::StripCodes(s).find(text) != std::string::npos;
    }));
  }
  bool Prompted(std::string_view text) const {
    // Searches what the row showed at key waits. That catches the keyword prompt and its
    // pre-filled line, which are not among the messages in `said`.
    return std::any_of(prompts.begin(), prompts.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  }
  // Unlike Count(), this compares the whole message with its codes, which is needed to find a
  // message that is a single blank.
  int SaidExactly(std::string_view text) const {
    return static_cast<int>(std::count(said.begin(), said.end(), text));
  }

  std::vector<std::string> prompts;
};

// Closes the desk from a prompt pre-filled with the last line: a blank
// replaces it, and the editor trims it to an empty line.
constexpr const char* kClose = " \r";

TEST(TraderDesk, ANeutralPlayerIsTurnedAwayForTheDay) {
  DeskScene s;
  s.caller.organization = 0;
  s.cells = [](int col, int row) -> uint8_t { return col == 5 && row == 5 ? kTrader : 219; };
  s.Draws({{5, 0}});  // the topic of the day
  s.Keys("Y ");
  // Goes through the table instead of Desk(), because the refusal has to come before the desk
  // opens.
  FakeScene::Run([&] { encounters::BumpInto(s, 5, 5); });
  EXPECT_EQ(s.Present(kTrader), 0);
  EXPECT_TRUE(s.Said("Regular 1 has gone home."));
  EXPECT_FALSE(s.Prompted("Whaddya want?"));
  EXPECT_EQ(s.chatters, 0);
}

TEST(TraderDesk, GiveGunGamblesThenNotesWeaponsThenWastesHisTime) {
  struct Case {
    const char* what;
    int roll, kind;  // Random(100), Random(2): 1 experience, 0 gold
    // The stake is a thousandth of the experience, at least 1, even when gold is played for: 5,000
    // experience stakes 5 gold of 900, and 999 stakes 1. A loss never goes below 1 in these rows,
    // and a win at INT32_MAX stays there. Rolls 51 and 52 are the border between losing and
    // winning.
    int32_t experience, money, experienceAfter, moneyAfter;
    const char* shown;
  } cases[] = {
      {"won, experience", 52, 1, 5000, 900, 5005, 900, "Here ya go.  5 experience."},
      {"won, gold", 99, 0, 5000, 900, 5000, 905, "Here ya go.  5 gold."},
      {"lost, experience", 51, 1, 5000, 900, 4995, 900, "I'll take 5 experience."},
      {"lost, gold", 0, 0, 999, 900, 999, 899, "I'll take 1 gold."},
      {"lost at 1 experience", 10, 1, 1, 1, 1, 1, "I'll take 1 experience."},
      {"lost at 1 gold", 10, 0, 1, 1, 1, 1, "I'll take 1 gold."},
      {"won at the top", 70, 1, INT32_MAX, 5, INT32_MAX, 5, "Here ya go.  2147483 experience."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeskScene s;
    s.caller.experience = c.experience;
    s.caller.money = c.money;
    // The roll for winning comes first, then the one for what is at stake.
    s.Draws({{100, c.roll}, {2, c.kind}});
    // The line holds two keywords, so one entry runs the gamble and then the weapons note. Y takes
    // the gamble, one blank turns its answer, two turn the note's pages, one the closing remark,
    // and kClose ends the desk.
    s.Keys(std::string("GiVe gUn\r") + "Y" + " " + "  " + " " + kClose);
    s.Desk();
    EXPECT_EQ(s.caller.experience, c.experienceAfter);
    EXPECT_EQ(s.caller.money, c.moneyAfter);
    EXPECT_TRUE(s.Said("Try to weasel something out of me? [N]:"));
    EXPECT_TRUE(s.Said(c.shown));
    // The "|" divides a message into pages, which is why the note takes two keys.
    EXPECT_TRUE(s.Said("Weapons only last for|the duration of each bar visit."));
    EXPECT_TRUE(s.Said("Stop wasting my time."));
    EXPECT_TRUE(s.Prompted("  Whaddya want? GiVe gUn")) << "the next prompt holds the last line";
    EXPECT_EQ(s.chatters, 1) << "closing the desk";
    EXPECT_EQ(s.Present(kTrader), 1);
    EXPECT_TRUE(s.Draws().Done());
    EXPECT_EQ(s.tk.tp.keyboard.Pending(), 0u);
  }
}

TEST(TraderDesk, TheGambleDeclinedOrNotOffered) {
  DeskScene s;
  // The answer has a page of its own, held for a key before the prompt
  // comes back over the line.
  const std::string page = Pin(22, 15, std::string(8, ' ') + "Get more stuff, idiot!  [MORE]" + std::string(9, ' '),
                               std::string(8, '.') + std::string(22, 'g') + "..CBBBBC" + std::string(9, '.'));
  bool held = false;
  // Replaces the scene's own pump, so the hang-up is repeated here. The page must show both on the
  // local screen and on the caller's.
  s.tk.tp.keyboard.SetPump([&] {
    if (ShowsPinned(page, s.Screen()) && ShowsPinned(page, s.tk.Caller()))
      held = true;
    if (s.tk.tp.keyboard.Pending() == 0) s.tk.line.carrier = false;
  });
  // N refuses the gamble before anything is drawn, so no draws are scripted. The two blanks turn
  // the answer and the remark that follows it.
  s.Keys(std::string("cash\r") + "N" + " " + " " + kClose);
  s.Desk();
  EXPECT_TRUE(held) << "the answer stays on the line until a key";
  EXPECT_EQ(s.caller.money, 500000);

  struct Case {
    // Both amounts must be above zero for the gamble to be offered, whichever of them would have
    // been played for. Zero and negative values are tried on each side.
    int32_t experience, money;
  } none[] = {{0, 5000}, {5000, 0}, {-3, 5000}, {5000, -3}};
  for (const Case& c : none) {
    SCOPED_TRACE(testing::Message() << c.experience << " experience, " << c.money << " money");
    DeskScene t;
    t.caller.experience = c.experience;
    t.caller.money = c.money;
    t.Keys(std::string("cheat for gold\r") + " " + kClose);
    t.Desk();  // no draw: the script is empty and would fail the test
    EXPECT_FALSE(t.Said("weasel"));
    EXPECT_TRUE(t.Said("Stop wasting my time."));
    EXPECT_EQ(t.caller.experience, c.experience);
    EXPECT_EQ(t.caller.money, c.money);
  }
}

TEST(TraderDesk, OnlyAnEmptyLineAndTheQuitWordsCloseIt) {
  // The words work in either case, and the empty string is a bare Enter. None of them draws a
  // remark from him.
  for (const char* quit : {"x", "quit", "Q", "exit", ""}) {
    SCOPED_TRACE(quit);
    DeskScene s;
    s.Keys(std::string(quit) + "\r");
    s.Desk();
    EXPECT_TRUE(s.said.empty());
    EXPECT_EQ(s.chatters, 1);
  }

  DeskScene s;
  // A quit word must be the whole line, so EXITS is an ordinary line. The lone Enter accepts it
  // again from the pre-filled prompt, and each remark takes a blank to turn.
  s.Keys(std::string("EXITS\r") + " " + "\r" + " " + kClose);
  s.Desk();
  EXPECT_EQ(s.Count("Stop wasting my time."), 2) << "Enter kept the pre-filled EXITS";
  EXPECT_TRUE(s.Prompted("  Whaddya want? EXITS"));
  EXPECT_EQ(s.chatters, 1);
}

TEST(TraderDesk, OddKeywordLinesAreJustWastedTime) {
  // The lines run from one letter to 25, with colour codes that leave little or no text, bare
  // backticks and bytes above 127. Each must come back to the prompt after a single remark.
  for (const std::string line : {"a", "abcdefghijklmnopqrst", "abcdefghijklmnopqrstuvwxy", "`!`@`r1", "``",
                                 "\x80\xa5\xe0\xff\xfe give"}) {
    SCOPED_TRACE(line);
    DeskScene s;
    s.caller.experience = 0;  // no gamble for the "give" among the odd bytes
    s.Keys(line + "\r" + " " + kClose);
    s.Desk();
    EXPECT_EQ(s.Count("Stop wasting my time."), 1);
    EXPECT_EQ(s.chatters, 1);
    EXPECT_EQ(s.tk.tp.keyboard.Pending(), 0u);
  }
}

TEST(TraderDesk, TheNamesHeKnows) {
  struct Case {
    // Names are found anywhere in the line, and his own order decides between two of them: "kresk
    // and tovik" gets the answer about Tovik although Kresk is typed first.
    const char* line;
    const char* answer;
  } cases[] = {{"tovik", "Tovikar Brennholt is a role model"},
               {"brennholt", "Tovikar Brennholt is a role model"},
               {"maraken", "Don't try to piss Kresk off.  Don't."},
               {"kresk and tovik", "Tovikar Brennholt"},  // the first that applies
               {"vessaly", "And she has the obliterator."},
               {"vulm", "Vulm?"},
               {"korvax", "Gutless slug."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DeskScene s;
    // Two blanks allow for an answer of two pages. With a shorter answer the spare one lands in
    // the next prompt, where it is trimmed along with the blank in kClose.
    s.Keys(std::string(c.line) + "\r" + "  " + kClose);
    s.Desk();
    EXPECT_TRUE(s.Said(c.answer));
    // A known name counts as an answer, so the remark about wasted time must not follow.
    EXPECT_EQ(s.said.size(), 1u);
  }
}

// --- the look-ups ---

TEST(TraderLookUp, TheFeeIsMoreThanAHundredThousand) {
  DeskScene poor;
  // Exactly the fee is not enough: the player must hold more than 100,000. The second scene has
  // one more and keeps 1.
  poor.caller.money = 100000;
  poor.Keys(std::string("player\r") + "rook\r" + "Y" + " " + " " + kClose);
  poor.Desk();
  EXPECT_TRUE(poor.Said("Pay the 100,000 charge? [N]:"));
  EXPECT_TRUE(poor.Said("You don't have enough money!"));
  EXPECT_TRUE(poor.Said("Stop wasting my time.")) << "the desk goes on";
  EXPECT_EQ(poor.caller.money, 100000);
  EXPECT_EQ(poor.chatters, 1);

  DeskScene rich;
  rich.caller.money = 100001;
  rich.Draws({{2, 0}});  // the truth
  // There is no kClose in this script, since a paid answer ends the desk without another prompt.
  rich.Keys(std::string("trader\r") + "rook\r" + "Y" + " ");
  rich.Desk();
  EXPECT_EQ(rich.caller.money, 1);
  EXPECT_TRUE(rich.Said("Check out Planet 3..."));
  EXPECT_FALSE(rich.Said("Stop wasting")) << "a paid answer closes the desk";
  EXPECT_EQ(rich.chatters, 1);
  EXPECT_TRUE(rich.Prompted("  Who? "));

  DeskScene declined;
  // Refusing the fee costs nothing and returns to the prompt, so this script needs kClose again.
  declined.Keys(std::string("player\r") + "rook\r" + "N" + " " + kClose);
  declined.Desk();
  EXPECT_EQ(declined.caller.money, 500000);
  EXPECT_TRUE(declined.Said("Stop wasting my time."));
  EXPECT_EQ(declined.chatters, 2) << "the refusal, then closing";
}

TEST(TraderLookUp, NamesAreComparedWithoutColourCodesAndCase) {
  struct Case {
    // The typed text may match any part of a name, and the first match in roster order wins:
    // "dark" finds Dark Moon before DarkStar, and "A" finds the a in Vanter. "kS" matches across
    // the colour code between Dark and Star, so codes are removed before comparing.
    const char* typed;
    const char* planet;  // where the found player is
  } cases[] = {{"darkstar", "Planet 5..."},  {"`4STAR", "Planet 5..."}, {"kS", "Planet 5..."},
               {"dark", "Planet 9..."},      {"A", "Planet 3..."},    {"`!r`@O`#o", "Planet 3..."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DeskScene s;
    // The two players from the constructor are dropped, so the roster order is just the one set up
    // here.
    s.roster = {};
    s.AddPlayer("Rook Vanter", 3);
    s.AddPlayer("`9Dark `@Moon", 9);
    s.AddPlayer("`!Dark`@Star`%", 5);  // renamed: his codes stay in the record
    s.Draws({{2, 0}});
    s.Keys(std::string("player\r") + c.typed + "\r" + "Y" + " ");
    s.Desk();
    EXPECT_TRUE(s.Said(c.planet));
  }
}

TEST(TraderLookUp, NobodyFoundClosesTheDesk) {
  // An empty text is contained in any name, so an empty entry, or one of colour codes alone, has
  // to be turned away rather than match the first player. "Rook Vx" starts like a real name but
  // does not match it.
  for (const char* typed : {"", "zzz", "`!`@", "Rook Vx"}) {
    SCOPED_TRACE(typed);
    DeskScene s;
    s.Keys(std::string("zon\r") + typed + "\r" + " ");
    s.Desk();
    EXPECT_TRUE(s.Said("Don't know of anyone by that name..."));
    // The search comes before the fee, so nobody is charged for a name that is not found.
    EXPECT_FALSE(s.Said("Pay the"));
    EXPECT_EQ(s.chatters, 1);
    EXPECT_EQ(s.caller.money, 500000);
  }
  host::Roster empty;
  // Players are numbered from 1, which leaves 0 free to mean nobody.
  EXPECT_EQ(encounters::FindPlayer(empty, "a"), 0);
}

TEST(TraderLookUp, TheBombCountIsReadFromTheOtherRecord) {
  DeskScene s;
  // The bombs are counted in cargo[17]. The 99 in the slot beside it would show up if the index
  // were off by one.
  s.others[2].cargo[17] = 1234;
  s.others[2].cargo[16] = 99;
  s.Keys(std::string("any ATOMS?\r") + "quill\r" + "Y" + " ");
  s.Desk();
  EXPECT_TRUE(s.Said("I see... 1,234 Zone Atomic Bombs..."));
  // Just Ada's record is read, and once.
  EXPECT_EQ(s.otherReads, std::vector<int>{2});
  EXPECT_EQ(s.caller.money, 400000);
  EXPECT_EQ(s.chatters, 1);
}

TEST(TraderLookUp, ARecordGoneFromTheFileCostsNothing) {
  DeskScene s;
  s.roster = {};
  s.others.clear();
  // The last argument lists the player in the roster without a record behind the name, so the
  // search succeeds and the read fails.
  s.AddPlayer("Gone Player", 4, false);
  s.Keys(std::string("zone\r") + "gone\r" + "Y" + "  ");
  s.Desk();
  EXPECT_TRUE(s.Said("That one's file has gone missing.|Keep your money."));
  // The fee must not be kept when the record cannot be read.
  EXPECT_EQ(s.caller.money, 500000);
  EXPECT_EQ(s.chatters, 1);
}

TEST(TraderLookUp, PlayerAtomAsksForANameTwice) {
  DeskScene s;
  s.others[2].cargo[17] = 3;
  // Both keywords act in turn, each with its own name and fee. Refusing the first look-up does not
  // cancel the second.
  s.Keys(std::string("player atom\r") + "rook\r" + "N" + "ada\r" + "Y" + " ");
  s.Desk();
  EXPECT_EQ(s.Count("Pay the 100,000 charge?"), 2);
  EXPECT_EQ(s.SaidExactly(" "), 2) << "the message line cleared for each Who?";
  EXPECT_TRUE(s.Said("I see... 3 Zone Atomic Bombs..."));
  // Two fees were asked for, but just the accepted one is taken.
  EXPECT_EQ(s.caller.money, 400000);
}

TEST(TraderLookUp, AnUnknownLocationTakesTheLieFromThePlanetsLoaded) {
  struct Case {
    const char* what;
    int16_t location;
    int planets;
    // Random(2) chooses truth or lie. A lie, or a location outside the loaded planets, needs a
    // second draw bounded by the planets loaded, at most 26, and names the planet one above the
    // result: {26, 9} gives Planet 10 and {3, 2} gives Planet 3. With no planets there is nothing
    // to draw from, so he names deep space.
    std::vector<Draw> draws;
    const char* shown;
  } cases[] = {
      {"the truth", 7, 30, {{2, 0}}, "Check out Planet 7..."},
      {"the lie", 7, 30, {{2, 1}, {26, 9}}, "Check out Planet 10..."},
      {"nowhere", 0, 30, {{2, 0}, {26, 4}}, "Check out Planet 5..."},
      {"below zero", -3, 30, {{2, 0}, {26, 0}}, "Check out Planet 1..."},
      {"past the planets loaded", 31, 30, {{2, 0}, {26, 25}}, "Check out Planet 26..."},
      {"three planets, the truth", 2, 3, {{2, 0}}, "Check out Planet 2..."},
      {"three planets, the lie", 2, 3, {{2, 1}, {3, 2}}, "Check out Planet 3..."},
      {"three planets, past them", 5, 3, {{2, 0}, {3, 0}}, "Check out Planet 1..."},
      {"no planets at all", 1, 0, {{2, 0}}, "Check out deep space..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeskScene s;
    // The constructor has already loaded 30 planets, so they are cleared before the case's own
    // number is added.
    s.planets = {};
    s.AddPlanets(c.planets);
    s.roster = {};
    s.AddPlayer("Ada Quill", c.location);
    s.Draws(c.draws);
    s.Keys(std::string("player\r") + "ada\r" + "Y" + " ");
    s.Desk();
    EXPECT_TRUE(s.Said(c.shown));
    // A leftover draw would mean that he told the truth where the case expects a lie, or the
    // reverse.
    EXPECT_TRUE(s.Draws().Done());
  }
}

TEST(TraderLookUp, APlanetNameReachesTheLineWithoutControlBytesAndFits) {
  DeskScene s;
  // The name carries an escape sequence that would clear a terminal's screen, a line break, a
  // delete and a bell. Dropping the control bytes leaves "[2J" as harmless text between the
  // letters.
  s.planets.name[3] = "Te\x1b[2Jrra\r\nNo\x7fva\x07";
  s.planets.name[7] = std::string(30, 'W');
  s.roster = {};
  s.AddPlayer("Ada Quill", 3);
  s.AddPlayer("Bo Dane", 7);
  s.Draws({{2, 0}});
  s.Keys(std::string("player\r") + "ada\r" + "Y" + " ");
  s.Desk();
  EXPECT_TRUE(s.Said("Check out Te[2JrraNova..."));
  for (const std::string& t : s.said)
    EXPECT_EQ(t.find_first_of("\x1b\r\n\x7f\x07"), std::string::npos) << t;

  DeskScene w;
  w.planets.name[7] = std::string(30, 'W');
  w.Draws({{2, 0}});
  w.Keys(std::string("player\r") + "ada\r" + "Y" + " ");
  w.Desk();  // checks that every page fits
  // The name is cut from 30 characters to 26. With "Check out ", the three dots and "  [MORE]"
  // that makes 10 + 26 + 3 + 8 = 47, the full width of the message line.
  EXPECT_TRUE(w.Said("Check out " + std::string(26, 'W') + "..."));
}

// A planet's name is shown as it is: its "|" splits no page (a box line
// stands for it) and its backticks are no colour codes.
TEST(TraderLookUp, MarkupInAPlanetsNameDoesNotAct) {
  DeskScene s;
  s.planets.name[3] = "Pipe|Split`cClr";
  s.roster = {};
  s.AddPlayer("Ada Quill", 3);
  s.Draws({{2, 0}});
  bool shown = false;
  // The page is 36 columns wide, so 5 blanks go before it and 6 after. They are written out
  // because the box line takes several bytes in UTF-8, so the string's size is not its width.
  const std::string page = "Check out Pipe│Split'cClr...  [MORE]";
  // The name's 15 characters share one colour in the second string. Had its "`c" acted as a code,
  // the colour would change partway through.
  const std::string line = Pin(22, 15, std::string(5, ' ') + page + std::string(6, ' '),
                               "....." + std::string(10, 'B') + std::string(15, 'C') + "BBB..CBBBBC......");
  s.tk.tp.keyboard.SetPump([&] {
    if (ShowsPinned(line, s.Screen()) && ShowsPinned(line, s.tk.Caller()))
      shown = true;
    if (s.tk.tp.keyboard.Pending() == 0) s.tk.line.carrier = false;
  });
  s.Keys(std::string("player\r") + "ada\r" + "Y" + " " + kClose);
  s.Desk();
  EXPECT_TRUE(shown) << RowText(s.Screen(), 22);
}

// The Who? field: ten characters from column 34 of the message line's row,
// white on blue, after the prompt at column 25; the editor's blue runs one
// column past them.
TEST(TraderLookUp, TheWhoFieldHasItsPlaceAndWidth) {
  DeskScene s;
  const std::string field = Pin(22, 25, "  Who?   Ada Quillx  ", "..BBBB...WWWWWWWWWW..", "kkkkkkkkkbbbbbbbbbbbk");
  // The starting value can be told from both a match and a mismatch, so the test also fails if the
  // field was never seen.
  std::string held = "never";
  s.tk.tp.keyboard.SetPump([&] {
    // The field is compared once the typed keys are used up, when the editor waits with the whole
    // name on screen.
    if (s.tk.tp.keyboard.Pending() > 0) return;
    if (held == "never" && RowText(s.Screen(), 22).find("Who?") != std::string::npos) {
      // Compare gives an empty text for a match, so joining the two results stays empty only if
      // both screens are right.
      held = ExpectedScreen::Parse(field).Compare(SourceOf(s.Screen())) +
             ExpectedScreen::Parse(field).Compare(SourceOf(s.tk.Caller()));
      // Enter hands in a name that nobody has, since Ada Quill lacks the x. The keys after it turn
      // the message about that, which closes the desk.
      s.Keys(std::string("\r") + "N" + kClose);
      return;
    }
    s.tk.line.carrier = false;
  });
  // The name is ten characters and fills the field. Enter is held back so that the editor is still
  // open when the pump looks.
  s.Keys("player\rAda Quillx");
  s.Desk();
  EXPECT_EQ(held, "");
}

TEST(TraderLookUp, AHangUpAtAnyPromptEndsTheVisitWithTheRecordWhole) {
  // The gamble won in gold, the first fee declined, the second paid.
  const std::string keys = std::string("give player atom\r") + "Y" + " " + "rook\r" + "N" + "ada\r" + "Y" + " ";
  // The balance before the gamble, after winning 5, and after paying the fee from that. Any other
  // amount would mean a change was left half done.
  const std::set<int32_t> moneyAllowed = {500000, 500005, 400005};
  // The whole script is never typed, because with its last key the desk would close by itself and
  // not by a hang-up.
  for (size_t k = 0; k < keys.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "after " << k << " keys");
    DeskScene s;
    s.others[2].cargo[17] = 8;
    s.Draws({{100, 90}, {2, 0}});
    // The scene's pump drops the carrier when these keys run out, which puts the hang-up at the
    // wait after key k. Early cuts leave draws unused, so the script is not checked for being
    // finished.
    s.Keys(keys.substr(0, k));
    EXPECT_EQ(s.Desk(true), 0) << "the lost carrier's end";
    EXPECT_EQ(s.tk.line.carrier, false);
    EXPECT_TRUE(moneyAllowed.count(s.caller.money)) << s.caller.money;
    // The gamble was drawn for gold, so experience must stay as it was wherever the call is cut.
    EXPECT_EQ(s.caller.experience, 5000);
  }
}

}  // namespace
}  // namespace kiv::test
