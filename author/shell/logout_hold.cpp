#include "shell/logout_hold.h"

#include <gio/gio.h>

#include <utility>

namespace kx {
namespace {

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* PORTAL_INHIBIT = "org.freedesktop.portal.Inhibit";
constexpr const char* PORTAL_REQUEST = "org.freedesktop.portal.Request";
constexpr const char* GNOME_NAME = "org.gnome.SessionManager";
constexpr const char* GNOME_PATH = "/org/gnome/SessionManager";
/// The flag of both interfaces that holds a log-out.
constexpr guint32 INHIBIT_LOGOUT = 1;
/// How long the desktop's answer is waited for before the next way is tried. The call itself
/// stays under way: an answer that comes after is taken, or given back when it is not wanted.
constexpr guint ANSWER_BOUND_MS = 10000;
/// How long a call to hold stays under way at most (the bus may first start the desktop's
/// service): a desktop that never answers ends it then, as a failure.
constexpr gint CALL_BOUND_MS = 120000;

}  // namespace

/// What the hold asked for and has. Shared with the calls under way, which may come back after
/// the hold is gone (then they only give back what they got).
struct LogoutHold::State {
    enum class Way { Portal, SessionManager, None };

    std::string appId;
    GDBusConnection* bus = nullptr;
    bool busAsked = false;
    /// The call to hold that is waited for (its answer, or its bound, calls Sync again): 0 for
    /// none. Calls given up on at their bound still answer, under their own numbers.
    unsigned asking = 0;
    unsigned calls = 0;
    /// The call to hold under way by each way (0: none): a way that has not answered yet is
    /// not asked again meanwhile, however often the hold is wanted again.
    unsigned underWay[2] = {0, 0};
    bool wanted = false;
    std::string reason;
    Way way = Way::Portal;
    /// What is held now: the portal's request, or the session manager's cookie.
    std::string request;
    guint32 cookie = 0;
    bool held = false;
    Way heldBy = Way::None;

    ~State() {
        if (bus != nullptr) g_object_unref(bus);
    }

    /// Gives back a hold got by way (the portal's request, or the session manager's cookie),
    /// without waiting for the answer.
    static void GiveBack(GDBusConnection* bus, Way way, const std::string& request, guint32 cookie) {
        if (way == Way::Portal) {
            g_dbus_connection_call(bus, PORTAL_NAME, request.c_str(), PORTAL_REQUEST, "Close", nullptr, nullptr,
                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
        } else {
            g_dbus_connection_call(bus, GNOME_NAME, GNOME_PATH, GNOME_NAME, "Uninhibit", g_variant_new("(u)", cookie),
                                   nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
        }
    }

    /// Gives back what is held.
    void GiveBack() {
        if (!held || bus == nullptr) return;
        GiveBack(bus, heldBy, request, cookie);
        held = false;
        heldBy = Way::None;
        request.clear();
        cookie = 0;
    }

    /// One call to hold, and the way it asked.
    struct Call {
        std::shared_ptr<State> state;
        unsigned number;
        Way way;
    };

    /// Brings what is held in line with what is wanted.
    static void Sync(const std::shared_ptr<State>& state) {
        if (state->asking != 0) return;
        if (!state->wanted) {
            state->GiveBack();
            return;
        }
        if (state->held || state->way == Way::None) return;
        if (state->bus == nullptr) {
            if (state->busAsked) return;
            state->busAsked = true;
            g_bus_get(G_BUS_TYPE_SESSION, nullptr, &State::OnBus, new std::shared_ptr<State>(state));
            return;
        }
        unsigned& underWay = state->underWay[state->way == Way::Portal ? 0 : 1];
        if (underWay != 0) {
            // Its answer, when it comes, is this hold's.
            state->asking = underWay;
            StartBound(state);
            return;
        }
        state->asking = underWay = ++state->calls;
        // The bus may start a desktop service that is installed but not running yet; the call
        // waits for it up to its own bound, and the bound below moves on meanwhile.
        auto* call = new Call{state, state->asking, state->way};
        if (state->way == Way::Portal) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(state->reason.c_str()));
            g_dbus_connection_call(state->bus, PORTAL_NAME, PORTAL_PATH, PORTAL_INHIBIT, "Inhibit",
                                   g_variant_new("(sua{sv})", "", INHIBIT_LOGOUT, &options), G_VARIANT_TYPE("(o)"),
                                   G_DBUS_CALL_FLAGS_NONE, CALL_BOUND_MS, nullptr, &State::OnHeld, call);
        } else {
            g_dbus_connection_call(state->bus, GNOME_NAME, GNOME_PATH, GNOME_NAME, "Inhibit",
                                   g_variant_new("(susu)", state->appId.c_str(), 0u, state->reason.c_str(),
                                                 INHIBIT_LOGOUT),
                                   G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, CALL_BOUND_MS, nullptr,
                                   &State::OnHeld, call);
        }
        StartBound(state);
    }

