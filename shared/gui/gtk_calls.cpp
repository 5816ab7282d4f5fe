#include "gui/gtk_calls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace kx {
namespace {

/// The toolkit's list cell.
struct List {
    void* data;
    List* next;
    List* prev;
};

/// The toolkit's stock item record (GtkStockItem).
struct StockItem {
    char* stockId;
    char* label;
    int modifier;
    unsigned keyval;
    char* translationDomain;
};

constexpr int TYPE_HINT_TOOLTIP = 10;  // GDK_WINDOW_TYPE_HINT_TOOLTIP

/// The toolkit's tooltip windows that are shown now.
std::vector<void*> ShownToolTipWindows() {
    using ListToplevels = List* (*)();
    using TypeHint = int (*)(void*);
    using Visible = int (*)(void*);
    using FreeList = void (*)(List*);
    const auto listToplevels = ToolkitFunction<ListToplevels>("gtk_window_list_toplevels");
    const auto typeHint = ToolkitFunction<TypeHint>("gtk_window_get_type_hint");
    const auto visible = ToolkitFunction<Visible>("gtk_widget_get_visible");
    const auto freeList = ToolkitFunction<FreeList>("g_list_free");
    std::vector<void*> shown;
    if (listToplevels == nullptr || typeHint == nullptr || visible == nullptr || freeList == nullptr) return shown;
    List* windows = listToplevels();
    for (List* cell = windows; cell != nullptr; cell = cell->next) {
        if (typeHint(cell->data) == TYPE_HINT_TOOLTIP && visible(cell->data) != 0) shown.push_back(cell->data);
    }
    freeList(windows);
    return shown;
}

bool IsA(void* instance, const char* typeName) {
    using TypeFromName = unsigned long (*)(const char*);
    using CheckInstance = int (*)(void*, unsigned long);
    const auto fromName = ToolkitFunction<TypeFromName>("g_type_from_name");
    const auto check = ToolkitFunction<CheckInstance>("g_type_check_instance_is_a");
    if (fromName == nullptr || check == nullptr || instance == nullptr) return false;
    const unsigned long type = fromName(typeName);
    return type != 0 && check(instance, type) != 0;
}

void CollectLabels(void* widget, std::vector<std::string>& out) {
    using LabelText = const char* (*)(void*);
    using Children = List* (*)(void*);
    using FreeList = void (*)(List*);
    if (IsA(widget, "GtkLabel")) {
        if (const auto text = ToolkitFunction<LabelText>("gtk_label_get_text")) {
            if (const char* value = text(widget)) out.emplace_back(value);
        }
        return;
    }
    if (!IsA(widget, "GtkContainer")) return;
    const auto children = ToolkitFunction<Children>("gtk_container_get_children");
    const auto freeList = ToolkitFunction<FreeList>("g_list_free");
    if (children == nullptr || freeList == nullptr) return;
    List* list = children(widget);
    for (List* cell = list; cell != nullptr; cell = cell->next) CollectLabels(cell->data, out);
    freeList(list);
}

}  // namespace

bool ToolkitWindowShownModal(void* window) {
    using Query = int (*)(void*);
    static const auto visible = ToolkitFunction<Query>("gtk_widget_get_visible");
    static const auto modal = ToolkitFunction<Query>("gtk_window_get_modal");
    if (window == nullptr || visible == nullptr || modal == nullptr || !IsA(window, "GtkWindow")) return false;
    return visible(window) != 0 && modal(window) != 0;
}

bool HideToolkitToolTips() {
    using Hide = void (*)(void*);
    const auto hide = ToolkitFunction<Hide>("gtk_widget_hide");
    const std::vector<void*> shown = ShownToolTipWindows();
    if (hide == nullptr) return false;
    for (void* window : shown) hide(window);
    return !shown.empty();
}

bool ToolkitToolTipShown() { return !ShownToolTipWindows().empty(); }

std::vector<std::string> ShownToolkitToolTipTexts() {
    std::vector<std::string> texts;
    for (void* window : ShownToolTipWindows()) CollectLabels(window, texts);
    return texts;
}

std::vector<void*> SuspendToolkitToolTips(void* widget) {
    using HasToolTip = int (*)(void*);
    using SetHasToolTip = void (*)(void*, int);
    using Ref = void* (*)(void*);
    using Callback = void (*)(void*, void*);
    using ForAll = void (*)(void*, Callback, void*);
    struct Walk {
        HasToolTip has = ToolkitFunction<HasToolTip>("gtk_widget_get_has_tooltip");
        SetHasToolTip set = ToolkitFunction<SetHasToolTip>("gtk_widget_set_has_tooltip");
        Ref ref = ToolkitFunction<Ref>("g_object_ref");
        ForAll forAll = ToolkitFunction<ForAll>("gtk_container_forall");
        std::vector<void*> stopped;
        static void Visit(void* child, void* self) {
            auto& walk = *static_cast<Walk*>(self);
            if (walk.has(child) != 0) {
                walk.set(child, 0);
                walk.stopped.push_back(walk.ref(child));
            }
            // Internal children too: a spin box's entry or a toolbar's items carry their own.
            if (IsA(child, "GtkContainer")) walk.forAll(child, &Visit, self);
        }
    } walk;
    if (widget == nullptr || walk.has == nullptr || walk.set == nullptr || walk.ref == nullptr ||
        walk.forAll == nullptr) {
        return {};
    }
    Walk::Visit(widget, &walk);
    return walk.stopped;
}

