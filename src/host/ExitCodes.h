#pragma once
// What the bar tells the host game when it ends. The host reads only three
// answers: the Insty Pod, a player file that could not be opened for the
// caller's record, and everything else. A halt on a damaged file or a
// run-time error shows its own number on the screens and in ERROR.LOG and
// ends with 0.
namespace kiv::host {

inline constexpr int kExitInstyPod = 3;
inline constexpr int kExitNoPlayerFile = 1;

// The exit code for the code the program ended with.
inline int HostExitCode(int end) { return end == kExitInstyPod || end == kExitNoPlayerFile ? end : 0; }

}  // namespace kiv::host
