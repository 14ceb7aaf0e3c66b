#pragma once
// Program end and exit procedures. Halt(code) throws ProgramEnd; main catches
// it and runs the exit chain: each routine once, newest first. A routine may
// itself halt (a run-time error in the orderly end) or fail with an
// exception; the chain goes on with the next routine and the newest code
// wins (a failure's is that of the run-time error it stands for).
#include <functional>
#include <string>
#include <vector>

namespace kiv::platform {

// The run-time errors that stand for failures no code path halts on.
constexpr int kHeapOverflow = 203;
constexpr int kUnexpectedFault = 216;

struct ProgramEnd {
  int code = 0;
};

[[noreturn]] void Halt(int code);

class ExitChain {
 public:
  using Routine = std::function<void()>;
  // Puts a routine in front of the chain; returns its slot for Remove.
  int Install(Routine r);
  // Takes a routine out without running it (the orderly end unhooks itself).
  void Remove(int slot);
  // Runs every routine still installed, newest first; returns the exit code.
  int Run(int code);
  bool Empty() const;

 private:
  struct Entry {
    int slot;
    Routine routine;
  };
  std::vector<Entry> entries_;
  int nextSlot_ = 1;
};

// Reports "Runtime error N" through the given writer and halts with N.
[[noreturn]] void RunError(int number, const std::function<void(const std::string&)>& report);

}  // namespace kiv::platform
