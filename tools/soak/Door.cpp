/*
 * Forks a program with one end of a socket pair as its standard input and output, and plays the
 * caller on the other end. Take is the one place that reads: it adds to a running byte count and a
 * bounded tail of text, which the timed calls watch to tell new output from old. Sending and
 * waiting for the exit read too, so a program busy writing is not held up. The exit status is
 * collected once and kept, and later signals are held back by it.
 */
#include "Door.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace kiv::soak {

namespace {
constexpr size_t kKeep = 64 * 1024;  // enough to find a prompt in
constexpr int kSocketBuffer = 8192;

int LeftMs(Clock::time_point end) {
  return static_cast<int>(std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count()));
}
}  // namespace

Door::Door(const std::string& program, const std::string& world, int node) {
  int sv[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return;
  for (int s : sv) {
    ::setsockopt(s, SOL_SOCKET, SO_SNDBUF, &kSocketBuffer, sizeof kSocketBuffer);
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &kSocketBuffer, sizeof kSocketBuffer);
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setsid();
    ::dup2(sv[1], 0);
    ::dup2(sv[1], 1);
    // The door's local-only lines (a headless sysop screen) are kept for a look.
    const std::string log = world + "/node" + std::to_string(node) + ".err";
    int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (err >= 0) ::dup2(err, 2);
    if (::chdir(world.c_str()) != 0) _exit(127);
    const std::string n = std::to_string(node);
    ::execl(program.c_str(), program.c_str(), n.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(sv[1]);
  // Non-blocking, so Take can read until nothing is left and Send can turn to reading when the
  // socket is full.
  fd_ = sv[0];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);  // our own end only
}

Door::~Door() {
  // Without a kept exit status the child is still unreaped, so the pid is its own and waitpid
  // leaves no zombie.
  if (pid_ > 0 && !exit_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

void Door::Take(int pollMs) {
  if (fd_ < 0) return;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, pollMs) <= 0) return;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) return;
    count_ += static_cast<size_t>(n);
    received_.append(buf, static_cast<size_t>(n));
    // Trimming waits for twice kKeep, so that not every read moves the text: past 131072 bytes the
    // last 65536 stay. count_ is never cut back.
    if (received_.size() > 2 * kKeep) received_.erase(0, received_.size() - kKeep);
  }
}

bool Door::ReadUntil(const std::string& until, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  // Only what arrives from now on counts: a match already received (the last
  // screen's end) is no answer to a key pressed since.
  const size_t before = count_;
  for (;;) {
    const size_t fresh = std::min(count_ - before, received_.size());
    const size_t from = received_.size() - fresh;
    // A match may begin in older text but must end in new bytes. With 100 bytes held, 2 of them
    // fresh and a 3-byte until, the search starts at 96, and a match there ends on the first fresh
    // byte, 98.
    const size_t overlap = std::min(from, until.empty() ? 0 : until.size() - 1);
    const size_t at = received_.find(until, from - overlap);
    // An empty until is found at from itself and fails this test, so such a call reads until its
    // time is up.
    if (at != std::string::npos && at + until.size() > from) return true;
    if (Clock::now() >= end) return false;
    Take(std::min(20, LeftMs(end)));
  }
}

bool Door::Send(const std::string& bytes, int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  size_t done = 0;
  while (done < bytes.size() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a closed far end into an error return; SIGPIPE would end the calling
    // process.
    ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (Clock::now() >= end) return false;
    pollfd p[1] = {{fd_, POLLOUT | POLLIN, 0}};
    ::poll(p, 1, 20);
    if (p[0].revents & POLLIN) Take(0);
    if (p[0].revents & (POLLHUP | POLLERR)) return false;
  }
  return done == bytes.size();
}

void Door::Drain(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) Take(std::min(20, LeftMs(end)));
}

std::optional<int> Door::FirstByteWithin(int ms) {
  const auto start = Clock::now();
  const size_t before = count_;
  while (count_ == before) {
    const int left = ms - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    if (left <= 0) return std::nullopt;
    Take(std::min(left, 5));
  }
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

void Door::HangUp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void Door::Signal(int sig) {
  if (pid_ > 0 && !exit_) ::kill(pid_, sig);
}

std::optional<int> Door::Wait(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (!exit_ && pid_ > 0) {
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // A SIGKILL gives 128 + 9 = 137.
      exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= end) break;
    Take(5);  // the caller keeps reading, so the door is never held up sending
  }
  return exit_;
}

}  // namespace kiv::soak
