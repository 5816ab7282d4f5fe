#include "gui/gtk_calls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/display_time.h"

#include <gtk/gtk.h>
// Xlib's macros (None, Success, KeyPress, ...) stay in this file.
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
// The connection's resource mask, which Xlib's public header keeps private; its min and max
// macros would stand in for std::min and std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace kx {
namespace {

/// The toolkit's tooltip windows that are shown now.
std::vector<GtkWidget*> ShownToolTipWindows() {
    std::vector<GtkWidget*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* cell = windows; cell != nullptr; cell = cell->next) {
        auto* window = static_cast<GtkWidget*>(cell->data);
        if (gtk_window_get_type_hint(GTK_WINDOW(window)) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            gtk_widget_get_visible(window)) {
            shown.push_back(window);
        }
    }
    g_list_free(windows);
    return shown;
}

void CollectLabels(GtkWidget* widget, std::vector<std::string>& out) {
    if (GTK_IS_LABEL(widget)) {
        if (const char* value = gtk_label_get_text(GTK_LABEL(widget))) out.emplace_back(value);
        return;
    }
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* list = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* cell = list; cell != nullptr; cell = cell->next) CollectLabels(static_cast<GtkWidget*>(cell->data), out);
    g_list_free(list);
}

}  // namespace

bool ToolkitWindowShownModal(void* window) {
    if (!GTK_IS_WINDOW(window)) return false;
    return gtk_widget_get_visible(GTK_WIDGET(window)) && gtk_window_get_modal(GTK_WINDOW(window));
}

bool HideToolkitToolTips() {
    const std::vector<GtkWidget*> shown = ShownToolTipWindows();
    for (GtkWidget* window : shown) gtk_widget_hide(window);
    return !shown.empty();
}

bool ToolkitToolTipShown() { return !ShownToolTipWindows().empty(); }

std::vector<std::string> ShownToolkitToolTipTexts() {
    std::vector<std::string> texts;
    for (GtkWidget* window : ShownToolTipWindows()) CollectLabels(window, texts);
    return texts;
}

std::vector<void*> SuspendToolkitToolTips(void* widget) {
    struct Walk {
        std::vector<void*> stopped;
        static void Visit(GtkWidget* child, gpointer self) {
            auto& walk = *static_cast<Walk*>(self);
            if (gtk_widget_get_has_tooltip(child)) {
                gtk_widget_set_has_tooltip(child, FALSE);
                walk.stopped.push_back(g_object_ref(child));
            }
            // Internal children too: a spin box's entry or a toolbar's items carry their own.
            if (GTK_IS_CONTAINER(child)) gtk_container_forall(GTK_CONTAINER(child), &Visit, self);
        }
    } walk;
    if (widget == nullptr) return {};
    Walk::Visit(GTK_WIDGET(widget), &walk);
    return walk.stopped;
}

void ResumeToolkitToolTips(const std::vector<void*>& widgets) {
    for (void* widget : widgets) {
        gtk_widget_set_has_tooltip(GTK_WIDGET(widget), TRUE);
        g_object_unref(widget);
    }
}

namespace {

/// The screen rectangle of a shown toolkit window; empty when it has none.
GdkRectangle WindowRect(GdkWindow* gdkWindow) {
    GdkRectangle rect{};
    if (gdkWindow == nullptr) return rect;
    gdk_window_get_origin(gdkWindow, &rect.x, &rect.y);
    rect.width = gdk_window_get_width(gdkWindow);
    rect.height = gdk_window_get_height(gdkWindow);
    return rect;
}

/// Lets every click on the toolkit window fall through to the window under it.
void LetClicksThrough(GdkWindow* gdkWindow) {
    cairo_region_t* empty = cairo_region_create();
    gdk_window_input_shape_combine_region(gdkWindow, empty, 0, 0);
    cairo_region_destroy(empty);
}

/// Moves the toolkit window beside the pointer: right of the pointer's picture, its middle at
/// the pointer's height, or left of the pointer where the screen's work area ends first. Only an
/// X display places windows by screen position; elsewhere the window stays where the toolkit put
/// it, and so does a tooltip shown while the pointer is outside its window (one asked for from
/// the keyboard).
void PlaceBesidePointer(GdkWindow* gdkWindow, GdkWindow* ownerGdkWindow) {
    GdkDisplay* shownOn = gdk_window_get_display(gdkWindow);
    if (!GDK_IS_X11_DISPLAY(shownOn)) return;
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(shownOn));
    if (pointer == nullptr) return;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    const GdkRectangle owner = WindowRect(ownerGdkWindow);
    if (x < owner.x || y < owner.y || x >= owner.x + owner.width || y >= owner.y + owner.height) return;
    GdkRectangle area{};
    gdk_monitor_get_workarea(gdk_display_get_monitor_at_point(shownOn, x, y), &area);
    const GdkRectangle tip = WindowRect(gdkWindow);
    const int size = static_cast<int>(gdk_display_get_default_cursor_size(shownOn));
    // The pointer's picture reaches right and down from its hot spot.
    int left = x + size;
    if (left + tip.width > area.x + area.width) left = x - size / 2 - tip.width;
    left = std::max(area.x, std::min(left, area.x + area.width - tip.width));
    const int top = std::max(area.y, std::min(y - tip.height / 2, area.y + area.height - tip.height));
    gdk_window_move(gdkWindow, left, top);
}

