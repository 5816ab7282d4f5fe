#include "shell/screenshot_portal.h"

#include <gio/gio.h>
#include <png.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx {
namespace {

constexpr const char* PORTAL_NAME = "org.freedesktop.portal.Desktop";
constexpr const char* PORTAL_PATH = "/org/freedesktop/portal/desktop";
constexpr const char* SCREENSHOT_INTERFACE = "org.freedesktop.portal.Screenshot";
constexpr const char* REQUEST_INTERFACE = "org.freedesktop.portal.Request";
constexpr guint32 RESPONSE_SUCCESS = 0;
constexpr guint32 RESPONSE_CANCELLED = 1;
/// How long a call given up on may take to come back before it is left to end alone.
constexpr auto CANCEL_GRACE = std::chrono::seconds(5);

/// One answer of the portal to a request.
struct Response {
    std::string request;  // the path of the request object it answers
    guint32 code = 2;     // 0 done, 1 cancelled by the author, 2 ended otherwise
    std::string uri;
};

/// What came back for one screenshot request. The callbacks that fill it in run in the client's
/// own main context, which only this client runs, on the thread that asks.
struct Exchange {
    bool called = false;  // the Screenshot call came back
    std::string request;  // the request object it made; empty when the call failed
    std::vector<Response> responses;

    [[nodiscard]] const Response* Answer() const {
        if (request.empty()) return nullptr;
        for (const Response& response : responses) {
            if (response.request == request) return &response;
        }
        return nullptr;
    }
    [[nodiscard]] bool Finished() const { return called && (request.empty() || Answer() != nullptr); }
};
using SharedExchange = std::shared_ptr<Exchange>;

/// The main context in which the client's calls and signals come back. It lives as long as the
/// program, so that what comes late for a request given up on finds it at the next request.
GMainContext* ClientContext() {
    static GMainContext* const context = g_main_context_new();
    return context;
}

/// Runs what has come back so far.
void RunArrived() {
    while (g_main_context_iteration(ClientContext(), FALSE)) {
    }
}

void ForgetExchange(gpointer data) {
    delete static_cast<SharedExchange*>(data);
}

void OnResponse(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*, GVariant* parameters,
                gpointer data) {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
    Response response;
    response.request = path;
    g_autoptr(GVariant) results = nullptr;
    g_variant_get(parameters, "(u@a{sv})", &response.code, &results);
    const gchar* uri = nullptr;
    if (g_variant_lookup(results, "uri", "&s", &uri)) response.uri = uri;
    (*static_cast<SharedExchange*>(data))->responses.push_back(std::move(response));
}

void OnCalled(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<SharedExchange> exchange(static_cast<SharedExchange*>(data));
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    (*exchange)->called = true;
    if (reply == nullptr) return;
    const gchar* request = nullptr;
    g_variant_get(reply, "(&o)", &request);
    (*exchange)->request = request;
}

void OnClosed(GObject* source, GAsyncResult* result, gpointer) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
}

/// Reads the PNG file at path as 24-bit pixels; false (out unchanged) when it cannot be read,
/// its width or height is not 1 to PICTURE_SIDE_MAX, it has more than PICTURE_PIXELS_MAX pixels
/// or memory runs out.
bool ReadPngPicture(const char* path, RgbPicture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return false;  // freed on failure
    if (image.width == 0 || image.height == 0 || image.width > PICTURE_SIDE_MAX || image.height > PICTURE_SIDE_MAX ||
        std::int64_t{image.width} * image.height > PICTURE_PIXELS_MAX) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    RgbPicture picture;
    picture.Width = static_cast<std::int32_t>(image.width);
    picture.Height = static_cast<std::int32_t>(image.height);
    try {
        picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    } catch (const std::bad_alloc&) {
        png_image_free(&image);
        return false;
    }
    // A transparent part is laid over black (the zeros of the new pixels).
    if (png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr) == 0) return false;
    out = std::move(picture);
    return true;
}

/// The portal's answer to one Screenshot request, or nullopt when none came within limit.
std::optional<Response> AskPortal(GDBusConnection* bus, const PortalWait& wait, std::chrono::milliseconds limit) {
    const auto exchange = std::make_shared<Exchange>();
    g_autoptr(GCancellable) cancellable = g_cancellable_new();
    g_main_context_push_thread_default(ClientContext());
    // Listening starts before the call, so that an answer that comes before the call's own reply
    // is not missed.
    const guint subscription =
        g_dbus_connection_signal_subscribe(bus, PORTAL_NAME, REQUEST_INTERFACE, "Response", nullptr, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, OnResponse, new SharedExchange(exchange),
                                           ForgetExchange);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
    g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(FALSE));
    g_dbus_connection_call(bus, PORTAL_NAME, PORTAL_PATH, SCREENSHOT_INTERFACE, "Screenshot",
                           g_variant_new("(sa{sv})", "", &options), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                           static_cast<gint>(limit.count()), cancellable, OnCalled, new SharedExchange(exchange));
    g_main_context_pop_thread_default(ClientContext());

    const auto deadline = std::chrono::steady_clock::now() + limit;
    wait([&] {
        RunArrived();
        return exchange->Finished() || std::chrono::steady_clock::now() >= deadline;
    });

    std::optional<Response> answer;
    if (const Response* response = exchange->Answer()) answer = *response;
    if (!exchange->called) {
        g_cancellable_cancel(cancellable);
        const auto grace = std::chrono::steady_clock::now() + CANCEL_GRACE;
        wait([&] {
            RunArrived();
            return exchange->called || std::chrono::steady_clock::now() >= grace;
        });
    } else if (!answer && !exchange->request.empty()) {
        // The desktop may still be asking the author: its question goes away with the request.
        g_main_context_push_thread_default(ClientContext());
        g_dbus_connection_call(bus, PORTAL_NAME, exchange->request.c_str(), REQUEST_INTERFACE, "Close", nullptr,
                               nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, OnClosed, nullptr);
        g_main_context_pop_thread_default(ClientContext());
    }
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    RunArrived();
    return answer;
}

}  // namespace

ScreenReading TakePortalScreenshot(RgbPicture& out, const PortalWait& wait, std::chrono::milliseconds limit) {
    g_autoptr(GDBusConnection) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return ScreenReading::Failed;
    const std::optional<Response> answer = AskPortal(bus, wait, limit);
    if (!answer) return ScreenReading::Failed;
    if (answer->code == RESPONSE_CANCELLED) return ScreenReading::Cancelled;
    if (answer->code != RESPONSE_SUCCESS) return ScreenReading::Failed;
    g_autofree gchar* path = g_filename_from_uri(answer->uri.c_str(), nullptr, nullptr);
    if (path == nullptr) return ScreenReading::Failed;
    return ReadPngPicture(path, out) ? ScreenReading::Read : ScreenReading::Failed;
}

}  // namespace kx
