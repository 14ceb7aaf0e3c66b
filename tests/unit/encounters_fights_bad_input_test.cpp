// Every byte the caller can send at every yes-or-no prompt of the shop and
// the quests: each one takes the prompt's one branch or its other, exactly
// as the key that names that branch does, and never anything else.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "bar/Cast.h"
#include "encounters/Encounters.h"
#include "support/AnsweringScene.h"
#include "support/OnScene.h"

namespace kiv::test {
namespace {

constexpr int kWelka = bar::who::kWelka, kKiv = bar::who::kKiv, kKresk = bar::who::kKresk,
              kDarro = bar::who::kDarro;
constexpr Draw kQuote{10, 0};

struct Prompt {
  const char* shown;     // the prompt, as the message line shows it
  const char* special;   // the keys of its named branch
  const char* answers;   // the keys after it (a byte the input reads past falls to them)
  std::function<void(AnsweringScene&)> setUp;
  std::function<void(bar::Scene&)> talk;
  std::vector<Draw> specialDraws, otherDraws;
};

// What a run left: its exit, everything said, and the state it changed.
std::string Outcome(AnsweringScene& s, int code) {
  std::ostringstream o;
  o << "exit " << code << " day ended " << s.dayEnded << " pod " << int{s.caller.inPod} << " org "
    << int{s.caller.organization} << " money " << s.caller.money << " shields " << s.caller.shieldPower
    << " D " << s.QuestState(kDarro) << " K " << s.QuestState(kKresk) << " Welka " << int{s.Present(kWelka)}
    << " Kiv " << int{s.Present(kKiv)} << " knife " << s.flags.knifeCarried << " gun " << s.flags.gunCarried
    << "\n";
  for (const std::string& m : s.said) o << util::StripCodes(m) << "\n";
  return o.str();
}

std::string Play(const Prompt& p, char byte, bool special) {
  AnsweringScene s;
  p.setUp(s);
  s.Draws(special ? p.specialDraws : p.otherDraws);
  s.AtPrompt(p.shown, std::string(1, byte));
  s.Answers(p.answers);
  const int code = s.Play([&] { p.talk(s); });
  EXPECT_TRUE(s.Draws().Done());
  return Outcome(s, code);
}

void Maraken(AnsweringScene& s) { s.caller.organization = 2; }
void Alliance(AnsweringScene& s) { s.caller.organization = 1; }

const std::vector<Prompt>& Prompts() {
  static const std::vector<Prompt> prompts = {
      {"Here's an old supercannon!", "Yy", "YN", [](AnsweringScene&) {}, &OnScene<encounters::JunkDealer>,
       {{20, 3}, kQuote}, {{20, 3}, kQuote}},
      {"Cost ya", "Yy", "YYN", [](AnsweringScene&) {}, &OnScene<encounters::JunkDealer>, {{20, 3}, kQuote},
       {{20, 3}, kQuote}},
      {"prize inside?", "Nn", "YYY", [](AnsweringScene&) {}, &OnScene<encounters::JunkDealer>, {{20, 4}, kQuote},
       {{20, 4}, {5, 3}}},
      {"WELL?", "Yy", "YYNR", [](AnsweringScene&) {}, &OnScene<encounters::JunkDealer>, {{20, 10}}, {{20, 10}, kQuote}},
      {"Wanna do a favor", "Nn", "YY", Maraken, &OnScene<encounters::KreskEncounter>, {}, {}},
      {"Want a knife", "Nn", "YY", Maraken, &OnScene<encounters::KreskEncounter>, {}, {}},
      {"Choice:", "3", "N1R", Maraken, &OnScene<encounters::KreskEncounter>, {}, {}},
      {"Attack?", "Nn", "YR", [](AnsweringScene& s) {
         Alliance(s);
         s.QuestState(kDarro) = 66;
       },
       &OnScene<encounters::KreskEncounter>, {kQuote}, {}},
      {"Attack?", "Nn", "YR", [](AnsweringScene& s) {
         Maraken(s);
         s.QuestState(kKresk) = 66;
       },
       &OnScene<encounters::DarroEncounter>, {}, {}},
      {"change to Alliance?", "Nn", "Y", [](AnsweringScene& s) {
         Maraken(s);
         s.QuestState(kKresk) = 7;
       },
       &OnScene<encounters::DarroEncounter>, {}, {}},
      {"gun to fight with?", "Nn", "Y", [](AnsweringScene& s) {
         Maraken(s);
         s.QuestState(kKresk) = 66;
       },
       &OnScene<encounters::KivEncounter>, {}, {}},
      {"Wanna fight?", "Nn", "YR", [](AnsweringScene&) {}, &OnScene<encounters::KivEncounter>, {{4, 0}}, {{4, 0}}},
  };
  return prompts;
}

TEST(FightsBadInput, EveryByteAtEveryPromptTakesOneOfItsTwoBranches) {
  for (const Prompt& p : Prompts()) {
    SCOPED_TRACE(p.shown);
    const std::string special = Play(p, p.special[0], true);
    const std::string other = Play(p, p.special[0] == 'N' ? 'Y' : 'N', false);
    EXPECT_NE(special, other) << "the two branches differ";
    for (int b = 0; b < 256; ++b) {
      SCOPED_TRACE(b);
      const bool isSpecial = b != 0 && std::string(p.special).find(static_cast<char>(b)) != std::string::npos;
      EXPECT_EQ(Play(p, static_cast<char>(b), isSpecial), isSpecial ? special : other);
    }
  }
}

}  // namespace
}  // namespace kiv::test
