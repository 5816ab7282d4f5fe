#include "gui/dialog_answer_keys.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <utility>
#include <vector>

#include "gui/gtk_calls.h"
#include "gui/input_after_wait.h"

namespace kx {
namespace {

/// The dialog whose answer the keys wait for (null while none), its button of the answer, the
/// display's window it had, and the handlers that tell what it does meanwhile.
struct Answered {
    GtkWidget* dialog = nullptr;
    GtkWidget* button = nullptr;
    GdkWindow* shown = nullptr;
    unsigned long window = 0;
    gulong unmapped = 0;
    gulong pointer = 0;
    gulong pressed = 0;
    /// The look at what the dialog does, asked for once the toolkit is through with what it
    /// handles now.
    guint look = 0;
    /// Once the dialog has gone: the program's windows watched for the one that takes the keys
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

/// Whether the dialog still takes the author's answer: it is on the screen and shows its button
/// of the answer pressed (the toolkit's button, pressed by a key, shows itself pressed for a
/// moment before it acts, also when a file chooser presses it itself once it has looked the file
/// up), or, a file chooser, the busy pointer it shows while it looks a file or a folder up. (The
/// handlers of the button's click run at once when it acts, before the program looks again: the
/// look comes after them, or inside the first wait they run, a message's, a command's.)
bool StillAnswers() {
    const Answered& answered = State();
    if (answered.dialog == nullptr || !gtk_widget_get_mapped(answered.dialog)) return false;
    if (GTK_IS_FILE_CHOOSER_DIALOG(answered.dialog) && answered.shown != nullptr &&
        gdk_window_get_cursor(answered.shown) != nullptr) {
        return true;
    }
    return answered.button != nullptr && (gtk_widget_get_state_flags(answered.button) & GTK_STATE_FLAG_ACTIVE) != 0;
}

/// Disconnects handler of instance, unless the instance lost it already: a widget destroyed (but
/// not yet freed) loses its handlers with it.
void Disconnect(gpointer instance, gulong handler) {
    if (handler != 0 && g_signal_handler_is_connected(instance, handler)) g_signal_handler_disconnect(instance, handler);
}

/// The windows below the dialog gone are watched no more.
void StopWatchingWindowsBelow() {
    for (auto& [window, handler] : State().below) {
        Disconnect(window, handler);
        g_object_unref(window);
    }
    State().below.clear();
}

/// The watch of the dialog ends. The display's window it had.
unsigned long ForgetAnswer() {
    Answered& answered = State();
    if (answered.look != 0) g_source_remove(answered.look);
    if (answered.dialog != nullptr) {
        Disconnect(answered.dialog, answered.unmapped);
        g_object_remove_weak_pointer(G_OBJECT(answered.dialog), reinterpret_cast<gpointer*>(&answered.dialog));
    }
    if (answered.button != nullptr) {
        Disconnect(answered.button, answered.pressed);
        g_object_remove_weak_pointer(G_OBJECT(answered.button), reinterpret_cast<gpointer*>(&answered.button));
    }
    if (answered.shown != nullptr) {
        Disconnect(answered.shown, answered.pointer);
        g_object_unref(answered.shown);
    }
    StopWatchingWindowsBelow();
    const unsigned long window = answered.window;
    answered = Answered{};
    return window;
}

/// The keys kept go on: to the dialog while it stays, else where the keys went as it went.
void GiveKeys() { GiveKeysKeptFor(ForgetAnswer()); }

/// Whether a window of the program other than the dialog has the keys.
bool AnotherWindowHasTheKeys() {
    GList* const windows = gtk_window_list_toplevels();
    bool active = false;
    for (GList* window = windows; window != nullptr && !active; window = window->next) {
        active = window->data != State().dialog && gtk_window_is_active(GTK_WINDOW(window->data));
    }
    g_list_free(windows);
    return active;
}

/// "notify::is-active" of a window below the dialog gone: once it has the keys, the keys kept go on.
void OnWindowActive(GObject* window, GParamSpec*, gpointer) {
    if (gtk_window_is_active(GTK_WINDOW(window))) GiveKeys();
}

/// The dialog has gone: the keys kept go on once another window of the program has the keys
/// (the window manager gives them back to the window below as it sees the dialog go): given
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
        if (window->data == answered.dialog) continue;
        auto* top = GTK_WINDOW(g_object_ref(window->data));
        const gulong handler = g_signal_connect(top, "notify::is-active", G_CALLBACK(OnWindowActive), nullptr);
        answered.below.emplace_back(top, handler);
    }
    g_list_free(windows);
}

/// Unless the dialog still takes the answer, the keys kept go on: to it at once while it stays,
/// else once they are below.
gboolean LookNow(gpointer) {
    Answered& answered = State();
    answered.look = 0;
    if (answered.window == 0 || StillAnswers()) return G_SOURCE_REMOVE;
    if (answered.dialog != nullptr && gtk_widget_get_mapped(answered.dialog)) {
        GiveKeys();
    } else {
        GiveKeysOnceTheyAreBelow();
    }
    return G_SOURCE_REMOVE;
}

/// The dialog did something (it went, its pointer or its button changed, it answered, a window
/// came up): what it does is looked at once the toolkit is through
/// with it, before the program reads anything more. (Once it has looked the file up, a file
/// chooser takes the busy pointer away before it presses its button again.)
void Look() {
    Answered& answered = State();
    if (answered.window != 0 && answered.look == 0) {
        answered.look = g_idle_add_full(G_PRIORITY_HIGH, &LookNow, nullptr, nullptr);
    }
}

void OnPointerChanged(GObject*, GParamSpec*, gpointer) { Look(); }
void OnUnmapped(GtkWidget*, gpointer) { Look(); }
void OnButtonChanged(GtkWidget*, GtkStateFlags, gpointer) { Look(); }

/// The author answered dialog with button (null: none known) by the key or click the toolkit
/// handles now: the keys typed from then on wait while it takes the answer.
void StartAnswer(GtkWidget* dialog, GtkWidget* button) {
    Answered& answered = State();
    if (answered.dialog == dialog && (button == nullptr || answered.button == button)) {
        Look();
        return;
    }
    if (answered.dialog == dialog && answered.button == nullptr && button != nullptr) {
        answered.button = button;
        g_object_add_weak_pointer(G_OBJECT(button), reinterpret_cast<gpointer*>(&answered.button));
        answered.pressed = g_signal_connect(button, "state-flags-changed", G_CALLBACK(OnButtonChanged), nullptr);
        Look();
        return;
    }
    if (answered.window != 0) GiveKeys();
    GdkWindow* shown = gtk_widget_get_window(dialog);
    if (!GDK_IS_X11_WINDOW(shown)) return;
    const unsigned long window = gdk_x11_window_get_xid(shown);
    if (!KeepKeysGivenTo(window, gtk_get_current_event_time())) return;
    answered.dialog = dialog;
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&answered.dialog));
    answered.shown = GDK_WINDOW(g_object_ref(shown));
    answered.window = window;
    answered.unmapped = g_signal_connect(dialog, "unmap", G_CALLBACK(OnUnmapped), nullptr);
    if (GTK_IS_FILE_CHOOSER_DIALOG(dialog)) {
        answered.pointer = g_signal_connect(shown, "notify::cursor", G_CALLBACK(OnPointerChanged), nullptr);
    }
    StartAnswer(dialog, button);
}

