#include "shell/held_text_filter.h"

#include <wx/combobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <cctype>
#include <limits>
#include <utility>

#include "shell/notice_bar.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The key under which a box's toolkit widget holds its filter.
constexpr const char* FILTER_KEY = "kx-held-text-filter";

/// The filter of one box: what it needs to tell the author.
struct HeldTextFilter {
    wxWeakRef<wxWindow> box;
    ItemNameOf itemName;
    wxString field;
};

/// The item filter's box belongs to as the author knows it before the text goes in (a box of the
/// item's own name changes it as the text goes in).
wxString ItemOf(const HeldTextFilter& filter) {
    wxWindow* const box = filter.box.get();
    if (box == nullptr || box->IsBeingDeleted()) return {};
    if (filter.itemName) return filter.itemName();
    if (const auto* top = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(box))) return top->GetTitle();
    return {};
}

/// Tells which characters became '?' or another character in filter's box of item: in the
/// notice bar alone, which touches no text of the toolkit's, so it may be told from within the
/// toolkit's insertion.
void Tell(const HeldTextFilter& filter, const wxString& item, const HeldInsertion& held) {
    wxWindow* const box = filter.box.get();
    if (box == nullptr || box->IsBeingDeleted() || (held.replaced.empty() && held.changed.empty())) return;
    if (NoticeBar* bar = NoticeBarFor(box)) {
        bar->TellCharsReplaced(held.replaced, filter.field.empty() ? FieldNameOf(*box) : filter.field, item, held.changed);
    }
}

/// A one-line box's filter ("insert-text" of GtkEditable, run before the toolkit inserts): a
/// text with characters CP932 cannot hold goes in as it is kept, in place of the text given.
void OnEditableInsert(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer data) {
    auto* filter = static_cast<HeldTextFilter*>(data);
    const std::string_view given(text, length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length));
    const HeldInsertion held = HeldFormOf(given);
    if (held.utf8 == given) return;
    const wxString item = ItemOf(*filter);
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(&OnEditableInsert), data);
    gtk_editable_insert_text(editable, held.utf8.c_str(), static_cast<gint>(held.utf8.size()), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(&OnEditableInsert), data);
    g_signal_stop_emission_by_name(editable, "insert-text");
    Tell(*filter, item, held);
}

/// A multi-line box's filter ("insert-text" of GtkTextBuffer, run before the toolkit inserts):
/// the same, with location moved to the end of what went in, as the toolkit's own insertion
/// leaves it for the code that inserted.
void OnBufferInsert(GtkTextBuffer* buffer, GtkTextIter* location, const gchar* text, gint length, gpointer data) {
    auto* filter = static_cast<HeldTextFilter*>(data);
    const std::string_view given(text, length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length));
    const HeldInsertion held = HeldFormOf(given);
    if (held.utf8 == given) return;
    const wxString item = ItemOf(*filter);
    g_signal_handlers_block_by_func(buffer, reinterpret_cast<gpointer>(&OnBufferInsert), data);
    gtk_text_buffer_insert(buffer, location, held.utf8.c_str(), static_cast<gint>(held.utf8.size()));
    g_signal_handlers_unblock_by_func(buffer, reinterpret_cast<gpointer>(&OnBufferInsert), data);
    g_signal_stop_emission_by_name(buffer, "insert-text");
    Tell(*filter, item, held);
}

void DeleteFilter(gpointer data, GClosure*) { delete static_cast<HeldTextFilter*>(data); }

/// The text of a label or group box as shown, empty for another window.
wxString LabelTextOf(const wxWindow& window) {
    if (dynamic_cast<const wxStaticText*>(&window) == nullptr && dynamic_cast<const wxStaticBox*>(&window) == nullptr) {
        return {};
    }
    return NameOfLabel(window.GetLabel());
}

/// True when name holds no letter of its own: a row number as "(1)".
bool IsNoName(const wxString& name) {
    for (const wxUniChar c : name) {
        if (c.IsAscii() && (std::isdigit(static_cast<unsigned char>(c.GetValue())) != 0 ||
                            std::ispunct(static_cast<unsigned char>(c.GetValue())) != 0 || c == ' ')) {
            continue;
        }
        return false;
    }
    return true;
}

