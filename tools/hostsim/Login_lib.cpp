#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "HostSim.h"
#include "Login.h"

namespace kiv::hostsim {

namespace {

constexpr int kIdleMs = 120000;
constexpr int kTries = 3;
constexpr unsigned char kIac = 255, kSb = 250, kSe = 240, kWill = 251, kDont = 254;

// The next byte from the caller; -1 when gone or silent for `ms`.
int NextByte(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  int r;
  while ((r = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
  }
  if (r <= 0) return -1;
  unsigned char c;
  ssize_t n;
  while ((n = ::read(fd, &c, 1)) < 0 && errno == EINTR) {
  }
  return n == 1 ? c : -1;
}

// Skips the rest of a telnet command after its IAC (a doubled IAC, a 255
// typed, is no letter of a name either); false when the caller left.
bool SkipCommand(int fd, int ms) {
  const int cmd = NextByte(fd, ms);
  if (cmd < 0) return false;
  if (cmd >= kWill && cmd <= kDont) return NextByte(fd, ms) >= 0;
  if (cmd != kSb) return true;
  for (int prev = 0;;) {  // a subnegotiation ends at IAC SE
    const int c = NextByte(fd, ms);
    if (c < 0) return false;
    if (prev == kIac && c == kSe) return true;
    prev = (prev == kIac && c == kIac) ? 0 : c;
  }
}

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

bool SendText(int fd, const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

bool ReadLoginLine(int fd, int idleMs, std::string* line) {
  line->clear();
  for (;;) {
    const int c = NextByte(fd, idleMs);
    if (c < 0) return false;
    if (c == kIac) {
      if (!SkipCommand(fd, idleMs)) return false;
      continue;
    }
    if (c == '\r' || c == '\n') {
      // The client ends a line with CR LF or CR NUL: take its second byte
      // if it is already there, so that kiv does not see it as a key.
      pollfd p{fd, POLLIN, 0};
      if (c == '\r' && ::poll(&p, 1, 200) == 1) {
        char peek;
        if (::recv(fd, &peek, 1, MSG_PEEK) == 1 && (peek == '\n' || peek == '\0')) NextByte(fd, 0);
      }
      return true;
    }
    if (c == 8 || c == 127) {
      if (!line->empty()) line->pop_back();
    } else if (c >= ' ' && c < 127 && line->size() < 40) {
      *line += static_cast<char>(c);
    }
  }
}

int ChoosePlayer(int fd, const std::string& world, int node, int nodes) {
  SendText(fd, "\r\nKIV SAMPLE BBS, node " + std::to_string(node) + " of " + std::to_string(nodes) + ".\r\n");
  for (int i = 0; i < kTries; ++i) {
    if (!SendText(fd, "Player number or name (new for a new player): ")) return 0;
    std::string answer;
    if (!ReadLoginLine(fd, kIdleMs, &answer)) return 0;
    answer = Trimmed(answer);
    if (answer.empty()) continue;
    try {
      if (answer == "new" || answer == "NEW") {
        if (!SendText(fd, "Name for the new player (Enter for any): ")) return 0;
        std::string name;
        if (!ReadLoginLine(fd, kIdleMs, &name)) return 0;
        const int n = AddPlayer(world, Trimmed(name));
        SendText(fd, "You are player " + std::to_string(n) + ", " + ReadPlayer(world, n).name + ".\r\n");
        return n;
      }
      if (const int n = FindPlayer(world, answer)) return n;
      SendText(fd, "No player " + answer + " here.\r\n");
    } catch (const std::exception& e) {
      SendText(fd, std::string(e.what()) + ".\r\n");
    }
  }
  SendText(fd, "Goodbye.\r\n");
  return 0;
}

}  // namespace kiv::hostsim
