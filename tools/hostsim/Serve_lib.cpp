#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "HostSim.h"
#include "Login.h"

// The multi-node BBS of `hostsim serve`. The listening process only hands
// out nodes; each connection is a process of its own (the session) that
// runs the login, the hand-off file and kiv, and prints the visit's line.

namespace fs = std::filesystem;

namespace kiv::hostsim {

namespace {

using Clock = std::chrono::steady_clock;

int Listen(const std::string& bind, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, bind.c_str(), &a.sin_addr) != 1) throw std::runtime_error("--bind takes an IPv4 address");
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0)
    throw std::runtime_error("cannot listen on " + bind + ":" + std::to_string(port));
  return fd;
}

std::string Where(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET) return "its socket";
  char text[INET_ADDRSTRLEN] = "?";
  ::inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

// A player is on one node at a time: a lock on the player's byte of a
// file in the world, held by the session until it ends.
bool ClaimPlayer(const std::string& world, int player) {
  const int fd = ::open((fs::path(world) / "hostsim.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return true;  // no lock to be had: the BBS lets the caller in
  struct flock l{};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = player;
  l.l_len = 1;
  if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return true;  // kept open until the session ends
  ::close(fd);
  return false;
}

int RunKiv(const ServeOptions& o, int fd, int node) {
  const std::string program = fs::absolute(fs::path(o.bin) / "kiv").string();
  std::vector<std::string> args = {program, std::to_string(node), "--line=telnet:fd:0"};
  args.insert(args.end(), o.kivArgs.begin(), o.kivArgs.end());
  try {
    return StartInWorld(o.world, program, std::move(args), fd);
  } catch (const std::runtime_error&) {
    return 127;  // no kiv started or its end lost: the session still logs the visit
  }
}

// One caller, from the login to the end of the visit.
int Session(const ServeOptions& o, int fd, int node) {
  const auto start = Clock::now();
  auto seconds = [&] { return std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count(); };
  std::string line = "node " + std::to_string(node) + ": ";
  const int player = ChoosePlayer(fd, o.world, node, o.nodes);
  if (player == 0) {
    line += "no player chosen";
  } else if (!ClaimPlayer(o.world, player)) {
    SendText(fd, "Player " + std::to_string(player) + " is on another node already.  Goodbye.\r\n");
    line += "player " + std::to_string(player) + " is on another node";
  } else {
    // A stop hangs up the session's group: kiv ends its visit, and the
    // session lives on to say how.
    ::signal(SIGHUP, [](int) {});
    WriteHandOff(o.world, node, HandOff{player, 1, 38400, 60, 3});
    const int code = RunKiv(o, fd, node);
    line += "player " + std::to_string(player) + " (" + ReadPlayer(o.world, player).name + "), exit code " +
            std::to_string(code);
  }
  line += ", " + std::to_string(seconds()) + " s\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

class Front {
 public:
  Front(const ServeOptions& o, int listener, int signals) : o_(o), listener_(listener), signals_(signals) {
    sessions_.assign(static_cast<size_t>(o.nodes) + 1, 0);
  }

  void Run() {
    while (!stopping_ || Busy() > 0) {
      pollfd p[2] = {{signals_, POLLIN, 0}, {stopping_ ? -1 : listener_, POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) {
        if (errno == EINTR) continue;
        throw std::runtime_error("the front's wait failed");
      }
      if (p[0].revents & POLLIN) OnSignal();
      if (p[1].revents & POLLIN) Accept();
    }
  }

 private:
  int Busy() const {
    int n = 0;
    for (pid_t pid : sessions_) n += pid > 0;
    return n;
  }

  void OnSignal() {
    signalfd_siginfo info{};
    if (::read(signals_, &info, sizeof info) != sizeof info) return;
    if (info.ssi_signo == SIGCHLD) {
      pid_t pid;
      while ((pid = ::waitpid(-1, nullptr, WNOHANG)) > 0)
        for (pid_t& s : sessions_)
          if (s == pid) s = 0;
      return;
    }
    // Asked to stop: the visits still on are hung up (kiv keeps their days).
    if (!stopping_) std::cout << "hostsim: stopping; " << Busy() << " caller(s) hung up\n" << std::flush;
    stopping_ = true;
    for (pid_t s : sessions_)
      if (s > 0) ::kill(-s, SIGHUP);
  }

  void Accept() {
    const int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) return;
    int node = 1;
    while (node <= o_.nodes && sessions_[static_cast<size_t>(node)] != 0) ++node;
    if (node > o_.nodes) {
      SendText(c, "\r\nAll nodes are busy.  Please call again later.\r\n");
      ::close(c);
      std::cout << "a caller found all " << o_.nodes << " nodes busy\n" << std::flush;
      return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);  // the terminal's Ctrl-C is the front's to pass on
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGHUP, SIG_DFL);
      ::close(listener_);
      ::close(signals_);
      ::_exit(Session(o_, c, node));
    }
    ::close(c);
    if (pid < 0) return;
    ::setpgid(pid, pid);  // so that the group is there for a stop at once
    sessions_[static_cast<size_t>(node)] = pid;
  }

  const ServeOptions& o_;
  int listener_, signals_;
  std::vector<pid_t> sessions_;  // [node]: its session's process, 0 when free
  bool stopping_ = false;
};

}  // namespace

int Serve(const ServeOptions& o) {
  if (o.nodes < 1 || o.nodes > 250) throw std::runtime_error("--nodes takes 1 to 250");
  if (o.port < 0 || o.port > 65535) throw std::runtime_error("--port takes 0 to 65535");
  if (::access((fs::path(o.bin) / "kiv").c_str(), X_OK) != 0) throw std::runtime_error(o.bin + "/kiv is not there");
  const int listener = o.listenFd >= 0 ? o.listenFd : Listen(o.bind, o.port);
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t set;
  sigemptyset(&set);
  for (int s : {SIGCHLD, SIGINT, SIGTERM}) sigaddset(&set, s);
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  const int signals = ::signalfd(-1, &set, SFD_CLOEXEC);
  if (signals < 0) throw std::runtime_error("cannot watch for signals");
  for (int node = 1; node <= o.nodes; ++node) EnsureNodeFile(o.world, node);
  std::cout << "hostsim: serving " << o.world << " on " << Where(listener) << ", nodes 1-" << o.nodes << "\n"
            << std::flush;
  Front(o, listener, signals).Run();
  return 0;
}

}  // namespace kiv::hostsim
