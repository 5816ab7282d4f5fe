#include "questions/whole_rows_list.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include "questions/wizard_page_dlg.h"

#include <algorithm>
#include <memory>

#include <gtk/gtk.h>

namespace kx {
namespace {

/// What the toolkit shows of list: its rows' height, the height that shows them and the height
/// the list was given, once the toolkit has laid it out; false before that, or for an empty list.
struct ShownRows {
    int rowHeight = 0;
    int shownHeight = 0;
    int listHeight = 0;
};

bool ReadShownRows(const wxListBox& list, ShownRows& out) {
    if (list.IsEmpty() || !list.IsShownOnScreen()) return false;
    GtkWidget* scrolled = list.GetHandle();
    GtkWidget* view = scrolled != nullptr ? gtk_bin_get_child(GTK_BIN(scrolled)) : nullptr;
    GtkAdjustment* vertical =
        scrolled != nullptr ? gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scrolled)) : nullptr;
    if (view == nullptr || vertical == nullptr) return false;
    GtkTreePath* first = gtk_tree_path_new_first();
    GdkRectangle row{};
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(view), first, nullptr, &row);
    gtk_tree_path_free(first);
    out = {row.height, static_cast<int>(gtk_adjustment_get_page_size(vertical)), gtk_widget_get_allocated_height(scrolled)};
    return out.rowHeight > 0 && out.shownHeight > 0 && out.listHeight > 0;
}

/// The fitting of one list: the height it was last given, until the toolkit has laid it out so.
struct Fitting {
    int pendingHeight = 0;
    int rounds = 0;
    bool done = false;
};

/// The fitting of a list that first grows to show all its rows, then shows whole rows.
struct GrowingFitting : Fitting {
    bool grown = false;
};

/// One step of fitting list to whole rows; done once it shows whole rows (or cannot).
void FitToWholeRows(wxListBox& list, Fitting& fitting) {
    ShownRows shown;
    if (!ReadShownRows(list, shown)) return;
    // A height given is measured only once the toolkit has laid the list out with it.
    if (fitting.pendingHeight != 0 && shown.listHeight != fitting.pendingHeight) return;
    fitting.pendingHeight = 0;
    const int cut = shown.shownHeight % shown.rowHeight;
    constexpr int MAX_ROUNDS = 3;  // a theme that never gives whole rows is left as it is
    if (cut == 0 || shown.shownHeight < shown.rowHeight || ++fitting.rounds > MAX_ROUNDS) {
        fitting.done = true;
        return;
    }
    // The list takes that height and no more from its sizer.
    const int height = shown.listHeight - cut;
    list.SetMinSize(wxSize(list.GetMinSize().x, height));
    if (wxSizer* sizer = list.GetContainingSizer()) {
        if (wxSizerItem* item = sizer->GetItem(&list)) item->SetProportion(0);
    }
    fitting.pendingHeight = height;
    if (wxWindow* parent = list.GetParent()) parent->Layout();
}

/// One step of making list show all its rows; done once it does (or cannot be measured again).
void GrowToAllRows(wxListBox& list, Fitting& fitting) {
    ShownRows shown;
    if (!ReadShownRows(list, shown)) return;
    if (fitting.pendingHeight != 0 && shown.listHeight != fitting.pendingHeight) return;
    fitting.pendingHeight = 0;
    const int needed = static_cast<int>(list.GetCount()) * shown.rowHeight;
    constexpr int MAX_ROUNDS = 3;
    if (shown.shownHeight >= needed || ++fitting.rounds > MAX_ROUNDS) {
        fitting.done = true;
        return;
    }
    // A wizard's pages share one page area, which does not follow a page's sizer: the list keeps
    // its height there.
    wxWindow* top = wxGetTopLevelParent(&list);
    if (top == nullptr || dynamic_cast<CWizardFrameDlg*>(top) != nullptr) {
        fitting.done = true;
        return;
    }
    const int height = shown.listHeight + needed - shown.shownHeight;
    list.SetMinSize(wxSize(list.GetMinSize().x, height));
    fitting.pendingHeight = height;
    // The window grows by what its sizer now needs, and keeps what it had beyond that.
    top->InvalidateBestSize();
    const wxSize best = top->GetBestSize();
    const wxSize now = top->GetSize();
    if (best.y > now.y || best.x > now.x) {
        top->SetMinSize(wxSize(std::max(best.x, top->GetMinSize().x), std::max(best.y, top->GetMinSize().y)));
        top->SetSize(wxSize(std::max(best.x, now.x), std::max(best.y, now.y)));
    }
    top->Layout();
}

/// One step of making list show all its rows where its window can grow, then whole rows in what
/// it has (in a wizard, or beyond what the window may take).
void GrowThenFitToWholeRows(wxListBox& list, GrowingFitting& fitting) {
    if (!fitting.grown) {
        GrowToAllRows(list, fitting);
        if (!fitting.done) return;
        static_cast<Fitting&>(fitting) = Fitting{};
        fitting.grown = true;
    }
    FitToWholeRows(list, fitting);
}

/// Runs step on list when the program is idle until the fitting is done.
template <class State, class Step>
void FitWhenIdle(wxListBox& list, Step step) {
    // Measured when the program is idle: the list is laid out then, whether it shows at once or
    // on a later page.
    auto fitting = std::make_shared<State>();
    list.Bind(wxEVT_IDLE, [&list, fitting, step](wxIdleEvent& event) {
        event.Skip();
        if (!fitting->done) step(list, *fitting);
    });
}

}  // namespace

void ShowAllRows(wxListBox& list) { FitWhenIdle<GrowingFitting>(list, GrowThenFitToWholeRows); }

void KeepWholeRows(wxListBox& list) { FitWhenIdle<Fitting>(list, FitToWholeRows); }

}  // namespace kx