void ResumeToolkitToolTips(const std::vector<void*>& widgets) {
    using SetHasToolTip = void (*)(void*, int);
    using Unref = void (*)(void*);
    const auto set = ToolkitFunction<SetHasToolTip>("gtk_widget_set_has_tooltip");
    const auto unref = ToolkitFunction<Unref>("g_object_unref");
    if (set == nullptr || unref == nullptr) return;
    for (void* widget : widgets) {
        set(widget, 1);
        unref(widget);
    }
}

namespace {

/// The toolkit's rectangle (GdkRectangle).
struct Rectangle {
    int x, y, width, height;
};

/// The screen rectangle of a shown toolkit window; empty when it has none.
Rectangle WindowRect(void* gdkWindow) {
    using Origin = int (*)(void*, int*, int*);
    using Extent = int (*)(void*);
    const auto origin = ToolkitFunction<Origin>("gdk_window_get_origin");
    const auto width = ToolkitFunction<Extent>("gdk_window_get_width");
    const auto height = ToolkitFunction<Extent>("gdk_window_get_height");
    Rectangle rect{};
    if (gdkWindow == nullptr || origin == nullptr || width == nullptr || height == nullptr) return rect;
    origin(gdkWindow, &rect.x, &rect.y);
    rect.width = width(gdkWindow);
    rect.height = height(gdkWindow);
    return rect;
}

/// Lets every click on the toolkit window fall through to the window under it.
void LetClicksThrough(void* gdkWindow) {
    using NewRegion = void* (*)();
    using FreeRegion = void (*)(void*);
    using InputShape = void (*)(void*, const void*, int, int);
    const auto newRegion = ToolkitFunction<NewRegion>("cairo_region_create");
    const auto freeRegion = ToolkitFunction<FreeRegion>("cairo_region_destroy");
    const auto inputShape = ToolkitFunction<InputShape>("gdk_window_input_shape_combine_region");
    if (newRegion == nullptr || freeRegion == nullptr || inputShape == nullptr) return;
    void* empty = newRegion();
    inputShape(gdkWindow, empty, 0, 0);
    freeRegion(empty);
}

/// Moves the toolkit window beside the pointer: right of the pointer's picture, its middle at
/// the pointer's height, or left of the pointer where the screen's work area ends first. Only an
/// X display places windows by screen position; elsewhere the window stays where the toolkit put
/// it, and so does a tooltip shown while the pointer is outside its window (one asked for from
/// the keyboard).
void PlaceBesidePointer(void* gdkWindow, void* ownerGdkWindow) {
    using Display = void* (*)(void*);
    using Seat = void* (*)(void*);
    using Position = void (*)(void*, void**, int*, int*);
    using CursorSize = unsigned (*)(void*);
    using MonitorAt = void* (*)(void*, int, int);
    using WorkArea = void (*)(void*, Rectangle*);
    using Move = void (*)(void*, int, int);
    const auto display = ToolkitFunction<Display>("gdk_window_get_display");
    const auto seat = ToolkitFunction<Seat>("gdk_display_get_default_seat");
    const auto pointerOf = ToolkitFunction<Seat>("gdk_seat_get_pointer");
    const auto position = ToolkitFunction<Position>("gdk_device_get_position");
    const auto cursorSize = ToolkitFunction<CursorSize>("gdk_display_get_default_cursor_size");
    const auto monitorAt = ToolkitFunction<MonitorAt>("gdk_display_get_monitor_at_point");
    const auto workArea = ToolkitFunction<WorkArea>("gdk_monitor_get_workarea");
    const auto move = ToolkitFunction<Move>("gdk_window_move");
    if (display == nullptr || seat == nullptr || pointerOf == nullptr || position == nullptr ||
        cursorSize == nullptr || monitorAt == nullptr || workArea == nullptr || move == nullptr) {
        return;
    }
    void* shownOn = display(gdkWindow);
    if (!IsA(shownOn, "GdkX11Display")) return;
    void* pointer = pointerOf(seat(shownOn));
    if (pointer == nullptr) return;
    int x = 0, y = 0;
    position(pointer, nullptr, &x, &y);
    const Rectangle owner = WindowRect(ownerGdkWindow);
    if (x < owner.x || y < owner.y || x >= owner.x + owner.width || y >= owner.y + owner.height) return;
    Rectangle area{};
    workArea(monitorAt(shownOn, x, y), &area);
    const Rectangle tip = WindowRect(gdkWindow);
    const int size = static_cast<int>(cursorSize(shownOn));
    // The pointer's picture reaches right and down from its hot spot.
    int left = x + size;
    if (left + tip.width > area.x + area.width) left = x - size / 2 - tip.width;
    left = std::max(area.x, std::min(left, area.x + area.width - tip.width));
    const int top = std::max(area.y, std::min(y - tip.height / 2, area.y + area.height - tip.height));
    move(gdkWindow, left, top);
}

/// A window the toolkit maps: a tooltip's clicks fall through and it moves beside the pointer.
void PlaceIfToolTip(void* window, void* /*data*/) {
    using TypeHint = int (*)(void*);
    using GdkWindowOf = void* (*)(void*);
    using Owner = void* (*)(void*);
    static const auto typeHint = ToolkitFunction<TypeHint>("gtk_window_get_type_hint");
    static const auto gdkWindowOf = ToolkitFunction<GdkWindowOf>("gtk_widget_get_window");
    static const auto owner = ToolkitFunction<Owner>("gtk_window_get_transient_for");
    if (typeHint == nullptr || gdkWindowOf == nullptr || owner == nullptr) return;
    if (typeHint(window) != TYPE_HINT_TOOLTIP) return;
    if (void* gdkWindow = gdkWindowOf(window)) {
        LetClicksThrough(gdkWindow);
        // The toolkit makes the tooltip's window belong to the window of its widget.
        if (void* ownerWindow = owner(window)) PlaceBesidePointer(gdkWindow, gdkWindowOf(ownerWindow));
    }
}

/// The emission hooks are kept per signal: the id of a widget's signal ("map", "unmap").
unsigned WidgetSignal(const char* name) {
    using WidgetType = unsigned long (*)();
    using Lookup = unsigned (*)(const char*, unsigned long);
    const auto widgetType = ToolkitFunction<WidgetType>("gtk_widget_get_type");
    const auto lookup = ToolkitFunction<Lookup>("g_signal_lookup");
    if (widgetType == nullptr || lookup == nullptr) return 0;
    return lookup(name, widgetType());
}

unsigned MapSignal() { return WidgetSignal("map"); }

/// Calls each(window, data) after the handler of the widgets' signal whenever a window of the
/// toolkit emits it; returns the hook (0 when the toolkit cannot tell).
unsigned long WhenToolkitWindowsEmit(unsigned signal, void (*each)(void* window, void* data), void* data) {
    using Hook = int (*)(void*, unsigned, const void*, void*);
    using AddHook = unsigned long (*)(unsigned, unsigned, Hook, void*, void (*)(void*));
    using Object = void* (*)(const void*);
    static const auto object = ToolkitFunction<Object>("g_value_get_object");
    const auto addHook = ToolkitFunction<AddHook>("g_signal_add_emission_hook");
    if (addHook == nullptr || object == nullptr || signal == 0) return 0;
    struct Listener {
        void (*each)(void*, void*);
        void* data;
        static int Run(void*, unsigned count, const void* values, void* self) {
            auto& listener = *static_cast<Listener*>(self);
            void* window = count > 0 ? object(values) : nullptr;
            if (IsA(window, "GtkWindow")) listener.each(window, listener.data);
            return 1;  // stays for the next emissions
        }
    };
    return addHook(signal, 0, &Listener::Run, new Listener{each, data},
                   [](void* self) { delete static_cast<Listener*>(self); });
}

}  // namespace