/// The label shown on the left of box on its row, else the nearest just above it.
wxString LabelBeside(const wxWindow& box) {
    const wxWindow* parent = box.GetParent();
    if (parent == nullptr) return {};
    const wxRect place = box.GetScreenRect();
    const int middle = place.GetTop() + place.GetHeight() / 2;
    const wxWindow* left = nullptr;
    const wxWindow* above = nullptr;
    int leftGap = std::numeric_limits<int>::max(), aboveGap = std::numeric_limits<int>::max();
    for (const wxWindow* child : parent->GetChildren()) {
        if (child == &box || !child->IsShown() || dynamic_cast<const wxStaticText*>(child) == nullptr) continue;
        const wxRect label = child->GetScreenRect();
        if (label.GetTop() <= middle && middle <= label.GetBottom() && label.GetRight() <= place.GetLeft() &&
            place.GetLeft() - label.GetRight() < leftGap) {
            left = child;
            leftGap = place.GetLeft() - label.GetRight();
        } else if (label.GetBottom() <= place.GetTop() && label.GetLeft() < place.GetRight() &&
                   place.GetLeft() < label.GetRight() && place.GetTop() - label.GetBottom() < aboveGap) {
            above = child;
            aboveGap = place.GetTop() - label.GetBottom();
        }
    }
    // A label far above belongs to another row.
    if (left != nullptr) return LabelTextOf(*left);
    if (above != nullptr && aboveGap <= place.GetHeight()) return LabelTextOf(*above);
    return {};
}

/// The label of the smallest group box around box: its parent, or a group box among the
/// windows around it that encloses it on the screen.
wxString GroupAround(const wxWindow& box) {
    const wxRect place = box.GetScreenRect();
    for (const wxWindow* inner = &box; inner->GetParent() != nullptr && !inner->IsTopLevel(); inner = inner->GetParent()) {
        const wxWindow* parent = inner->GetParent();
        if (dynamic_cast<const wxStaticBox*>(parent) != nullptr) return LabelTextOf(*parent);
        const wxWindow* smallest = nullptr;
        for (const wxWindow* child : parent->GetChildren()) {
            if (child == inner || !child->IsShown() || dynamic_cast<const wxStaticBox*>(child) == nullptr) continue;
            const wxRect group = child->GetScreenRect();
            if (group.Contains(place) &&
                (smallest == nullptr || group.GetWidth() * group.GetHeight() <
                                            smallest->GetSize().GetWidth() * smallest->GetSize().GetHeight())) {
                smallest = child;
            }
        }
        if (smallest != nullptr) return LabelTextOf(*smallest);
    }
    return {};
}

}  // namespace

HeldInsertion HeldFormOf(std::string_view utf8) {
    return {ToUtf8(ToCp932(utf8)), CharsWithoutCp932Form(utf8, false), CharsHeldAsAnother(utf8)};
}

wxString NameOfLabel(const wxString& label) {
    wxString name = label;
    // "(&C)" after the name, then any other '&' that marks an access key.
    for (std::size_t at = name.find("(&"); at != wxString::npos; at = name.find("(&")) {
        const std::size_t close = name.find(')', at);
        if (close == wxString::npos || close - at > 3) break;
        name.erase(at, close - at + 1);
    }
    name.Replace("&&", wxString(wxUniChar(1)));
    name.Replace("&", "");
    name.Replace(wxString(wxUniChar(1)), "&");
    name.Trim(true).Trim(false);
    while (name.EndsWith(":") || name.EndsWith(wxString::FromUTF8("\xEF\xBC\x9A"))) {
        name.RemoveLast();
        name.Trim(true);
    }
    return name;
}

wxString FieldNameOf(const wxWindow& box) {
    const wxString label = LabelBeside(box);
    if (!label.empty() && !IsNoName(label)) return label;
    const wxString group = GroupAround(box);
    if (group.empty()) return label;
    return label.empty() ? group : group + " " + label;
}

void KeepHeldText(wxWindow& box, ItemNameOf itemName, const wxString& field) {
    GtkWidget* widget = box.GetConnectWidget();
    if (widget != nullptr && GTK_IS_COMBO_BOX(widget)) {
        widget = gtk_combo_box_get_has_entry(GTK_COMBO_BOX(widget)) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
    }
    gpointer instance = nullptr;
    GCallback handler = nullptr;
    if (widget != nullptr && GTK_IS_TEXT_VIEW(widget)) {
        instance = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
        handler = G_CALLBACK(&OnBufferInsert);
    } else if (widget != nullptr && GTK_IS_EDITABLE(widget)) {
        instance = widget;
        handler = G_CALLBACK(&OnEditableInsert);
    }
    if (instance == nullptr || g_object_get_data(G_OBJECT(instance), FILTER_KEY) != nullptr) return;
    auto* filter = new HeldTextFilter{wxWeakRef<wxWindow>(&box), std::move(itemName), field};
    g_object_set_data(G_OBJECT(instance), FILTER_KEY, filter);
    g_signal_connect_data(instance, "insert-text", handler, filter, &DeleteFilter, GConnectFlags{});
}

void KeepHeldTextInBoxesOf(wxWindow& window, const ItemNameOf& itemName) {
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxTextCtrl*>(child) != nullptr || dynamic_cast<wxComboBox*>(child) != nullptr) {
            KeepHeldText(*child, itemName);
        }
        if (!child->IsTopLevel()) KeepHeldTextInBoxesOf(*child, itemName);
    }
}

}  // namespace kx
