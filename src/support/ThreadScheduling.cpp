#include "ThreadScheduling.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The kernel's scheduling attributes, first version; the C library declares no wrapper.
struct TSchedAttr {
    std::uint32_t size = sizeof(TSchedAttr);
    std::uint32_t policy = SCHED_OTHER;
    std::uint64_t flags = 0;
    std::int32_t nice = 0;
    std::uint32_t priority = 0;
    std::uint64_t runtime = 0; // for a time-sharing thread: the length of its turns
    std::uint64_t deadline = 0;
    std::uint64_t period = 0;
};

} // namespace

bool SetThisThreadsScheduling(const TThreadScheduling &scheduling)
{
    TSchedAttr attr;
    attr.nice = scheduling.niceness;
    attr.runtime = scheduling.sliceNanoseconds;
    if (syscall(SYS_sched_setattr, 0, &attr, 0) == 0)
        return true;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), scheduling.niceness) == 0;
}

TThreadScheduling ThisThreadsScheduling()
{
    TSchedAttr attr;
    if (syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0)
        return {getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), 0};
    return {attr.nice, attr.runtime};
}