/// A window the toolkit maps: a tooltip's clicks fall through and it moves beside the pointer.
void PlaceIfToolTip(void* window, void* /*data*/) {
    if (gtk_window_get_type_hint(GTK_WINDOW(window)) != GDK_WINDOW_TYPE_HINT_TOOLTIP) return;
    if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window))) {
        LetClicksThrough(gdkWindow);
        // The toolkit makes the tooltip's window belong to the window of its widget.
        if (GtkWindow* ownerWindow = gtk_window_get_transient_for(GTK_WINDOW(window))) {
            PlaceBesidePointer(gdkWindow, gtk_widget_get_window(GTK_WIDGET(ownerWindow)));
        }
    }
}

/// The emission hooks are kept per signal: the id of a widget's signal ("map", "unmap").
unsigned WidgetSignal(const char* name) { return g_signal_lookup(name, GTK_TYPE_WIDGET); }

unsigned MapSignal() { return WidgetSignal("map"); }

/// Calls each(window, data) after the handler of the widgets' signal whenever a window of the
/// toolkit emits it; returns the hook (0 for no signal).
unsigned long WhenToolkitWindowsEmit(unsigned signal, void (*each)(void* window, void* data), void* data) {
    if (signal == 0) return 0;
    struct Listener {
        void (*each)(void*, void*);
        void* data;
        static gboolean Run(GSignalInvocationHint*, guint count, const GValue* values, gpointer self) {
            auto& listener = *static_cast<Listener*>(self);
            void* window = count > 0 ? g_value_get_object(values) : nullptr;
            if (GTK_IS_WINDOW(window)) listener.each(window, listener.data);
            return TRUE;  // stays for the next emissions
        }
    };
    return g_signal_add_emission_hook(signal, 0, &Listener::Run, new Listener{each, data},
                                      [](gpointer self) { delete static_cast<Listener*>(self); });
}

}  // namespace

unsigned long PlaceToolkitToolTipsBesidePointer() { return WhenToolkitWindowsMap(&PlaceIfToolTip, nullptr); }

void StopPlacingToolkitToolTips(unsigned long placement) { StopWatchingToolkitWindows(placement); }

std::vector<std::vector<int>> ShownToolkitToolTipRects() {
    std::vector<std::vector<int>> rects;
    for (GtkWidget* window : ShownToolTipWindows()) {
        const GdkRectangle rect = WindowRect(gtk_widget_get_window(window));
        rects.push_back({rect.x, rect.y, rect.width, rect.height});
    }
    return rects;
}

// The toolkit's stock items and its menu items with pictures are deprecated, but the toolkit's
// own dialogs still label their buttons from the stock items, and wx makes its menu items with
// pictures as such items: these calls are the one way to reach either.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

void RelabelToolkitStockItems(const std::vector<StockButtonLabel>& labels) {
    for (const StockButtonLabel& entry : labels) {
        GtkStockItem item{};
        if (!gtk_stock_lookup(entry.stockId.c_str(), &item)) continue;
        // The toolkit copies the record: the strings need only live through the call. The
        // label is final, so it is not looked up in the toolkit's own catalogue again.
        GtkStockItem relabelled = item;
        relabelled.stock_id = const_cast<char*>(entry.stockId.c_str());
        relabelled.label = const_cast<char*>(entry.label.c_str());
        relabelled.translation_domain = nullptr;
        gtk_stock_add(&relabelled, 1);
    }
}

std::string ToolkitStockLabel(const char* stockId) {
    GtkStockItem item{};
    if (!gtk_stock_lookup(stockId, &item) || item.label == nullptr) return {};
    return item.label;
}

bool ShowMenuItemPicture(void* menuItemWidget) {
    if (!GTK_IS_IMAGE_MENU_ITEM(menuItemWidget)) return false;
    gtk_image_menu_item_set_always_show_image(GTK_IMAGE_MENU_ITEM(menuItemWidget), TRUE);
    return true;
}

G_GNUC_END_IGNORE_DEPRECATIONS

std::vector<std::string> ToolkitLabelsIn(void* widget) {
    std::vector<std::string> labels;
    if (widget != nullptr) CollectLabels(GTK_WIDGET(widget), labels);
    return labels;
}

