/*
 * Builds the results window's caption around the searched text, which must already be CP932 and
 * goes in unescaped.
 */
#include "shell/find_dialog_texts.h"

namespace kx {

std::string FindReportCaption(std::string_view searched) {
    static const std::string of = Cp932Literal(u8"の");
    std::string caption = "\"";
    caption.append(searched);
    caption += "\"";
    caption += of;
    caption += FIND_REPORT_CAPTION;
    return caption;
}

}  // namespace kx
