#include "shell/startup_trace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kx {
namespace {

double MonotonicMs(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// When the process started, in milliseconds of the boot-time clock (/proc/self/stat, field 22).
double ProcessStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 22 && (fields >> field); ++i) {
    }
    return std::strtod(field.c_str(), nullptr) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace

void TraceStartup(const char* step) {
    static const bool enabled = std::getenv("KX_STARTUP_TRACE") != nullptr;
    if (!enabled) return;
    static const double start = ProcessStartMs();
    static double last = 0.0;
    const double now = MonotonicMs(CLOCK_BOOTTIME) - start;
    std::fprintf(stderr, "start-up: %-32s at %7.1f ms (+%6.1f ms)\n", step, now, now - last);
    last = now;
}

}  // namespace kx
