/*
 * Reads a small DOS text file into lines and applies keyword lines to NodeSettings. ReadTextLines
 * gathers the bytes and leaves the line ends to SplitLines; ApplyNodeFile passes the lines one by
 * one to ApplyNodeLine, which drops comments, splits the rest into words and lets ApplyKeyword set
 * the field. An error travels back up as the text of a message, and settings made before it stay.
 */
#include "door/NodeFile.h"

#include "door/BbsTypes.h"
#include "door/CommandLine.h"
#include "door/ConfigNumber.h"
#include "door/NodeSettings.h"
#include "platform/DosFiles.h"
#include "util/Text.h"

namespace kiv::door {

namespace {

constexpr char kCtrlZ = 26;

void SplitLines(std::string_view data, std::vector<std::string>& lines) {
  std::string cur;
  // True once the current line has a character, so text that stops at a line end gains no empty
  // last line: "A", CR, LF gives one line, and "A", CR, LF, "B" gives two.
  bool any = false;
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == kCtrlZ) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(cur);
      cur.clear();
      any = false;
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
      continue;
    }
    // Characters past the limit are dropped, but the scan goes on to the line end, so the tail
    // does not become a line of its own.
    if (cur.size() < util::kMaxText) cur += c;
    any = true;
  }
  if (any) lines.push_back(cur);
}

bool Skipped(std::string_view line) {
  if (line.empty()) return true;
  // A semicolon in the second column counts too, so a line such as " ;COLOR" is skipped.
  if (line[0] == ';' || (line.size() > 1 && line[1] == ';')) return true;
  return util::Word(line, 1).empty();
}

std::string InvalidParameter(const std::string& value) { return "Invalid parameter :" + value; }

struct Words {
  std::string keyword, value, third, text;
};

// keyword, value and third arrive in upper case, text as it was typed. An empty result means the
// keyword was applied or is unknown; only a refused value gives a message.
std::optional<std::string> ApplyKeyword(const Words& w, NodeSettings& node) {
  const std::string& k = w.keyword;
  if (k == "COLOR") node.localColour = true;
  else if (k == "MONO") node.localColour = false;
  else if (k == "BBSTYPE") {
    std::optional<uint8_t> code = BbsTypeCode(w.value);
    if (!code) return InvalidParameter(w.value);
    node.bbsType = *code;
  } else if (k == "STATUS") {
    if (w.value != "ON" && w.value != "OFF") return InvalidParameter(w.value);
    node.statusOn = w.value == "ON";
  } else if (k == "BBSDROP") node.dropPath = WithTrailingBackslash(w.value);
  else if (k == "FOSSIL") node.useFossil = true;
  else if (k == "XFOSSIL") node.useFossil = node.keepFossil = true;
  else if (k == "NOOPEN") node.noOpen = true;
  else if (k == "NORESET") node.noReset = true;
  else if (k == "STATFORE") node.statusForeground = static_cast<uint8_t>(ConfigNumber(w.value));
  else if (k == "COMPORT") node.comPort = static_cast<uint8_t>(ConfigNumber(w.value));
  else if (k == "LOCKBAUD") node.lockedBaud = ConfigNumber(w.value);
  else if (k.size() == 5 && k.rfind("PORT", 0) == 0 && k[4] >= '1' && k[4] <= '4') {
    // PORT2 fills entry 1, the base from its second word and the IRQ from its third.
    PortEntry& e = node.portTable[static_cast<size_t>(k[4] - '1')];
    e.base = static_cast<uint16_t>(ConfigHex(w.value));
    e.irq = static_cast<uint8_t>(ConfigNumber(w.third));
  }
  // Linux additions; paths keep their case.
  else if (k == "LINE") node.callerAttach = w.text;
  else if (k == "CONSOLE") node.localTerminal = w.text;
  else if (k == "BARDIR") node.barDir = w.text;
  else if (k == "CHARSET") {
    std::optional<Charset> charset = ParseCharset(w.value);
    if (!charset) return InvalidParameter(w.value);
    node.callerCharset = *charset;
  }
  // Every other keyword (the host game's own among them) is not ours.
  return std::nullopt;
}

}  // namespace

int ReadTextLines(platform::DosFiles& files, std::string_view name, std::vector<std::string>& lines) {
  lines.clear();
  int h = -1;
  int err = files.Open(name, platform::openmode::kRead | platform::openmode::kDenyNone, &h);
  if (err != 0) return err;
  std::string data;
  char buf[4096];
  size_t got = 0;
  while ((err = files.Read(h, buf, sizeof buf, &got)) == 0 && got > 0) data.append(buf, got);
  // Closed before err is looked at, so a failed read does not leave the handle open.
  files.Close(h);
  if (err != 0) return err;
  SplitLines(data, lines);
  return 0;
}

std::string NodeFileName(int node) { return "NODE" + util::Decimal(node) + ".DAT"; }

std::optional<std::string> ApplyNodeLine(std::string_view line, NodeSettings& node) {
  if (Skipped(line)) return std::nullopt;
  // "line dev:/dev/ttyS0" gives keyword LINE, value DEV:/DEV/TTYS0 and text dev:/dev/ttyS0, the
  // form a path needs.
  Words w{util::UpperCase(util::Word(line, 1)), util::UpperCase(util::Word(line, 2)),
          util::UpperCase(util::Word(line, 3)), util::RestFromWord(line, 2)};
  return ApplyKeyword(w, node);
}

std::optional<std::string> ApplyNodeFile(const std::vector<std::string>& lines, NodeSettings& node) {
  for (const std::string& line : lines) {
    if (auto error = ApplyNodeLine(line, node)) return error;
  }
  return std::nullopt;
}

}  // namespace kiv::door
