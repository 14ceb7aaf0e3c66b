// The line benchmark's baselines, as small as a door could be, so that the
// figures of kiv are set against what the machine costs at the least:
//   line_baseline echo             echoes every byte on standard input
//   line_baseline replay LIST FILE reads every file named in LIST, writes
//                                  FILE's bytes in one write, then waits
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

void RawStdin() {
  termios t{};
  if (tcgetattr(0, &t) != 0) return;
  cfmakeraw(&t);
  tcsetattr(0, TCSANOW, &t);
}

int Echo() {
  char b[256];
  for (;;) {
    ssize_t n = read(0, b, sizeof b);
    if (n <= 0) return 0;
    if (write(1, b, static_cast<size_t>(n)) != n) return 0;
  }
}

// Reads a whole file into buf (up to size); the bytes read, or -1.
long ReadAll(const char* path, char* buf, size_t size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long total = 0;
  for (ssize_t n; (n = read(fd, buf + total, size - static_cast<size_t>(total))) > 0;) total += n;
  close(fd);
  return total;
}

int Replay(const char* list, const char* bytes) {
  RawStdin();
  static char names[1 << 16], data[1 << 20];
  long n = ReadAll(list, names, sizeof names - 1);
  if (n < 0) return 1;
  names[n] = 0;
  for (char* line = std::strtok(names, "\n"); line; line = std::strtok(nullptr, "\n")) ReadAll(line, data, sizeof data);
  long size = ReadAll(bytes, data, sizeof data);
  if (size < 0 || write(1, data, static_cast<size_t>(size)) != size) return 1;
  pause();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "echo") == 0) return Echo();
  if (argc >= 4 && std::strcmp(argv[1], "replay") == 0) return Replay(argv[2], argv[3]);
  std::fprintf(stderr, "usage: line_baseline echo | replay LIST FILE\n");
  return 2;
}
