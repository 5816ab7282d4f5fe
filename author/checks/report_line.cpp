/*
 * Fills a line format and appends the result to a caller's report list, with ItemReportLines
 * putting one item's position and count ahead of each line's own arguments.
 */
#include "checks/report_line.h"

#include <utility>
#include <vector>

namespace kx {

std::string FormatReportText(std::string_view format, std::span<const std::string_view> args) {
    std::string out;
    out.reserve(format.size() + 64);
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool placeholder = format[i] == '%' && i + 1 < format.size() &&
                                 (format[i + 1] == 'd' || format[i + 1] == 's');
        // With no argument left the '%' is copied alone and its letter follows in the next round:
        // "%d/%d" given only "4" yields "4/%d".
        if (placeholder && next != args.end()) {
            out += *next++;
            // Skips the letter; inserted text is not scanned again, so a "%s" inside an argument
            // stays literal.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void AddReportLine(std::deque<ReportEntry>& list, int kind, int recordIndex,
                   std::string_view text) {
    ReportEntry entry;
    entry.Kind = kind;
    entry.RecordIndex = recordIndex;
    entry.Reserved = 0;
    entry.Text = text;
    list.push_back(std::move(entry));
}

// Keeps a reference to list, which must outlive this object.
ItemReportLines::ItemReportLines(std::deque<ReportEntry>& list, int kind, int recordIndex, int item,
                                 std::size_t itemCount)
    : m_list(list),
      m_kind(kind),
      m_recordIndex(recordIndex),
      m_number(std::to_string(item + 1)),
      m_count(std::to_string(itemCount)) {}

void ItemReportLines::Add(std::string_view format, std::initializer_list<std::string_view> args) {
    // The position and the count come first; args follow them.
    std::vector<std::string_view> all{m_number, m_count};
    // Item 3 of 16 with "%d/%d: %s" and "x" gives "4/16: x".
    all.insert(all.end(), args.begin(), args.end());
    AddReportLine(m_list, m_kind, m_recordIndex, FormatReportText(format, all));
}

}  // namespace kx
