#pragma once
// The report in each of the forms kivstat writes. Each returns the whole
// text, so that a file is written in one piece or not at all.
#include <string>

#include "stats/BarReport.h"

namespace kiv::stats {

// The sysop's table on a Linux terminal (UTF-8).
std::string TextTable(const BarReport& report);
// The same as one JSON document (UTF-8).
std::string JsonReport(const BarReport& report);

// A bulletin for the BBS's bulletin menu: 80 columns, at most 24 rows, ANSI
// colours, the chickens' top ten and today's visitors count.
enum class Charset { Cp437, Utf8 };
std::string Bulletin(const BarReport& report, Charset charset);

// One self-contained HTML5 page: inline style, no script, nothing fetched.
std::string HtmlPage(const BarReport& report);

}  // namespace kiv::stats
