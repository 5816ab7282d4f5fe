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
/// How long a call waits for the desktop's answer before the next way is tried.
constexpr int CALL_TIMEOUT_MS = 10000;

}  // namespace

/// What the hold asked for and has. Shared with the calls under way, which may come back after
/// the hold is gone (then they only give back what they got).
struct LogoutHold::State {
    enum class Way { Portal, SessionManager, None };

    std::string appId;
    GCancellable* cancellable = g_cancellable_new();
    GDBusConnection* bus = nullptr;
    bool busAsked = false;
    /// Whether a call to hold is under way (its answer calls Sync again).
    bool asking = false;
    bool wanted = false;
    std::string reason;
    Way way = Way::Portal;
    /// What is held now: the portal's request, or the session manager's cookie.
    std::string request;
    guint32 cookie = 0;
    bool held = false;
    Way heldBy = Way::None;

    ~State() {
        g_object_unref(cancellable);
        if (bus != nullptr) g_object_unref(bus);
    }

    /// Gives back what is held, without waiting for the answer.
    void GiveBack() {
        if (!held || bus == nullptr) return;
        if (heldBy == Way::Portal) {
            g_dbus_connection_call(bus, PORTAL_NAME, request.c_str(), PORTAL_REQUEST, "Close", nullptr, nullptr,
                                   G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr, nullptr, nullptr);
        } else {
            g_dbus_connection_call(bus, GNOME_NAME, GNOME_PATH, GNOME_NAME, "Uninhibit",
                                   g_variant_new("(u)", cookie), nullptr, G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS,
                                   nullptr, nullptr, nullptr);
        }
        held = false;
        heldBy = Way::None;
        request.clear();
        cookie = 0;
    }

    /// Brings what is held in line with what is wanted.
    static void Sync(const std::shared_ptr<State>& state) {
        if (state->asking) return;
        if (!state->wanted) {
            state->GiveBack();
            return;
        }
        if (state->held || state->way == Way::None) return;
        if (state->bus == nullptr) {
            if (state->busAsked) return;
            state->busAsked = true;
            g_bus_get(G_BUS_TYPE_SESSION, state->cancellable, &State::OnBus, new std::shared_ptr<State>(state));
            return;
        }
        state->asking = true;
        auto* data = new std::shared_ptr<State>(state);
        if (state->way == Way::Portal) {
            GVariantBuilder options;
            g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(state->reason.c_str()));
            g_dbus_connection_call(state->bus, PORTAL_NAME, PORTAL_PATH, PORTAL_INHIBIT, "Inhibit",
                                   g_variant_new("(sua{sv})", "", INHIBIT_LOGOUT, &options), G_VARIANT_TYPE("(o)"),
                                   G_DBUS_CALL_FLAGS_NO_AUTO_START, CALL_TIMEOUT_MS, state->cancellable,
                                   &State::OnHeld, data);
        } else {
            g_dbus_connection_call(state->bus, GNOME_NAME, GNOME_PATH, GNOME_NAME, "Inhibit",
                                   g_variant_new("(susu)", state->appId.c_str(), 0u, state->reason.c_str(),
                                                 INHIBIT_LOGOUT),
                                   G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, CALL_TIMEOUT_MS,
                                   state->cancellable, &State::OnHeld, data);
        }
    }

    static void OnBus(GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<State>> owner(static_cast<std::shared_ptr<State>*>(data));
        const std::shared_ptr<State>& state = *owner;
        GError* error = nullptr;
        state->bus = g_bus_get_finish(result, &error);
        if (state->bus == nullptr) {
            g_error_free(error);
            state->way = Way::None;  // no session bus: no desktop to ask
            return;
        }
        Sync(state);
    }

    static void OnHeld(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<State>> owner(static_cast<std::shared_ptr<State>*>(data));
        const std::shared_ptr<State>& state = *owner;
        state->asking = false;
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        if (reply == nullptr) {
            const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            g_error_free(error);
            if (cancelled) return;
            // This way is not served here: the next one, or none.
            state->way = state->way == Way::Portal ? Way::SessionManager : Way::None;
            Sync(state);
            return;
        }
        state->held = true;
        state->heldBy = state->way;
        if (state->way == Way::Portal) {
            const gchar* path = nullptr;
            g_variant_get(reply, "(&o)", &path);
            state->request = path;
        } else {
            g_variant_get(reply, "(u)", &state->cookie);
        }
        g_variant_unref(reply);
        Sync(state);  // released meanwhile: given back at once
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
    State::Sync(m_state);
}

void LogoutHold::Release() {
    m_state->wanted = false;
    State::Sync(m_state);
}

}  // namespace kx
