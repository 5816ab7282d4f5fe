/*
 * Serves the error report window with functions that keep no state of their own. A jump takes the
 * kind and record index stored in a line, looks up the item's present tree index and sends that to
 * the main window.
 */
#include "checks/error_list.h"

#include <cstdint>

#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"

namespace kx {

int FindLongestReportLine(const std::deque<ReportEntry>& list) {
    int longest = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The strict comparison keeps the first of equally long lines; the test for -1 lets entry
        // 0 in even when its text is empty.
        if (longest < 0 ||
            list[i].Text.size() > list[static_cast<std::size_t>(longest)].Text.size()) {
            longest = static_cast<int>(i);
        }
    }
    return longest;
}

std::pair<int, int> PlaceReportWindow(int left, int top, int maximisedWidth, int maximisedHeight) {
    constexpr int kSlack = 16;
    // With a width of 1024, 1040 stays and 1041 becomes 1024. Negative coordinates pass unchanged.
    if (left - kSlack > maximisedWidth) left = maximisedWidth;
    if (top - kSlack > maximisedHeight) top = maximisedHeight;
    return {left, top};
}

ReportJump JumpToReportLine(CKXAuthorDoc* doc, const std::deque<ReportEntry>& list, int line) {
    if (doc == nullptr) return ReportJump::NoDocument;
    if (line < 0 || static_cast<std::size_t>(line) >= list.size()) return ReportJump::NoItem;
    const ReportEntry& entry = list[static_cast<std::size_t>(line)];
    const int index = doc->FindItemIndex(entry.Kind, entry.RecordIndex);
    if (index < 0) return ReportJump::NoItem;
    doc->m_pApp->Host().SendToFrame(WM_KX_SELECT_ITEM, static_cast<std::uintptr_t>(index), 0);
    return ReportJump::Selected;
}

}  // namespace kx
