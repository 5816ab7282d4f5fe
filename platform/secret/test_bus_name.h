// For tests: a connection of the test's own to the session bus, and a service's name owned on it
// in the place of the desktop's service.
#pragma once

#include <gio/gio.h>

#include <cstdlib>
#include <string>

namespace kx::test {

/// A new connection to the session bus of DBUS_SESSION_BUS_ADDRESS; null, with why, when there
/// is none.
inline GDBusConnection* ConnectOwnSessionBus(std::string& why) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr) {
        why = "no session bus";
        return nullptr;
    }
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (connection == nullptr) {
        why = error != nullptr ? error->message : "no session bus";
        if (error != nullptr) g_error_free(error);
    }
    return connection;
}

/// Makes connection the only owner of name; false, with why, when it cannot. The owner of an
/// earlier test may still be leaving the bus: the name is asked for again for a bounded time.
inline bool OwnBusName(GDBusConnection* connection, const char* name, std::string& why) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", name, 4u /* do not queue */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
            nullptr, &error);
        if (reply == nullptr) {
            why = error != nullptr ? error->message : "RequestName failed";
            if (error != nullptr) g_error_free(error);
            return false;
        }
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        g_variant_unref(reply);
        if (result == 1) return true;  // primary owner
        g_usleep(20000);
    }
    why = "the name has another owner";
    return false;
}

}  // namespace kx::test
