#include "gui/input_method_key_order.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "gui/display_time.h"

namespace kx {
namespace {

/// How long the input method may stay silent while keys wait for its answer: a method that takes
/// a key and answers nothing (no later key comes back either) lets them go on then. Far above
/// what a method takes on a busy machine (ibus answered the first key of a program starting
/// beside busy loops after 1.4 s).
constexpr guint kSilentMethodBoundMs = 5000;

/// How many keys given to a silent method are still known as its own when it hands them back.
constexpr std::size_t kLateKeysKnown = 64;

/// A key's press or let-go, as the window reads it and as the input method hands it back.
struct KeyMark {
    GdkEventType type = GDK_NOTHING;
    std::uint16_t code = 0;
    std::uint32_t time = 0;

    [[nodiscard]] bool Is(const GdkEventKey& key) const {
        return key.type == type && key.hardware_keycode == code && key.time == time;
    }
};

KeyMark MarkOf(const GdkEventKey& key) { return {key.type, key.hardware_keycode, key.time}; }

/// A key given on to the input method and the window, and whether the window has had it.
struct GivenKey {
    KeyMark mark;
    bool reached = false;
    /// Taken by the input method of the box the window gave it to: answered only by that filter
    /// (a let-go the window reads without its box's method says nothing of it).
    bool inBox = false;
};

struct Order {
    bool installed = false;
    /// The keys given on, oldest first, while a press among them may still be with the method.
    std::deque<GivenKey> given;
    /// The keys a silent method still held at the bound, the latest only: handed back, they go on.
    std::deque<KeyMark> late;
    /// The display's time of the latest key read: a key given before it is one handed back.
    std::optional<std::uint32_t> latest;
    /// The keys waiting, in their order (copies of the toolkit's events).
    std::deque<GdkEvent*> waiting;
    /// The waiting key being given on now.
    GdkEvent* givingOn = nullptr;
    guint goOn = 0;
    guint bound = 0;
    /// The toolkit's input method kept, so that its module (and the key look it put in place
    /// before the one here) stays.
    GtkIMContext* method = nullptr;
};

Order& State() {
    static Order order;
    return order;
}

/// The method answers the keys in the order it had them: once a key reached the window, every
/// key given before it has been answered.
void ForgetAnswered() {
    auto& given = State().given;
    const auto last = std::find_if(given.rbegin(), given.rend(), [](const GivenKey& key) { return key.reached; });
    if (last == given.rend()) return;
    const auto end = last.base();
    given.erase(std::remove_if(given.begin(), end, [](const GivenKey& key) { return !key.inBox || key.reached; }), end);
}

/// A box's method answered key (also one a look at the keys gave it before the window): it has
/// answered every key it took before it, and key is answered as one that reached the window.
void ForgetAnsweredInTheBox(const GdkEventKey& key) {
    auto& given = State().given;
    std::erase_if(given, [&](const GivenKey& known) {
        return known.inBox && !DisplayTimeLater(known.mark.time, static_cast<std::uint32_t>(key.time));
    });
    for (GivenKey& known : given) {
        if (known.mark.Is(key)) known.reached = true;
    }
}

/// Whether a press given on is still with the method.
bool PressWithTheMethod() {
    const auto& given = State().given;
    return std::any_of(given.begin(), given.end(), [](const GivenKey& key) { return key.mark.type == GDK_KEY_PRESS; });
}

/// Whether key is a repeat of the key held down whose press is the last given on (no let-go of it
/// since): it follows that press to the method, which answers them in their order.
bool RepeatOfPressGiven(const GdkEventKey& key) {
    const auto& given = State().given;
    const auto last = std::find_if(given.rbegin(), given.rend(), [&](const GivenKey& known) {
        return known.mark.code == key.hardware_keycode || known.mark.type == GDK_KEY_PRESS;
    });
    return key.type == GDK_KEY_PRESS && last != given.rend() && last->mark.type == GDK_KEY_PRESS &&
           last->mark.code == key.hardware_keycode;
}

/// Whether the press of the key let go at key waits.
bool PressWaits(const GdkEventKey& key) {
    const auto& waiting = State().waiting;
    return std::any_of(waiting.begin(), waiting.end(), [&](const GdkEvent* event) {
        return event->type == GDK_KEY_PRESS && event->key.hardware_keycode == key.hardware_keycode;
    });
}

void ScheduleGoOn();

gboolean BoundPassed(gpointer) {
    Order& order = State();
    order.bound = 0;
    // The method stayed silent: what it still holds is taken as answered.
    for (const GivenKey& key : order.given) order.late.push_back(key.mark);
    order.given.clear();
    while (order.late.size() > kLateKeysKnown) order.late.pop_front();
    ScheduleGoOn();
    return G_SOURCE_REMOVE;
}

void ArmBound() {
    Order& order = State();
    if (order.bound != 0) g_source_remove(order.bound);
    order.bound = g_timeout_add(kSilentMethodBoundMs, &BoundPassed, nullptr);
}

/// Gives the waiting keys on, in their order, until a press is with the method again.
gboolean GoOn(gpointer) {
    Order& order = State();
    order.goOn = 0;
    ForgetAnswered();
    // A let-go goes on behind a press with the method (its own press went on before it).
    while (!order.waiting.empty() && (order.waiting.front()->type != GDK_KEY_PRESS || !PressWithTheMethod())) {
        GdkEvent* event = order.waiting.front();
        order.waiting.pop_front();
        order.givingOn = event;
        gtk_main_do_event(event);
        order.givingOn = nullptr;
        gdk_event_free(event);
        ForgetAnswered();
    }
    if (order.waiting.empty()) {
        if (order.bound != 0) g_source_remove(order.bound);
        order.bound = 0;
    } else {
        ArmBound();
    }
    return G_SOURCE_REMOVE;
}

void ScheduleGoOn() {
    Order& order = State();
    // Before the display's next event: once the window has done what the last key led to.
    if (order.goOn == 0 && !order.waiting.empty()) order.goOn = g_idle_add_full(G_PRIORITY_HIGH, &GoOn, nullptr, nullptr);
}

/// The toolkit's look at each key before the input method's (see
/// KeepKeysInOrderThroughTheInputMethod): nonzero keeps the key waiting.
gint KeyInOrder(GtkWidget*, GdkEventKey* key, gpointer) {
    Order& order = State();
    ForgetAnswered();
    // (The toolkit may give a copy of it, for a grab.)
    const bool givenOn = order.givingOn != nullptr && MarkOf(order.givingOn->key).Is(*key);
    auto& given = order.given;
    // A key the method hands back goes on to the window.
    if (!givenOn && std::any_of(given.begin(), given.end(), [&](const GivenKey& known) { return known.mark.Is(*key); })) {
        return FALSE;
    }
    auto& late = order.late;
    const auto handedBackLate = std::find_if(late.begin(), late.end(), [&](const KeyMark& mark) { return mark.Is(*key); });
    if (!givenOn && handedBackLate != late.end()) {
        late.erase(handedBackLate);
        return FALSE;
    }
    // A key given before the latest one read comes back from the method (or another look at the
    // keys) and goes on: it never waits behind a later one.
    if (!givenOn && order.latest && DisplayTimeBefore(static_cast<std::uint32_t>(key->time), *order.latest)) return FALSE;
    if (!givenOn) order.latest = static_cast<std::uint32_t>(key->time);
    // A key held down repeats at once: its repeats need not wait for one another.
    const bool hold = !givenOn &&
                      ((PressWithTheMethod() && !RepeatOfPressGiven(*key)) || !order.waiting.empty()) &&
                      (key->type == GDK_KEY_PRESS || PressWaits(*key));
    if (hold) {
        order.waiting.push_back(gdk_event_copy(reinterpret_cast<GdkEvent*>(key)));
        if (order.bound == 0) ArmBound();
        return TRUE;
    }
    given.push_back({MarkOf(*key), false});
    return FALSE;
}

/// A key reached a window: the method has answered it, and every key given before it.
void KeyReached(const GdkEventKey& key) {
    Order& order = State();
    // (What it answered is forgotten once the window is done with the key: an input method in
    // the box may still take it.)
    for (GivenKey& known : order.given) {
        if (known.mark.Is(key)) known.reached = true;
    }
    ScheduleGoOn();
}

/// The toolkit's "event" of every widget, seen for every widget: a key event reaches the window.
gboolean NoteKeyReached(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 2) return TRUE;
    const auto* event = static_cast<const GdkEvent*>(g_value_get_boxed(&values[1]));
    if (event != nullptr && (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE)) KeyReached(event->key);
    return TRUE;  // the hook stays
}

/// The toolkit's own filter of a box's key by its input method.
gboolean (*g_boxFilter)(GtkIMContext*, GdkEventKey*) = nullptr;

/// A method that reads the keys in the box, and takes a key there to answer it later (as ibus
/// does with its key look off, or in a box whose connection to it is still being made), holds
/// that key as one read ahead of the window.
gboolean FilterInTheBox(GtkIMContext* context, GdkEventKey* key) {
    // The method answers at once where it changes or commits its conversion meanwhile.
    bool answered = false;
    const auto note = +[](GtkIMContext*, gpointer data) { *static_cast<bool*>(data) = true; };
    const gulong changed = g_signal_connect(context, "preedit-changed", G_CALLBACK(note), &answered);
    const auto noteCommit = +[](GtkIMContext*, const gchar*, gpointer data) { *static_cast<bool*>(data) = true; };
    const gulong committed = g_signal_connect(context, "commit", G_CALLBACK(noteCommit), &answered);
    g_object_ref(context);
    const gboolean taken = g_boxFilter(context, key);
    g_signal_handler_disconnect(context, changed);
    g_signal_handler_disconnect(context, committed);
    g_object_unref(context);
    if (!taken || answered) {
        ForgetAnsweredInTheBox(*key);
        return taken;
    }
    auto& given = State().given;
    const auto known = std::find_if(given.begin(), given.end(), [&](const GivenKey& mark) { return mark.mark.Is(*key); });
    if (known != given.end()) {
        known->reached = false;
        known->inBox = true;
    } else {
        given.push_back({MarkOf(*key), false, true});
    }
    return taken;
}

}  // namespace

void KeepKeysInOrderThroughTheInputMethod() {
    Order& order = State();
    if (order.installed) return;
    order.installed = true;
    // The toolkit's input method module puts its own look at the keys in place as it loads, and
    // the last look put in place sees each key first: the module is loaded (and kept) first.
    order.method = gtk_im_multicontext_new();
    gtk_im_context_reset(order.method);
    g_type_class_ref(GTK_TYPE_WIDGET);
    const guint signal = g_signal_lookup("event", GTK_TYPE_WIDGET);
    if (signal != 0) g_signal_add_emission_hook(signal, 0, &NoteKeyReached, nullptr, nullptr);
    // Every box's input method is the toolkit's chooser of the desktop's method.
    auto* boxes = GTK_IM_CONTEXT_CLASS(g_type_class_ref(GTK_TYPE_IM_MULTICONTEXT));
    g_boxFilter = boxes->filter_keypress;
    boxes->filter_keypress = &FilterInTheBox;
    // The toolkit's key snoopers are deprecated, with nothing else that sees every key before an
    // input method that reads the keys ahead of every window.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(&KeyInOrder, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace kx
