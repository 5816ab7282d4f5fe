#include "secret/secret_service_store.h"

#include "secret/password_schema.h"
#include "text/cp932.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;

/// How long a cancelled call may take to return before its caller stops waiting for it.
constexpr std::chrono::milliseconds kCancelGrace{500};

/// The reason of a call given up at its time limit (CP932).
std::string TimeLimitText(std::chrono::milliseconds limit) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", std::chrono::duration<double>(limit).count());
    return Cp932Literal(u8"応答がないため中止しました (") + number + Cp932Literal(u8" 秒)。");
}

/// The reason of a failed libsecret or GDBus call as the author reads it (CP932). The service's
/// own words (English, naming D-Bus details) go to the program's log on standard error.
std::string ErrorText(const GError* error) {
    if (error == nullptr) return {};
    std::fprintf(stderr, "secret store: %s\n", error->message);
    return Cp932Literal(u8"パスワードの保管サービスがエラーを返しました。");
}

/// One call to the service: its cancellable, and what it gave. Shared by the caller and the
/// thread that makes the call, so a caller that stops waiting leaves the thread to end alone.
struct ServiceCall {
    ServiceCall() : cancellable(g_cancellable_new()) {}
    ~ServiceCall() {
        WipeSecret(input);
        if (secret) WipeSecret(*secret);
        g_object_unref(cancellable);
    }
    ServiceCall(const ServiceCall&) = delete;
    ServiceCall& operator=(const ServiceCall&) = delete;

    GCancellable* const cancellable;
    std::string input;  // the secret to store (UTF-8)
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
    std::string why;
    std::optional<std::string> secret;
};

/// The work of one call: it runs on its own thread and reports through its arguments.
using ServiceWork = std::function<bool(ServiceCall& call, std::optional<std::string>& secret, std::string& why)>;

/// Runs work on a thread of its own and waits for it through waiter (or blocking without one).
/// The call is cancelled at limit and given up kCancelGrace later when it has not returned by
/// then; either way the reason is the time limit.
bool RunBounded(const std::shared_ptr<ServiceCall>& call, ServiceWork work, std::chrono::milliseconds limit,
                const SecretCallWaiter& waiter, std::optional<std::string>& secret, std::string& why) {
    std::thread([call, work = std::move(work)] {
        std::optional<std::string> found;
        std::string reason;
        const bool ok = work(*call, found, reason);
        {
            std::lock_guard lock(call->mutex);
            call->ok = ok;
            call->why = std::move(reason);
            call->secret = std::move(found);
            call->finished = true;
        }
        call->done.notify_all();
    }).detach();

    const auto finishedBy = [&](Clock::time_point end) {
        if (waiter) {
            waiter([&] {
                std::lock_guard lock(call->mutex);
                return call->finished || Clock::now() >= end;
            });
        } else {
            std::unique_lock lock(call->mutex);
            call->done.wait_until(lock, end, [&] { return call->finished; });
        }
        std::lock_guard lock(call->mutex);
        return call->finished;
    };
    const Clock::time_point start = Clock::now();
    bool expired = false;
    if (!finishedBy(start + limit)) {
        expired = true;
        g_cancellable_cancel(call->cancellable);  // runs the call's cancel handlers here
        if (!finishedBy(start + limit + kCancelGrace)) {
            why = TimeLimitText(limit);
            return false;
        }
    }
    std::lock_guard lock(call->mutex);
    if (call->ok) {
        secret = std::move(call->secret);
        call->secret.reset();
        return true;
    }
    why = expired ? TimeLimitText(limit) : call->why;
    return false;
}

