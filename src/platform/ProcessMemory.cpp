/*
 * Caps glibc's malloc at one arena, shared by every thread.
 */
#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace kiv::platform {

ProcessMemory::ProcessMemory() { ::mallopt(M_ARENA_MAX, 1); }

}  // namespace kiv::platform
