// For tests: a Secret Service that never answers. It owns the service's name on the session bus
// and drops every call that reaches it, as a hung keyring daemon does.
#pragma once

#include <gio/gio.h>

#include <cstdlib>
#include <string>

namespace kx::test {

class SilentSecretService {
public:
    /// Takes the name on the session bus of DBUS_SESSION_BUS_ADDRESS; Owned() tells whether it
    /// got it, Error() why not.
    SilentSecretService() {
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        GError* error = nullptr;
        connection_ = address == nullptr ? nullptr
                                         : g_dbus_connection_new_for_address_sync(
                                               address,
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, &error);
        if (connection_ == nullptr) {
            Fail(error, "no session bus");
            return;
        }
        g_dbus_connection_add_filter(connection_, DropMethodCalls, nullptr, nullptr);
        // A silent service of an earlier test may still be leaving the bus: a bounded retry.
        for (int attempt = 0; attempt < 100 && !owned_; ++attempt) {
            GVariant* reply = g_dbus_connection_call_sync(
                connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.secrets", 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
            if (reply == nullptr) {
                Fail(error, "RequestName failed");
                return;
            }
            guint32 result = 0;
            g_variant_get(reply, "(u)", &result);
            g_variant_unref(reply);
            owned_ = result == 1;  // primary owner
            if (!owned_) g_usleep(20000);
        }
        if (!owned_) error_ = "the name has another owner";
    }
    ~SilentSecretService() {
        if (connection_ == nullptr) return;
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    SilentSecretService(const SilentSecretService&) = delete;
    SilentSecretService& operator=(const SilentSecretService&) = delete;

    [[nodiscard]] bool Owned() const { return owned_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    /// Drops every method call that reaches the connection, so its callers never get an answer.
    static GDBusMessage* DropMethodCalls(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer) {
        if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
            g_object_unref(message);
            return nullptr;
        }
        return message;
    }
    void Fail(GError* error, const char* what) {
        error_ = error != nullptr ? error->message : what;
        if (error != nullptr) g_error_free(error);
    }

    GDBusConnection* connection_ = nullptr;
    bool owned_ = false;
    std::string error_;
};

}  // namespace kx::test
