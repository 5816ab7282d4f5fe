// For tests: a connection of the test's own to the session bus, and a service's name owned on it
// in the place of the desktop's service.
#pragma once

#include <gio/gio.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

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

/// The bus side of a service of the test's own: its connection, its interfaces (D-Bus
/// introspection XML) and its name, closed and freed when it goes. Owned() tells whether the
/// service got its name, Error() why not.
class OwnBusService {
public:
    OwnBusService() = default;
    ~OwnBusService() {
        if (connection_ != nullptr) {
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        if (info_ != nullptr) g_dbus_node_info_unref(info_);
    }
    OwnBusService(const OwnBusService&) = delete;
    OwnBusService& operator=(const OwnBusService&) = delete;

    /// Run on the service's thread: connects, reads interfaces, has makeObjects register the
    /// service's objects (false, with the error when there is one, when it cannot), then owns
    /// name. What failed is left in Error().
    void Serve(const char* interfaces, const std::function<bool(GError**)>& makeObjects, const char* name) {
        connection_ = ConnectOwnSessionBus(error_);
        if (connection_ == nullptr) return;
        GError* error = nullptr;
        info_ = g_dbus_node_info_new_for_xml(interfaces, &error);
        if (info_ == nullptr || !makeObjects(&error)) {
            error_ = error != nullptr ? error->message : "the service's objects cannot be made";
            if (error != nullptr) g_error_free(error);
            return;
        }
        owned_ = OwnBusName(connection_, name, error_);
    }

    [[nodiscard]] GDBusConnection* Connection() const { return connection_; }
    /// The interface of the XML given to Serve at index.
    [[nodiscard]] GDBusInterfaceInfo* Interface(int index) const { return info_->interfaces[index]; }
    [[nodiscard]] bool Owned() const { return owned_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    GDBusConnection* connection_ = nullptr;
    GDBusNodeInfo* info_ = nullptr;
    bool owned_ = false;
    std::string error_;
};

/// The thread of a service of the test's own: it runs a main context of its own, on which start
/// makes the service's objects (so that their calls are served there), until Stop().
class ServiceThread {
public:
    explicit ServiceThread(std::function<void()> start) {
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        thread_ = std::thread([this, start = std::move(start)] {
            g_main_context_push_thread_default(context_);
            start();
            {
                const std::lock_guard lock(mutex_);
                started_ = true;
            }
            started_changed_.notify_all();
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
        std::unique_lock lock(mutex_);
        started_changed_.wait(lock, [this] { return started_; });
    }
    ~ServiceThread() {
        Stop();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    /// Ends the thread once what it serves now is done; nothing is served afterwards.
    void Stop() {
        if (!thread_.joinable()) return;
        g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        }, loop_);
        thread_.join();
    }
    [[nodiscard]] GMainContext* Context() const { return context_; }

private:
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable started_changed_;
    bool started_ = false;
};

}  // namespace kx::test
