#include "shell/toolbar_look.h"

#include <memory>

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The name the compact toolbars carry, which the style sheet below selects them by.
constexpr const char* COMPACT_TOOLBAR_NAME = "kx-compact-toolbar";

/// A toolbar button: its picture with two pixels around it and the theme's frame, and a
/// separator as thin as its line.
constexpr const char* COMPACT_TOOLBAR_CSS =
    "#kx-compact-toolbar { padding: 1px; }\n"
    "#kx-compact-toolbar toolbutton > button { padding: 2px; min-width: 0; min-height: 0; }\n"
    "#kx-compact-toolbar separator { margin: 0 2px; }\n";

/// The style sheet, given to the screen once for every compact toolbar; null without one.
GtkCssProvider* CompactStyleProvider() {
    static GtkCssProvider* const provider = []() -> GtkCssProvider* {
        GdkScreen* screen = gdk_screen_get_default();
        if (screen == nullptr) return nullptr;
        GtkCssProvider* made = gtk_css_provider_new();
        if (made == nullptr || !gtk_css_provider_load_from_data(made, COMPACT_TOOLBAR_CSS, -1, nullptr)) return nullptr;
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(made),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return made;  // kept for the life of the program, as the screen keeps it
    }();
    return provider;
}

}  // namespace

bool UseCompactToolBarButtons(wxToolBar& bar) {
    GtkWidget* widget = bar.GetHandle();
    if (widget == nullptr || CompactStyleProvider() == nullptr) return false;
    gtk_widget_set_name(widget, COMPACT_TOOLBAR_NAME);
    bar.InvalidateBestSize();
    return true;
}

void RedrawBarWhenResized(wxToolBar& bar) {
    // Set while the bar is given its allocation again, whose own size event must not start
    // another round.
    auto again = std::make_shared<bool>(false);
    bar.Bind(wxEVT_SIZE, [&bar, again](wxSizeEvent& event) {
        event.Skip();
        if (*again) return;
        bar.CallAfter([&bar, again] {
            GtkWidget* widget = bar.GetHandle();
            if (widget == nullptr || *again) return;
            *again = true;
            // An allocation equal to the last one is not laid out anew: a pixel wider first.
            GtkAllocation kept{};
            gtk_widget_get_allocation(widget, &kept);
            GtkAllocation wider = kept;
            wider.width += 1;
            gtk_widget_size_allocate(widget, &wider);
            gtk_widget_size_allocate(widget, &kept);
            *again = false;
        });
    });
}

void GiveToolsTheirTexts(wxToolBar& bar, const wxMenuBar* menus) {
    for (size_t pos = 0; pos < bar.GetToolsCount(); ++pos) {
        wxToolBarToolBase* tool = bar.GetToolByPos(static_cast<int>(pos));
        if (tool == nullptr || !tool->IsButton()) continue;
        if (tool->GetLongHelp().empty() && menus != nullptr) {
            if (const wxMenuItem* item = menus->FindItem(tool->GetId())) tool->SetLongHelp(item->GetHelp());
        }
        if (tool->GetLabel().empty() && !tool->GetShortHelp().empty()) tool->SetLabel(tool->GetShortHelp());
    }
}

}  // namespace kx
