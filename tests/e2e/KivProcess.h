#pragma once
// The built kiv as a child process, its caller on a pseudo-terminal (the
// usual BBS hand-over) or on descriptors of the test's choosing, its
// standard error kept apart: that is where a headless sysop screen goes.
// The kiv of the build is never run itself: each process gets a copy of its
// own beside bar files of its own, so no run sees a day another run closed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/OwnBar.h"

#ifndef KIV_BIN_DIR
#error "KIV_BIN_DIR names the folder of the built programs"
#endif

namespace kiv::test {

class KivProcess {
 public:
  // Starts kiv in `folder`; the caller's side is a new pseudo-terminal.
  // `env` entries ("NAME=value") are added to kiv's environment; `program`
  // is another of the built programs, or a path to a copy of one elsewhere
  // (a kiv beside bar files the test reads).
  // `controlling` false: the terminal is not the program's controlling one,
  // so its hanging up sends no SIGHUP (a BBS that hands over a pty so).
  static KivProcess OnPty(const std::string& folder, const std::vector<std::string>& args,
                          const std::vector<std::string>& env = {}, const std::string& program = "kiv",
                          bool controlling = true) {
    KivProcess p;
    p.env_ = env;
    p.program_ = program;
    p.master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (p.master_ < 0 || ::grantpt(p.master_) != 0 || ::unlockpt(p.master_) != 0) return p;
    const std::string slave = ::ptsname(p.master_);
    p.Spawn(folder, args, [slave, controlling] {
      ::setsid();
      int s = ::open(slave.c_str(), controlling ? O_RDWR : O_RDWR | O_NOCTTY);
      if (s < 0) _exit(126);
      if (controlling) ::ioctl(s, TIOCSCTTY, 0);
      ::dup2(s, 0);
      ::dup2(s, 1);
      if (s > 2) ::close(s);
    });
    return p;
  }

  // Starts kiv with its standard input and output on `fd` (a socket end).
  static KivProcess OnDescriptor(const std::string& folder, const std::vector<std::string>& args, int fd) {
    KivProcess p;
    p.Spawn(folder, args, [fd] {
      ::setsid();
      ::dup2(fd, 0);
      ::dup2(fd, 1);
    });
    return p;
  }

  KivProcess(KivProcess&& o) noexcept { *this = std::move(o); }
  KivProcess& operator=(KivProcess&& o) noexcept {
    std::swap(pid_, o.pid_);
    std::swap(master_, o.master_);
    std::swap(err_, o.err_);
    std::swap(env_, o.env_);
    std::swap(program_, o.program_);
    std::swap(ownBar_, o.ownBar_);
    return *this;
  }
  ~KivProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    CloseMaster();
    if (err_ >= 0) ::close(err_);
  }

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  int Master() const { return master_; }

  // Reads what the caller received within `ms` (stops early at `until` when given).
  std::string ReadCaller(int ms, const std::string& until = "") {
    std::string got;
    Collect(master_, got, ms, until);
    return got;
  }
  void SendCaller(const std::string& bytes) {
    if (master_ >= 0) (void)!::write(master_, bytes.data(), bytes.size());
  }
  // The caller hangs up.
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  // Everything written to standard error so far (waits up to `ms` for `until`).
  const std::string& Errors(int ms = 0, const std::string& until = "") {
    Collect(err_, errors_, ms, until);
    return errors_;
  }

  // The exit code, or nothing when the program did not end within `ms`.
  // `usage` receives the processor time it used; what the caller received
  // meanwhile goes to `caller`.
  std::optional<int> Wait(int ms, rusage* usage = nullptr, std::string* caller = nullptr) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    rusage ru{};
    while (pid_ > 0) {
      pid_t r = ::wait4(pid_, &status, WNOHANG, &ru);
      if (r == pid_) {
        pid_ = -1;
        if (usage) *usage = ru;
        Errors();
        // What the program wrote just before it ended is still to be read.
        if (caller && master_ >= 0) *caller += ReadCaller(0);
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 128 + WTERMSIG(status);
      }
      if (Clock::now() > end) return std::nullopt;
      // Keep the caller's side drained so the door never blocks on output.
      const std::string got = master_ >= 0 ? ReadCaller(20) : std::string();
      if (caller) *caller += got;
      std::this_thread::sleep_for(std::chrono::milliseconds(got.empty() ? 10 : 0));
    }
    return std::nullopt;
  }

 private:
  using Clock = std::chrono::steady_clock;
  KivProcess() = default;
  std::string program_ = "kiv";  // another of the built programs on the same terms

  template <typename Setup>
  void Spawn(const std::string& folder, const std::vector<std::string>& args, Setup setup) {
    int errPipe[2];
    if (::pipe2(errPipe, O_CLOEXEC) != 0) return;
    if (program_ == "kiv") {
      ownBar_ = std::make_unique<OwnBar>();
      program_ = ownBar_->Program();
    }
    const std::string program =
        program_.find('/') != std::string::npos ? program_ : std::string(KIV_BIN_DIR) + "/" + program_;
    pid_ = ::fork();
    if (pid_ == 0) {
      setup();
      for (const auto& e : env_) ::putenv(const_cast<char*>(e.c_str()));
      ::dup2(errPipe[1], 2);
      if (::chdir(folder.c_str()) != 0) _exit(127);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      _exit(127);
    }
    ::close(errPipe[1]);
    err_ = errPipe[0];
  }

  static void Collect(int fd, std::string& into, int ms, const std::string& until) {
    if (fd < 0) return;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (!until.empty() && into.find(until) != std::string::npos) return;
      const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, left > 0 ? left : 0) <= 0) return;
      char buf[4096];
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) return;
      into.append(buf, static_cast<size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int err_ = -1;
  std::string errors_;
  std::vector<std::string> env_;
  std::unique_ptr<OwnBar> ownBar_;  // the bar folder of a plain "kiv"
};

// A pseudo-terminal of a given size whose far side the test reads: a
// terminal device to hand to kiv by name, such as the sysop's screen.
class Pty {
 public:
  Pty(int cols, int rows) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
    // Held open here too, so the device reads as connected before kiv opens it
    // and its master does not report a hang-up between kiv's opens.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool Open() const { return slave_ >= 0; }
  const std::string& Path() const { return path_; }
  int Master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// A node folder: NODE<n>.DAT and, unless left out, INFO.<n> as the host game writes it.
inline std::string HandOffText(int player, int port, int baud, int minutes, int graphics) {
  std::string s;
  for (int i = 1; i <= 16; ++i) s += "x\r\n";
  for (int n : {player, port, baud, minutes, graphics}) s += std::to_string(n) + "\r\n";
  return s + "A\r\nB\r\n\r\n";
}

}  // namespace kiv::test
