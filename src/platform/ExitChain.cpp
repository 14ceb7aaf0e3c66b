/*
 * Keeps exit routines as a stack of slot-numbered entries, which Run empties from the back while
 * carrying one exit code through them. Halt and RunError leave by throwing, so local objects are
 * unwound before the catcher calls Run.
 */
#include "platform/ExitChain.h"

#include <algorithm>
#include <exception>
#include <new>

namespace kiv::platform {

void Halt(int code) { throw ProgramEnd{code}; }

int ExitChain::Install(Routine r) {
  int slot = nextSlot_++;
  entries_.push_back({slot, std::move(r)});
  return slot;
}

void ExitChain::Remove(int slot) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [slot](const Entry& e) { return e.slot == slot; }),
                 entries_.end());
}

bool ExitChain::Empty() const { return entries_.empty(); }

int ExitChain::Run(int code) {
  while (!entries_.empty()) {
    // Moved out and popped before the call: a routine that throws is not run twice, and one that
    // calls Install or Remove cannot invalidate itself.
    Routine r = std::move(entries_.back().routine);
    entries_.pop_back();
    try {
      r();
    } catch (const ProgramEnd& e) {
      code = e.code;
    } catch (const std::bad_alloc&) {
      code = kHeapOverflow;  // the rest of the chain still runs: the other records are saved
    } catch (const std::exception&) {
      code = kUnexpectedFault;
    }
  }
  return code;
}

void RunError(int number, const std::function<void(const std::string&)>& report) {
  if (report) report("Runtime error " + std::to_string(number));
  Halt(number);
}

}  // namespace kiv::platform