/// The session bus, or null with the reason in why. A lost bus must not end the program, which
/// is what a shared GDBus connection does by default.
GDBusConnection* ConnectSessionBus(GCancellable* cancellable, std::string& why) {
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error);
    if (!bus) {
        why = ErrorText(error);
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
bool IsLocked(GDBusConnection* bus, GHashTable* attributes, GCancellable* cancellable, std::string& why) {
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
        g_variant_new("(a{ss})", &query), G_VARIANT_TYPE("(aoao)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable, &error);
    if (!reply) {
        why = ErrorText(error);
        return true;
    }
    g_autoptr(GVariant) locked = g_variant_get_child_value(reply, 1);
    if (g_variant_n_children(locked) == 0) return false;
    why = Cp932Literal(u8"パスワードを保管しているキーリングがロックされています。");
    return true;
}

}  // namespace

bool SecretServiceStore::LookupUtf8(const Key& key, std::optional<std::string>& secret, std::string& why) {
    const auto call = std::make_shared<ServiceCall>();
    return RunBounded(
        call,
        [key](ServiceCall& c, std::optional<std::string>& found, std::string& reason) {
            g_autoptr(GDBusConnection) bus = ConnectSessionBus(c.cancellable, reason);
            if (!bus) return false;
            g_autoptr(GHashTable) attributes = Attributes(key.program, key.section, key.entry);
            g_autoptr(GError) error = nullptr;
            gchar* password = secret_password_lookupv_sync(PasswordSchema(), attributes, c.cancellable, &error);
            if (error) {
                reason = ErrorText(error);
                return false;
            }
            if (!password) return !IsLocked(bus, attributes, c.cancellable, reason);
            found = std::string(password);
            secret_password_free(password);  // wipes the memory
            return true;
        },
        timeLimit_, waiter_, secret, why);
}

bool SecretServiceStore::StoreUtf8(const Key& key, const std::string& secret, std::string& why) {
    const auto call = std::make_shared<ServiceCall>();
    call->input = secret;
    std::optional<std::string> none;
    return RunBounded(
        call,
        [key](ServiceCall& c, std::optional<std::string>&, std::string& reason) {
            g_autoptr(GDBusConnection) bus = ConnectSessionBus(c.cancellable, reason);
            if (!bus) return false;
            g_autoptr(GHashTable) attributes = Attributes(key.program, key.section, key.entry);
            const std::string label = key.program + ": " + key.section + " " + key.entry;
            g_autoptr(GError) error = nullptr;
            const gboolean stored = secret_password_storev_sync(PasswordSchema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                                label.c_str(), c.input.c_str(), c.cancellable, &error);
            if (!stored) reason = ErrorText(error);
            return stored != FALSE;
        },
        timeLimit_, waiter_, none, why);
}

bool SecretServiceStore::ClearUtf8(const Key& key, std::string& why) {
    const auto call = std::make_shared<ServiceCall>();
    std::optional<std::string> none;
    return RunBounded(
        call,
        [key](ServiceCall& c, std::optional<std::string>&, std::string& reason) {
            g_autoptr(GDBusConnection) bus = ConnectSessionBus(c.cancellable, reason);
            if (!bus) return false;
            g_autoptr(GHashTable) attributes = Attributes(key.program, key.section, key.entry);
            g_autoptr(GError) error = nullptr;
            // FALSE without an error means there was nothing to remove.
            secret_password_clearv_sync(PasswordSchema(), attributes, c.cancellable, &error);
            if (error) {
                reason = ErrorText(error);
                return false;
            }
            return true;
        },
        timeLimit_, waiter_, none, why);
}

bool SecretServiceStore::Probe(std::string& why) {
    const auto call = std::make_shared<ServiceCall>();
    std::optional<std::string> none;
    return RunBounded(
        call,
        [](ServiceCall& c, std::optional<std::string>&, std::string& reason) {
            g_autoptr(GDBusConnection) bus = ConnectSessionBus(c.cancellable, reason);
            if (!bus) return false;
            g_autoptr(GError) error = nullptr;
            g_autoptr(SecretService) service =
                secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, c.cancellable, &error);
            if (!service) {
                reason = ErrorText(error);
                return false;
            }
            return true;
        },
        timeLimit_, waiter_, none, why);
}

std::unique_ptr<SecretStore> OpenSecretStore(SecretCallWaiter waiter) {
    return std::make_unique<SecretServiceStore>(kSecretServiceTimeLimit, std::move(waiter));
}

}  // namespace kx
