#include "shell/notice_bar.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>
#include <wx/weakref.h>

#include <algorithm>
#include <string>

#include "shell/cp932_checks_wx.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The toolkit's label of the bar, which shows its text (within the bar's scrolled area).
GtkLabel* LabelOf(GtkWidget* widget) {
    if (widget == nullptr) return nullptr;
    if (GTK_IS_LABEL(widget)) return GTK_LABEL(widget);
    if (GTK_IS_INFO_BAR(widget)) return LabelOf(gtk_info_bar_get_content_area(GTK_INFO_BAR(widget)));
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* const children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkLabel* label = nullptr;
    for (GList* cell = children; cell != nullptr && label == nullptr; cell = cell->next) {
        label = LabelOf(GTK_WIDGET(cell->data));
    }
    g_list_free(children);
    return label;
}

/// The bar's label moved into an area that scrolls once its text is higher than the area's bound
/// (see NoticeBar::ShowText): the bar never takes more room than that, and its whole text can
/// still be read.
void ScrollLongText(GtkWidget* bar) {
    GtkLabel* const label = LabelOf(bar);
    if (label == nullptr) return;
    GtkWidget* const content = gtk_info_bar_get_content_area(GTK_INFO_BAR(bar));
    GtkWidget* const scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroller), TRUE);
    g_object_ref(label);
    gtk_container_remove(GTK_CONTAINER(gtk_widget_get_parent(GTK_WIDGET(label))), GTK_WIDGET(label));
    gtk_container_add(GTK_CONTAINER(scroller), GTK_WIDGET(label));
    g_object_unref(label);
    gtk_box_pack_start(GTK_BOX(content), scroller, TRUE, TRUE, 0);
    gtk_widget_show_all(scroller);
}

