// A SANE backend for the tests, "kxstall": a scanner that starts its page and then never sends a
// byte of it. SANE's dll backend loads it as libsane-kxstall.so.1 from a folder named in
// LD_LIBRARY_PATH when dll.conf lists "kxstall". Its three devices stall in three ways:
//   kxstall:select  reads without blocking where asked and offers a descriptor to wait on, which
//                   never becomes readable;
//   kxstall:block   reads only blocking: sane_read waits until sane_cancel ends it;
//   kxstall:hang    reads only blocking and ignores sane_cancel: sane_read never returns.
// A fourth does not stall:
//   kxstall:page    reads only blocking and sends a grey page at once, as large as
//                   KXSTALL_PAGE says ("WIDTH LINES DEPTH", "10 10 8" by default, read at each
//                   page's start); LINES -1 is a hand scanner's page, which never ends.
// kxstall_cancel_count() tells how often sane_cancel was called. With KXSTALL_HANG set to
// "get_devices" or "open" in the environment, that call never returns; with KXSTALL_SLOW set to
// "get_devices MS", that call returns after MS milliseconds. With KXSTALL_EXIT_MARK naming a file,
// sane_exit writes "exit" into it.
#include <fcntl.h>
#include <sane/sane.h>
#include <sane/saneopts.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

enum class Mode { Select, Block, Hang, Page };

struct Device {
    Mode mode;
    int pipe[2] = {-1, -1};  ///< the bytes that never come; sane_cancel of "block" writes one
    std::atomic<bool> nonBlocking{false};
    std::atomic<bool> scanning{false};
    SANE_Parameters page{};      ///< of "page": the page being sent
    long long bytesLeft = 0;     ///< of "page": -1 without end
};

std::atomic<int> g_cancels{0};

// SANE's dll backend puts "kxstall:" before each name.
const SANE_Device g_select = {"select", "KX", "stall (select)", "virtual device"};
const SANE_Device g_block = {"block", "KX", "stall (block)", "virtual device"};
const SANE_Device g_hang = {"hang", "KX", "stall (hang)", "virtual device"};
const SANE_Device g_page = {"page", "KX", "page", "virtual device"};
const SANE_Device* g_devices[] = {&g_select, &g_block, &g_hang, &g_page, nullptr};

SANE_Option_Descriptor g_count = {SANE_NAME_NUM_OPTIONS, SANE_TITLE_NUM_OPTIONS, SANE_DESC_NUM_OPTIONS,
                                  SANE_TYPE_INT, SANE_UNIT_NONE, sizeof(SANE_Word), SANE_CAP_SOFT_DETECT,
                                  SANE_CONSTRAINT_NONE, {nullptr}};

Device* Of(SANE_Handle handle) { return static_cast<Device*>(handle); }

/// The grey page that KXSTALL_PAGE describes.
SANE_Parameters PageParameters() {
    int width = 10;
    int lines = 10;
    int depth = 8;
    if (const char* page = std::getenv("KXSTALL_PAGE")) std::sscanf(page, "%d %d %d", &width, &lines, &depth);
    SANE_Parameters params{};
    params.format = SANE_FRAME_GRAY;
    params.last_frame = SANE_TRUE;
    params.pixels_per_line = width;
    params.bytes_per_line = (width * depth + 7) / 8;
    params.lines = lines;
    params.depth = depth;
    return params;
}

/// Never returns when KXSTALL_HANG names call.
void HangIfAsked(const char* call) {
    const char* hang = std::getenv("KXSTALL_HANG");
    if (hang == nullptr || std::strcmp(hang, call) != 0) return;
    for (;;) ::pause();
}

