// For tests: a Secret Service whose keyring is locked, so that it answers a read or a write with a
// prompt, as the desktop's keyring does when it asks its user for the keyring's password. The
// prompt completes (the keyring unlocked) a set time after it was shown, unless the caller
// dismisses it first. It serves the calls libsecret makes to look up, store and clear a password
// in the default collection, over a plain (unencrypted) session, on a thread of its own.
#pragma once

#include <gio/gio.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "secret/test_bus_name.h"

namespace kx::test {

// Registers D-Bus objects for a service, its collection, the collection's items and its prompts,
// and answers their calls from one map in memory. A client's search lists its matches as locked,
// Unlock gives it a prompt path, and Prompt starts a timer; when that fires, EndPrompt clears
// locked_ and emits Completed, and reads and writes then go through. Tests call Keep, Kept,
// Prompts and Writes from their own thread while the handlers run on the service's thread, so
// mutex_ guards the keyring, the counter and the prompt records.
class PromptingSecretService {
public:
    using Clock = std::chrono::steady_clock;
    using Attributes = std::map<std::string, std::string>;

    /// Owns the service's name on the session bus of DBUS_SESSION_BUS_ADDRESS while it lives; the
    /// keyring is locked and its prompts complete promptTime after they are shown. Owned() tells
    /// whether it got the name, Error() why not.
    explicit PromptingSecretService(std::chrono::milliseconds promptTime)
        : promptTime_(promptTime), thread_([this] { Start(); }) {}
    ~PromptingSecretService() {
        // The thread has to stop before the loop: pending_ is used without the mutex, so a handler
        // or timer still running could change it during the walk. What is left are results of
        // prompts that never ended.
        thread_.Stop();
        for (auto& [path, result] : pending_) g_variant_unref(result);
    }
    // The thread's start function, the D-Bus registrations and the prompt timers all hold this
    // object's address, so it must stay where it was made. Deleting the copies rules out moves as
    // well.
    PromptingSecretService(const PromptingSecretService&) = delete;
    PromptingSecretService& operator=(const PromptingSecretService&) = delete;

    [[nodiscard]] bool Owned() const { return bus_.Owned(); }
    [[nodiscard]] const std::string& Error() const { return bus_.Error(); }

    /// Puts a secret (UTF-8) into the locked keyring under attributes, as an earlier session did.
    void Keep(const Attributes& attributes, const std::string& secret) {
        const std::lock_guard lock(mutex_);
        // Replaces a secret already kept under the same attributes. It neither looks at locked_
        // nor raises writes_, so a test can fill the keyring and still count only what clients
        // did.
        items_[attributes] = secret;
    }
    /// The secret kept under exactly these attributes.
    [[nodiscard]] std::optional<std::string> Kept(const Attributes& attributes) {
        const std::lock_guard lock(mutex_);
        // An exact lookup of the whole attribute set, unlike Matching, which accepts items with
        // further attributes. It reads past the lock state, so a test can check the keyring while
        // clients still find it locked.
        const auto item = items_.find(attributes);
        if (item == items_.end()) return std::nullopt;
        return item->second;
    }

    /// What happened to one prompt: when it was shown, and when it completed or was dismissed.
    struct PromptRecord {
        // ShowPrompt sets this one and leaves the other two empty; EndPrompt then sets one of
        // them. While both are empty the prompt is still open.
        Clock::time_point shown;
        std::optional<Clock::time_point> completed;
        std::optional<Clock::time_point> dismissed;
    };
    // Gives a copy taken under the mutex, so the caller can walk it while the service's thread
    // adds or ends prompts. A prompt made by Unlock but never shown has no record here.
    [[nodiscard]] std::vector<PromptRecord> Prompts() {
        const std::lock_guard lock(mutex_);
        return prompts_;
    }
    /// The number of items written (created or replaced) so far.
    [[nodiscard]] int Writes() {
        const std::lock_guard lock(mutex_);
        return writes_;
    }

private:
    static constexpr const char* kRoot = "/org/freedesktop/secrets";
    static constexpr const char* kCollection = "/org/freedesktop/secrets/collection/login";
    /// The default collection under its alias, where libsecret stores a password.
    static constexpr const char* kDefaultAlias = "/org/freedesktop/secrets/aliases/default";
    // The one session path every OpenSession gives out. No state is kept for a session, and
    // GetSecrets does not check the one it is passed.
    static constexpr const char* kSession = "/org/freedesktop/secrets/session/plain";
    static constexpr const char* kItemInterface = "org.freedesktop.Secret.Item";

