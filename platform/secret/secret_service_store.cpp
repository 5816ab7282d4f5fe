#include "secret/secret_service_store.h"

#include "secret/password_schema.h"
#include "text/cp932.h"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;

/// How long a cancelled call may take to return before its caller stops waiting for it.
constexpr std::chrono::milliseconds kCancelGrace{500};
/// How long the service may take to withdraw a prompt at the program's end.
constexpr int kDismissLimitMs = 1000;

/// The reason of a call given up at its time limit (CP932).
std::string TimeLimitText(std::chrono::milliseconds limit) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", std::chrono::duration<double>(limit).count());
    return Cp932Literal(u8"応答がないため中止しました (") + number + Cp932Literal(u8" 秒)。");
}

/// The reason of a call whose keyring prompt the user gave up waiting for (CP932).
std::string PromptCancelledText() {
    return Cp932Literal(u8"キーリングのパスワードの入力を取り消しました。");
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
    /// The service's prompt that is up now (its object path), empty when none is.
    std::string prompt;
};

/// The work of one call: it runs on its own thread and reports through its arguments.
using ServiceWork = std::function<bool(ServiceCall& call, std::optional<std::string>& secret, std::string& why)>;

constexpr const char* kPromptInterface = "org.freedesktop.Secret.Prompt";

/// The prompts that the calls of this process have up now: their object paths, each with the
/// service that shows it.
struct OpenPrompts {
    std::mutex mutex;
    std::map<std::string, std::string> services;
};
OpenPrompts& Prompts() {
    static OpenPrompts* prompts = new OpenPrompts;  // never destroyed: an end may ask for it late
    return *prompts;
}

/// Follows the service's prompts on the session bus while a call runs: a prompt is up from the
/// call's request to show it until the service reports it completed (answered or dismissed).
/// libsecret shows and awaits the prompts of its calls itself; this only watches.
GDBusMessage* WatchPrompts(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer data) {
    if (g_strcmp0(g_dbus_message_get_interface(message), kPromptInterface) != 0) return message;
    ServiceCall& call = **static_cast<std::shared_ptr<ServiceCall>*>(data);
    const char* member = g_dbus_message_get_member(message);
    const char* path = g_dbus_message_get_path(message);
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    bool changed = false;
    {
        std::lock_guard lock(call.mutex);
        if (!incoming && type == G_DBUS_MESSAGE_TYPE_METHOD_CALL && g_strcmp0(member, "Prompt") == 0 && path) {
            call.prompt = path;
            changed = true;
            const char* service = g_dbus_message_get_destination(message);
            std::lock_guard open(Prompts().mutex);
            Prompts().services[path] = service != nullptr ? service : "";
        } else if (incoming && type == G_DBUS_MESSAGE_TYPE_SIGNAL && g_strcmp0(member, "Completed") == 0 &&
                   !call.prompt.empty() && call.prompt == (path ? path : "")) {
            call.prompt.clear();
            changed = true;
            std::lock_guard open(Prompts().mutex);
            Prompts().services.erase(path);
        }
    }
    if (changed) call.done.notify_all();
    return message;
}

/// While it lives, the prompts of call on the shared session bus (the one libsecret uses) are
/// followed. Without a bus it follows nothing; the call then fails by itself.
class PromptWatch {
public:
    explicit PromptWatch(const std::shared_ptr<ServiceCall>& call) {
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, call->cancellable, nullptr);
        if (bus_ == nullptr) return;
        g_dbus_connection_set_exit_on_close(bus_, FALSE);
        filter_ = g_dbus_connection_add_filter(bus_, WatchPrompts, new std::shared_ptr<ServiceCall>(call),
                                               [](gpointer data) { delete static_cast<std::shared_ptr<ServiceCall>*>(data); });
    }
    ~PromptWatch() {
        if (bus_ == nullptr) return;
        g_dbus_connection_remove_filter(bus_, filter_);
        g_object_unref(bus_);
    }
    PromptWatch(const PromptWatch&) = delete;
    PromptWatch& operator=(const PromptWatch&) = delete;

private:
    GDBusConnection* bus_ = nullptr;
    guint filter_ = 0;
};

