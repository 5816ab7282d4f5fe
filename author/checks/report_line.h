// Lines of the error list: filling a line format and appending an entry.
#pragma once

#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "document/app_state_types.h"

namespace kx {

/// format with each "%d" and "%s" replaced by the next of args, in order (numbers are given as
/// their decimal text). A placeholder without an argument left stays as it is; "%" followed by
/// anything else is copied. CP932 safe: no trail byte is a '%'.
[[nodiscard]] std::string FormatReportText(std::string_view format,
                                           std::span<const std::string_view> args);
[[nodiscard]] inline std::string FormatReportText(std::string_view format,
                                                  std::initializer_list<std::string_view> args) {
    return FormatReportText(format, std::span<const std::string_view>(args.begin(), args.size()));
}

/// Appends one entry to list: the item's kind and record index, Reserved 0, and text, cut to
/// the entry's 255 bytes on a character boundary when it is longer.
void AddReportLine(std::deque<ReportEntry>& list, int kind, int recordIndex, std::string_view text);

/// The lines of one item check: every format starts with the item's 1-based position and the
/// number of items of the tree, and every line carries the item's kind and record index.
class ItemReportLines {
public:
    /// item: the 0-based tree position; itemCount: the nodes of the tree.
    ItemReportLines(std::deque<ReportEntry>& list, int kind, int recordIndex, int item,
                    std::size_t itemCount);

    /// One line of format, filled with the position, the count and then args.
    void Add(std::string_view format, std::initializer_list<std::string_view> args);

private:
    std::deque<ReportEntry>& m_list;
    int m_kind;
    int m_recordIndex;
    std::string m_number;
    std::string m_count;
};

}  // namespace kx
