#pragma once

// How the kernel schedules the calling thread: its niceness and the length of the turns on a core
// it asks for.

#include <cstdint>

struct TThreadScheduling {
    int niceness = 0;
    // 0 is the kernel's default; kernels before 6.12 keep no length of their own and report 0.
    std::uint64_t sliceNanoseconds = 0;
};

// Sets the calling thread's scheduling; where the kernel refuses the whole, the niceness alone.
// False when even that is refused.
bool SetThisThreadsScheduling(const TThreadScheduling &scheduling);
TThreadScheduling ThisThreadsScheduling();