/// The dialog on the screen that widget answers as a button of it: a file chooser's button of
/// its answer, or any button of a modal dialog of the program's own (not one of the toolkit's:
/// a message box reads nothing); null for any other widget.
GtkWidget* DialogAnsweredBy(GtkWidget* widget) {
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (!GTK_IS_WINDOW(top) || !gtk_widget_get_mapped(top)) return nullptr;
    if (GTK_IS_FILE_CHOOSER_DIALOG(top)) {
        return IsAnswer(gtk_dialog_get_response_for_widget(GTK_DIALOG(top), widget)) ? top : nullptr;
    }
    return !GTK_IS_DIALOG(top) && gtk_window_get_modal(GTK_WINDOW(top)) ? top : nullptr;
}

/// The toolkit's hook of every button's activation by a key, before any handler of it: Return in
/// a dialog (in a text box, on a file of a chooser's list, on the button) presses its default
/// button, Space or an access key the button, which shows itself pressed for a moment before it
/// acts.
gboolean OnButtonActivated(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* button = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    if (GtkWidget* dialog = DialogAnsweredBy(button)) StartAnswer(dialog, button);
    return TRUE;
}

/// The toolkit's hook of every button's click, before any handler of it: the author's click on a
/// button of a dialog of the program (the dialog takes the answer in the handlers). A click the
/// program makes itself, with no key or click of the author's being handled, starts no answer;
/// nor does a button pressed by a key, which acts once it has shown itself pressed.
gboolean OnButtonClicked(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&values[0])) return TRUE;
    auto* button = static_cast<GtkWidget*>(g_value_get_object(&values[0]));
    GtkWidget* dialog = DialogAnsweredBy(button);
    if (dialog == nullptr || GTK_IS_FILE_CHOOSER_DIALOG(dialog)) return TRUE;
    const Answered& answered = State();
    if (answered.dialog == dialog && answered.button == button) return TRUE;
    if (gtk_get_current_event_time() != GDK_CURRENT_TIME) StartAnswer(dialog, button);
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

bool KeepKeysTypedWhileDialogsTakeTheirAnswer() {
    static const bool keeping = [] {
        if (ToolkitXDisplay() == nullptr) return false;
        // A message or a question the dialog shows about the answer ends its look.
        static_cast<void>(WhenToolkitWindowsMap([](void*, void*) { Look(); }, nullptr));
        return HookSignal(GTK_TYPE_BUTTON, "activate", &OnButtonActivated) &&
               HookSignal(GTK_TYPE_BUTTON, "clicked", &OnButtonClicked) &&
               HookSignal(GTK_TYPE_DIALOG, "response", &OnDialogResponse);
    }();
    return keeping;
}

}  // namespace kx
