// kivstat's web page in a real browser: headless Chromium lays it out at a
// desktop's and a phone's width, prints it to PNG (kept in the build folder
// for a look) and to its DOM, and measures it.
//
// The page ships without a script, so the measuring is done by a harness
// page of the test's own: two frames of 1280 and 390 pixels, each showing
// the page unchanged (as srcdoc, so the harness may look inside), and a
// script that writes into the harness's DOM how wide the widest element of
// each frame reaches against the frame's width.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "stats/Renderers.h"
#include "stats/ShownText.h"
#include "support/StatsReports.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using kiv::test::ReadFile;

namespace {

const fs::path kPages = fs::path(KIV_BIN_DIR).parent_path() / "kivstat-pages";

std::string FindChromium() {
  if (const char* set = std::getenv("KIV_CHROMIUM")) return set;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  for (size_t a = 0; a <= dirs.size();) {
    size_t b = dirs.find(':', a);
    if (b == std::string::npos) b = dirs.size();
    for (const char* name : {"chromium", "chromium-browser"}) {
      const fs::path p = fs::path(dirs.substr(a, b - a)) / name;
      if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    a = b + 1;
  }
  return {};
}

// Runs headless Chromium on a file with `what` (--dump-dom, --screenshot=...)
// in a fresh profile; its standard output goes to `out`.
bool Chromium(const std::string& what, int width, int height, const fs::path& page, const fs::path& out) {
  const std::string chromium = FindChromium();
  if (chromium.empty()) return false;
  kiv::test::TempFolder profile;
  std::string cmd = "'" + chromium +
                    "' --headless --disable-gpu --disable-quic --no-first-run "
                    "--disable-background-networking"
                    " --disable-component-update --disable-sync --user-data-dir='" +
                    profile.Path() + "'";
  if (::geteuid() == 0) cmd += " --no-sandbox";  // a root test run only; a real user keeps the sandbox
  cmd += " --virtual-time-budget=5000 --window-size=" + std::to_string(width) + "," + std::to_string(height) + " " +
         what + " 'file://" + page.string() + "' >'" + out.string() + "' 2>'" + out.string() + ".log'";
  return std::system(cmd.c_str()) == 0;
}

std::string Unescape(std::string s) {
  for (auto [from, to] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}, {"&amp;", "&"}}) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, strlen(from), to);
  }
  return s;
}

// The text of each cell of each body row of the table with this id.
std::vector<std::vector<std::string>> TableRows(const std::string& dom, const std::string& id) {
  std::vector<std::vector<std::string>> rows;
  const size_t start = dom.find("<table id=\"" + id + "\">");
  if (start == std::string::npos) return rows;
  const size_t body = dom.find("<tbody>", start), end = dom.find("</tbody>", start);
  const std::string tbody = dom.substr(body, end - body);
  static const std::regex tr("<tr>(.*?)</tr>"), td("<td[^>]*>(.*?)</td>");
  for (std::sregex_iterator r(tbody.begin(), tbody.end(), tr), e; r != e; ++r) {
    const std::string cells = (*r)[1];
    rows.emplace_back();
    for (std::sregex_iterator c(cells.begin(), cells.end(), td); c != e; ++c) rows.back().push_back(Unescape((*c)[1]));
  }
  return rows;
}

// Tables a phone must show without sideways scrolling: long names that no
// blank breaks, a visitor on every quest.
kiv::stats::BarReport Fixture() {
  kiv::stats::BarReport r = kiv::test::WithVisitors();
  r.visitors.push_back({42, std::string(25, 'W'), 75, true, {}});
  for (int k = 1; k <= 9; ++k) r.visitors.back().quests.push_back({"Regular" + std::to_string(k), int16_t(k * 100)});
  r.chickens[9].name = std::string(255, 'X');
  return r;
}

std::string Attribute(const std::string& html) {
  std::string out;
  for (char c : html) out += c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
  return out;
}

// What the harness wrote for a frame: "390: width 390, reach 388, scroll
// 390": the frame's width, where its furthest element ends, and how wide
// its page scrolls.
struct Fit {
  int width = -1, reach = -1, scroll = -1;
};
Fit Measured(const std::string& dom, int width) {
  std::smatch m;
  const std::regex re(std::to_string(width) + ": width (\\d+), reach (\\d+), scroll (\\d+)");
  if (!std::regex_search(dom, m, re)) return {};
  return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
}

class KivstatPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(FindChromium().empty()) << "no chromium on PATH (make test installs Debian's package)";
    // A folder per test, kept for a look afterwards: tests running side by
    // side never write each other's pages.
    pages_ = kPages / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(pages_);
    page_ = pages_ / "kiv.html";
    std::ofstream(page_, std::ios::binary) << kiv::stats::HtmlPage(Fixture());
  }
  fs::path pages_;
  fs::path page_;
};

}  // namespace