namespace {

/// The first widget in widget and its children (internal ones too) for which found holds.
GtkWidget* FindWidget(void* widget, const std::function<bool(GtkWidget*)>& found) {
    struct Search {
        const std::function<bool(GtkWidget*)>& found;
        GtkWidget* match = nullptr;
        static void Visit(GtkWidget* child, gpointer self) {
            auto& search = *static_cast<Search*>(self);
            if (search.match != nullptr) return;
            if (search.found(child)) {
                search.match = child;
            } else if (GTK_IS_CONTAINER(child)) {
                gtk_container_forall(GTK_CONTAINER(child), &Visit, self);
            }
        }
    } search{found};
    if (widget != nullptr) Search::Visit(GTK_WIDGET(widget), &search);
    return search.match;
}

}  // namespace

std::string ToolkitTypeName(void* instance) {
    if (instance == nullptr) return {};
    const char* name = g_type_name_from_instance(static_cast<GTypeInstance*>(instance));
    return name != nullptr ? name : "";
}

void KeepKeysOffToolkitLabels(void* window) {
    static_cast<void>(FindWidget(window, [](GtkWidget* widget) {
        if (GTK_IS_LABEL(widget)) gtk_widget_set_can_focus(widget, FALSE);
        return false;  // every widget is looked at
    }));
}

bool ClickToolkitButton(void* widget, const std::string& text) {
    GtkWidget* button = FindWidget(widget, [&](GtkWidget* candidate) {
        if (!GTK_IS_BUTTON(candidate) || !gtk_widget_is_sensitive(candidate)) return false;
        const std::vector<std::string> labels = ToolkitLabelsIn(candidate);
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    });
    if (button == nullptr) return false;
    gtk_button_clicked(GTK_BUTTON(button));
    return true;
}

bool ToolkitPictureShownIn(void* widget) {
    return FindWidget(widget, [](GtkWidget* candidate) {
               return GTK_IS_IMAGE(candidate) && gtk_widget_get_visible(candidate) &&
                      gtk_image_get_storage_type(GTK_IMAGE(candidate)) != GTK_IMAGE_EMPTY;
           }) != nullptr;
}

unsigned long ConnectToolkitSignal(void* instance, const char* signal, void (*handler)(), void* data) {
    if (instance == nullptr) return 0;
    return g_signal_connect_data(instance, signal, handler, data, nullptr, static_cast<GConnectFlags>(0));
}

namespace {

/// The object's data of that name; null when it has none.
void* ToolkitObjectData(void* instance, const char* name) {
    return instance != nullptr ? g_object_get_data(G_OBJECT(instance), name) : nullptr;
}

}  // namespace

bool MarkToolkitObjectOnce(void* instance, const char* name) {
    if (instance == nullptr || ToolkitObjectData(instance, name) != nullptr) return false;
    g_object_set_data(G_OBJECT(instance), name, instance);
    return true;
}

void* ToolkitFrameLabel(void* frame) {
    if (!GTK_IS_FRAME(frame)) return nullptr;
    return gtk_frame_get_label_widget(GTK_FRAME(frame));
}

void* ToolkitFocusWidget(void* window) {
    if (!GTK_IS_WINDOW(window)) return nullptr;
    return gtk_window_get_focus(GTK_WINDOW(window));
}

bool ToolkitWidgetWithin(void* widget, void* outer) {
    if (widget == nullptr || outer == nullptr) return false;
    return widget == outer || gtk_widget_is_ancestor(GTK_WIDGET(widget), GTK_WIDGET(outer));
}

bool IsToolkitKeyPress(const void* event) {
    return event != nullptr && gdk_event_get_event_type(static_cast<const GdkEvent*>(event)) == GDK_KEY_PRESS;
}

namespace {

/// The key and the modifiers of the key press the toolkit is handling now; none when it handles
/// no key press.
struct PressedKey {
    guint key = 0;
    GdkModifierType state{};
};
/// The kept key press MoveToolkitFocusAsKey moves the keys for now; null while it moves none.
void* g_heldKeyGiven = nullptr;

std::optional<PressedKey> ToolkitKeyPressNow() {
    // A kept key moves the keys as that key's move, whatever event the toolkit handles when the
    // move is made (the page moves them late, in the middle of the let-go of Shift on a busy
    // machine).
    GdkEvent* event = g_heldKeyGiven == nullptr ? gtk_get_current_event() : nullptr;
    const auto* handled = event != nullptr ? event : static_cast<const GdkEvent*>(g_heldKeyGiven);
    if (handled == nullptr) return std::nullopt;
    PressedKey press;
    const bool known = IsToolkitKeyPress(handled) && gdk_event_get_keyval(handled, &press.key) &&
                       gdk_event_get_state(handled, &press.state);
    if (event != nullptr) gdk_event_free(event);
    return known ? std::optional<PressedKey>(press) : std::nullopt;
}

}  // namespace

bool MoveToolkitFocusAsKey(void* window, int direction, void* event) {
    if (!GTK_IS_WIDGET(window) || event == nullptr) return false;
    void* const before = g_heldKeyGiven;
    g_heldKeyGiven = event;
    const bool moved = gtk_widget_child_focus(GTK_WIDGET(window), static_cast<GtkDirectionType>(direction)) != 0;
    g_heldKeyGiven = before;
    return moved;
}