/// Waits until stop() (asked with the call's mutex held) answers true: through waiter, or
/// blocking without one.
void WaitFor(ServiceCall& call, const SecretCallWaiter& waiter, const std::function<bool()>& stop) {
    if (waiter) {
        waiter([&] {
            std::lock_guard lock(call.mutex);
            return stop();
        });
        return;
    }
    std::unique_lock lock(call.mutex);
    while (!stop()) call.done.wait_for(lock, std::chrono::milliseconds(10));
}

/// Runs work on a thread of its own and waits for it through waiter (or blocking without one).
/// The call is cancelled when the service has not answered within limit, and given up
/// kCancelGrace later when it has not returned by then; the reason is the time limit. While the
/// service's prompt is up the call waits through promptWaiter, without limit; the limit starts
/// again when the prompt is over. A prompt the user gave up waiting for cancels the call (which
/// dismisses the prompt).
bool RunBounded(const std::shared_ptr<ServiceCall>& call, ServiceWork work, std::chrono::milliseconds limit,
                const SecretCallWaiter& waiter, const SecretPromptWaiter& promptWaiter,
                std::optional<std::string>& secret, std::string& why) {
    std::thread([call, work = std::move(work)] {
        std::optional<std::string> found;
        std::string reason;
        bool ok = false;
        {
            const PromptWatch watch(call);
            ok = work(*call, found, reason);
        }
        {
            std::lock_guard lock(call->mutex);
            call->ok = ok;
            call->why = std::move(reason);
            call->secret = std::move(found);
            call->finished = true;
        }
        call->done.notify_all();
    }).detach();

    enum class Outcome { Finished, Expired, Cancelled } outcome = Outcome::Finished;
    for (Clock::time_point end = Clock::now() + limit;;) {
        WaitFor(*call, waiter, [&] { return call->finished || !call->prompt.empty() || Clock::now() >= end; });
        bool prompting = false;
        {
            std::lock_guard lock(call->mutex);
            if (call->finished) break;
            prompting = !call->prompt.empty();
        }
        if (!prompting) {
            outcome = Outcome::Expired;
            break;
        }
        const auto promptOver = [&] {
            std::lock_guard lock(call->mutex);
            return call->finished || call->prompt.empty();
        };
        bool kept = true;
        if (promptWaiter) {
            kept = promptWaiter(promptOver);
        } else {
            WaitFor(*call, {}, [&] { return call->finished || call->prompt.empty(); });
        }
        if (!kept) {
            outcome = Outcome::Cancelled;
            break;
        }
        end = Clock::now() + limit;  // the service goes on with the call: it may be silent again
    }
    const std::string given = outcome == Outcome::Expired ? TimeLimitText(limit) : PromptCancelledText();
    if (outcome != Outcome::Finished) {
        g_cancellable_cancel(call->cancellable);  // runs the call's cancel handlers here
        const Clock::time_point end = Clock::now() + kCancelGrace;
        WaitFor(*call, waiter, [&] { return call->finished || Clock::now() >= end; });
        std::lock_guard lock(call->mutex);
        if (!call->finished) {
            why = given;
            return false;
        }
    }
    std::lock_guard lock(call->mutex);
    if (call->ok) {
        secret = std::move(call->secret);
        call->secret.reset();
        return true;
    }
    why = outcome == Outcome::Finished ? call->why : given;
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
        timeLimit_, waiter_, promptWaiter_, secret, why);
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
        timeLimit_, waiter_, promptWaiter_, none, why);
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
        timeLimit_, waiter_, promptWaiter_, none, why);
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
        timeLimit_, waiter_, promptWaiter_, none, why);
}

void DismissSecretPrompts() {
    std::map<std::string, std::string> open;
    {
        std::lock_guard lock(Prompts().mutex);
        open.swap(Prompts().services);
    }
    if (open.empty()) return;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return;
    for (const auto& [path, service] : open) {
        GVariant* reply = g_dbus_connection_call_sync(bus, service.empty() ? nullptr : service.c_str(), path.c_str(),
                                                      kPromptInterface, "Dismiss", nullptr, nullptr,
                                                      G_DBUS_CALL_FLAGS_NONE, kDismissLimitMs, nullptr, nullptr);
        if (reply != nullptr) g_variant_unref(reply);
    }
    g_object_unref(bus);
}

std::unique_ptr<SecretStore> OpenSecretStore(SecretCallWaiter waiter, SecretPromptWaiter promptWaiter) {
    return std::make_unique<SecretServiceStore>(kSecretServiceTimeLimit, std::move(waiter), std::move(promptWaiter));
}

}  // namespace kx
