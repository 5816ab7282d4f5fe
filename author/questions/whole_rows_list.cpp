#include "questions/whole_rows_list.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

#include <dlfcn.h>

#include <memory>

namespace kx {
namespace {

/// The toolkit's function name as type F; null when the running program has no such function.
template <typename F>
F Toolkit(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

/// The height of list's rows and the height that shows them, once the toolkit has laid the
/// list out; false before that, for an empty list, or without the toolkit's calls.
bool ShownRows(const wxListBox& list, int& rowHeight, int& shownHeight) {
    struct Rectangle {
        int x, y, width, height;
    };
    using Child = void* (*)(void*);
    using Adjustment = void* (*)(void*);
    using PageSize = double (*)(void*);
    using FirstPath = void* (*)();
    using FreePath = void (*)(void*);
    using BackgroundArea = void (*)(void*, void*, void*, Rectangle*);
    static const auto child = Toolkit<Child>("gtk_bin_get_child");
    static const auto adjustment = Toolkit<Adjustment>("gtk_scrolled_window_get_vadjustment");
    static const auto pageSize = Toolkit<PageSize>("gtk_adjustment_get_page_size");
    static const auto firstPath = Toolkit<FirstPath>("gtk_tree_path_new_first");
    static const auto freePath = Toolkit<FreePath>("gtk_tree_path_free");
    static const auto backgroundArea = Toolkit<BackgroundArea>("gtk_tree_view_get_background_area");
    if (child == nullptr || adjustment == nullptr || pageSize == nullptr || firstPath == nullptr ||
        freePath == nullptr || backgroundArea == nullptr || list.IsEmpty() || !list.IsShownOnScreen()) {
        return false;
    }
    void* scrolled = list.GetHandle();
    void* view = scrolled != nullptr ? child(scrolled) : nullptr;
    void* vertical = scrolled != nullptr ? adjustment(scrolled) : nullptr;
    if (view == nullptr || vertical == nullptr) return false;
    void* first = firstPath();
    Rectangle row{};
    backgroundArea(view, first, nullptr, &row);
    freePath(first);
    rowHeight = row.height;
    shownHeight = static_cast<int>(pageSize(vertical));
    return rowHeight > 0 && shownHeight > 0;
}

/// Shrinks list to whole rows when it can be measured; true once it shows whole rows.
bool FitToWholeRows(wxListBox& list) {
    int rowHeight = 0;
    int shownHeight = 0;
    if (!ShownRows(list, rowHeight, shownHeight)) return false;
    const int cut = shownHeight % rowHeight;
    if (cut == 0 || shownHeight < rowHeight) return true;
    // The list takes that height and no more from its sizer.
    const wxSize size = list.GetSize();
    list.SetMinSize(wxSize(list.GetMinSize().x, size.y - cut));
    if (wxSizer* sizer = list.GetContainingSizer()) {
        if (wxSizerItem* item = sizer->GetItem(&list)) item->SetProportion(0);
    }
    list.SetSize(wxSize(size.x, size.y - cut));
    if (wxWindow* parent = list.GetParent()) parent->Layout();
    return false;  // measured again once the toolkit has the new height
}

}  // namespace

void KeepWholeRows(wxListBox& list) {
    // Measured when the program is idle: the list is laid out then, whether it shows at once or
    // on a later page.
    auto whole = std::make_shared<bool>(false);
    list.Bind(wxEVT_IDLE, [&list, whole](wxIdleEvent& event) {
        event.Skip();
        if (!*whole) *whole = FitToWholeRows(list);
    });
}

}  // namespace kx
