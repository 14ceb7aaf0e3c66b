#include "door/BadWords.h"

#include "files/SharedFiles.h"
#include "files/SharedTextFile.h"
#include "files/Files.h"
#include "util/Text.h"

namespace kiv::door {

using namespace util;

namespace {

constexpr const char* kRulesFile = "BADWORDS.DAT";

// Non-overlapping occurrences of an upper-case word in an upper-case text.
size_t Occurrences(const std::string& upperWord, const std::string& upperText) {
  size_t n = 0;
  for (size_t p = upperText.find(upperWord); p != std::string::npos;
       p = upperText.find(upperWord, p + upperWord.size()))
    ++n;
  return n;
}

std::string TrimBoth(std::string_view s) { return TrimLeadingBlanks(TrimTrailingBlanks(s)); }

}  // namespace

std::string BadWords::Filter(std::string_view text) {
  if (text.empty()) return {};
  std::string result = DisarmCodes(text);
  if (!files::FileExists(shared_.Dos(), kRulesFile)) return result;

  files::SharedTextFile rules(shared_);
  rules.AssignShared(kRulesFile);
  if (shared_.RetryWhileRefused([&] { return rules.OpenForReading(); }) != 0) return result;
  std::string line;
  while (!rules.Eof()) {
    if (rules.ReadLine(&line) != 0) continue;  // Eof says whether more can come
    result = ApplyRule(result, line);
  }
  rules.Close();
  return result;
}

std::string BadWords::ApplyRule(const std::string& text, const std::string& line) {
  std::string t = TrimBoth(line);
  if (t.size() <= 1 || t[0] == ';') return text;
  std::string word = Field(line, 1);
  std::string replacement = Field(line, 2);
  const std::string upperWord = UpperCase(word);
  if (word.empty() || upperWord == UpperCase(replacement)) return text;

  std::string replaced = ReplaceWord(word, replacement, text, true);
  // More occurrences without the colour codes than with them: the word was
  // split by codes to get it past the filter. It loses its colours then.
  // Counting, rather than looking for any occurrence, leaves alone a
  // replacement that holds the word itself.
  size_t visible = Occurrences(upperWord, UpperCase(replaced));
  size_t hidden = Occurrences(upperWord, UpperCase(StripCodes(replaced)));
  if (hidden > visible) return ReplaceWord(word, replacement, StripCodes(text), true);
  return replaced;
}

}  // namespace kiv::door