/// Takes its time when KXSTALL_SLOW names call ("get_devices 3000").
void TakeTimeIfAsked(const char* call) {
    const char* slow = std::getenv("KXSTALL_SLOW");
    char named[32] = {};
    int ms = 0;
    if (slow == nullptr || std::sscanf(slow, "%31s %d", named, &ms) != 2 || std::strcmp(named, call) != 0) return;
    ::usleep(static_cast<useconds_t>(ms) * 1000);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int kxstall_cancel_count() { return g_cancels; }

__attribute__((visibility("default"))) SANE_Status sane_kxstall_init(SANE_Int* version, SANE_Auth_Callback) {
    if (version != nullptr) *version = SANE_VERSION_CODE(1, 0, 0);
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) void sane_kxstall_exit() {
    if (const char* mark = std::getenv("KXSTALL_EXIT_MARK")) {
        if (std::FILE* file = std::fopen(mark, "w")) {
            std::fputs("exit", file);
            std::fclose(file);
        }
    }
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_get_devices(const SANE_Device*** list, SANE_Bool) {
    HangIfAsked("get_devices");
    TakeTimeIfAsked("get_devices");
    *list = g_devices;
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_open(SANE_String_Const name, SANE_Handle* handle) {
    HangIfAsked("open");
    const std::string device = name != nullptr ? name : "";
    Mode mode = Mode::Select;
    if (device == "block" || device == "kxstall:block") {
        mode = Mode::Block;
    } else if (device == "hang" || device == "kxstall:hang") {
        mode = Mode::Hang;
    } else if (device == "page" || device == "kxstall:page") {
        mode = Mode::Page;
    } else if (!device.empty() && device != "select" && device != "kxstall:select") {
        return SANE_STATUS_INVAL;
    }
    auto* d = new Device;
    d->mode = mode;
    if (::pipe(d->pipe) != 0) {
        delete d;
        return SANE_STATUS_NO_MEM;
    }
    *handle = d;
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) void sane_kxstall_close(SANE_Handle handle) {
    Device* d = Of(handle);
    // A "hang" read may still wait on the descriptors: they stay open.
    if (d->mode != Mode::Hang) {
        ::close(d->pipe[0]);
        ::close(d->pipe[1]);
        delete d;
    }
}

__attribute__((visibility("default"))) const SANE_Option_Descriptor* sane_kxstall_get_option_descriptor(SANE_Handle,
                                                                                                       SANE_Int option) {
    return option == 0 ? &g_count : nullptr;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_control_option(SANE_Handle, SANE_Int option,
                                                                             SANE_Action action, void* value,
                                                                             SANE_Int* info) {
    if (info != nullptr) *info = 0;
    if (option != 0 || action != SANE_ACTION_GET_VALUE) return SANE_STATUS_INVAL;
    *static_cast<SANE_Word*>(value) = 1;
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_get_parameters(SANE_Handle handle,
                                                                             SANE_Parameters* params) {
    if (Of(handle)->mode == Mode::Page) {
        *params = Of(handle)->page;
        return SANE_STATUS_GOOD;
    }
    params->format = SANE_FRAME_RGB;
    params->last_frame = SANE_TRUE;
    params->pixels_per_line = 10;
    params->bytes_per_line = 30;
    params->lines = 10;
    params->depth = 8;
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_start(SANE_Handle handle) {
    Device* d = Of(handle);
    d->scanning = true;
    d->nonBlocking = false;
    if (d->mode == Mode::Page) {
        d->page = PageParameters();
        d->bytesLeft = d->page.lines < 0 ? -1 : static_cast<long long>(d->page.bytes_per_line) * d->page.lines;
    }
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_read(SANE_Handle handle, SANE_Byte* data,
                                                                   SANE_Int maxLength, SANE_Int* length) {
    Device* d = Of(handle);
    *length = 0;
    if (!d->scanning) return SANE_STATUS_CANCELLED;
    if (d->mode == Mode::Page) {
        if (d->bytesLeft == 0) return SANE_STATUS_EOF;
        const long long sent = d->bytesLeft < 0 ? maxLength : std::min<long long>(maxLength, d->bytesLeft);
        std::memset(data, 0x80, static_cast<std::size_t>(sent));
        if (d->bytesLeft > 0) d->bytesLeft -= sent;
        *length = static_cast<SANE_Int>(sent);
        return SANE_STATUS_GOOD;
    }
    if (d->nonBlocking) return SANE_STATUS_GOOD;  // nothing yet, and never anything
    char byte = 0;
    ssize_t n = 0;
    do {
        n = ::read(d->pipe[0], &byte, 1);  // only sane_cancel of "block" writes
    } while (n < 0 && errno == EINTR);
    d->scanning = false;
    return SANE_STATUS_CANCELLED;
}

__attribute__((visibility("default"))) void sane_kxstall_cancel(SANE_Handle handle) {
    ++g_cancels;
    Device* d = Of(handle);
    if (d->mode == Mode::Hang) return;
    if (d->scanning && d->mode == Mode::Block) {
        const char byte = 1;
        static_cast<void>(::write(d->pipe[1], &byte, 1));
    }
    d->scanning = false;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_set_io_mode(SANE_Handle handle, SANE_Bool nonBlocking) {
    Device* d = Of(handle);
    if (d->mode != Mode::Select) return nonBlocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
    d->nonBlocking = nonBlocking != SANE_FALSE;
    return SANE_STATUS_GOOD;
}

__attribute__((visibility("default"))) SANE_Status sane_kxstall_get_select_fd(SANE_Handle handle, SANE_Int* fd) {
    Device* d = Of(handle);
    if (d->mode != Mode::Select) return SANE_STATUS_UNSUPPORTED;
    *fd = d->pipe[0];
    return SANE_STATUS_GOOD;
}

}  // extern "C"
