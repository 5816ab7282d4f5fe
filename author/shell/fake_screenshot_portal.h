// For tests: the desktop's screenshot portal on the session bus, answering each Screenshot call
// the way the test says, on a thread of its own.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "secret/test_bus_name.h"

namespace kx::test {

/// The portal's answer to every Screenshot call: a Response signal with code and uri (none when
/// uri is empty), or no Response at all.
struct PortalAnswer {
    bool never = false;
    guint32 code = 0;
    std::string uri;
};

/// Owns the portal's name on the session bus of DBUS_SESSION_BUS_ADDRESS while it lives and
/// serves the Screenshot interface and the Close of its requests; Owned() tells whether it got
/// the name, Error() why not.
class FakeScreenshotPortal {
public:
    explicit FakeScreenshotPortal(PortalAnswer answer) : answer_(std::move(answer)), thread_([this] { Start(); }) {}
    ~FakeScreenshotPortal() { thread_.Stop(); }
    FakeScreenshotPortal(const FakeScreenshotPortal&) = delete;
    FakeScreenshotPortal& operator=(const FakeScreenshotPortal&) = delete;

    [[nodiscard]] bool Owned() const { return bus_.Owned(); }
    [[nodiscard]] const std::string& Error() const { return bus_.Error(); }

    /// The options of the Screenshot calls served so far, as GVariant text.
    [[nodiscard]] std::vector<std::string> Calls() {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    /// Waits (at most a minute) until a request was closed; its path, or nullopt.
    [[nodiscard]] std::optional<std::string> WaitForClose() {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::minutes(1), [this] { return !closed_.empty(); })) return std::nullopt;
        return closed_.front();
    }

private:
    static constexpr const char* INTERFACES = R"(<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
  </interface>
</node>)";

    void Start() {
        bus_.Serve(INTERFACES, [this](GError** error) {
            return g_dbus_connection_register_object(bus_.Connection(), "/org/freedesktop/portal/desktop",
                                                     bus_.Interface(0), Methods(), this, nullptr, error) != 0;
        }, "org.freedesktop.portal.Desktop");
    }

    /// The one handler of the methods of the portal and of its requests.
    static const GDBusInterfaceVTable* Methods() {
        static const GDBusInterfaceVTable table{&FakeScreenshotPortal::OnMethodCall, nullptr, nullptr, {}};
        return &table;
    }

    static void OnMethodCall(GDBusConnection* connection, const gchar* sender, const gchar* path, const gchar*,
                             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer data) {
        auto& portal = *static_cast<FakeScreenshotPortal*>(data);
        if (g_strcmp0(method, "Close") == 0) {
            {
                const std::lock_guard lock(portal.mutex_);
                portal.closed_.emplace_back(path);
            }
            portal.changed_.notify_all();
            g_dbus_method_invocation_return_value(invocation, nullptr);
            return;
        }
        // The request object: .../request/<sender without ':' and with '_' for '.'>/<token>.
        std::string caller = sender + 1;
        for (char& c : caller) {
            if (c == '.') c = '_';
        }
        std::string request;
        {
            const std::lock_guard lock(portal.mutex_);
            g_autoptr(GVariant) options = g_variant_get_child_value(parameters, 1);
            g_autofree gchar* text = g_variant_print(options, FALSE);
            portal.calls_.emplace_back(text);
            request = "/org/freedesktop/portal/desktop/request/" + caller + "/kx" + std::to_string(portal.calls_.size());
        }
        g_dbus_connection_register_object(connection, request.c_str(), portal.bus_.Interface(1), Methods(), data,
                                          nullptr, nullptr);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
        if (portal.answer_.never) return;
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        if (!portal.answer_.uri.empty()) {
            g_variant_builder_add(&results, "{sv}", "uri", g_variant_new_string(portal.answer_.uri.c_str()));
        }
        g_dbus_connection_emit_signal(connection, sender, request.c_str(), "org.freedesktop.portal.Request",
                                      "Response", g_variant_new("(ua{sv})", portal.answer_.code, &results), nullptr);
    }
    const PortalAnswer answer_;
    OwnBusService bus_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::vector<std::string> closed_;
    // Last: it starts serving once everything above is made, and stops first.
    ServiceThread thread_;
};

}  // namespace kx::test
