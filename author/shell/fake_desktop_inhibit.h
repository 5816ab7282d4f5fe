// For tests: the desktop's holds of a log-out on the session bus (the portal's Inhibit, or GNOME's
// session manager), recording each hold and its release, on a thread of its own.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "secret/test_bus_name.h"

namespace kx::test {

/// Owns the portal's name (Desktop::Portal) or the session manager's (Desktop::SessionManager)
/// on the session bus of DBUS_SESSION_BUS_ADDRESS while it lives, and notes every call: "Inhibit
/// <flags> <reason>", "Close <request>" of a portal's request, "Uninhibit <cookie>"; Inhibit
/// answers with the request "<n>" or the cookie <n>, n counting the calls from 1. With silent,
/// Inhibit never answers (a desktop that hangs); the first failFirst calls of Inhibit fail (a
/// desktop that cannot hold it then); with answerAfter, Inhibit answers that long after it came
/// (a desktop slowed down), noted as "Answered <n>". Owned() tells whether it got the name,
/// Error() why not.
class FakeDesktopInhibit {
public:
    enum class Desktop { Portal, SessionManager };
    struct Behaviour {
        bool silent = false;
        std::size_t failFirst = 0;
        std::chrono::milliseconds answerAfter{0};
    };

    explicit FakeDesktopInhibit(Desktop desktop, bool silent = false)
        : FakeDesktopInhibit(desktop, Behaviour{.silent = silent}) {}
    FakeDesktopInhibit(Desktop desktop, Behaviour behaviour)
        : desktop_(desktop), behaviour_(behaviour), thread_([this] { Start(); }) {}
    ~FakeDesktopInhibit() {
        thread_.Stop();
        for (GDBusMethodInvocation* invocation : unanswered_) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "gone");
        }
    }
    FakeDesktopInhibit(const FakeDesktopInhibit&) = delete;
    FakeDesktopInhibit& operator=(const FakeDesktopInhibit&) = delete;

    [[nodiscard]] bool Owned() const { return bus_.Owned(); }
    [[nodiscard]] const std::string& Error() const { return bus_.Error(); }
    [[nodiscard]] std::vector<std::string> Calls() {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    static constexpr const char* INTERFACES = R"(<node>
  <interface name="org.freedesktop.portal.Inhibit">
    <method name="Inhibit">
      <arg type="s" name="window" direction="in"/>
      <arg type="u" name="flags" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
  </interface>
  <interface name="org.gnome.SessionManager">
    <method name="Inhibit">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="u" name="toplevel_xid" direction="in"/>
      <arg type="s" name="reason" direction="in"/>
      <arg type="u" name="flags" direction="in"/>
      <arg type="u" name="inhibit_cookie" direction="out"/>
    </method>
    <method name="Uninhibit">
      <arg type="u" name="inhibit_cookie" direction="in"/>
    </method>
  </interface>
</node>)";

    void Start() {
        const bool portal = desktop_ == Desktop::Portal;
        bus_.Serve(INTERFACES, [this, portal](GError** error) {
            return g_dbus_connection_register_object(
                       bus_.Connection(), portal ? "/org/freedesktop/portal/desktop" : "/org/gnome/SessionManager",
                       bus_.Interface(portal ? 0 : 2), Methods(), this, nullptr, error) != 0;
        }, portal ? "org.freedesktop.portal.Desktop" : "org.gnome.SessionManager");
    }

    static const GDBusInterfaceVTable* Methods() {
        static const GDBusInterfaceVTable table{&FakeDesktopInhibit::OnMethodCall, nullptr, nullptr, {}};
        return &table;
    }

    static void OnMethodCall(GDBusConnection* connection, const gchar*, const gchar* path, const gchar* interface,
                             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer data) {
        auto& desktop = *static_cast<FakeDesktopInhibit*>(data);
        const std::lock_guard lock(desktop.mutex_);
        if (g_strcmp0(method, "Close") == 0) {
            desktop.calls_.push_back(std::string("Close ") + path);
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        if (g_strcmp0(method, "Uninhibit") == 0) {
            guint32 cookie = 0;
            g_variant_get(parameters, "(u)", &cookie);
            desktop.calls_.push_back("Uninhibit " + std::to_string(cookie));
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        guint32 flags = 0;
        std::string reason;
        if (g_strcmp0(interface, "org.freedesktop.portal.Inhibit") == 0) {
            g_autoptr(GVariant) options = nullptr;
            const gchar* window = nullptr;
            g_variant_get(parameters, "(&su@a{sv})", &window, &flags, &options);
            const gchar* text = nullptr;
            if (g_variant_lookup(options, "reason", "&s", &text)) reason = text;
        } else {
            const gchar* app = nullptr;
            const gchar* text = nullptr;
            guint32 xid = 0;
            g_variant_get(parameters, "(&su&su)", &app, &xid, &text, &flags);
            reason = std::string(text) + " (" + app + ")";
        }
        desktop.calls_.push_back("Inhibit " + std::to_string(flags) + " " + reason);
        const std::string n = std::to_string(desktop.calls_.size());
        if (desktop.behaviour_.silent) {
            desktop.unanswered_.push_back(invocation);  // answered when the desktop goes
            return;
        }
        if (++desktop.inhibits_ <= desktop.behaviour_.failFirst) {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.Failed", "not now");
            return;
        }
        if (desktop.behaviour_.answerAfter.count() > 0) {
            desktop.unanswered_.push_back(invocation);
            GSource* later = g_timeout_source_new(static_cast<guint>(desktop.behaviour_.answerAfter.count()));
            g_source_set_callback(later, &FakeDesktopInhibit::OnAnswerLate,
                                  new Late{&desktop, connection, invocation, n},
                                  [](gpointer late) { delete static_cast<Late*>(late); });
            g_source_attach(later, g_main_context_get_thread_default());
            g_source_unref(later);
            return;
        }
        desktop.Answer(connection, invocation, n);
    }

    /// An Inhibit answered late, and its number.
    struct Late {
        FakeDesktopInhibit* desktop;
        GDBusConnection* connection;
        GDBusMethodInvocation* invocation;
        std::string n;
    };

    static gboolean OnAnswerLate(gpointer data) {
        const Late& late = *static_cast<Late*>(data);
        FakeDesktopInhibit& desktop = *late.desktop;
        const std::lock_guard lock(desktop.mutex_);
        std::erase(desktop.unanswered_, late.invocation);
        desktop.calls_.push_back("Answered " + late.n);
        desktop.Answer(late.connection, late.invocation, late.n);
        return G_SOURCE_REMOVE;
    }

    /// Answers the n-th call, an Inhibit: the session manager's cookie, or the portal's request.
    void Answer(GDBusConnection* connection, GDBusMethodInvocation* invocation, const std::string& n) {
        FakeDesktopInhibit& desktop = *this;
        if (desktop.desktop_ == Desktop::SessionManager) {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", static_cast<guint32>(std::stoul(n))));
            return;
        }
        const std::string request = "/org/freedesktop/portal/desktop/request/kx/" + n;
        g_dbus_connection_register_object(connection, request.c_str(), desktop.bus_.Interface(1), Methods(), this,
                                          nullptr, nullptr);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    }

    const Desktop desktop_;
    const Behaviour behaviour_;
    std::size_t inhibits_ = 0;
    OwnBusService bus_;
    std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<GDBusMethodInvocation*> unanswered_;
    // Last: it starts serving once everything above is made, and stops first.
    ServiceThread thread_;
};

}  // namespace kx::test