unsigned long PlaceToolkitToolTipsBesidePointer() { return WhenToolkitWindowsMap(&PlaceIfToolTip, nullptr); }

void StopPlacingToolkitToolTips(unsigned long placement) { StopWatchingToolkitWindows(placement); }

std::vector<std::vector<int>> ShownToolkitToolTipRects() {
    using GdkWindowOf = void* (*)(void*);
    const auto gdkWindowOf = ToolkitFunction<GdkWindowOf>("gtk_widget_get_window");
    std::vector<std::vector<int>> rects;
    if (gdkWindowOf == nullptr) return rects;
    for (void* window : ShownToolTipWindows()) {
        const Rectangle rect = WindowRect(gdkWindowOf(window));
        rects.push_back({rect.x, rect.y, rect.width, rect.height});
    }
    return rects;
}

bool RelabelToolkitStockItems(const std::vector<StockButtonLabel>& labels) {
    using Lookup = int (*)(const char*, StockItem*);
    using Add = void (*)(const StockItem*, unsigned);
    const auto lookup = ToolkitFunction<Lookup>("gtk_stock_lookup");
    const auto add = ToolkitFunction<Add>("gtk_stock_add");
    if (lookup == nullptr || add == nullptr) return false;
    for (const StockButtonLabel& entry : labels) {
        StockItem item{};
        if (lookup(entry.stockId.c_str(), &item) == 0) continue;
        // The toolkit copies the record: the strings need only live through the call. The
        // label is final, so it is not looked up in the toolkit's own catalogue again.
        StockItem relabelled = item;
        relabelled.stockId = const_cast<char*>(entry.stockId.c_str());
        relabelled.label = const_cast<char*>(entry.label.c_str());
        relabelled.translationDomain = nullptr;
        add(&relabelled, 1);
    }
    return true;
}

std::string ToolkitStockLabel(const char* stockId) {
    using Lookup = int (*)(const char*, StockItem*);
    const auto lookup = ToolkitFunction<Lookup>("gtk_stock_lookup");
    StockItem item{};
    if (lookup == nullptr || lookup(stockId, &item) == 0 || item.label == nullptr) return {};
    return item.label;
}

bool ShowMenuItemPicture(void* menuItemWidget) {
    using AlwaysShow = void (*)(void*, int);
    const auto alwaysShow = ToolkitFunction<AlwaysShow>("gtk_image_menu_item_set_always_show_image");
    if (alwaysShow == nullptr || !IsA(menuItemWidget, "GtkImageMenuItem")) return false;
    alwaysShow(menuItemWidget, 1);
    return true;
}

std::vector<std::string> ToolkitLabelsIn(void* widget) {
    std::vector<std::string> labels;
    CollectLabels(widget, labels);
    return labels;
}

