// The messages the page writer shows when a page file cannot be written.
#pragma once

#include <string>
#include <string_view>

#include "pagegen/page_sink.h"

namespace kx {

/// The message for a page file error of that cause, naming the page (CP932).
[[nodiscard]] std::string PageFileErrorMessage(PageFileError::Cause cause, std::string_view pagePath,
                                               int systemError = 0);

/// The message for a folder whose file names cannot be read, naming the folder (CP932).
[[nodiscard]] std::string FolderNamesUnreadMessage(std::string_view folder);

}  // namespace kx
