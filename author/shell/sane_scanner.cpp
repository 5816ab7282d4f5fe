#include "shell/sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "shell/scan_watchdog.h"

namespace kx {
namespace {

SANE_Handle Handle(void* handle) { return static_cast<SANE_Handle>(handle); }

/// Whether a session is open (SANE may be initialised once at a time).
std::atomic<bool> g_sessionOpen{false};

/// The longest single wait for bytes of a scanner that reads without blocking: cancelling and
/// the read limit are looked at in between.
constexpr std::chrono::milliseconds POLL_STEP{50};

/// One frame as read: its parameters and its bytes.
struct Frame {
    SANE_Parameters params{};
    std::vector<unsigned char> bytes;
};

/// Sample x of a row of depth 1, 8 or 16 bits as 8 bits (depth 1: a set bit is black).
unsigned char Sample(const unsigned char* row, std::int64_t x, int depth) {
    switch (depth) {
        case 1: return (row[x / 8] & (0x80 >> (x % 8))) != 0 ? 0 : 255;
        case 16: {
            std::uint16_t value = 0;
            std::memcpy(&value, row + x * 2, 2);  // SANE's 16-bit samples are in host order
            return static_cast<unsigned char>(value >> 8);
        }
        default: return row[x];
    }
}

/// Puts the frames together as 24-bit pixels; false when their shapes make no picture.
bool FramesToPicture(const std::vector<Frame>& frames, RgbPicture& out) {
    if (frames.empty()) return false;
    const SANE_Parameters& first = frames.front().params;
    const std::int64_t width = first.pixels_per_line;
    const std::int64_t stride = first.bytes_per_line;
    if (width <= 0 || width > PICTURE_SIDE_MAX || stride <= 0) return false;
    const int depth = first.depth;
    if (depth != 1 && depth != 8 && depth != 16) return false;
    // A hand scanner does not know its lines beforehand: the bytes read tell them.
    const std::int64_t height = static_cast<std::int64_t>(frames.front().bytes.size()) / stride;
    if (height <= 0 || height > PICTURE_SIDE_MAX) return false;
    const int samples = first.format == SANE_FRAME_RGB ? 3 : 1;
    if (samples == 3 && depth == 1) return false;
    if ((width * samples * depth + 7) / 8 > stride) return false;

    RgbPicture picture;
    picture.Width = static_cast<std::int32_t>(width);
    picture.Height = static_cast<std::int32_t>(height);
    picture.Pixels.assign(static_cast<std::size_t>(width * height * 3), 0);
    for (const Frame& frame : frames) {
        const SANE_Parameters& p = frame.params;
        if (p.pixels_per_line != first.pixels_per_line || p.bytes_per_line != first.bytes_per_line ||
            p.depth != depth || static_cast<std::int64_t>(frame.bytes.size()) < height * stride) {
            return false;
        }
        int channel = -1;  // -1: every channel
        switch (p.format) {
            case SANE_FRAME_RED: channel = 0; break;
            case SANE_FRAME_GREEN: channel = 1; break;
            case SANE_FRAME_BLUE: channel = 2; break;
            case SANE_FRAME_GRAY:
            case SANE_FRAME_RGB: break;
            default: return false;
        }
        for (std::int64_t y = 0; y < height; ++y) {
            const unsigned char* row = frame.bytes.data() + y * stride;
            unsigned char* target = picture.Pixels.data() + y * width * 3;
            for (std::int64_t x = 0; x < width; ++x, target += 3) {
                if (p.format == SANE_FRAME_RGB) {
                    for (int c = 0; c < 3; ++c) target[c] = Sample(row, x * 3 + c, depth);
                } else if (channel >= 0) {
                    target[channel] = Sample(row, x, depth);
                } else {
                    target[0] = target[1] = target[2] = Sample(row, x, depth);
                }
            }
        }
    }
    out = std::move(picture);
    return true;
}

}  // namespace

SaneSession::SaneSession() {
    if (g_sessionOpen.exchange(true)) return;  // another session is open
    SANE_Int version = 0;
    m_bOk = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    if (!m_bOk) g_sessionOpen = false;
}

SaneSession::~SaneSession() {
    if (!m_bOk) return;
    sane_exit();
    g_sessionOpen = false;
}

std::vector<ScannerDevice> SaneSession::Devices() const {
    std::vector<ScannerDevice> devices;
    if (!m_bOk) return devices;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || list == nullptr) return devices;
    auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    for (const SANE_Device** d = list; *d != nullptr; ++d) {
        devices.push_back({text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
    }
    return devices;
}

SaneScanner::~SaneScanner() {
    if (m_handle != nullptr) sane_close(Handle(m_handle));
}

bool SaneScanner::Open(const std::string& device) {
    if (!m_session.IsOk()) return false;
    const std::vector<ScannerDevice> devices = m_session.Devices();
    std::string name;
    for (const ScannerDevice& d : devices) {
        if (d.name == device) name = d.name;
    }
    if (name.empty() && !devices.empty()) name = devices.front().name;
    if (name.empty()) return false;
    SANE_Handle handle = nullptr;
    if (sane_open(name.c_str(), &handle) != SANE_STATUS_GOOD || handle == nullptr) return false;
    m_handle = handle;
    m_strName = name;
    return true;
}

void SaneScanner::SelectColorMode() {
    SANE_Int count = 0;
    if (sane_control_option(Handle(m_handle), 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(Handle(m_handle), i);
        if (option == nullptr || option->name == nullptr || std::strcmp(option->name, SANE_NAME_SCAN_MODE) != 0 ||
            option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST ||
            !SANE_OPTION_IS_SETTABLE(option->cap)) {
            continue;
        }
        for (const SANE_String_Const* mode = option->constraint.string_list; *mode != nullptr; ++mode) {
            if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) != 0) continue;
            std::vector<char> value(static_cast<std::size_t>(option->size) + 1, '\0');
            std::strncpy(value.data(), *mode, value.size() - 1);
            sane_control_option(Handle(m_handle), i, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
    }
}

namespace {

/// Waits until the scanner's descriptor has bytes (or its end) to read, a step at a time:
/// GOOD then, CANCELLED when the scan was cancelled meanwhile, IO_ERROR once the read limit
/// has passed.
SANE_Status WaitReadable(int fd, const ScanWatchdog& watch, const std::atomic<bool>& cancelled) {
    for (;;) {
        if (cancelled) return SANE_STATUS_CANCELLED;
        if (watch.Expired()) return SANE_STATUS_IO_ERROR;
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(POLL_STEP.count())) > 0) return SANE_STATUS_GOOD;
    }
}

/// Reads one frame after sane_start into frame.bytes. A scanner that offers a descriptor to
/// wait on is read without blocking once the descriptor has bytes; any other is read blocking,
/// with the watchdog on each read (a read that answers "nothing yet" while it should block is
/// not trusted either: some backends answer so for the end of the page).
SANE_Status ReadFrame(SANE_Handle handle, Frame& frame, ScanWatchdog& watch, const std::atomic<bool>& cancelled,
                      const std::function<void(int percent)>& progress) {
    int fd = -1;
    if (sane_set_io_mode(handle, SANE_TRUE) == SANE_STATUS_GOOD && sane_get_select_fd(handle, &fd) != SANE_STATUS_GOOD) {
        fd = -1;
        sane_set_io_mode(handle, SANE_FALSE);
    }
    const std::int64_t expected = static_cast<std::int64_t>(frame.params.bytes_per_line) * frame.params.lines;
    std::vector<unsigned char> buffer(64 * 1024);
    for (;;) {
        if (fd >= 0) {
            if (const SANE_Status waited = WaitReadable(fd, watch, cancelled); waited != SANE_STATUS_GOOD) return waited;
        }
        SANE_Int length = 0;
        watch.Enter();
        const SANE_Status status =
            sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
        watch.Leave();
        if (status != SANE_STATUS_GOOD) return status;
        if (length > 0) {
            watch.Progress();
            frame.bytes.insert(frame.bytes.end(), buffer.begin(), buffer.begin() + length);
            if (progress) {
                const auto done = static_cast<std::int64_t>(frame.bytes.size());
                progress(expected > 0 ? static_cast<int>(std::min<std::int64_t>(100, done * 100 / expected)) : 0);
            }
            if (static_cast<std::int64_t>(frame.bytes.size()) > std::int64_t{PICTURE_SIDE_MAX} * PICTURE_SIDE_MAX * 6) {
                return SANE_STATUS_NO_MEM;  // more than any picture we take
            }
            continue;
        }
        // Nothing this time: read again, within bounds.
        if (cancelled) return SANE_STATUS_CANCELLED;
        if (watch.Expired()) return SANE_STATUS_IO_ERROR;  // stalled
        if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

ScanResult SaneScanner::Scan(RgbPicture& out, const std::function<void(int percent)>& progress) {
    if (m_handle == nullptr) return ScanResult::Failed;
    if (m_bCancelled) return ScanResult::Cancelled;
    SelectColorMode();
    const SANE_Handle handle = Handle(m_handle);
    ScanWatchdog watch([handle] { sane_cancel(handle); }, m_readLimit);
    {
        const std::lock_guard lock(m_watchMutex);
        m_watch = &watch;
    }
    if (m_bCancelled) watch.CancelNow();  // a Cancel that came before the watch
    std::vector<Frame> frames;
    ScanResult result = ScanResult::Done;
    for (bool last = false; !last && result == ScanResult::Done;) {
        if (m_bCancelled) {
            result = ScanResult::Cancelled;
            break;
        }
        Frame frame;
        watch.Enter();
        SANE_Status status = sane_start(handle);
        watch.Leave();
        watch.Progress();
        if (status == SANE_STATUS_GOOD) status = sane_get_parameters(handle, &frame.params);
        if (status == SANE_STATUS_GOOD) status = ReadFrame(handle, frame, watch, m_bCancelled, progress);
        if (m_bCancelled) {
            result = ScanResult::Cancelled;
        } else if (status == SANE_STATUS_EOF) {
            // the frame is whole
        } else if (watch.Stalled() || watch.Expired()) {
            result = ScanResult::Stalled;
        } else if (status == SANE_STATUS_CANCELLED) {
            result = ScanResult::Cancelled;
        } else {
            result = ScanResult::Failed;
        }
        last = frame.params.last_frame != SANE_FALSE;
        frames.push_back(std::move(frame));
    }
    {
        const std::lock_guard lock(m_watchMutex);
        m_watch = nullptr;
    }
    sane_cancel(handle);  // ends the page (or the scan) in every case
    if (result != ScanResult::Done) return result;
    return FramesToPicture(frames, out) ? ScanResult::Done : ScanResult::Failed;
}

void SaneScanner::Cancel() {
    m_bCancelled = true;
    const std::lock_guard lock(m_watchMutex);
    if (m_watch != nullptr) m_watch->CancelNow();
}

}  // namespace kx
