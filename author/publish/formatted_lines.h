// Files written from a list of lines, some of them formatted with one argument each.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kx {

/// format with every "%s" and "%d" replaced by arg (inserted as it is) and every "%%" by one
/// percent sign; any other '%' is copied. CP932 safe: no trail byte is a '%'.
[[nodiscard]] std::string FormatLineArgument(std::string_view format, std::string_view arg);

/// The text of lines, each followed by CR LF. A line whose first character is '@' is formatted
/// (without that character) with the next argument of args not yet used; when args has run out
/// it is formatted with an empty text. Other lines are taken as they are.
[[nodiscard]] std::string ComposeFormattedLines(std::span<const std::string> lines,
                                                std::span<const std::string> args);

/// Writes ComposeFormattedLines(lines, args) to the file of the path text, replacing an existing
/// file through a temporary file renamed over it, so a failed write leaves the old file as it
/// was. 0 on success, -1 when the file could not be written.
[[nodiscard]] int WriteFormattedLines(std::string_view path, std::span<const std::string> lines,
                                      std::span<const std::string> args);

/// Writes text to the file of the path text in the same way. False when it could not be
/// written; an existing file keeps its permissions.
[[nodiscard]] bool ReplaceFileText(std::string_view path, std::string_view text);

}  // namespace kx