TEST_F(KivstatPage, TheDomHoldsTheFixturesRowsAsText) {
  const fs::path dom = pages_ / "kiv.dom.html";
  ASSERT_TRUE(Chromium("--dump-dom", 1280, 1600, page_, dom)) << ReadFile(dom.string() + ".log");
  const std::string d = ReadFile(dom);
  EXPECT_EQ(d.find("<script"),
            std::string::npos);  // the hostile name stayed text
  const auto visitors = TableRows(d, "visitors");
  const kiv::stats::BarReport r = Fixture();
  ASSERT_EQ(visitors.size(), r.visitors.size()) << d;
  for (size_t i = 0; i < r.visitors.size(); ++i) {
    const auto& v = r.visitors[i];
    ASSERT_EQ(visitors[i].size(), 5u);
    EXPECT_EQ(visitors[i][0], std::to_string(v.number));
    EXPECT_EQ(visitors[i][1], kiv::stats::Utf8Of(v.name));
    EXPECT_EQ(visitors[i][2], kiv::stats::Grouped(v.secondsLeft));
    EXPECT_EQ(visitors[i][3], v.inPod ? "yes" : "no");
  }
  EXPECT_EQ(visitors[0][4], "Darro 2, Kresk 1");
  EXPECT_EQ(visitors[1][1], "<script>&\"'`4Red\u263A");
  const auto chickens = TableRows(d, "chickens");
  ASSERT_EQ(chickens.size(), 10u);
  for (size_t i = 0; i < chickens.size(); ++i) {
    const auto& c = r.chickens[i];
    EXPECT_EQ(chickens[i], (std::vector<std::string>{c.name, kiv::stats::Grouped(c.wins), kiv::stats::Grouped(c.losses),
                                                     kiv::stats::OddsShown(c.odds), kiv::stats::Grouped(c.speed),
                                                     kiv::stats::Grouped(c.power), kiv::stats::Grouped(c.stamina)}));
  }
}

TEST_F(KivstatPage, NothingReachesPastAPhonesOrADesktopsWidth) {
  const std::string page = ReadFile(page_);
  const std::string measure =
      "function reach(f) {"
      "  const d = f.contentDocument; let r = 0;"
      "  for (const e of d.querySelectorAll('body *')) r = Math.max(r, "
      "e.getBoundingClientRect().right);"
      "  return Math.ceil(r); }"
      "window.addEventListener('load', () => {"
      "  const out = document.createElement('pre'); out.id = 'measure';"
      "  for (const f of document.querySelectorAll('iframe'))"
      "    out.textContent += f.width + ': width ' + "
      "f.contentDocument.documentElement.clientWidth +"
      "      ', reach ' + reach(f) + ', scroll ' + "
      "f.contentDocument.documentElement.scrollWidth + '\\n';"
      "  document.body.appendChild(out); });";
  std::string harness =
      "<!DOCTYPE html><html><head><meta "
      "charset=\"utf-8\"></head><body style=\"margin:0\">";
  for (int w : {1280, 390})
    harness += "<iframe width=\"" + std::to_string(w) +
               "\" height=\"8000\" style=\"border:0;display:block\" srcdoc=\"" + Attribute(page) + "\"></iframe>";
  harness += "<script>" + measure + "</script></body></html>";
  const fs::path h = pages_ / "measure.html", dom = pages_ / "measure.dom.html";
  std::ofstream(h, std::ios::binary) << harness;
  ASSERT_TRUE(Chromium("--dump-dom", 1400, 900, h, dom)) << ReadFile(dom.string() + ".log");
  const std::string d = ReadFile(dom);
  for (int w : {1280, 390}) {
    const Fit f = Measured(d, w);
    EXPECT_EQ(f.width, w) << d.substr(d.find("<pre id=\"measure\""));
    EXPECT_GT(f.reach, w / 2);  // the tables do fill the page
    EXPECT_LE(f.reach, w);
    EXPECT_LE(f.scroll, w);
  }
}

TEST_F(KivstatPage, PrintsToPngAtBothWidths) {
  for (int w : {1280, 390}) {
    const fs::path png = pages_ / ("kiv-" + std::to_string(w) + ".png");
    fs::remove(png);
    ASSERT_TRUE(Chromium("--screenshot='" + png.string() + "'", w, 2400, page_, pages_ / "screenshot.out"));
    const std::string bytes = ReadFile(png);
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    const auto u8 = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    EXPECT_EQ(u8(16) << 24 | u8(17) << 16 | u8(18) << 8 | u8(19),
              static_cast<uint32_t>(w));  // IHDR width
  }
}

TEST_F(KivstatPage, IsValidHtml5) {
  // html5lib's strict parser stops at the first parse error the HTML5
  // standard names; Debian's package is for Debian's own Python.
  const std::string cmd =
      "/usr/bin/python3 -c 'import sys, html5lib; "
      "html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], \"rb\"))' '" +
      page_.string() + "' 2>'" + (pages_ / "html5lib.log").string() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(pages_ / "html5lib.log");
}
