#pragma once
// Waiting in the kernel for a whole-file lock that another open holds, with
// a deadline: the waiters queue on the lock and the next one has it the
// moment it is let go, instead of each looking again after a pause.

namespace kiv::platform {

// Takes the exclusive lock of this open on fd, waiting up to ms milliseconds
// of real time. 0 when held, 5 (access denied) when another open kept it
// for the whole wait; a file system without such locks counts as held.
int WaitForWholeLock(int fd, int ms);

}  // namespace kiv::platform
