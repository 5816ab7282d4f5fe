#include "gui/file_chooser_keys.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "gui/gtk_calls.h"
#include "gui/input_after_wait.h"

namespace kx {
namespace {

/// The chooser whose answer the keys wait for (null while none), its button of the answer, the
/// display's window it had, and the handlers that tell what it does meanwhile.
struct Answered {
    GtkWidget* chooser = nullptr;
    GtkWidget* button = nullptr;
    GdkWindow* shown = nullptr;
    unsigned long window = 0;
    gulong unmapped = 0;
    gulong pointer = 0;
    gulong pressed = 0;
    /// The look at what the chooser does, asked for once the toolkit is through with what it
    /// handles now.
    guint look = 0;
    /// Once the chooser has gone: the program's windows watched for the one that takes the keys
    /// next, each with its handler.
    std::vector<std::pair<GtkWindow*, gulong>> below;
};

Answered& State() {
    static Answered answered;
    return answered;
}

/// Whether a dialog's response is one a file chooser takes as the author's answer: it looks the
/// file up first.
bool IsAnswer(gint response) {
    return response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES ||
           response == GTK_RESPONSE_APPLY;
}

/// Whether the chooser still answers the author: it is on the screen and shows its button of the
/// answer pressed (the toolkit's button, pressed by a key, shows itself pressed for a moment
/// before it acts, also when the chooser presses it itself once it has looked the file up), or
/// the busy pointer it shows while it looks a file or a folder up.
bool StillAnswers() {
    const Answered& answered = State();
    if (answered.chooser == nullptr || !gtk_widget_get_mapped(answered.chooser)) return false;
    if (answered.shown != nullptr && gdk_window_get_cursor(answered.shown) != nullptr) return true;
    return answered.button != nullptr && (gtk_widget_get_state_flags(answered.button) & GTK_STATE_FLAG_ACTIVE) != 0;
}

/// The windows below the chooser gone are watched no more.
void StopWatchingWindowsBelow() {
    for (auto& [window, handler] : State().below) {
        g_signal_handler_disconnect(window, handler);
        g_object_unref(window);
    }
    State().below.clear();
}

/// The watch of the chooser ends. The display's window it had.
unsigned long ForgetAnswer() {
    Answered& answered = State();
    if (answered.look != 0) g_source_remove(answered.look);
    if (answered.chooser != nullptr) {
        g_signal_handler_disconnect(answered.chooser, answered.unmapped);
        g_object_remove_weak_pointer(G_OBJECT(answered.chooser), reinterpret_cast<gpointer*>(&answered.chooser));
    }
    if (answered.button != nullptr) {
        g_signal_handler_disconnect(answered.button, answered.pressed);
        g_object_remove_weak_pointer(G_OBJECT(answered.button), reinterpret_cast<gpointer*>(&answered.button));
    }
    if (answered.shown != nullptr) {
        g_signal_handler_disconnect(answered.shown, answered.pointer);
        g_object_unref(answered.shown);
    }
    StopWatchingWindowsBelow();
    const unsigned long window = answered.window;
    answered = Answered{};
    return window;
}

/// The keys kept go on: to the chooser while it stays, else where the keys went as it went.
void GiveKeys() { GiveKeysKeptFor(ForgetAnswer()); }

/// Whether a window of the program other than the chooser has the keys.
bool AnotherWindowHasTheKeys() {
    GList* const windows = gtk_window_list_toplevels();
    bool active = false;
    for (GList* window = windows; window != nullptr && !active; window = window->next) {
        active = window->data != State().chooser && gtk_window_is_active(GTK_WINDOW(window->data));
    }
    g_list_free(windows);
    return active;
}

/// "notify::is-active" of a window below the chooser gone: once it has the keys, the keys kept go on.
void OnWindowActive(GObject* window, GParamSpec*, gpointer) {
    if (gtk_window_is_active(GTK_WINDOW(window))) GiveKeys();
}

/// The chooser has gone: the keys kept go on once another window of the program has the keys
/// (the window manager gives them back to the window below as it sees the chooser go): given
/// before, the keys found no control of it that has them (see KeepKeysGivenTo).
void GiveKeysOnceTheyAreBelow() {
    if (AnotherWindowHasTheKeys()) {
        GiveKeys();
        return;
    }
    Answered& answered = State();
    StopWatchingWindowsBelow();
    GList* const windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        if (window->data == answered.chooser) continue;
        auto* top = GTK_WINDOW(g_object_ref(window->data));
        const gulong handler = g_signal_connect(top, "notify::is-active", G_CALLBACK(OnWindowActive), nullptr);
        answered.below.emplace_back(top, handler);
    }
    g_list_free(windows);
}

/// Unless the chooser still answers, the keys kept go on: to it at once while it stays, else once
/// they are below.
gboolean LookNow(gpointer) {
    Answered& answered = State();
    answered.look = 0;
    if (answered.window == 0 || StillAnswers()) return G_SOURCE_REMOVE;
    if (answered.chooser != nullptr && gtk_widget_get_mapped(answered.chooser)) {
        GiveKeys();
    } else {
        GiveKeysOnceTheyAreBelow();
    }
    return G_SOURCE_REMOVE;
}

/// The chooser did something (it went, its pointer or its button changed, it answered, a message
/// came up): what it does is looked at once the toolkit is through with it, before the program
/// reads anything more. (Once it has looked the file up, the chooser takes the busy pointer away
/// before it presses its button again.)
void Look() {
    Answered& answered = State();
    if (answered.window != 0 && answered.look == 0) {
        answered.look = g_idle_add_full(G_PRIORITY_HIGH, &LookNow, nullptr, nullptr);
    }
}

void OnPointerChanged(GObject*, GParamSpec*, gpointer) { Look(); }
void OnUnmapped(GtkWidget*, gpointer) { Look(); }
void OnButtonChanged(GtkWidget*, GtkStateFlags, gpointer) { Look(); }

/// The author answered chooser with button (null: none known): the keys typed from now on wait
/// while it answers.
void StartAnswer(GtkWidget* chooser, GtkWidget* button) {
    Answered& answered = State();
    if (answered.chooser == chooser) {
        if (answered.button == nullptr && button != nullptr) {
            answered.button = button;
            g_object_add_weak_pointer(G_OBJECT(button), reinterpret_cast<gpointer*>(&answered.button));
            answered.pressed = g_signal_connect(button, "state-flags-changed", G_CALLBACK(OnButtonChanged), nullptr);
        }
        Look();
        return;
    }
    if (answered.window != 0) GiveKeys();
    GdkWindow* shown = gtk_widget_get_window(chooser);
    if (!GDK_IS_X11_WINDOW(shown)) return;
    const unsigned long window = gdk_x11_window_get_xid(shown);
    if (!KeepKeysGivenTo(window, gtk_get_current_event_time())) return;
    answered.chooser = chooser;
    g_object_add_weak_pointer(G_OBJECT(chooser), reinterpret_cast<gpointer*>(&answered.chooser));
    answered.shown = GDK_WINDOW(g_object_ref(shown));
    answered.window = window;
    answered.unmapped = g_signal_connect(chooser, "unmap", G_CALLBACK(OnUnmapped), nullptr);
    answered.pointer = g_signal_connect(shown, "notify::cursor", G_CALLBACK(OnPointerChanged), nullptr);
    StartAnswer(chooser, button);
}

/// The file chooser dialog on the screen that widget is a button of the author's answer of; null
/// for any other widget.
GtkWidget* ChooserAnsweredBy(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (!GTK_IS_FILE_CHOOSER_DIALOG(top) || !gtk_widget_get_mapped(top)) return nullptr;
    return IsAnswer(gtk_dialog_get_response_for_widget(GTK_DIALOG(top), widget)) ? top : nullptr;
}

/// The toolkit's hook of every button's activation by a key, before any handler of it: Return in
/// a file chooser (in its path box, on a file of its list, on the button) presses its button of
/// the answer, which shows itself pressed for a moment before it acts.
gboolean OnButtonActivated(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* button = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (GtkWidget* chooser = ChooserAnsweredBy(button)) StartAnswer(chooser, button);
    return TRUE;
}

/// The toolkit's hook of every dialog's response, before any handler of it: a click on a file
/// chooser's button of the answer; a file chooser takes the answer's response only once it has
/// looked the answer up, and answers again later.
gboolean OnDialogResponse(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 2 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* dialog = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (!GTK_IS_FILE_CHOOSER_DIALOG(dialog) || !gtk_widget_get_mapped(dialog)) return TRUE;
    const gint response = g_value_get_int(&values[1]);
    if (IsAnswer(response)) {
        StartAnswer(dialog, gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response));
    } else {
        Look();
    }
    return TRUE;
}

/// Hooks handler to signal of the toolkit's class type (kept for the program's life: its signals
/// are made with it).
bool HookSignal(GType type, const char* signal, GSignalEmissionHook handler) {
    static_cast<void>(g_type_class_ref(type));
    const guint id = g_signal_lookup(signal, type);
    return id != 0 && g_signal_add_emission_hook(id, 0, handler, nullptr, nullptr) != 0;
}

}  // namespace

bool KeepKeysTypedWhileFileChoosersLook() {
    static const bool keeping = [] {
        if (ToolkitXDisplay() == nullptr) return false;
        // A message or a question the chooser shows about the answer ends its look.
        static_cast<void>(WhenToolkitWindowsMap([](void*, void*) { Look(); }, nullptr));
        return HookSignal(GTK_TYPE_BUTTON, "activate", &OnButtonActivated) &&
               HookSignal(GTK_TYPE_DIALOG, "response", &OnDialogResponse);
    }();
    return keeping;
}

}  // namespace kx