namespace {

/// The first widget in widget and its children (internal ones too) for which found holds.
void* FindWidget(void* widget, const std::function<bool(void*)>& found) {
    using Callback = void (*)(void*, void*);
    using ForAll = void (*)(void*, Callback, void*);
    struct Search {
        const std::function<bool(void*)>& found;
        ForAll forAll = ToolkitFunction<ForAll>("gtk_container_forall");
        void* match = nullptr;
        static void Visit(void* child, void* self) {
            auto& search = *static_cast<Search*>(self);
            if (search.match != nullptr) return;
            if (search.found(child)) {
                search.match = child;
            } else if (IsA(child, "GtkContainer") && search.forAll != nullptr) {
                search.forAll(child, &Visit, self);
            }
        }
    } search{found};
    if (widget != nullptr) Search::Visit(widget, &search);
    return search.match;
}

}  // namespace

std::string ToolkitTypeName(void* instance) {
    using NameOf = const char* (*)(void*);
    static const auto nameOf = ToolkitFunction<NameOf>("g_type_name_from_instance");
    if (nameOf == nullptr || instance == nullptr) return {};
    const char* name = nameOf(instance);
    return name != nullptr ? name : "";
}

void KeepKeysOffToolkitLabels(void* window) {
    using SetCanFocus = void (*)(void*, int);
    static const auto setCanFocus = ToolkitFunction<SetCanFocus>("gtk_widget_set_can_focus");
    if (setCanFocus == nullptr) return;
    static_cast<void>(FindWidget(window, [](void* widget) {
        if (IsA(widget, "GtkLabel")) setCanFocus(widget, 0);
        return false;  // every widget is looked at
    }));
}

bool ClickToolkitButton(void* widget, const std::string& text) {
    using Query = int (*)(void*);
    using Click = void (*)(void*);
    const auto sensitive = ToolkitFunction<Query>("gtk_widget_is_sensitive");
    const auto clicked = ToolkitFunction<Click>("gtk_button_clicked");
    if (sensitive == nullptr || clicked == nullptr) return false;
    void* button = FindWidget(widget, [&](void* candidate) {
        if (!IsA(candidate, "GtkButton") || sensitive(candidate) == 0) return false;
        const std::vector<std::string> labels = ToolkitLabelsIn(candidate);
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    });
    if (button == nullptr) return false;
    clicked(button);
    return true;
}

bool ToolkitPictureShownIn(void* widget) {
    using Query = int (*)(void*);
    using StorageType = int (*)(void*);
    const auto visible = ToolkitFunction<Query>("gtk_widget_get_visible");
    const auto storage = ToolkitFunction<StorageType>("gtk_image_get_storage_type");
    if (visible == nullptr || storage == nullptr) return false;
    constexpr int IMAGE_EMPTY = 0;  // GTK_IMAGE_EMPTY
    return FindWidget(widget, [&](void* candidate) {
               return IsA(candidate, "GtkImage") && visible(candidate) != 0 && storage(candidate) != IMAGE_EMPTY;
           }) != nullptr;
}

unsigned long ConnectToolkitSignal(void* instance, const char* signal, void (*handler)(), void* data) {
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    static const auto connect = ToolkitFunction<Connect>("g_signal_connect_data");
    if (connect == nullptr || instance == nullptr) return 0;
    return connect(instance, signal, handler, data, nullptr, 0);
}

namespace {

/// The object's data of that name; null when it has none.
void* ToolkitObjectData(void* instance, const char* name) {
    using GetData = void* (*)(void*, const char*);
    static const auto get = ToolkitFunction<GetData>("g_object_get_data");
    return get != nullptr && instance != nullptr ? get(instance, name) : nullptr;
}

}  // namespace

bool MarkToolkitObjectOnce(void* instance, const char* name) {
    using SetData = void (*)(void*, const char*, void*);
    static const auto set = ToolkitFunction<SetData>("g_object_set_data");
    if (set == nullptr || instance == nullptr || ToolkitObjectData(instance, name) != nullptr) return false;
    set(instance, name, instance);
    return true;
}

void* ToolkitFrameLabel(void* frame) {
    using LabelOf = void* (*)(void*);
    static const auto labelOf = ToolkitFunction<LabelOf>("gtk_frame_get_label_widget");
    if (labelOf == nullptr || !IsA(frame, "GtkFrame")) return nullptr;
    return labelOf(frame);
}

void* ToolkitFocusWidget(void* window) {
    using FocusOf = void* (*)(void*);
    static const auto focusOf = ToolkitFunction<FocusOf>("gtk_window_get_focus");
    if (focusOf == nullptr || !IsA(window, "GtkWindow")) return nullptr;
    return focusOf(window);
}

bool ToolkitWidgetWithin(void* widget, void* outer) {
    using IsAncestor = int (*)(void*, void*);
    static const auto isAncestor = ToolkitFunction<IsAncestor>("gtk_widget_is_ancestor");
    if (widget == nullptr || outer == nullptr) return false;
    return widget == outer || (isAncestor != nullptr && isAncestor(widget, outer) != 0);
}

bool IsToolkitKeyPress(const void* event) {
    using TypeOf = int (*)(const void*);
    static const auto typeOf = ToolkitFunction<TypeOf>("gdk_event_get_event_type");
    constexpr int KEY_PRESS = 8;  // GDK_KEY_PRESS
    return event != nullptr && typeOf != nullptr && typeOf(event) == KEY_PRESS;
}

