// The text routines and the bad-word filter on arbitrary texts and an
// arbitrary BADWORDS.DAT: every result fits a stored text, widths count only
// visible characters, and no rule can make the filter loop or grow the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "support/TempFolder.h"
#include "support/TestPlatform.h"
#include "door/BadWords.h"
#include "files/SharedFiles.h"
#include "util/Text.h"

namespace {

using namespace kiv::util;

void Check(bool ok) {
  if (!ok) std::abort();
}

void Fits(const std::string& s) { Check(s.size() <= kMaxText); }

void Widths(std::string_view s, int w) {
  const std::string stripped = StripCodes(s);
  Fits(stripped);
  Check(stripped.find('`') == std::string::npos);
  Check(VisibleLength(s) == stripped.size());

  const std::string cut = CutToWidth(s, w);
  Fits(cut);
  Check(s.substr(0, cut.size()) == cut);
  Check(VisibleLength(cut) == std::min<size_t>(w, VisibleLength(s)));

  const std::string fit = FitToWidth(s, w);
  Fits(fit);
  if (fit.size() < kMaxText) Check(VisibleLength(fit) == static_cast<size_t>(w));

  Fits(Centre(s, w));
  Fits(PadLeft(s, w));
  Fits(PadRight(s, w));
  Fits(DisarmCodes(s));
  Check(DisarmCodes(DisarmCodes(s)) == DisarmCodes(s));
}

void Words(std::string_view s, int n) {
  const std::string word = Word(s, n);
  const std::string rest = RestFromWord(s, n);
  Fits(word);
  Fits(rest);
  Check(rest.substr(0, word.size()) == word);
  Check(word.find(' ') == std::string::npos);
  Fits(Field(s, n));
  Fits(TrimRight(s));
  Fits(TrimTrailingBlanks(s));
  Fits(TrimLeadingBlanks(s));
  Fits(Reverse(s));
  Fits(UpperCase(s));
}

void Numbers(std::string_view s) {
  const int32_t v = SignedValue(s);
  Fits(WithSeparators(v));
  Check(SignedValue(Decimal(v)) == v);
}

}  // namespace

// Input: one byte of width, one of word number, then the rules file, a NUL,
// the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static kiv::test::TempFolder dir;
  const int w = data[0];
  const int n = static_cast<int8_t>(data[1]);
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t nul = rest.find('\0');
  std::string_view rules = nul == std::string_view::npos ? std::string_view() : rest.substr(0, nul);
  std::string_view text = nul == std::string_view::npos ? rest : rest.substr(nul + 1);
  text = text.substr(0, kMaxText);  // a stored text holds no more

  Widths(text, w);
  Words(text, n);
  Numbers(text);
  const std::string once = ReplaceWord(Word(rules, 1), Word(rules, 2), text, false);
  const std::string all = ReplaceWord(Word(rules, 1), Word(rules, 2), text, true);
  Fits(once);
  Fits(all);

  if (nul == std::string_view::npos) {
    std::remove(dir.File("BADWORDS.DAT").c_str());
  } else {
    std::ofstream(dir.File("BADWORDS.DAT"), std::ios::binary | std::ios::trunc) << rules;
  }
  kiv::test::TestPlatform tp(dir.Path());
  kiv::files::ScreenReporter reporter(tp.screen);
  kiv::files::SharedFiles shared(tp.Get(), reporter);
  kiv::door::BadWords filter(shared);
  Fits(filter.Filter(text));
  return 0;
}
