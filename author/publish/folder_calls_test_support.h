// Test helper: a test run again in a process of its own under the library that records and
// answers the calls that put files on the disk and name them (folder_calls_preload.cpp).
#pragma once

#include "document/preloaded_case_test_support.h"

namespace kx::testing {

/// Whether this process runs under the library that records and answers the folder calls.
inline bool UnderFolderCalls() { return UnderPreloadedLibrary(KX_FOLDER_CALLS_PRELOAD); }

/// Runs the current test again in a process of its own under that library; the test passes
/// when that run does.
inline void RunUnderFolderCalls() { RunCaseUnderPreloadedLibrary(KX_FOLDER_CALLS_PRELOAD); }

}  // namespace kx::testing