namespace {

/// The key and the modifiers of the key press the toolkit is handling now; none when it handles
/// no key press.
struct KeyPress {
    unsigned key = 0;
    unsigned state = 0;
};
/// The held key being given now by DeliverHeldToolkitKey; null while none is.
void* g_heldKeyGiven = nullptr;

std::optional<KeyPress> ToolkitKeyPressNow() {
    using Current = void* (*)();
    using KeyOf = int (*)(const void*, unsigned*);
    using StateOf = int (*)(const void*, unsigned*);
    using Free = void (*)(void*);
    static const auto current = ToolkitFunction<Current>("gtk_get_current_event");
    static const auto keyOf = ToolkitFunction<KeyOf>("gdk_event_get_keyval");
    static const auto stateOf = ToolkitFunction<StateOf>("gdk_event_get_state");
    static const auto free = ToolkitFunction<Free>("gdk_event_free");
    if (current == nullptr || keyOf == nullptr || stateOf == nullptr || free == nullptr) return std::nullopt;
    void* event = current();
    // A held key is given outside the toolkit's handling of any event; an event read meanwhile
    // (in a dialog the key brought up) is the one handled then.
    const void* handled = event != nullptr ? event : g_heldKeyGiven;
    if (handled == nullptr) return std::nullopt;
    KeyPress press;
    const bool known =
        IsToolkitKeyPress(handled) && keyOf(handled, &press.key) != 0 && stateOf(handled, &press.state) != 0;
    if (event != nullptr) free(event);
    return known ? std::optional<KeyPress>(press) : std::nullopt;
}

}  // namespace

int DeliverHeldToolkitKey(void* widget, void* event) {
    using Deliver = int (*)(void*, void*);
    static const auto deliver = ToolkitFunction<Deliver>("gtk_widget_event");
    if (deliver == nullptr || widget == nullptr || event == nullptr) return 0;
    void* const before = g_heldKeyGiven;
    g_heldKeyGiven = event;
    const int taken = deliver(widget, event);
    g_heldKeyGiven = before;
    return taken;
}

bool MoveToolkitFocusAsKey(void* window, int direction, void* event) {
    using ChildFocus = int (*)(void*, int);
    static const auto childFocus = ToolkitFunction<ChildFocus>("gtk_widget_child_focus");
    if (childFocus == nullptr || window == nullptr || event == nullptr) return false;
    void* const before = g_heldKeyGiven;
    g_heldKeyGiven = event;
    const bool moved = childFocus(window, direction) != 0;
    g_heldKeyGiven = before;
    return moved;
}

void* ToolkitKeyPressNowCopy() {
    using Current = void* (*)();
    static const auto current = ToolkitFunction<Current>("gtk_get_current_event");
    void* event = current != nullptr ? current() : nullptr;
    if (event != nullptr && !IsToolkitKeyPress(event)) {
        FreeToolkitEvent(event);
        return nullptr;
    }
    return event;
}

bool IsSameToolkitKeyPress(const void* a, const void* b) {
    using TimeOf = std::uint32_t (*)(const void*);
    using KeyOf = int (*)(const void*, unsigned*);
    using CodeOf = int (*)(const void*, std::uint16_t*);
    static const auto timeOf = ToolkitFunction<TimeOf>("gdk_event_get_time");
    static const auto keyOf = ToolkitFunction<KeyOf>("gdk_event_get_keyval");
    static const auto codeOf = ToolkitFunction<CodeOf>("gdk_event_get_keycode");
    if (timeOf == nullptr || keyOf == nullptr || codeOf == nullptr || !IsToolkitKeyPress(a) || !IsToolkitKeyPress(b)) {
        return false;
    }
    unsigned keyA = 0, keyB = 0;
    std::uint16_t codeA = 0, codeB = 0;
    return timeOf(a) == timeOf(b) && keyOf(a, &keyA) != 0 && keyOf(b, &keyB) != 0 && keyA == keyB &&
           codeOf(a, &codeA) != 0 && codeOf(b, &codeB) != 0 && codeA == codeB;
}

void FreeToolkitEvent(void* event) {
    using Free = void (*)(void*);
    static const auto free = ToolkitFunction<Free>("gdk_event_free");
    if (free != nullptr && event != nullptr) free(event);
}

void ClearToolkitDefaultButton(void* window) {
    using SetDefault = void (*)(void*, void*);
    static const auto setDefault = ToolkitFunction<SetDefault>("gtk_window_set_default");
    if (setDefault != nullptr && IsA(window, "GtkWindow")) setDefault(window, nullptr);
}

bool ActivateToolkitDefaultButton(void* window) {
    using Activate = int (*)(void*);
    static const auto activate = ToolkitFunction<Activate>("gtk_window_activate_default");
    return activate != nullptr && IsA(window, "GtkWindow") && activate(window) != 0;
}

bool ToolkitEventIsEnterKey() {
    constexpr unsigned RETURN = 0xff0d, KEYPAD_ENTER = 0xff8d, ISO_ENTER = 0xfe34;  // GDK_KEY_*
    const std::optional<KeyPress> press = ToolkitKeyPressNow();
    return press && (press->key == RETURN || press->key == KEYPAD_ENTER || press->key == ISO_ENTER);
}