void* ToolkitKeyPressNowCopy() {
    GdkEvent* event = gtk_get_current_event();
    if (event != nullptr && !IsToolkitKeyPress(event)) {
        gdk_event_free(event);
        return nullptr;
    }
    return event;
}

bool IsSameToolkitKeyPress(const void* a, const void* b) {
    if (!IsToolkitKeyPress(a) || !IsToolkitKeyPress(b)) return false;
    const auto* first = static_cast<const GdkEvent*>(a);
    const auto* second = static_cast<const GdkEvent*>(b);
    guint keyA = 0, keyB = 0;
    guint16 codeA = 0, codeB = 0;
    return gdk_event_get_time(first) == gdk_event_get_time(second) && gdk_event_get_keyval(first, &keyA) &&
           gdk_event_get_keyval(second, &keyB) && keyA == keyB && gdk_event_get_keycode(first, &codeA) &&
           gdk_event_get_keycode(second, &codeB) && codeA == codeB;
}

void FreeToolkitEvent(void* event) {
    if (event != nullptr) gdk_event_free(static_cast<GdkEvent*>(event));
}

void ClearToolkitDefaultButton(void* window) {
    if (GTK_IS_WINDOW(window)) gtk_window_set_default(GTK_WINDOW(window), nullptr);
}

bool ActivateToolkitDefaultButton(void* window) {
    return GTK_IS_WINDOW(window) && gtk_window_activate_default(GTK_WINDOW(window)) != 0;
}

bool ToolkitEventIsEnterKey() {
    const std::optional<PressedKey> press = ToolkitKeyPressNow();
    return press && (press->key == GDK_KEY_Return || press->key == GDK_KEY_KP_Enter || press->key == GDK_KEY_ISO_Enter);
}

