// libjpeg's error handling as our JPEG routines use it: an error returns to the caller by
// longjmp instead of ending the program, and nothing is printed.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace kx {

/// libjpeg's error manager with the place to return to on an error; warnings (a damaged or cut
/// short file) are counted.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int warnings = 0;
};

/// Fills errors for cinfo's use: errors longjmp to errors.jump, messages are dropped.
void InstallJpegErrorManager(JpegErrorManager& errors);

}  // namespace kx