    /// The bound of the answer asked for now.
    static void StartBound(const std::shared_ptr<State>& state) {
        g_timeout_add_full(G_PRIORITY_DEFAULT, ANSWER_BOUND_MS, &State::OnBound,
                           new Call{state, state->asking, state->way},
                           [](gpointer data) { delete static_cast<Call*>(data); });
    }

    /// The next way after way, which was not served.
    static Way After(Way way) { return way == Way::Portal ? Way::SessionManager : Way::None; }

    static void OnBus(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<State>> owner(static_cast<std::shared_ptr<State>*>(data));
        const std::shared_ptr<State>& state = *owner;
        GError* error = nullptr;
        state->bus = g_bus_get_finish(result, &error);
        if (state->bus == nullptr) {
            g_error_free(error);
            // No session bus: no desktop to ask now; the next hold asks again.
            state->busAsked = false;
            state->way = Way::None;
            return;
        }
        Sync(state);
    }

    /// The desktop has not answered within the bound: the next way is tried meanwhile.
    static gboolean OnBound(gpointer data) {
        const Call& call = *static_cast<Call*>(data);
        const std::shared_ptr<State>& state = call.state;
        if (state->asking == call.number) {
            state->asking = 0;
            if (state->way == call.way) state->way = After(call.way);
            Sync(state);
        }
        return G_SOURCE_REMOVE;
    }

    static void OnHeld(GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<Call> call(static_cast<Call*>(data));
        const std::shared_ptr<State>& state = call->state;
        const bool waited = state->asking == call->number;
        if (waited) state->asking = 0;
        unsigned& underWay = state->underWay[call->way == Way::Portal ? 0 : 1];
        if (underWay == call->number) underWay = 0;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply == nullptr) {
            g_error_free(error);
            // This way is not served here: the next one, or none (until the next hold).
            if (waited) {
                if (state->way == call->way) state->way = After(call->way);
                Sync(state);
            }
            return;
        }
        std::string request;
        guint32 cookie = 0;
        if (call->way == Way::Portal) {
            const gchar* path = nullptr;
            g_variant_get(reply, "(&o)", &path);
            request = path;
        } else {
            g_variant_get(reply, "(u)", &cookie);
        }
        g_variant_unref(reply);
        // An answer taken while the hold is wanted and nothing else holds it, late or not;
        // otherwise (released meanwhile, or held another way) given back at once.
        if (state->wanted && !state->held) {
            state->held = true;
            state->heldBy = call->way;
            state->request = std::move(request);
            state->cookie = cookie;
        } else {
            GiveBack(state->bus, call->way, request, cookie);
        }
        Sync(state);
    }
};

LogoutHold::LogoutHold(std::string appId) : m_state(std::make_shared<State>()) { m_state->appId = std::move(appId); }

LogoutHold::~LogoutHold() {
    m_state->wanted = false;
    m_state->GiveBack();
    // A hold still asked for is given back by its answer, which finds nothing wanted.
}

void LogoutHold::Hold(const std::string& reason) {
    if (m_state->wanted) return;
    m_state->wanted = true;
    m_state->reason = reason;
    // Every hold asks from the first way again (once a call under way has answered): a desktop
    // that failed or was slow the last time may serve it now.
    m_state->way = State::Way::Portal;
    State::Sync(m_state);
}

void LogoutHold::Release() {
    m_state->wanted = false;
    State::Sync(m_state);
}

}  // namespace kx