    // The order of the interfaces matters, because the code picks them by number: 0 is registered
    // for the service, 1 for the collection, 2 for an item and 3 for a prompt. A new interface
    // belongs at the end, or those numbers have to change with it.
    static constexpr const char* INTERFACES = R"xml(<node>
  <interface name="org.freedesktop.Secret.Service">
    <method name="OpenSession">
      <arg type="s" direction="in"/><arg type="v" direction="in"/>
      <arg type="v" direction="out"/><arg type="o" direction="out"/>
    </method>
    <method name="SearchItems">
      <arg type="a{ss}" direction="in"/><arg type="ao" direction="out"/><arg type="ao" direction="out"/>
    </method>
    <method name="Unlock">
      <arg type="ao" direction="in"/><arg type="ao" direction="out"/><arg type="o" direction="out"/>
    </method>
    <method name="GetSecrets">
      <arg type="ao" direction="in"/><arg type="o" direction="in"/><arg type="a{o(oayays)}" direction="out"/>
    </method>
    <method name="ReadAlias">
      <arg type="s" direction="in"/><arg type="o" direction="out"/>
    </method>
    <property name="Collections" type="ao" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Collection">
    <method name="CreateItem">
      <arg type="a{sv}" direction="in"/><arg type="(oayays)" direction="in"/><arg type="b" direction="in"/>
      <arg type="o" direction="out"/><arg type="o" direction="out"/>
    </method>
    <method name="SearchItems">
      <arg type="a{ss}" direction="in"/><arg type="ao" direction="out"/>
    </method>
    <property name="Items" type="ao" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Locked" type="b" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Item">
    <method name="Delete">
      <arg type="o" direction="out"/>
    </method>
    <property name="Locked" type="b" access="read"/>
    <property name="Attributes" type="a{ss}" access="read"/>
    <property name="Label" type="s" access="read"/>
    <property name="Created" type="t" access="read"/>
    <property name="Modified" type="t" access="read"/>
  </interface>
  <interface name="org.freedesktop.Secret.Prompt">
    <method name="Prompt">
      <arg type="s" direction="in"/>
    </method>
    <method name="Dismiss"/>
  </interface>
</node>)xml";

    void Start() {
        // The service; its collection (also under its alias) and the collection's items (a
        // subtree); the prompts are made as they are asked for.
        bus_.Serve(INTERFACES, [this](GError** error) {
            static const GDBusSubtreeVTable subtree{&Enumerate, &Introspect, &Dispatch, {}};
            GDBusConnection* connection = bus_.Connection();
            // The three registrations are joined with &&, so the first failure ends the chain and
            // its error is the one reported. Only the collection's own path dispatches to nodes
            // that were not enumerated; under the alias just the collection itself answers, which
            // is enough for CreateItem.
            return g_dbus_connection_register_object(connection, kRoot, bus_.Interface(0), Table(), this, nullptr,
                                                     error) != 0 &&
                   g_dbus_connection_register_subtree(connection, kCollection, &subtree,
                                                      G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this,
                                                      nullptr, error) != 0 &&
                   g_dbus_connection_register_subtree(connection, kDefaultAlias, &subtree, G_DBUS_SUBTREE_FLAGS_NONE,
                                                      this, nullptr, error) != 0;
        }, "org.freedesktop.secrets");
    }