bool ToolkitEventIsTabKey() {
    constexpr unsigned TAB = 0xff09, KEYPAD_TAB = 0xff89, SHIFT_TAB = 0xfe20;  // GDK_KEY_*, ISO_Left_Tab
    constexpr unsigned CONTROL_MASK = 1u << 2, ALT_MASK = 1u << 3;              // GDK_CONTROL_MASK, GDK_MOD1_MASK
    const std::optional<KeyPress> press = ToolkitKeyPressNow();
    return press && (press->key == TAB || press->key == KEYPAD_TAB || press->key == SHIFT_TAB) &&
           (press->state & (CONTROL_MASK | ALT_MASK)) == 0;
}

bool IsToolkitDialog(void* window) { return IsA(window, "GtkDialog"); }

bool HideToolkitTextCursor(void* widget) {
    using ChildOf = void* (*)(void*);
    using NewProvider = void* (*)();
    using LoadData = int (*)(void*, const char*, long, void**);
    using StyleOf = void* (*)(void*);
    using AddProvider = void (*)(void*, void*, unsigned);
    using Unref = void (*)(void*);
    static const auto childOf = ToolkitFunction<ChildOf>("gtk_bin_get_child");
    static const auto newProvider = ToolkitFunction<NewProvider>("gtk_css_provider_new");
    static const auto load = ToolkitFunction<LoadData>("gtk_css_provider_load_from_data");
    static const auto styleOf = ToolkitFunction<StyleOf>("gtk_widget_get_style_context");
    static const auto addProvider = ToolkitFunction<AddProvider>("gtk_style_context_add_provider");
    static const auto unref = ToolkitFunction<Unref>("g_object_unref");
    if (widget == nullptr || childOf == nullptr || newProvider == nullptr || load == nullptr || styleOf == nullptr ||
        addProvider == nullptr || unref == nullptr) {
        return false;
    }
    void* entry = IsA(widget, "GtkComboBox") ? childOf(widget) : widget;
    if (entry == nullptr || !IsA(entry, "GtkEntry")) return false;
    void* provider = newProvider();
    // No transition either: the desktop's theme eases the entry's colours in over a moment, and the
    // cursor showed faintly while it did.
    static const char kNoCursor[] = "* { caret-color: transparent; transition: none; }";
    const bool loaded = load(provider, kNoCursor, -1, nullptr) != 0;
    constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION
    if (loaded) addProvider(styleOf(entry), provider, kApplicationPriority);
    unref(provider);
    return loaded;
}

bool ActivateToolkitWindowNow(void* window) {
    using WindowOf = void* (*)(void*);
    using ServerTime = std::uint32_t (*)(void*);
    using Present = void (*)(void*, std::uint32_t);
    static const auto windowOf = ToolkitFunction<WindowOf>("gtk_widget_get_window");
    static const auto serverTime = ToolkitFunction<ServerTime>("gdk_x11_get_server_time");
    static const auto present = ToolkitFunction<Present>("gtk_window_present_with_time");
    if (window == nullptr || windowOf == nullptr || serverTime == nullptr || present == nullptr ||
        !IsA(window, "GtkWindow")) {
        return false;
    }
    void* drawn = windowOf(window);
    if (drawn == nullptr || !IsA(drawn, "GdkX11Window")) return false;
    const std::uint32_t now = serverTime(drawn);
    // A window the window manager has not taken yet is given the keys as it maps by its time
    // of last use; one on the screen already by the request to activate it.
    using SetUserTime = void (*)(void*, std::uint32_t);
    if (const auto setUserTime = ToolkitFunction<SetUserTime>("gdk_x11_window_set_user_time")) setUserTime(drawn, now);
    present(window, now);
    return true;
}

unsigned long WhenToolkitWindowsMap(void (*mapped)(void* window, void* data), void* data) {
    // The hook runs after the widget's own handler of the signal: the window has its size then,
    // and the screen has not drawn it yet.
    return WhenToolkitWindowsEmit(MapSignal(), mapped, data);
}

bool WhenToolkitWindowsUnmap(void (*unmapped)(void* window, void* data), void* data) {
    return WhenToolkitWindowsEmit(WidgetSignal("unmap"), unmapped, data) != 0;
}

bool WhenToolkitWindowsRealize(void (*realized)(void* window, void* data), void* data) {
    return WhenToolkitWindowsEmit(WidgetSignal("realize"), realized, data) != 0;
}

void StopWatchingToolkitWindows(unsigned long watch) {
    using RemoveHook = void (*)(unsigned, unsigned long);
    const auto removeHook = ToolkitFunction<RemoveHook>("g_signal_remove_emission_hook");
    const unsigned signal = MapSignal();
    if (watch == 0 || removeHook == nullptr || signal == 0) return;
    removeHook(signal, watch);
}

bool LayOutToolkitWindowNow(void* widget) {
    using TopLevel = void* (*)(void*);
    using CheckResize = void (*)(void*);
    static const auto topLevel = ToolkitFunction<TopLevel>("gtk_widget_get_toplevel");
    static const auto checkResize = ToolkitFunction<CheckResize>("gtk_container_check_resize");
    if (widget == nullptr || topLevel == nullptr || checkResize == nullptr) return false;
    void* window = topLevel(widget);
    if (!IsA(window, "GtkWindow")) return false;
    // What the frame clock's layout step does for a window whose size requests changed.
    checkResize(window);
    return true;
}