bool ToolkitEventIsTabKey() {
    const std::optional<PressedKey> press = ToolkitKeyPressNow();
    return press && (press->key == GDK_KEY_Tab || press->key == GDK_KEY_KP_Tab || press->key == GDK_KEY_ISO_Left_Tab) &&
           (press->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0;
}

bool IsToolkitDialog(void* window) { return GTK_IS_DIALOG(window); }

bool HideToolkitTextCursor(void* widget) {
    if (widget == nullptr) return false;
    GtkWidget* entry = GTK_IS_COMBO_BOX(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : GTK_WIDGET(widget);
    if (!GTK_IS_ENTRY(entry)) return false;
    GtkCssProvider* provider = gtk_css_provider_new();
    // No transition either: the desktop's theme eases the entry's colours in over a moment, and the
    // cursor showed faintly while it did.
    static const char kNoCursor[] = "* { caret-color: transparent; transition: none; }";
    const bool loaded = gtk_css_provider_load_from_data(provider, kNoCursor, -1, nullptr);
    if (loaded) {
        gtk_style_context_add_provider(gtk_widget_get_style_context(entry), GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    g_object_unref(provider);
    return loaded;
}

bool ActivateToolkitWindowNow(void* window) {
    if (!GTK_IS_WINDOW(window)) return false;
    GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
    if (!GDK_IS_X11_WINDOW(drawn)) return false;
    const guint32 now = gdk_x11_get_server_time(drawn);
    // A window the window manager has not taken yet is given the keys as it maps by its time
    // of last use; one on the screen already by the request to activate it.
    gdk_x11_window_set_user_time(drawn, now);
    gtk_window_present_with_time(GTK_WINDOW(window), now);
    return true;
}

bool ActivateToolkitWindowAsAsked(void* window) {
    if (!GTK_IS_WINDOW(window)) return false;
    GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
    if (!GDK_IS_X11_WINDOW(drawn)) return false;
    // The time of the author's last key or click that the program read: the asking.
    const guint32 asked = gdk_x11_display_get_user_time(gdk_window_get_display(drawn));
    // A window the window manager has not taken yet is given the keys as it maps by its time
    // of last use (none is "not on mapping": left as it is then); one on the screen already by
    // the request to activate it.
    if (asked != 0) gdk_x11_window_set_user_time(drawn, asked);
    gtk_window_present_with_time(GTK_WINDOW(window), asked);
    return true;
}

unsigned long WhenToolkitWindowsMap(void (*mapped)(void* window, void* data), void* data) {
    // The hook runs after the widget's own handler of the signal: the window has its size then,
    // and the screen has not drawn it yet.
    return WhenToolkitWindowsEmit(MapSignal(), mapped, data);
}

namespace {

/// Those who learn of each window the program takes off the screen, in the order they asked.
std::vector<std::pair<void (*)(void*, void*), void*>>& UnmapListeners() {
    static std::vector<std::pair<void (*)(void*, void*), void*>> listeners;
    return listeners;
}

/// The class handler of every window's "unmap", ahead of the toolkit's: the listeners learn of
/// the window while the display still shows it. After the toolkit's handler the display has been
/// told to take it off, and gives the keys to the window manager's frame until the keys are
/// passed on: a key typed in between was lost.
void OnWindowUnmap(GtkWidget* window) {
    for (const auto& [unmapped, data] : UnmapListeners()) unmapped(window, data);
    g_signal_chain_from_overridden_handler(window);
}

}  // namespace

bool WhenToolkitWindowsUnmap(void (*unmapped)(void* window, void* data), void* data) {
    static const bool overridden = [] {
        static_cast<void>(g_type_class_ref(GTK_TYPE_WINDOW));
        g_signal_override_class_handler("unmap", GTK_TYPE_WINDOW, G_CALLBACK(&OnWindowUnmap));
        return true;
    }();
    UnmapListeners().emplace_back(unmapped, data);
    return overridden;
}

bool WhenToolkitWindowsRealize(void (*realized)(void* window, void* data), void* data) {
    return WhenToolkitWindowsEmit(WidgetSignal("realize"), realized, data) != 0;
}

void StopWatchingToolkitWindows(unsigned long watch) {
    const unsigned signal = MapSignal();
    if (watch == 0 || signal == 0) return;
    g_signal_remove_emission_hook(signal, watch);
}

bool LayOutToolkitWindowNow(void* widget) {
    if (widget == nullptr) return false;
    GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(widget));
    if (!GTK_IS_WINDOW(window)) return false;
    // What the frame clock's layout step does for a window whose size requests changed.
    gtk_container_check_resize(GTK_CONTAINER(window));
    return true;
}

bool ToolkitWindowSize(void* window, int& width, int& height) {
    if (!GTK_IS_WINDOW(window)) return false;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    return width > 0 && height > 0;
}

void KeepToolkitWindowOver(void* window, void* owner) {
    if (!GTK_IS_WINDOW(window) || !GTK_IS_WINDOW(owner)) return;
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner));
}

void* ToolkitWindowOwner(void* window) {
    return GTK_IS_WINDOW(window) ? gtk_window_get_transient_for(GTK_WINDOW(window)) : nullptr;
}

bool IsToolkitMessageBox(void* window) { return GTK_IS_MESSAGE_DIALOG(window); }

namespace {
constexpr char kQuestion[] = "kx-question";
}  // namespace

void MarkToolkitQuestion(void* window) { static_cast<void>(MarkToolkitObjectOnce(window, kQuestion)); }

bool IsToolkitQuestion(void* window) {
    return IsToolkitMessageBox(window) || (GTK_IS_WINDOW(window) && ToolkitObjectData(window, kQuestion) != nullptr);
}

bool SetToolkitMessageBoxText(void* window, const std::string& text) {
    if (!IsToolkitMessageBox(window)) return false;
    g_object_set(window, "use-markup", FALSE, "text", text.c_str(), nullptr);
    return true;
}

bool ToolkitTitleExtent(void* window, int& width, int& lineHeight) {
    if (!GTK_IS_WINDOW(window)) return false;
    const char* text = gtk_window_get_title(GTK_WINDOW(window));
    if (text == nullptr || *text == '\0') return false;
    char* escaped = g_markup_escape_text(text, -1);
    const std::string markup = std::string("<b>") + escaped + "</b>";
    g_free(escaped);
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(window), nullptr);
    pango_layout_set_markup(layout, markup.c_str(), -1);
    pango_layout_get_pixel_size(layout, &width, &lineHeight);
    g_object_unref(layout);
    return width > 0;
}

void KeepToolkitWindowWide(void* window, int width) {
    if (GTK_IS_WINDOW(window)) gtk_widget_set_size_request(GTK_WIDGET(window), width, -1);
}

void MoveToolkitWindow(void* window, int x, int y) {
    if (GTK_IS_WINDOW(window)) gtk_window_move(GTK_WINDOW(window), x, y);
}

bool ToolkitWindowMappedOnDisplay(void* window) {
    if (!GTK_IS_WINDOW(window)) return false;
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    // The withdrawn state is cleared by the display's MapNotify.
    if (gdkWindow == nullptr || (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_WITHDRAWN) != 0) return false;
    if (!GDK_IS_X11_WINDOW(gdkWindow)) return true;
    if (gdk_window_is_destroyed(gdkWindow)) return false;
    // The toolkit takes its window for shown as soon as it asks for the mapping; on an X display
    // the window manager maps it only once it has placed it, so the server is asked. The window
    // may be gone on the server meanwhile.
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    XWindowAttributes attributes{};
    gdk_x11_display_error_trap_push(display);
    const Status asked =
        XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(display), gdk_x11_window_get_xid(gdkWindow), &attributes);
    const bool failed = gdk_x11_display_error_trap_pop(display) != 0;
    return asked != 0 && !failed && attributes.map_state != IsUnmapped;
}