    // One table serves all objects, so the handlers tell them apart by interface and path. It has
    // no setter, as every property in the XML is read-only.
    static const GDBusInterfaceVTable* Table() {
        static const GDBusInterfaceVTable table{&OnMethodCall, &OnGetProperty, nullptr, {}};
        return &table;
    }
    // An empty list, ended by its null pointer, which GLib frees. Item paths still work because
    // the collection's subtree is registered with the flag that dispatches to unenumerated nodes;
    // without that flag, calls on an item would be refused.
    static gchar** Enumerate(GDBusConnection*, const gchar*, const gchar*, gpointer) {
        return g_new0(gchar*, 1);
    }
    // GLib takes over both the array and the reference to its single entry, hence the extra
    // reference. The second slot stays null and ends the array.
    static GDBusInterfaceInfo** Introspect(GDBusConnection*, const gchar*, const gchar*, const gchar* node,
                                          gpointer data) {
        auto& self = *static_cast<PromptingSecretService*>(data);
        GDBusInterfaceInfo** infos = g_new0(GDBusInterfaceInfo*, 2);
        infos[0] = g_dbus_interface_info_ref(self.InterfaceOf(node));
        return infos;
    }
    // What is put into outData reaches OnMethodCall and OnGetProperty as their data argument, so
    // it must be this object, as it is for the objects registered directly.
    static const GDBusInterfaceVTable* Dispatch(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                                const gchar*, gpointer* outData, gpointer data) {
        *outData = data;
        return Table();
    }
    /// The interface of an object of the collection's subtree: the collection itself (no node)
    /// or one of its items.
    GDBusInterfaceInfo* InterfaceOf(const gchar* node) const { return bus_.Interface(node == nullptr ? 1 : 2); }

    [[nodiscard]] std::string ItemPath(std::size_t index) const {
        // A path is the item's place in the map's sort order, counted from 1, and is not stored
        // with the item: index 0 gives ".../login/i1". Adding an item that sorts first turns the
        // old i1 into i2, so a path holds only until items are added or removed.
        return std::string(kCollection) + "/i" + std::to_string(index + 1);
    }
    /// The item of a path, or items_.end().
    std::map<Attributes, std::string>::iterator ItemOf(const std::string& path) {
        // Walks the map as Matching does, so both number the items alike. The caller must hold
        // mutex_, and must keep holding it while it uses the iterator.
        std::size_t index = 0;
        for (auto item = items_.begin(); item != items_.end(); ++item, ++index) {
            if (ItemPath(index) == path) return item;
        }
        return items_.end();
    }

    static Attributes AttributesOf(GVariant* dictionary) {
        Attributes attributes;
        GVariantIter it;
        const gchar* key = nullptr;
        const gchar* value = nullptr;
        // The format borrows key and value from the dictionary instead of copying them, so nothing
        // is freed here; the map makes its own copies.
        g_variant_iter_init(&it, dictionary);
        while (g_variant_iter_next(&it, "{&s&s}", &key, &value)) attributes[key] = value;
        return attributes;
    }
    static GVariant* PathArray(const std::vector<std::string>& paths) {
        GVariantBuilder builder;
        // The type is given in full because the list is often empty, and an empty array cannot
        // take its type from its elements. The result is floating: the tuple or variant it is put
        // into takes it over.
        g_variant_builder_init(&builder, G_VARIANT_TYPE("ao"));
        for (const std::string& path : paths) g_variant_builder_add(&builder, "o", path.c_str());
        return g_variant_builder_end(&builder);
    }

    /// The paths of the items whose attributes include query.
    std::vector<std::string> Matching(const Attributes& query) {
        // Reads items_ without locking, as the callers already hold mutex_, which a thread must
        // not lock twice.
        std::vector<std::string> found;
        std::size_t index = 0;
        for (const auto& [attributes, secret] : items_) {
            // Each queried pair must be present with an equal value; further attributes of the
            // item do not matter. A query of section=A finds an item with section=A and entry=B,
            // and an empty query finds every item.
            const bool match = std::all_of(query.begin(), query.end(), [&](const auto& pair) {
                const auto at = attributes.find(pair.first);
                return at != attributes.end() && at->second == pair.second;
            });
            if (match) found.push_back(ItemPath(index));
            // Counts the items that did not match too, since the path is built from the place in
            // the whole map.
            ++index;
        }
        return found;
    }

