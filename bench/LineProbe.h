#pragma once
// What the line benchmark needs to watch a running program from outside: a
// child on a pseudo-terminal or a socket, its processor time and wake-ups
// read from /proc, and its system calls counted by strace.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace linebench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

inline double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A program started with its standard input and output on the caller's
// side of a pseudo-terminal or a socket, standard error thrown away.
class Child {
 public:
  enum class Wire { Pty, Socket };
  Child(Wire wire, const std::string& folder, const std::vector<std::string>& argv) {
    int far = -1;
    std::string slave;
    if (wire == Wire::Pty) {
      fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) return;
      slave = ptsname(fd_);
    } else {
      int sv[2];
      if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return;
      fd_ = sv[0];
      far = sv[1];
    }
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int s = far;
      if (wire == Wire::Pty) {
        s = open(slave.c_str(), O_RDWR);
        if (s < 0) _exit(126);
        ioctl(s, TIOCSCTTY, 0);
      }
      dup2(s, 0);
      dup2(s, 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      if (chdir(folder.c_str()) != 0) _exit(127);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    if (far >= 0) close(far);
    started_ = Clock::now();
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  Clock::time_point StartedAt() const { return started_; }

  // Reads for up to ms, or until `done` says the bytes so far are enough.
  template <typename Done>
  bool ReadUntil(std::string& got, int ms, Done done) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done(got)) {
      const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
      if (left <= 0) return false;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return false;
      char buf[8192];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return false;
      got.append(buf, static_cast<size_t>(n));
    }
    return true;
  }
  std::string ReadFor(int ms) {
    std::string got;
    ReadUntil(got, ms, [](const std::string&) { return false; });
    return got;
  }
  void Send(const std::string& bytes) { (void)!write(fd_, bytes.data(), bytes.size()); }

  // The exit code (-1 when it did not end in time) and its resource use.
  int Wait(int ms, rusage* usage = nullptr) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (pid_ > 0 && Clock::now() < end) {
      int status = 0;
      rusage ru{};
      if (wait4(pid_, &status, WNOHANG, &ru) == pid_) {
        pid_ = -1;
        if (usage) *usage = ru;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      ReadFor(10);  // keep the line drained
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  Clock::time_point started_;
};

inline std::vector<int> Threads(pid_t pid) {
  std::vector<int> tids;
  DIR* d = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (!d) return tids;
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.') tids.push_back(std::atoi(e->d_name));
  closedir(d);
  return tids;
}

// Processor time of every thread of a process so far, in nanoseconds.
inline double CpuNs(pid_t pid) {
  double total = 0;
  for (int tid : Threads(pid)) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
    double ns = 0;
    if (in >> ns) total += ns;
  }
  return total;
}

// How often the main thread has been switched in: it went to sleep and woke.
inline long MainThreadSwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  std::string line;
  long n = 0;
  while (std::getline(in, line))
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
      n += std::atol(line.substr(line.find(':') + 1).c_str());
  return n;
}

inline bool HavePerf() {
  return std::system("perf stat -e raw_syscalls:sys_enter -- true >/dev/null 2>&1") == 0;
}

// System calls per thread of a running process, counted by the kernel's
// tracepoints through perf (the process runs at its own speed meanwhile):
// all of them, and the writes to descriptor 1, the caller's line.
struct ThreadCalls {
  double all = 0, wireWrites = 0;
};

class PerfCount {
 public:
  explicit PerfCount(pid_t pid) : pid_(pid), file_("/tmp/linebench-perf." + std::to_string(getpid())) {
    tracer_ = fork();
    if (tracer_ == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      const std::string p = std::to_string(pid);
      execlp("perf", "perf", "stat", "-x,", "-o", file_.c_str(), "--per-thread", "-e", "raw_syscalls:sys_enter",
             "-e", "syscalls:sys_enter_write", "--filter", "fd == 1", "-e", "syscalls:sys_enter_sendto", "--filter",
             "fd == 1", "-p", p.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    usleep(300000);  // perf has attached
    started_ = Clock::now();
  }
  // Counts per thread id, and the seconds counted.
  std::map<int, ThreadCalls> Stop(double& seconds) {
    seconds = MsSince(started_) / 1000 + 0.3;
    kill(tracer_, SIGINT);
    waitpid(tracer_, nullptr, 0);
    std::map<int, ThreadCalls> counts;
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
      // comm-tid,count,,event,...
      const size_t c1 = line.find(',');
      if (c1 == std::string::npos) continue;
      const size_t dash = line.rfind('-', c1);
      if (dash == std::string::npos) continue;
      const int tid = std::atoi(line.c_str() + dash + 1);
      const double n = std::atof(line.c_str() + c1 + 1);
      if (line.find("raw_syscalls:sys_enter") != std::string::npos) counts[tid].all += n;
      else if (line.find("sys_enter_write") != std::string::npos || line.find("sys_enter_sendto") != std::string::npos)
        counts[tid].wireWrites += n;
    }
    std::remove(file_.c_str());
    return counts;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_;
  std::string file_;
  pid_t tracer_ = -1;
  Clock::time_point started_;
};

}  // namespace linebench