bool ToolkitWindowMinimisedOnDisplay(void* window) {
    GdkWindow* const drawn = GTK_IS_WINDOW(window) ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (drawn == nullptr || !GDK_IS_X11_WINDOW(drawn) || gdk_window_is_destroyed(drawn)) return false;
    GdkDisplay* const display = gdk_window_get_display(drawn);
    const std::vector<long> state =
        DisplayWindowProperty(display, gdk_x11_window_get_xid(drawn), "_NET_WM_STATE", "ATOM", 64);
    const auto hidden = static_cast<long>(gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_STATE_HIDDEN"));
    return std::find(state.begin(), state.end(), hidden) != state.end();
}

bool ToolkitWindowTakenByDisplay(void* window) {
    GdkWindow* const drawn = GTK_IS_WINDOW(window) ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
    if (drawn == nullptr || !GDK_IS_X11_WINDOW(drawn)) return drawn != nullptr;
    if (gdk_window_is_destroyed(drawn)) return false;
    // The window manager puts WM_STATE on each window it manages, whatever it shows of it.
    const std::vector<long> state =
        DisplayWindowProperty(gdk_window_get_display(drawn), gdk_x11_window_get_xid(drawn), "WM_STATE", "WM_STATE", 2);
    return !state.empty() || ToolkitWindowMappedOnDisplay(window);
}

bool ToolkitDisplayTimeNow(void* window, std::uint32_t& time) {
    if (!GTK_IS_WINDOW(window)) return false;
    // The toolkit's top-level windows on an X display hear of their property changes, which
    // the display's answer comes as.
    GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window));
    if (!GDK_IS_X11_WINDOW(drawn)) return false;
    time = gdk_x11_get_server_time(drawn);
    return true;
}

void* ToolkitXDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    return GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

int ToolkitXInputOpcode() {
    auto* display = static_cast<Display*>(ToolkitXDisplay());
    int opcode = -1;
    int firstEvent = 0;
    int firstError = 0;
    if (display == nullptr || XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) == False) {
        return -1;
    }
    return opcode;
}

bool ToolkitWindowOnScreen(void* window, int& x, int& y, int& width, int& height) {
    if (!GTK_IS_WINDOW(window) || !gtk_widget_get_mapped(GTK_WIDGET(window))) return false;
    const GdkRectangle rect = WindowRect(gtk_widget_get_window(GTK_WIDGET(window)));
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    return width > 0 && height > 0;
}

bool ToolkitWindowLaidOutAtShownSize(void* window) {
    int x = 0, y = 0, width = 0, height = 0;
    if (!ToolkitWindowOnScreen(window, x, y, width, height)) return false;
    return gtk_widget_get_allocated_width(GTK_WIDGET(window)) == width &&
           gtk_widget_get_allocated_height(GTK_WIDGET(window)) == height;
}

bool ToolkitWindowFrameOnScreen(void* window, int& x, int& y, int& width, int& height) {
    // Shown by the toolkit is not yet on the screen: until the window manager has taken the
    // window and put it in its frame (the display maps it then), the window stands nowhere, and
    // its rectangle is the one the toolkit made it with.
    if (!GTK_IS_WINDOW(window) || !ToolkitWindowMappedOnDisplay(window)) return false;
    GdkWindow* const shown = gtk_widget_get_window(GTK_WIDGET(window));
    if (shown == nullptr) return false;
    // The rectangle of the frame window the window manager put around it (the window's own
    // where there is none).
    GdkRectangle rect{};
    gdk_window_get_frame_extents(shown, &rect);
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    return width > 0 && height > 0;
}

namespace {
constexpr char kKeysToNextWindow[] = "kx-keys-to-next-window";
}  // namespace

std::vector<long> DisplayWindowProperty(void* display, unsigned long window, const char* property, const char* type,
                                        long count) {
    if (!GDK_IS_X11_DISPLAY(display)) return {};
    auto* shown = static_cast<GdkDisplay*>(display);
    Atom held = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    gdk_x11_display_error_trap_push(shown);
    const int status = XGetWindowProperty(GDK_DISPLAY_XDISPLAY(shown), window,
                                          gdk_x11_get_xatom_by_name_for_display(shown, property), 0, count, False,
                                          gdk_x11_get_xatom_by_name_for_display(shown, type), &held, &format, &items,
                                          &after, &data);
    const bool failed = gdk_x11_display_error_trap_pop(shown) != 0;
    std::vector<long> values;
    // Format 32 comes as longs.
    if (!failed && status == Success && data != nullptr && format == 32) {
        const auto* read = reinterpret_cast<const long*>(data);
        values.assign(read, read + items);
    }
    if (data != nullptr) XFree(data);
    return values;
}

void LeaveKeysToNextWindow(void* window) { static_cast<void>(MarkToolkitObjectOnce(window, kKeysToNextWindow)); }

