/*
 * Builds the whole text of a file in memory from lines and arguments, then puts it on disk in one
 * replacement. WriteFormattedLines joins the two halves, so the target is not touched until every
 * line is composed. The functions share no state, and its -1 comes from the file step alone.
 */
#include "publish/formatted_lines.h"

#include <filesystem>
#include <system_error>

#include "archive/archive.h"
#include "path/path_codec.h"

namespace kx {

namespace fs = std::filesystem;

std::string FormatLineArgument(std::string_view format, std::string_view arg) {
    std::string out;
    out.reserve(format.size() + arg.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char next = format[i + 1];
            if (next == 's' || next == 'd') {
                // The argument is appended and not scanned again, so "%s" with "50%d" gives
                // "50%d".
                out += arg;
                ++i;
                continue;
            }
            if (next == '%') {
                out += '%';
                // Skipping the second sign keeps it from starting a placeholder: "%%s" gives "%s".
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::string ComposeFormattedLines(std::span<const std::string> lines,
                                  std::span<const std::string> args) {
    std::string out;
    std::size_t nextArg = 0;
    for (const std::string& line : lines) {
        if (line.starts_with('@')) {
            const std::string_view arg = nextArg < args.size() ? std::string_view(args[nextArg]) : "";
            // Each '@' line uses up one argument, even without a placeholder in it, so later lines
            // keep their places.
            ++nextArg;
            out += FormatLineArgument(std::string_view(line).substr(1), arg);
        } else {
            out += line;
        }
        out += "\r\n";
    }
    return out;
}

bool ReplaceFileText(std::string_view path, std::string_view text) {
    const fs::path target = NativePath(path);
    if (target.empty()) return false;
    std::error_code ec;
    // Read before the write, because afterwards the path names the new file with its own
    // permissions.
    const fs::file_status old = fs::status(target, ec);
    try {
        Archive file = Archive::CreateForWriting(target);
        file.WriteBytes(text.data(), text.size());
        file.Close();
    } catch (const ArchiveError&) {
        return false;
    }
    // The temporary file was made for this user alone: give the file its old permissions back.
    if (fs::is_regular_file(old)) fs::permissions(target, old.permissions(), ec);
    return true;
}

int WriteFormattedLines(std::string_view path, std::span<const std::string> lines,
                        std::span<const std::string> args) {
    return ReplaceFileText(path, ComposeFormattedLines(lines, args)) ? 0 : -1;
}

}  // namespace kx
