#pragma once
// How the program's memory is kept: one process serves one caller with two
// threads, so the line's thread shares the main heap instead of reserving
// an arena of its own (its pages and its address space).
namespace kiv::platform {

struct ProcessMemory {
  ProcessMemory();  // before any second thread starts
};

}  // namespace kiv::platform
