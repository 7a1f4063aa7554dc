#pragma once

// How the kernel schedules the calling thread: its niceness and the length of the turns on a core
// it asks for.

#include <cstdint>

struct TThreadScheduling {
    int niceness = 0;
    // The length of turns: asked for, 0 means the kernel's default; read back, the length the
    // kernel gives the thread, or 0 from kernels before 6.12, which keep none per thread.
    std::uint64_t sliceNanoseconds = 0;
};

// Sets the calling thread's scheduling; where the kernel refuses the whole, the niceness alone.
// False when even that is refused.
bool SetThisThreadsScheduling(const TThreadScheduling &scheduling);
TThreadScheduling ThisThreadsScheduling();