namespace {

/// The program's modal dialog on the screen other than window, the innermost where one stands
/// over another; null when there is none.
GtkWindow* ModalWindowOnScreen(GtkWindow* window) {
    GList* const tops = gtk_window_list_toplevels();
    std::vector<GtkWindow*> modal;
    for (GList* top = tops; top != nullptr; top = top->next) {
        auto* shown = GTK_WINDOW(top->data);
        if (shown != window && gtk_window_get_modal(shown) && gtk_widget_get_mapped(GTK_WIDGET(shown))) {
            modal.push_back(shown);
        }
    }
    g_list_free(tops);
    const auto innermost = std::find_if(modal.begin(), modal.end(), [&modal](GtkWindow* candidate) {
        return std::none_of(modal.begin(), modal.end(),
                            [candidate](GtkWindow* other) { return gtk_window_get_transient_for(other) == candidate; });
    });
    return innermost != modal.end() ? *innermost : nullptr;
}

/// The window the keys of window go to as it goes off the screen (see
/// GiveKeysToOwnerOfClosingWindow); null when none stands on the screen.
GtkWindow* KeysHeirOf(GtkWindow* window, void* mainWindow) {
    // An iconised window stays mapped for the toolkit, but is not on the screen.
    const auto onScreen = [](GtkWindow* heir) {
        GdkWindow* drawn = heir != nullptr ? gtk_widget_get_window(GTK_WIDGET(heir)) : nullptr;
        return drawn != nullptr && gtk_widget_get_mapped(GTK_WIDGET(heir)) &&
               (gdk_window_get_state(drawn) & GDK_WINDOW_STATE_ICONIFIED) == 0;
    };
    // A dialog gives them to the window it was over; a window that blocks none (a command's
    // progress window, over the main window) to the dialog the author is in.
    GtkWindow* const parent = gtk_window_get_transient_for(window);
    if (parent != nullptr && gtk_window_get_modal(window)) return onScreen(parent) ? parent : nullptr;
    if (GtkWindow* modal = ModalWindowOnScreen(window)) return modal;
    if (parent != nullptr) return onScreen(parent) ? parent : nullptr;
    GtkWindow* const main = GTK_IS_WINDOW(mainWindow) ? GTK_WINDOW(mainWindow) : nullptr;
    return main != window && onScreen(main) ? main : nullptr;
}

/// The window the window manager names as its own on the screen of root (its check window);
/// None where no window manager runs.
Window WindowManagersWindow(GdkDisplay* display, Window root) {
    const std::vector<long> check = DisplayWindowProperty(display, root, "_NET_SUPPORTING_WM_CHECK", "WINDOW", 1);
    return check.size() == 1 ? static_cast<Window>(check.front()) : None;
}

/// Where the display gives the keys now.
enum class KeysHolder {
    /// A window of the program's.
    Program,
    /// A window of another program's.
    OtherProgram,
    /// No window: the screen itself, or the window manager's own window, which holds them in
    /// passing as a window goes or while it gives them to no window.
    NoWindow,
};

/// Where the display gives the keys now, asked of it with one round trip, drawn being one of the
/// program's windows on it. The display's windows of one client share the bits above its
/// resource mask.
KeysHolder KeysHolderFor(GdkWindow* drawn) {
    Display* x = GDK_WINDOW_XDISPLAY(drawn);
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(x, &focus, &revertTo);
    const Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(drawn)));
    if (focus == None || focus == PointerRoot || focus == root) return KeysHolder::NoWindow;
    const XID mask = x->resource_mask;
    const auto client = [mask](XID window) { return window & ~mask; };
    if (client(focus) == client(gdk_x11_window_get_xid(drawn))) return KeysHolder::Program;
    const Window manager = WindowManagersWindow(gdk_window_get_display(drawn), root);
    return manager != None && client(focus) == client(manager) ? KeysHolder::NoWindow : KeysHolder::OtherProgram;
}

/// Whether the display gives the keys to a window of another program now: the program's own
/// idea of its active window comes from the display's events it has read, and the author may
/// have gone to another program since, while the program was busy. The keys on no window, on
/// the screen itself, on a window of the program's or of the window manager's (which holds them
/// in passing as a window goes) are not another program's.
bool KeysWithAnotherProgram(GdkWindow* drawn) { return KeysHolderFor(drawn) == KeysHolder::OtherProgram; }

/// The display's time of the last change of the active window that the program has seen: the
/// window manager names the active window on the screen's root once it has given it the keys,
/// and the display stamps the change with its time (none before any).
std::optional<std::uint32_t> g_activeWindowChanged;

/// Notes the time of a change of the active window among the display's events (always lets the
/// event on; Xlib's predicate, so that it looks at the events waiting without taking any).
Bool NoteActiveWindowChange(Display* display, XEvent* event, XPointer) {
    if (event->type == PropertyNotify && event->xproperty.window == DefaultRootWindow(display) &&
        event->xproperty.atom == gdk_x11_get_xatom_by_name("_NET_ACTIVE_WINDOW")) {
        const auto time = static_cast<std::uint32_t>(event->xproperty.time);
        g_activeWindowChanged = LaterDisplayTime(g_activeWindowChanged, time);
    }
    return False;
}