bool ToolkitWindowSize(void* window, int& width, int& height) {
    using Size = void (*)(void*, int*, int*);
    const auto size = ToolkitFunction<Size>("gtk_window_get_size");
    if (size == nullptr || !IsA(window, "GtkWindow")) return false;
    size(window, &width, &height);
    return width > 0 && height > 0;
}

bool IsToolkitMessageBox(void* window) { return IsA(window, "GtkMessageDialog"); }

namespace {
constexpr char kQuestion[] = "kx-question";
}  // namespace

void MarkToolkitQuestion(void* window) { static_cast<void>(MarkToolkitObjectOnce(window, kQuestion)); }

bool IsToolkitQuestion(void* window) {
    return IsToolkitMessageBox(window) || (IsA(window, "GtkWindow") && ToolkitObjectData(window, kQuestion) != nullptr);
}

bool SetToolkitMessageBoxText(void* window, const std::string& text) {
    using Set = void (*)(void*, const char*, ...);
    static const auto set = ToolkitFunction<Set>("g_object_set");
    if (set == nullptr || !IsToolkitMessageBox(window)) return false;
    set(window, "use-markup", 0, "text", text.c_str(), static_cast<const char*>(nullptr));
    return true;
}

bool ToolkitTitleExtent(void* window, int& width, int& lineHeight) {
    using Title = const char* (*)(void*);
    using NewLayout = void* (*)(void*, const char*);
    using SetMarkup = void (*)(void*, const char*, int);
    using PixelSize = void (*)(void*, int*, int*);
    using Escape = char* (*)(const char*, long);
    using Free = void (*)(void*);
    static const auto title = ToolkitFunction<Title>("gtk_window_get_title");
    static const auto newLayout = ToolkitFunction<NewLayout>("gtk_widget_create_pango_layout");
    static const auto setMarkup = ToolkitFunction<SetMarkup>("pango_layout_set_markup");
    static const auto pixelSize = ToolkitFunction<PixelSize>("pango_layout_get_pixel_size");
    static const auto escape = ToolkitFunction<Escape>("g_markup_escape_text");
    static const auto unref = ToolkitFunction<Free>("g_object_unref");
    static const auto free = ToolkitFunction<Free>("g_free");
    if (title == nullptr || newLayout == nullptr || setMarkup == nullptr || pixelSize == nullptr || escape == nullptr ||
        unref == nullptr || free == nullptr || !IsA(window, "GtkWindow")) {
        return false;
    }
    const char* text = title(window);
    if (text == nullptr || *text == '\0') return false;
    char* escaped = escape(text, -1);
    const std::string markup = std::string("<b>") + escaped + "</b>";
    free(escaped);
    void* layout = newLayout(window, nullptr);
    setMarkup(layout, markup.c_str(), -1);
    pixelSize(layout, &width, &lineHeight);
    unref(layout);
    return width > 0;
}

void KeepToolkitWindowWide(void* window, int width) {
    using SizeRequest = void (*)(void*, int, int);
    const auto sizeRequest = ToolkitFunction<SizeRequest>("gtk_widget_set_size_request");
    if (sizeRequest != nullptr && IsA(window, "GtkWindow")) sizeRequest(window, width, -1);
}

void MoveToolkitWindow(void* window, int x, int y) {
    using Move = void (*)(void*, int, int);
    const auto move = ToolkitFunction<Move>("gtk_window_move");
    if (move != nullptr && IsA(window, "GtkWindow")) move(window, x, y);
}

bool ToolkitWindowMappedOnDisplay(void* window) {
    using GdkWindowOf = void* (*)(void*);
    using State = unsigned (*)(void*);
    constexpr unsigned kWithdrawn = 1;  // GDK_WINDOW_STATE_WITHDRAWN: cleared by the display's MapNotify
    const auto gdkWindowOf = ToolkitFunction<GdkWindowOf>("gtk_widget_get_window");
    const auto state = ToolkitFunction<State>("gdk_window_get_state");
    if (gdkWindowOf == nullptr || state == nullptr || !IsA(window, "GtkWindow")) return false;
    void* gdkWindow = gdkWindowOf(window);
    return gdkWindow != nullptr && (state(gdkWindow) & kWithdrawn) == 0;
}

bool ToolkitDisplayTimeNow(void* window, std::uint32_t& time) {
    using WindowOf = void* (*)(void*);
    using ServerTime = std::uint32_t (*)(void*);
    static const auto windowOf = ToolkitFunction<WindowOf>("gtk_widget_get_window");
    static const auto serverTime = ToolkitFunction<ServerTime>("gdk_x11_get_server_time");
    if (windowOf == nullptr || serverTime == nullptr || !IsA(window, "GtkWindow")) return false;
    // The toolkit's top-level windows on an X display hear of their property changes, which
    // the display's answer comes as.
    void* drawn = windowOf(window);
    if (drawn == nullptr || !IsA(drawn, "GdkX11Window")) return false;
    time = serverTime(drawn);
    return true;
}

