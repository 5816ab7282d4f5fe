// Preloaded into the test's X server only (LD_PRELOAD, through on_virtual_display.sh's
// KX_DISPLAY_CLOCK_AHEAD): the server's clock, which it reads from the machine's monotonic clock
// in milliseconds and gives every event as a 32-bit time, stands past 2^31 ms, as on a machine up
// 25 to 49 days. A minute past it plus the machine's time up, which keeps it short of the wrap
// at 2^32 ms on a machine up less than 24 days.
#include <dlfcn.h>
#include <time.h>

namespace {

/// 2^31 ms and a minute, in seconds.
constexpr time_t kAhead = 2147484 + 60;

using ClockGetTime = int (*)(clockid_t, struct timespec*);

}  // namespace

extern "C" int clock_gettime(clockid_t clock, struct timespec* time) {
    static const auto real = reinterpret_cast<ClockGetTime>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int result = real(clock, time);
    if (result == 0 && (clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_MONOTONIC_RAW)) {
        time->tv_sec += kAhead;
    }
    return result;
}
