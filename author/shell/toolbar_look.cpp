#include "shell/toolbar_look.h"

#include <memory>

#include <wx/event.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

#include "gui/gtk_calls.h"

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

constexpr unsigned STYLE_PROVIDER_PRIORITY_APPLICATION = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION

/// The style sheet, given to the screen once for every compact toolbar; null without one.
void* CompactStyleProvider() {
    static void* const provider = [] () -> void* {
        using ProviderNew = void* (*)();
        using LoadFromData = int (*)(void*, const char*, long, void**);
        using DefaultScreen = void* (*)();
        using AddForScreen = void (*)(void*, void*, unsigned);
        const auto providerNew = ToolkitFunction<ProviderNew>("gtk_css_provider_new");
        const auto load = ToolkitFunction<LoadFromData>("gtk_css_provider_load_from_data");
        const auto screen = ToolkitFunction<DefaultScreen>("gdk_screen_get_default");
        const auto add = ToolkitFunction<AddForScreen>("gtk_style_context_add_provider_for_screen");
        if (providerNew == nullptr || load == nullptr || screen == nullptr || add == nullptr || screen() == nullptr) {
            return nullptr;
        }
        void* made = providerNew();
        if (made == nullptr || load(made, COMPACT_TOOLBAR_CSS, -1, nullptr) == 0) return nullptr;
        add(screen(), made, STYLE_PROVIDER_PRIORITY_APPLICATION);
        return made;  // kept for the life of the program, as the screen keeps it
    }();
    return provider;
}

}  // namespace

bool UseCompactToolBarButtons(wxToolBar& bar) {
    using SetName = void (*)(void*, const char*);
    const auto setName = ToolkitFunction<SetName>("gtk_widget_set_name");
    void* widget = bar.GetHandle();
    if (setName == nullptr || widget == nullptr || CompactStyleProvider() == nullptr) return false;
    setName(widget, COMPACT_TOOLBAR_NAME);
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
            struct Allocation {
                int x, y, width, height;
            };
            using GetAllocation = void (*)(void*, Allocation*);
            using SizeAllocate = void (*)(void*, Allocation*);
            const auto get = ToolkitFunction<GetAllocation>("gtk_widget_get_allocation");
            const auto allocate = ToolkitFunction<SizeAllocate>("gtk_widget_size_allocate");
            void* widget = bar.GetHandle();
            if (get == nullptr || allocate == nullptr || widget == nullptr || *again) return;
            *again = true;
            // An allocation equal to the last one is not laid out anew: a pixel wider first.
            Allocation kept{};
            get(widget, &kept);
            Allocation wider = kept;
            wider.width += 1;
            allocate(widget, &wider);
            allocate(widget, &kept);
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
