/*
 * Works on IGM list text held in memory and touches no file. SplitLines is the base: WithoutBar
 * keeps the lines that IsBarLine rejects, while AppendedLine asks EndsOpen how a new line must
 * join the old text.
 */
#include "installer/IgmList.h"

namespace kiv::installer {

// The views point into `text`, so the caller keeps its buffer alive and unchanged while using
// them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    // CR LF ends one line, not two: "a\r\nb" gives "a\r\n" and "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(text.substr(start, i + 1 - start));
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool IsBarLine(std::string_view line) { return line.find(kBarMark) != std::string_view::npos; }

bool EndsOpen(std::string_view text) {
  return !text.empty() && text.back() != '\n' && text.back() != '\r';
}

std::string WithoutBar(std::string_view text, int* removed) {
  std::string kept;
  *removed = 0;
  for (std::string_view line : SplitLines(text)) {
    if (IsBarLine(line))
      ++*removed;
    else
      kept += line;
  }
  return kept;
}

std::string BarLine(std::string_view installDir) {
  return std::string(kBarMark) + "|" + std::string(installDir) + "kiv *";
}

std::string AppendedLine(std::string_view list, std::string_view line) {
  // An open list "x" and line "y" give "\r\ny\r\n"; an empty list gets no line end in front.
  return (EndsOpen(list) ? "\r\n" : "") + std::string(line) + "\r\n";
}

bool FitsListLine(std::string_view folder) {
  for (char c : folder)
    if (c == '|' || static_cast<unsigned char>(c) < 32) return false;
  return true;
}

}  // namespace kiv::installer