    /// A new prompt; once shown it completes after promptTime_ with result, or when dismissed.
    std::string NewPrompt(GVariant* result) {
        // Each Unlock call on a locked keyring gets a prompt of its own, p1, p2 and so on. The
        // number is never reused, so a late call on an ended prompt cannot reach a newer one.
        const std::string path = std::string(kRoot) + "/prompt/p" + std::to_string(++lastPrompt_);
        pending_[path] = g_variant_ref_sink(result);
        g_dbus_connection_register_object(bus_.Connection(), path.c_str(), bus_.Interface(3), Table(), this, nullptr,
                                          nullptr);
        return path;
    }

    void ShowPrompt(const std::string& path) {
        {
            const std::lock_guard lock(mutex_);
            // The index is taken before the record is added: with two records present the new one
            // gets index 2. Records are never removed, so the index stays right.
            promptIndex_[path] = prompts_.size();
            prompts_.push_back({Clock::now(), std::nullopt, std::nullopt});
        }
        // The timer owns this pair. Its destroy function deletes it both after the timer has fired
        // and when EndPrompt destroys the timer early.
        auto* call = new std::pair<PromptingSecretService*, std::string>(this, path);
        GSource* timeout = g_timeout_source_new(static_cast<guint>(promptTime_.count()));
        g_source_set_callback(timeout, [](gpointer data) -> gboolean {
            auto& [self, prompt] = *static_cast<std::pair<PromptingSecretService*, std::string>*>(data);
            self->EndPrompt(prompt, false);
            return G_SOURCE_REMOVE;
        }, call, [](gpointer data) { delete static_cast<std::pair<PromptingSecretService*, std::string>*>(data); });
        // Attached to the service thread's context, so the prompt ends on the same thread that
        // handles the calls. That is why pending_ and timers_ need no mutex.
        timers_[path] = g_source_attach(timeout, thread_.Context());
        g_source_unref(timeout);
    }

    /// Completes the prompt: answered (the keyring unlocked) or dismissed.
    void EndPrompt(const std::string& path, bool dismissed) {
        const auto pending = pending_.find(path);
        // A prompt ends once. Dismissing one that has already completed finds nothing here, so no
        // second signal is sent and its record stays as it was.
        if (pending == pending_.end()) return;
        GVariant* result = pending->second;
        pending_.erase(pending);
        if (const auto timer = timers_.find(path); timer != timers_.end()) {
            // A timer that fired removes itself through G_SOURCE_REMOVE; only a dismissed prompt
            // can leave one waiting. It is looked up in the thread's own context because
            // g_source_remove searches the default context only.
            if (dismissed) {
                if (GSource* source = g_main_context_find_source_by_id(thread_.Context(), timer->second)) {
                    g_source_destroy(source);
                }
            }
            timers_.erase(timer);
        }
        {
            const std::lock_guard lock(mutex_);
            PromptRecord& record = prompts_[promptIndex_[path]];
            (dismissed ? record.dismissed : record.completed) = Clock::now();
            // Nothing locks the keyring again: after the first completed prompt, later searches,
            // reads and writes succeed without another. A dismissal leaves it locked, so the next
            // Unlock brings a new prompt.
            if (!dismissed) locked_ = false;
        }
        // The prompts unlock: their result is the objects unlocked, none when dismissed.
        GVariant* value = g_variant_new_variant(dismissed ? PathArray({}) : result);
        g_dbus_connection_emit_signal(bus_.Connection(), nullptr, path.c_str(), "org.freedesktop.Secret.Prompt",
                                      "Completed", g_variant_new("(b@v)", dismissed, value), nullptr);
        // Gives up the reference pending_ held. When the prompt completed, the variant built above
        // holds its own.
        g_variant_unref(result);
    }

