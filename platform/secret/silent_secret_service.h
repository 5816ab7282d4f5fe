// For tests: a Secret Service that never answers. It owns the service's name on the session bus
// and drops every call that reaches it, as a hung keyring daemon does.
#pragma once

#include <gio/gio.h>

#include <string>

#include "secret/test_bus_name.h"

namespace kx::test {

class SilentSecretService {
public:
    /// Takes the name on the session bus of DBUS_SESSION_BUS_ADDRESS; Owned() tells whether it
    /// got it, Error() why not.
    SilentSecretService() {
        connection_ = ConnectOwnSessionBus(error_);
        if (connection_ == nullptr) return;
        g_dbus_connection_add_filter(connection_, DropMethodCalls, nullptr, nullptr);
        owned_ = OwnBusName(connection_, "org.freedesktop.secrets", error_);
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

    GDBusConnection* connection_ = nullptr;
    bool owned_ = false;
    std::string error_;
};

}  // namespace kx::test
