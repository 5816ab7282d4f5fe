/*
 * Turns a libjpeg error into a jump to the caller's setjmp, which must be set before a libjpeg
 * call can fail.
 */
#include "pagegen/jpeg_errors.h"

namespace kx {
namespace {

[[noreturn]] void ReturnOnError(j_common_ptr cinfo) {
    // The cast holds because pub is the first member of JpegErrorManager.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void CountWarning(j_common_ptr cinfo, int level) {
    if (level < 0) ++reinterpret_cast<JpegErrorManager*>(cinfo->err)->warnings;
}

void IgnoreMessage(j_common_ptr) {}

}  // namespace

void InstallJpegErrorManager(JpegErrorManager& errors) {
    // Must come first: it fills in all the default handlers and would overwrite ours.
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ReturnOnError;
    errors.pub.emit_message = CountWarning;
    errors.pub.output_message = IgnoreMessage;
    errors.warnings = 0;
}

}  // namespace kx
