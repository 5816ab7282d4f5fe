// The reader of a page template file: CR LF lines of at most 10240 bytes, and named sections.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx {

/// Lines of a template section, each without its line end (CP932 bytes).
using TextList = std::vector<std::string>;

/// Reads a page template: lines ended by CR LF and the sections between "<NAME>" and "</NAME>"
/// lines. OpenForRead() reads the whole file into memory; a file that cannot be read is reported
/// by OpenForRead() returning false, and reading a closed file finds no lines.
class CTemplateTextFile {
public:
    /// The longest piece that ReadLine() returns; a longer line comes out in pieces of this size.
    static constexpr std::size_t MAX_LINE_BYTES = 10240;

    /// Opens the file named by a CP932 path text for reading; false when it cannot be read.
    [[nodiscard]] bool OpenForRead(std::string_view pathText);
    /// The same for a native path.
    [[nodiscard]] bool OpenNativeForRead(const std::filesystem::path& path);
    /// Reads from bytes in memory instead of a file.
    void OpenBytes(std::string bytes);
    void Close();

    /// The next line: the bytes up to the first CR LF within the next 10240 bytes (the CR LF
    /// skipped), or all of those bytes when they hold no CR LF; trailing white space removed.
    /// false at the end of the file.
    [[nodiscard]] bool ReadLine(std::string& line);

    /// The lines strictly between the first line that contains "<name>" and the next line after
    /// it that contains "</name>" (tags compared without regard to case), read from the start of
    /// the file. true when the closing tag was found; false at the end of the file, with the lines
    /// gathered so far kept (a missing section is empty, an unclosed one runs to the end).
    [[nodiscard]] bool ReadSection(std::string_view name, TextList& lines);

private:
    void CacheLines();
    /// The first cached line at or after from that contains tag (upper case); the line count
    /// when there is none.
    [[nodiscard]] std::size_t FindLineWith(const std::string& tag, std::size_t from) const;

    std::string bytes_;
    std::size_t pos_ = 0;
    /// The file's lines as ReadLine() gives them from the start, and upper-cased copies.
    TextList lines_;
    TextList upperLines_;
    std::vector<std::size_t> lineEnds_;  ///< the read position after each line
    /// For each "<...>" run of the upper-cased lines, the lines that hold it, in order.
    std::unordered_map<std::string, std::vector<std::size_t>> tagLines_;
    bool cached_ = false;
};

}  // namespace kx