/// A button shown without an access key: "閉じる(_C)" (or the toolkit's stock close button,
/// whose stock label has one) as "閉じる". The bar's close button would take Alt+C from the
/// window's own labels.
void DropAccessKey(GtkWidget* button) {
    GtkButton* const shown = GTK_BUTTON(button);
    if (!gtk_button_get_use_underline(shown)) return;
    const gchar* const label = gtk_button_get_label(shown);
    std::string text;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (gtk_button_get_use_stock(shown)) {
        text = wxGetStockLabel(wxID_CLOSE, wxSTOCK_NOFLAGS).utf8_string();
        gtk_button_set_use_stock(shown, FALSE);
    } else if (label != nullptr) {
        text = label;
        const std::size_t open = text.find("(_");
        if (open != std::string::npos && text.find(')', open) != std::string::npos) {
            text.erase(open, text.find(')', open) - open + 1);
        }
        std::erase(text, '_');
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    while (!text.empty() && text.back() == ' ') text.pop_back();
    gtk_button_set_use_underline(shown, FALSE);
    gtk_button_set_label(shown, text.c_str());
}

/// Makes every button within widget (the bar's close button among them) one that a click never
/// gives the keys to: the keys stay where the author typed, and nothing leaves the window with
/// the keys nowhere when the bar closes under the click.
void ButtonsTakeNoKeys(GtkWidget* widget) {
    if (GTK_IS_BUTTON(widget)) {
        gtk_widget_set_focus_on_click(widget, FALSE);
        gtk_widget_set_can_focus(widget, FALSE);
        DropAccessKey(widget);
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

/// Puts bar in the layout of window: at the top, or in a dialog at the bottom, below its buttons,
/// so that the bar moves none of them.
void PlaceInLayout(wxWindow& window, NoticeBar& bar) {
    const bool bottom = dynamic_cast<wxDialog*>(&window) != nullptr;
    wxSizer* const sizer = window.GetSizer();
    auto* box = dynamic_cast<wxBoxSizer*>(sizer);
    if (box != nullptr && box->GetOrientation() == wxVERTICAL) {
        if (bottom) {
            box->Add(&bar, 0, wxEXPAND);
        } else {
            box->Insert(0, &bar, 0, wxEXPAND);
        }
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (!bottom) column->Add(&bar, 0, wxEXPAND);
    if (sizer != nullptr) column->Add(sizer, 1, wxEXPAND);
    if (bottom) column->Add(&bar, 0, wxEXPAND);
    window.SetSizer(column, false);
}

/// The most lines of text the bar shows at once; a longer text scrolls.
constexpr int MOST_LINES = 5;

}  // namespace

NoticeBar::NoticeBar(wxWindow* parent) : wxInfoBar(parent) {
    Hide();
    // A long text wraps within the window's width, and scrolls beyond MOST_LINES lines.
    if (GtkLabel* label = LabelOf(GetHandle())) {
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_xalign(label, 0.0F);
        gtk_label_set_yalign(label, 0.0F);
        ScrollLongText(GetHandle());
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
    m_places.clear();
    ShowText(text, icon);
}

void NoticeBar::ShowText(const wxString& text, int icon) {
    // The characters told scroll beyond a few lines, however many; a warning shows whole.
    if (GtkLabel* label = LabelOf(GetHandle())) {
        if (GtkWidget* const scroller = gtk_widget_get_ancestor(GTK_WIDGET(label), GTK_TYPE_SCROLLED_WINDOW)) {
            gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scroller), -1);
            gtk_scrolled_window_set_max_content_height(
                GTK_SCROLLED_WINDOW(scroller), m_places.empty() ? -1 : MOST_LINES * GetCharHeight() + GetCharHeight() / 2);
        }
    }
    m_text = text;
    m_icon = icon;
    InvalidateBestSize();
    ShowMessage(text, icon);
    // The bar's buttons come with its message.
    if (GtkWidget* const bar = GetHandle()) ButtonsTakeNoKeys(bar);
    FitDialogToTheBar();
}

void NoticeBar::FitDialogToTheBar() {
    // A dialog grows downward by the bar (below its buttons) rather than squeeze its controls or
    // move them, and shrinks back as the bar goes.
    wxWindow* const window = GetParent();
    if (dynamic_cast<wxDialog*>(window) == nullptr) return;
    InvalidateBestSize();
    const int height = IsShown() ? GetBestSize().GetHeight() : 0;
    if (height == m_grownBy) return;
    const wxSize now = window->GetSize();
    window->SetSize(now.GetWidth(), now.GetHeight() + height - m_grownBy);
    m_grownBy = height;
    window->Layout();
}

void NoticeBar::TellCharsReplaced(std::u32string_view chars, const wxString& field, const wxString& item,
                                  std::u32string_view changed) {
    std::vector<ReplacedChars> told = IsShown() ? m_places : std::vector<ReplacedChars>();
    auto place = std::find_if(told.begin(), told.end(),
                              [&](const ReplacedChars& p) { return p.field == field && p.item == item; });
    if (place == told.end()) place = told.insert(told.end(), ReplacedChars{field, item, {}, {}});
    for (const char32_t c : chars) {
        if (place->chars.find(c) == std::u32string::npos) place->chars += c;
    }
    for (const char32_t c : changed) {
        if (place->changed.find(c) == std::u32string::npos) place->changed += c;
    }
    m_places = std::move(told);
    ShowText(CharsReplacedMessage(m_places), wxICON_INFORMATION);
}

void NoticeBar::Dismiss() {
    m_places.clear();
    m_text.clear();
    wxInfoBar::Dismiss();
    FitDialogToTheBar();
}

wxSize NoticeBar::DoGetBestSize() const {
    GtkWidget* const widget = GetHandle();
    if (widget == nullptr) return wxInfoBar::DoGetBestSize();
    gint least = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &least, &natural);
    const int width = std::max(GetParent()->GetClientSize().GetWidth(), static_cast<int>(least));
    // The scrolled area around the text asks no height of its own for the width it gets: it
    // takes the height of the text at the width the bar leaves it, up to its bound.
    if (GtkLabel* label = LabelOf(widget)) {
        GtkWidget* const scroller = gtk_widget_get_ancestor(GTK_WIDGET(label), GTK_TYPE_SCROLLED_WINDOW);
        if (scroller != nullptr) {
            gint labelLeast = 0, labelNatural = 0;
            gtk_widget_get_preferred_width(GTK_WIDGET(label), &labelLeast, &labelNatural);
            const int labelWidth = std::max(1, width - (least - labelLeast));
            gint needed = 0, neededNatural = 0;
            gtk_widget_get_preferred_height_for_width(GTK_WIDGET(label), labelWidth, &needed, &neededNatural);
            const int bound = gtk_scrolled_window_get_max_content_height(GTK_SCROLLED_WINDOW(scroller));
            gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(scroller),
                                                       bound < 0 ? neededNatural : std::min(neededNatural, bound));
        }
    }
    gint height = 0, naturalHeight = 0;
    gtk_widget_get_preferred_height_for_width(widget, width, &height, &naturalHeight);
    return {least, naturalHeight};
}

void NoticeBar::PassOn() {
    const auto* dialog = dynamic_cast<const wxDialog*>(GetParent());
    if (dialog == nullptr) return;
    NoticeBar* const under = NoticeBarFor(WindowUnder(*dialog));
    if (under == nullptr || under == this) return;
    if (!m_places.empty()) {
        for (const ReplacedChars& place : m_places) under->TellCharsReplaced(place.chars, place.field, place.item, place.changed);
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
    PlaceInLayout(*window, *bar);
    return bar;
}

void TellNotice(wxWindow* where, const wxString& text, int icon) {
    if (NoticeBar* bar = NoticeBarFor(where)) bar->Tell(text, icon);
}

}  // namespace kx
