// Timing prints of the program's start-up, for a look at where its time goes: with the
// environment variable KX_STARTUP_TRACE set, each step writes to the error output the time
// since the process started and since the step before.
#pragma once

namespace kx {

/// Writes "start-up: step: at T ms (+D ms)" when KX_STARTUP_TRACE is set; nothing otherwise.
void TraceStartup(const char* step);

}  // namespace kx