    static void OnMethodCall(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                             const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer data) {
        auto& self = *static_cast<PromptingSecretService*>(data);
        const std::string name = method;
        // Stays null for Prompt and Dismiss, which answer with no values. Prompt is answered at
        // once and its outcome follows as the Completed signal; for Dismiss that signal goes out
        // before the answer.
        GVariant* reply = nullptr;
        if (g_strcmp0(interface, "org.freedesktop.Secret.Prompt") == 0) {
            if (name == "Prompt") {
                self.ShowPrompt(path);
            } else {
                self.EndPrompt(path, true);
            }
        } else if (name == "OpenSession") {
            const gchar* algorithm = nullptr;
            g_variant_get_child(parameters, 0, "&s", &algorithm);
            if (g_strcmp0(algorithm, "plain") != 0) {  // libsecret asks for encryption first
                // libsecret takes this error as the sign to ask again for a plain session, so the
                // error's name matters more than its text.
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.NotSupported",
                                                           "Only plain sessions are served.");
                return;
            }
            reply = g_variant_new("(@vo)", g_variant_new_variant(g_variant_new_string("")), kSession);
        } else if (name == "SearchItems") {
            g_autoptr(GVariant) query = g_variant_get_child_value(parameters, 0);
            const std::lock_guard lock(self.mutex_);
            const std::vector<std::string> found = self.Matching(AttributesOf(query));
            const std::vector<std::string> none;
            // Both interfaces have a SearchItems, with different replies. The service gives
            // unlocked and locked matches apart: for one match i1 that is none and i1 while
            // locked, i1 and none afterwards. The collection has a single list, which is empty
            // while locked.
            if (g_strcmp0(interface, "org.freedesktop.Secret.Collection") == 0) {
                reply = g_variant_new("(@ao)", PathArray(self.locked_ ? none : found));
            } else {
                reply = g_variant_new("(@ao@ao)", PathArray(self.locked_ ? none : found),
                                      PathArray(self.locked_ ? found : none));
            }
        } else if (name == "Unlock") {
            g_autoptr(GVariant) objects = g_variant_get_child_value(parameters, 0);
            bool locked = false;
            {
                const std::lock_guard lock(self.mutex_);
                locked = self.locked_;
            }
            // While locked, the reply names no unlocked object and gives the path of a prompt the
            // client has to show. Otherwise the objects come straight back, with "/" meaning that
            // no prompt is needed.
            if (locked) {
                const std::string prompt = self.NewPrompt(g_variant_ref(objects));
                reply = g_variant_new("(@ao@o)", PathArray({}), g_variant_new_object_path(prompt.c_str()));
            } else {
                reply = g_variant_new("(@ao@o)", g_variant_ref(objects), g_variant_new_object_path("/"));
            }
        } else if (name == "GetSecrets") {
            g_autoptr(GVariant) objects = g_variant_get_child_value(parameters, 0);
            GVariantBuilder secrets;
            // The builder must reach its end call below, so a return added in between would have
            // to clear it first.
            g_variant_builder_init(&secrets, G_VARIANT_TYPE("a{o(oayays)}"));
            const std::lock_guard lock(self.mutex_);
            GVariantIter it;
            const gchar* item = nullptr;
            g_variant_iter_init(&it, objects);
            while (g_variant_iter_next(&it, "&o", &item)) {
                const auto found = self.ItemOf(item);
                // A locked or unknown item is left out of the reply rather than failing the call,
                // so one bad path does not cost the client the other secrets.
                if (self.locked_ || found == self.items_.end()) continue;
                const std::string& secret = found->second;
                // The inner tuple holds the session, the cipher parameters, the secret's bytes and
                // its content type. The bytes go out by length, so a secret may contain zero
                // bytes.
                g_variant_builder_add(
                    &secrets, "{o(o@ay@ays)}", item, kSession,
                    g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                    g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret.data(), secret.size(), 1), "text/plain");
            }
            reply = g_variant_new("(@a{o(oayays)})", g_variant_builder_end(&secrets));
        } else if (name == "ReadAlias") {
            // The alias asked for is not looked at: every name leads to the one collection.
            reply = g_variant_new("(o)", kCollection);
        } else if (name == "CreateItem") {
            g_autoptr(GVariant) properties = g_variant_get_child_value(parameters, 0);
            g_autoptr(GVariant) secret = g_variant_get_child_value(parameters, 1);
            g_autoptr(GVariant) attributes =
                g_variant_lookup_value(properties, "org.freedesktop.Secret.Item.Attributes", G_VARIANT_TYPE("a{ss}"));
            g_autoptr(GVariant) bytes = g_variant_get_child_value(secret, 2);
            gsize size = 0;
            // Points into bytes, which must live until the secret has been copied into the map.
            const auto* value = static_cast<const char*>(g_variant_get_fixed_array(bytes, &size, 1));
            const std::lock_guard lock(self.mutex_);
            // A refused write changes neither items_ nor writes_, so a test can tell from Writes
            // that nothing got through before the unlock.
            if (self.locked_) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Secret.Error.IsLocked",
                                                           "The collection is locked.");
                return;
            }
            const Attributes key = attributes != nullptr ? AttributesOf(attributes) : Attributes{};
            // The replace argument is not read: an item with the same attributes is always
            // overwritten, which keeps one item for each attribute set.
            self.items_[key] = std::string(value, size);
            ++self.writes_;
            reply = g_variant_new("(oo)", self.Matching(key).front().c_str(), "/");
        } else if (name == "Delete") {
            const std::lock_guard lock(self.mutex_);
            if (self.locked_) {
                g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.Secret.Error.IsLocked",
                                                           "The collection is locked.");
                return;
            }
            if (const auto item = self.ItemOf(path); item != self.items_.end()) self.items_.erase(item);
            ++self.writes_;
            reply = g_variant_new("(o)", "/");
        } else {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", method);
            return;
        }
        g_dbus_method_invocation_return_value(invocation, reply);
    }

    static GVariant* OnGetProperty(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                                   const gchar* property, GError** error, gpointer data) {
        auto& self = *static_cast<PromptingSecretService*>(data);
        const std::lock_guard lock(self.mutex_);
        const std::string name = property;
        if (name == "Collections") return PathArray({kCollection});
        if (name == "Locked") return g_variant_new_boolean(self.locked_);
        if (name == "Label") return g_variant_new_string("login");
        if (name == "Created" || name == "Modified") return g_variant_new_uint64(0);
        if (name == "Items") {
            std::vector<std::string> paths;
            for (std::size_t i = 0; i < self.items_.size(); ++i) paths.push_back(self.ItemPath(i));
            return PathArray(paths);
        }
        if (name == "Attributes" && g_strcmp0(interface, kItemInterface) == 0) {
            GVariantBuilder builder;
            g_variant_builder_init(&builder, G_VARIANT_TYPE("a{ss}"));
            // A path without an item yields an empty dictionary, not an error.
            if (const auto item = self.ItemOf(path); item != self.items_.end()) {
                for (const auto& [key, value] : item->first) g_variant_builder_add(&builder, "{ss}", key.c_str(), value.c_str());
            }
            return g_variant_builder_end(&builder);
        }
        // GLib requires an error to be set whenever a getter returns null.
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "no property %s", property);
        return nullptr;
    }

    const std::chrono::milliseconds promptTime_;
    OwnBusService bus_;
    // Guards locked_, items_, writes_ and prompts_, which the tests' thread and the service's
    // thread share.
    std::mutex mutex_;
    // The keyring: locked until a prompt completes; the items by their attributes.
    bool locked_ = true;
    std::map<Attributes, std::string> items_;
    int writes_ = 0;
    std::vector<PromptRecord> prompts_;
    // Used on the service's thread only.
    unsigned lastPrompt_ = 0;
    // The prompts not yet ended, with the objects each is to unlock.
    std::map<std::string, GVariant*> pending_;
    std::map<std::string, guint> timers_;
    std::map<std::string, std::size_t> promptIndex_;
    // Last: it starts serving once everything above is made, and stops first.
    ServiceThread thread_;
};

}  // namespace kx::test
