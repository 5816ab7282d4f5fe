#include "shell/notice_bar.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <algorithm>

#include "shell/cp932_checks_wx.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The toolkit's label of the bar, which shows its text.
GtkLabel* LabelOf(GtkWidget* bar) {
    if (bar == nullptr || !GTK_IS_INFO_BAR(bar)) return nullptr;
    GtkWidget* content = gtk_info_bar_get_content_area(GTK_INFO_BAR(bar));
    GList* const children = gtk_container_get_children(GTK_CONTAINER(content));
    GtkLabel* label = nullptr;
    for (GList* cell = children; cell != nullptr && label == nullptr; cell = cell->next) {
        if (GTK_IS_LABEL(cell->data)) label = GTK_LABEL(cell->data);
    }
    g_list_free(children);
    return label;
}

/// Makes every button within widget (the bar's close button among them) one that a click never
/// gives the keys to: the keys stay where the author typed, and nothing leaves the window with
/// the keys nowhere when the bar closes under the click.
void ButtonsTakeNoKeys(GtkWidget* widget) {
    if (GTK_IS_BUTTON(widget)) {
        gtk_widget_set_focus_on_click(widget, FALSE);
        gtk_widget_set_can_focus(widget, FALSE);
    }
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer) { ButtonsTakeNoKeys(child); }, nullptr);
    }
}

/// The window under dialog: its owner's, or the program's main window.
wxWindow* WindowUnder(const wxDialog& dialog) {
    wxWindow* under = dialog.GetParent() != nullptr ? wxGetTopLevelParent(dialog.GetParent()) : nullptr;
    if (under == nullptr) under = wxTheApp->GetTopWindow();
    return under != &dialog ? under : nullptr;
}

/// Puts bar in the layout of window, at its top.
void PlaceAtTheTop(wxWindow& window, NoticeBar& bar) {
    wxSizer* const sizer = window.GetSizer();
    auto* box = dynamic_cast<wxBoxSizer*>(sizer);
    if (box != nullptr && box->GetOrientation() == wxVERTICAL) {
        box->Insert(0, &bar, 0, wxEXPAND);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(&bar, 0, wxEXPAND);
    if (sizer != nullptr) column->Add(sizer, 1, wxEXPAND);
    window.SetSizer(column, false);
}

}  // namespace

NoticeBar::NoticeBar(wxWindow* parent) : wxInfoBar(parent) {
    Hide();
    // A long text wraps within the window's width.
    if (GtkLabel* label = LabelOf(GetHandle())) {
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_xalign(label, 0.0F);
    }
    // The bar's height follows the window's width. (The window's handlers outlive the bar, a
    // child of the window, while the window goes.)
    const wxWeakRef<NoticeBar> bar(this);
    parent->Bind(wxEVT_SIZE, [bar](wxSizeEvent& event) {
        event.Skip();
        if (bar && bar->IsShown()) bar->InvalidateBestSize();
    });
    if (auto* dialog = dynamic_cast<wxDialog*>(parent)) {
        dialog->Bind(wxEVT_SHOW, [bar, dialog](wxShowEvent& event) {
            event.Skip();
            if (!bar || event.GetEventObject() != dialog || event.IsShown() || !bar->IsShown()) return;
            if (dialog->GetReturnCode() == wxID_OK) bar->PassOn();
            bar->Dismiss();
        });
    }
}

void NoticeBar::Tell(const wxString& text, int icon) {
    m_chars.clear();
    m_text = text;
    m_icon = icon;
    InvalidateBestSize();
    ShowMessage(text, icon);
    // The bar's buttons come with its message.
    if (GtkWidget* const bar = GetHandle()) ButtonsTakeNoKeys(bar);
    // A dialog laid out to fit grows by the bar rather than squeeze its controls.
    wxWindow* const window = GetParent();
    if (dynamic_cast<wxDialog*>(window) != nullptr && window->GetSizer() != nullptr) {
        const wxSize need = window->GetSizer()->ComputeFittingWindowSize(window);
        const wxSize now = window->GetSize();
        if (need.y > now.y || need.x > now.x) window->SetSize(std::max(need.x, now.x), std::max(need.y, now.y));
    }
}

void NoticeBar::TellCharsReplaced(std::u32string_view chars) {
    std::u32string told = IsShown() ? m_chars : std::u32string();
    for (const char32_t c : chars) {
        if (told.find(c) == std::u32string::npos) told += c;
    }
    Tell(CharsReplacedMessage(told), wxICON_INFORMATION);
    m_chars = std::move(told);
}

void NoticeBar::Dismiss() {
    m_chars.clear();
    m_text.clear();
    wxInfoBar::Dismiss();
}

wxSize NoticeBar::DoGetBestSize() const {
    GtkWidget* const widget = GetHandle();
    if (widget == nullptr) return wxInfoBar::DoGetBestSize();
    gint least = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &least, &natural);
    const int width = std::max(GetParent()->GetClientSize().GetWidth(), static_cast<int>(least));
    gint height = 0, naturalHeight = 0;
    gtk_widget_get_preferred_height_for_width(widget, width, &height, &naturalHeight);
    return {least, naturalHeight};
}

void NoticeBar::PassOn() {
    const auto* dialog = dynamic_cast<const wxDialog*>(GetParent());
    if (dialog == nullptr) return;
    NoticeBar* const under = NoticeBarFor(WindowUnder(*dialog));
    if (under == nullptr || under == this) return;
    if (!m_chars.empty()) {
        under->TellCharsReplaced(m_chars);
    } else {
        under->Tell(m_text, m_icon);
    }
}

NoticeBar* NoticeBarFor(wxWindow* where) {
    wxWindow* window = where != nullptr ? wxGetTopLevelParent(where) : wxTheApp->GetTopWindow();
    // A dialog that has gone (its text taken after it closed) stands for the window under it.
    while (auto* dialog = dynamic_cast<wxDialog*>(window)) {
        if (dialog->IsShown() && !dialog->IsBeingDeleted()) break;
        window = WindowUnder(*dialog);
    }
    if (window == nullptr || window->IsBeingDeleted()) return nullptr;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* bar = dynamic_cast<NoticeBar*>(child)) return bar;
    }
    auto* bar = new NoticeBar(window);
    PlaceAtTheTop(*window, *bar);
    return bar;
}

void TellNotice(wxWindow* where, const wxString& text, int icon) {
    if (NoticeBar* bar = NoticeBarFor(where)) bar->Tell(text, icon);
}

}  // namespace kx