void* ToolkitXDisplay() {
    using DefaultDisplay = void* (*)();
    using XDisplay = void* (*)(void*);
    static const auto defaultDisplay = ToolkitFunction<DefaultDisplay>("gdk_display_get_default");
    static const auto xDisplay = ToolkitFunction<XDisplay>("gdk_x11_display_get_xdisplay");
    if (defaultDisplay == nullptr || xDisplay == nullptr) return nullptr;
    void* display = defaultDisplay();
    return display != nullptr && IsA(display, "GdkX11Display") ? xDisplay(display) : nullptr;
}

bool ToolkitWindowOnScreen(void* window, int& x, int& y, int& width, int& height) {
    using GdkWindowOf = void* (*)(void*);
    using Query = int (*)(void*);
    const auto gdkWindowOf = ToolkitFunction<GdkWindowOf>("gtk_widget_get_window");
    const auto mapped = ToolkitFunction<Query>("gtk_widget_get_mapped");
    if (gdkWindowOf == nullptr || mapped == nullptr || !IsA(window, "GtkWindow") || mapped(window) == 0) return false;
    const Rectangle rect = WindowRect(gdkWindowOf(window));
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    return width > 0 && height > 0;
}

bool ToolkitWindowFrameOnScreen(void* window, int& x, int& y, int& width, int& height) {
    using GdkWindowOf = void* (*)(void*);
    using Query = int (*)(void*);
    using FrameExtents = void (*)(void*, Rectangle*);
    const auto gdkWindowOf = ToolkitFunction<GdkWindowOf>("gtk_widget_get_window");
    const auto mapped = ToolkitFunction<Query>("gtk_widget_get_mapped");
    const auto frameExtents = ToolkitFunction<FrameExtents>("gdk_window_get_frame_extents");
    if (gdkWindowOf == nullptr || mapped == nullptr || frameExtents == nullptr || !IsA(window, "GtkWindow") ||
        mapped(window) == 0)
        return false;
    void* const shown = gdkWindowOf(window);
    if (shown == nullptr) return false;
    // The rectangle of the frame window the window manager put around it (the window's own
    // where there is none).
    Rectangle rect{};
    frameExtents(shown, &rect);
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    return width > 0 && height > 0;
}

namespace {
constexpr char kKeysToNextWindow[] = "kx-keys-to-next-window";
}  // namespace

void LeaveKeysToNextWindow(void* window) { static_cast<void>(MarkToolkitObjectOnce(window, kKeysToNextWindow)); }

bool GiveKeysToOwnerOfClosingWindow(void* window, unsigned long* closing, unsigned long* owner) {
    using Owner = void* (*)(void*);
    using Flag = int (*)(void*);
    using WindowOf = void* (*)(void*);
    using DisplayOf = void* (*)(void*);
    using XDisplay = void* (*)(void*);
    using Xid = unsigned long (*)(void*);
    using ServerTime = std::uint32_t (*)(void*);
    using SetInputFocus = int (*)(void*, unsigned long, int, unsigned long);
    using Trap = void (*)(void*);
    static const auto ownerOf = ToolkitFunction<Owner>("gtk_window_get_transient_for");
    static const auto isActive = ToolkitFunction<Flag>("gtk_window_is_active");
    static const auto mapped = ToolkitFunction<Flag>("gtk_widget_get_mapped");
    static const auto windowOf = ToolkitFunction<WindowOf>("gtk_widget_get_window");
    static const auto displayOf = ToolkitFunction<DisplayOf>("gdk_window_get_display");
    static const auto xDisplay = ToolkitFunction<XDisplay>("gdk_x11_display_get_xdisplay");
    static const auto xid = ToolkitFunction<Xid>("gdk_x11_window_get_xid");
    static const auto serverTime = ToolkitFunction<ServerTime>("gdk_x11_get_server_time");
    static const auto setInputFocus = ToolkitFunction<SetInputFocus>("XSetInputFocus");
    static const auto trapPush = ToolkitFunction<Trap>("gdk_x11_display_error_trap_push");
    static const auto trapPop = ToolkitFunction<Trap>("gdk_x11_display_error_trap_pop_ignored");
    if (ownerOf == nullptr || isActive == nullptr || mapped == nullptr || windowOf == nullptr || displayOf == nullptr ||
        xDisplay == nullptr || xid == nullptr || serverTime == nullptr || setInputFocus == nullptr ||
        trapPush == nullptr || trapPop == nullptr || !IsA(window, "GtkWindow") || isActive(window) == 0 ||
        ToolkitObjectData(window, kKeysToNextWindow) != nullptr) {
        return false;
    }
    void* ownerWindow = ownerOf(window);
    if (ownerWindow == nullptr || mapped(ownerWindow) == 0) return false;
    void* drawn = windowOf(ownerWindow);
    void* closingDrawn = windowOf(window);
    if (drawn == nullptr || !IsA(drawn, "GdkX11Window") || closingDrawn == nullptr || !IsA(closingDrawn, "GdkX11Window")) {
        return false;
    }
    void* display = displayOf(drawn);
    // The window manager's own answer to the closing window comes later: the keys typed
    // meanwhile go to the owner, not to the closing window's frame. The focus is the program's
    // to pass on, as the window that had the keys is its own.
    constexpr int REVERT_TO_PARENT = 2;
    trapPush(display);
    setInputFocus(xDisplay(display), xid(drawn), REVERT_TO_PARENT, serverTime(drawn));
    trapPop(display);
    if (closing != nullptr) *closing = xid(closingDrawn);
    if (owner != nullptr) *owner = xid(drawn);
    return true;
}

}  // namespace kx