GdkFilterReturn SeeActiveWindowChange(GdkXEvent* xevent, GdkEvent*, gpointer) {
    auto* event = static_cast<XEvent*>(xevent);
    static_cast<void>(NoteActiveWindowChange(event->xany.display, event, nullptr));
    return GDK_FILTER_CONTINUE;
}

/// The display's time to give the keys with for the author (see GiveKeysToOwnerOfClosingWindow),
/// drawn being one of the program's windows on it: the time of the author's last key or click in
/// the program, or of the last change of the active window (the one that gave the program's
/// window the keys it passes on), whichever is later; never the display's time of now, which
/// would beat a click the author made on another program meanwhile, still waiting for a busy
/// window manager. CurrentTime where neither is known, or no window manager moves the keys.
Time TimeOfTheAuthorsAsking(GdkWindow* drawn) {
    Display* x = GDK_WINDOW_XDISPLAY(drawn);
    const Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(drawn)));
    if (WindowManagersWindow(gdk_window_get_display(drawn), root) == None) return CurrentTime;
    // The changes the display has sent but the program has not handled yet.
    XEvent unused{};
    static_cast<void>(XCheckIfEvent(x, &unused, &NoteActiveWindowChange, nullptr));
    // The toolkit keeps 0 for no key or click seen yet.
    const guint32 input = gdk_x11_display_get_user_time(gdk_window_get_display(drawn));
    const std::optional<std::uint32_t> time =
        LaterDisplayTime(input != 0 ? std::optional<std::uint32_t>(input) : std::nullopt, g_activeWindowChanged);
    return time ? static_cast<Time>(*time) : CurrentTime;
}

}  // namespace

bool WatchActiveWindowChanges() {
    GdkDisplay* display = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(display)) return false;
    static const bool watching = [] {
        GdkWindow* root = gdk_get_default_root_window();
        gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
        gdk_window_add_filter(root, &SeeActiveWindowChange, nullptr);
        return true;
    }();
    return watching;
}

bool GiveKeysToOwnerOfClosingWindow(void* window, void* mainWindow, unsigned long* closing, unsigned long* owner) {
    if (!GTK_IS_WINDOW(window) || !gtk_window_is_active(GTK_WINDOW(window)) ||
        ToolkitObjectData(window, kKeysToNextWindow) != nullptr) {
        return false;
    }
    GtkWindow* ownerWindow = KeysHeirOf(GTK_WINDOW(window), mainWindow);
    if (ownerWindow == nullptr) return false;
    GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(ownerWindow));
    GdkWindow* closingDrawn = gtk_widget_get_window(GTK_WIDGET(window));
    if (!GDK_IS_X11_WINDOW(drawn) || !GDK_IS_X11_WINDOW(closingDrawn)) return false;
    // The focus is the program's to pass on, but not from another program the author went to:
    // the keys typed there stay there. A window manager that has not yet answered the author's
    // click on another program moves the keys there after this, with the time of the click: the
    // keys are given here with the time of the author's asking, earlier, which the display lets
    // that later click overrule.
    GdkDisplay* display = gdk_window_get_display(drawn);
    gdk_x11_display_error_trap_push(display);
    const bool elsewhere = KeysWithAnotherProgram(closingDrawn);
    gdk_x11_display_error_trap_pop_ignored(display);
    if (elsewhere) return false;
    // The window manager's own answer to the closing window comes later: the keys typed
    // meanwhile go to the owner, not to the closing window's frame.
    Display* const x = gdk_x11_display_get_xdisplay(display);
    const Window ownerId = gdk_x11_window_get_xid(drawn);
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(x, ownerId, RevertToParent, TimeOfTheAuthorsAsking(drawn));
    // A window that cannot take the keys (gone off the screen meanwhile) is given none.
    if (gdk_x11_display_error_trap_pop(display) != 0) return false;
    // The display takes no request older than its last move of the keys: a window manager that
    // gave the closing window the keys once more after the author's asking (a loaded one does so
    // late) kept them there, and they went to its frame as the window went. Still with the
    // closing window, they are the program's to pass on as of now.
    Window focus = None;
    int revertTo = 0;
    gdk_x11_display_error_trap_push(display);
    XGetInputFocus(x, &focus, &revertTo);
    if (focus == gdk_x11_window_get_xid(closingDrawn)) XSetInputFocus(x, ownerId, RevertToParent, CurrentTime);
    if (gdk_x11_display_error_trap_pop(display) != 0) return false;
    if (closing != nullptr) *closing = gdk_x11_window_get_xid(closingDrawn);
    if (owner != nullptr) *owner = gdk_x11_window_get_xid(drawn);
    return true;
}

}  // namespace kx
