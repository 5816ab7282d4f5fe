#include "secret/secret_service_store.h"

#include "secret/password_schema.h"
#include "text/cp932.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace kx {
namespace {

/// A cancellable for one call that is cancelled when the call outlives its time limit, so a
/// prompt nobody answers or a service that never replies cannot hold the caller.
class CallDeadline {
public:
    explicit CallDeadline(std::chrono::milliseconds limit)
        : limit_(limit), cancellable_(g_cancellable_new()), watcher_([this] { Watch(); }) {}
    ~CallDeadline() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_one();
        watcher_.join();
        g_object_unref(cancellable_);
    }
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

    GCancellable* Cancellable() const { return cancellable_; }

    /// The reason of a failed call (CP932): the time limit when it expired, else the error.
    std::string Reason(const GError* error) const {
        {
            std::lock_guard lock(mutex_);
            if (expired_) {
                const auto seconds = std::chrono::duration<double>(limit_).count();
                char number[32];
                std::snprintf(number, sizeof number, "%g", seconds);
                return Cp932Literal(u8"応答がないため中止しました (") + number + Cp932Literal(u8" 秒)。");
            }
        }
        return error ? ToCp932(error->message) : std::string();
    }

private:
    void Watch() {
        {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, limit_, [this] { return finished_; })) return;
            expired_ = true;
        }
        g_cancellable_cancel(cancellable_);  // runs the call's cancel handlers here, without the lock
    }

    const std::chrono::milliseconds limit_;
    GCancellable* const cancellable_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    bool expired_ = false;
    std::thread watcher_;  // last: it starts in the constructor and uses the members above
};

/// The session bus, or null with the reason in why. A lost bus must not end the program, which
/// is what a shared GDBus connection does by default.
GDBusConnection* ConnectSessionBus(const CallDeadline& deadline, std::string& why) {
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.Cancellable(), &error);
    if (!bus) {
        why = deadline.Reason(error);
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    return bus;
}

/// The attributes that name one password under the schema.
GHashTable* Attributes(const std::string& program, const std::string& section, const std::string& entry) {
    return secret_attributes_build(PasswordSchema(), "program", program.c_str(), "section", section.c_str(),
                                   "entry", entry.c_str(), nullptr);
}

/// Whether a password under these attributes sits in a locked keyring. A lookup that cannot
/// unlock the keyring (the prompt was dismissed or could not be shown) finds nothing, and that
/// must not read as "no password stored". The service is asked directly: the lock state that
/// libsecret keeps for an item is only brought up to date by the default main loop.
bool IsLocked(GDBusConnection* bus, GHashTable* attributes, const CallDeadline& deadline, std::string& why) {
    GVariantBuilder query;
    g_variant_builder_init(&query, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&query, "{ss}", "xdg:schema", kPasswordSchemaName);
    GHashTableIter it;
    gpointer name = nullptr;
    gpointer value = nullptr;
    g_hash_table_iter_init(&it, attributes);
    while (g_hash_table_iter_next(&it, &name, &value)) g_variant_builder_add(&query, "{ss}", name, value);

    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "SearchItems",
        g_variant_new("(a{ss})", &query), G_VARIANT_TYPE("(aoao)"), G_DBUS_CALL_FLAGS_NONE, -1,
        deadline.Cancellable(), &error);
    if (!reply) {
        why = deadline.Reason(error);
        return true;
    }
    g_autoptr(GVariant) locked = g_variant_get_child_value(reply, 1);
    if (g_variant_n_children(locked) == 0) return false;
    why = Cp932Literal(u8"パスワードを保管しているキーリングがロックされています。");
    return true;
}

}  // namespace

bool SecretServiceStore::LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) {
    CallDeadline deadline(timeLimit_);
    g_autoptr(GDBusConnection) bus = ConnectSessionBus(deadline, why);
    if (!bus) return false;
    g_autoptr(GHashTable) attributes = Attributes(key.program, key.section, key.entry);
    g_autoptr(GError) error = nullptr;
    gchar* found = secret_password_lookupv_sync(PasswordSchema(), attributes, deadline.Cancellable(), &error);
    if (error) {
        why = deadline.Reason(error);
        return false;
    }
    if (!found) return !IsLocked(bus, attributes, deadline, why);
    secret = std::string(found);
    secret_password_free(found);  // wipes the memory
    return true;
}

bool SecretServiceStore::StoreUtf8(const Key& key, const std::string& secret, std::string& why) {
    CallDeadline deadline(timeLimit_);
    g_autoptr(GDBusConnection) bus = ConnectSessionBus(deadline, why);
    if (!bus) return false;
    g_autoptr(GHashTable) attributes = Attributes(key.program, key.section, key.entry);
    const std::string label = key.program + ": " + key.section + " " + key.entry;
    g_autoptr(GError) error = nullptr;
    const gboolean stored = secret_password_storev_sync(PasswordSchema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                        label.c_str(), secret.c_str(), deadline.Cancellable(), &error);
    if (!stored) why = deadline.Reason(error);
    return stored;
}

bool SecretServiceStore::ClearUtf8(const Key& key, std::string& why) {
    CallDeadline deadline(timeLimit_);
    g_autoptr(GDBusConnection) bus = ConnectSessionBus(deadline, why);
    if (!bus) return false;
    g_autoptr(GHashTable) attributes = Attributes(key.program, key.section, key.entry);
    g_autoptr(GError) error = nullptr;
    // FALSE without an error means there was nothing to remove.
    secret_password_clearv_sync(PasswordSchema(), attributes, deadline.Cancellable(), &error);
    if (error) {
        why = deadline.Reason(error);
        return false;
    }
    return true;
}

bool SecretServiceStore::Probe(std::string& why) {
    CallDeadline deadline(timeLimit_);
    g_autoptr(GDBusConnection) bus = ConnectSessionBus(deadline, why);
    if (!bus) return false;
    g_autoptr(GError) error = nullptr;
    g_autoptr(SecretService) service =
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.Cancellable(), &error);
    if (!service) {
        why = deadline.Reason(error);
        return false;
    }
    return true;
}

std::unique_ptr<SecretStore> OpenSecretStore() { return std::make_unique<SecretServiceStore>(); }

}  // namespace kx
