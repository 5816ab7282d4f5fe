// Test helper: pages written by the authoring program's own Web save, for the builder's tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kx::testing {

/// Starts KXAuthor (in a child process, under the display of the test) and saves one passing
/// quiz as a Web page with SCORM output under each name into folder, through its menu command.
/// True when every page and its structure file were written.
bool WriteAuthoredPages(const std::filesystem::path& folder, const std::vector<std::string>& names);

}  // namespace kx::testing
