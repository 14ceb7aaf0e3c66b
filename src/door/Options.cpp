/*
 * Judges the command line without applying it, and holds the usage text. CheckOptions looks for a
 * request for help or the version first, then passes the arguments that begin with two dashes to
 * LongOptionMistake, whose empty answer means the option is sound. No value is stored: ParseAttach
 * and ParseCharset run here only to see whether they accept the text.
 */
#include "door/Options.h"

#include <string_view>

#include "door/LineSetting.h"

namespace kiv::door {

namespace {

bool Starts(std::string_view arg, std::string_view prefix) { return arg.substr(0, prefix.size()) == prefix; }

// The mistake in one long option, or "" when it is sound.
std::string LongOptionMistake(const std::string& arg) {
  // The equals sign is part of the prefix, so a plain "--line" ends up as an unknown option.
  if (Starts(arg, "--line=")) {
    // 7 is the length of "--line=". An empty value passes, as ParseAttach takes it for stdio.
    if (ParseAttach(arg.substr(7)).kind == AttachTarget::Invalid)
      return "kiv: " + arg + ": the line must be stdio, fd:N or dev:PATH, or telnet:fd:N for a raw telnet socket";
    return "";
  }
  if (Starts(arg, "--charset=")) {
    if (!ParseCharset(arg.substr(10))) return "kiv: " + arg + ": the charset must be cp437, utf8 or auto";
    return "";
  }
  if (Starts(arg, "--bar-dir=")) {
    // Ten characters are the prefix alone. Only an empty value is refused; whether the folder
    // exists is not looked at here.
    if (arg.size() == 10) return "kiv: --bar-dir= needs the folder of the bar's days";
    return "";
  }
  if (Starts(arg, "--console=")) {
    if (arg.size() == 10) return "kiv: --console= needs the path of a terminal device";
    return "";
  }
  return "kiv: unknown option " + arg + " (kiv --help lists the options)";
}

}  // namespace

OptionCheck CheckOptions(const std::vector<std::string>& args) {
  // A pass of its own, so that "--line=bad --help" still shows the help; of --help and --version
  // the first one given wins.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return {OptionCheck::Help, ""};
    if (arg == "--version") return {OptionCheck::Version, ""};
  }
  for (const std::string& arg : args) {
    // The node, the slash options and single-dash words pass unjudged.
    if (!Starts(arg, "--")) continue;
    std::string mistake = LongOptionMistake(arg);
    if (!mistake.empty()) return {OptionCheck::Error, mistake};
  }
  return {};
}

// A new long option needs its branch in LongOptionMistake as well as its lines here, or it is
// refused as unknown.
std::string UsageText() {
  return "Usage: kiv NODE [/L] [/Bspeed] [/Cport] [/Pdroppath] [--line=LINE] [--console=PATH]\n"
         "           [--charset=SET] [--bar-dir=DIR]\n"
         "\n"
         "The bar for one caller on BBS node NODE. It reads NODE<n>.DAT and INFO.<n>\n"
         "in the current folder (the host game's). Its own files are beside the program\n"
         "when it holds them; installed, its data is under the prefix and its players'\n"
         "days in the state folder chosen at install.\n"
         "\n"
         "  /L               local play: the sysop's terminal is the caller's\n"
         "  /Bspeed          the locked speed of the line\n"
         "  /Cport           the serial port number (0 is local)\n"
         "  /Pdroppath       the folder of INFO.<n>\n"
         "  --line=LINE      where the caller is: stdio (the default), fd:N for an\n"
         "                   inherited descriptor, telnet:fd:N for the caller's raw\n"
         "                   telnet socket, dev:PATH for a serial device\n"
         "                   (also the keyword LINE in NODE<n>.DAT)\n"
         "  --console=PATH   a terminal device for the sysop's screen while a caller\n"
         "                   is remote (also the keyword CONSOLE)\n"
         "  --charset=SET    the caller's terminal: cp437 (the default), utf8, or\n"
         "                   auto to ask the terminal at start-up (also the\n"
         "                   keyword CHARSET)\n"
         "  --bar-dir=DIR    the folder of the bar's days, chickens and settings, for\n"
         "                   a second bar on one machine (also the keyword BARDIR)\n"
         "  --help           this text\n"
         "  --version        the version\n"
         "\n"
         "Exit status: 0 when the visit ended (also on a lost carrier), 1 when the\n"
         "player file could not be opened, 3 when the player was stuffed into an\n"
         "Insty Pod, 2 for a mistake on the command line.\n";
}

}  // namespace kiv::door
