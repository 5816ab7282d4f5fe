#include "shell/sane_scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <poll.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <new>
#include <mutex>
#include <optional>
#include <thread>

#include "shell/scan_watchdog.h"

namespace kx {
namespace {

SANE_Handle Handle(void* handle) { return static_cast<SANE_Handle>(handle); }

/// Whether a session is open (SANE may be initialised once at a time).
std::atomic<bool> g_sessionOpen{false};

/// Told each time a session ends. Never destroyed: a session given up may end after the
/// program's own objects are gone.
std::mutex& SessionEndMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::condition_variable& SessionEnded() {
    static auto* ended = new std::condition_variable;
    return *ended;
}

/// Marks the session closed and tells whoever waits for it.
void EndSession() {
    {
        const std::lock_guard lock(SessionEndMutex());
        g_sessionOpen = false;
    }
    SessionEnded().notify_all();
}

/// The longest single wait for bytes of a scanner that reads without blocking: cancelling and
/// the read limit are looked at in between.
constexpr std::chrono::milliseconds POLL_STEP{50};

/// One frame as read: its parameters and its bytes.
struct Frame {
    SANE_Parameters params{};
    std::vector<unsigned char> bytes;
};

/// The most padding a line of a frame may carry beyond its samples.
constexpr std::int64_t LINE_PADDING_MAX = 64;

/// The shape of the frames of a picture we take.
struct FrameShape {
    std::int64_t width = 0;
    std::int64_t stride = 0;  ///< bytes a line
    int depth = 0;
    int samples = 0;  ///< a pixel
    std::int64_t linesMax = 0;  ///< the most lines of a picture of this width we take

    /// The most bytes a frame of this shape may bring.
    [[nodiscard]] std::int64_t BytesMax() const { return stride * linesMax; }
};

/// The shape of frames of these parameters; nullopt when they make no picture we take: a width
/// beyond PICTURE_SIDE_MAX, a depth other than 1, 8 or 16, lines too short or much too long for
/// their samples, or more lines declared than a picture of that width may have (PICTURE_SIDE_MAX
/// and PICTURE_PIXELS_MAX). A hand scanner declares no lines.
std::optional<FrameShape> ShapeOf(const SANE_Parameters& p) {
    FrameShape shape;
    shape.width = p.pixels_per_line;
    shape.stride = p.bytes_per_line;
    shape.depth = p.depth;
    shape.samples = p.format == SANE_FRAME_RGB ? 3 : 1;
    if (shape.width <= 0 || shape.width > PICTURE_SIDE_MAX) return std::nullopt;
    if (shape.depth != 1 && shape.depth != 8 && shape.depth != 16) return std::nullopt;
    if (shape.samples == 3 && shape.depth == 1) return std::nullopt;
    const std::int64_t rowBytes = (shape.width * shape.samples * shape.depth + 7) / 8;
    if (shape.stride < rowBytes || shape.stride > rowBytes + LINE_PADDING_MAX) return std::nullopt;
    shape.linesMax = std::min<std::int64_t>(PICTURE_SIDE_MAX, PICTURE_PIXELS_MAX / shape.width);
    if (p.lines > shape.linesMax) return std::nullopt;
    return shape;
}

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

/// Puts the frames together as 24-bit pixels; false when their shapes make no picture we take
/// or memory runs out.
bool FramesToPicture(const std::vector<Frame>& frames, RgbPicture& out) {
    if (frames.empty()) return false;
    const SANE_Parameters& first = frames.front().params;
    const std::optional<FrameShape> shape = ShapeOf(first);
    if (!shape) return false;
    const std::int64_t width = shape->width;
    const std::int64_t stride = shape->stride;
    const int depth = shape->depth;
    // A hand scanner does not know its lines beforehand: the bytes read tell them.
    const std::int64_t height = static_cast<std::int64_t>(frames.front().bytes.size()) / stride;
    if (height <= 0 || height > shape->linesMax) return false;

    RgbPicture picture;
    picture.Width = static_cast<std::int32_t>(width);
    picture.Height = static_cast<std::int32_t>(height);
    try {
        picture.Pixels.assign(static_cast<std::size_t>(width * height * 3), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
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
    if (!m_bOk) EndSession();
}

SaneSession::~SaneSession() {
    if (!m_bOk) return;
    sane_exit();
    EndSession();
}

bool WaitUntilNoSaneSession(std::chrono::milliseconds limit) {
    std::unique_lock lock(SessionEndMutex());
    return SessionEnded().wait_for(lock, limit, [] { return !g_sessionOpen; });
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

/// Appends bytes to the frame, claiming room by doubling but never past bytesMax; false when the
/// frame would grow past bytesMax.
bool Append(Frame& frame, const unsigned char* bytes, std::size_t length, std::int64_t bytesMax) {
    const std::size_t needed = frame.bytes.size() + length;
    if (static_cast<std::int64_t>(needed) > bytesMax) return false;
    if (needed > frame.bytes.capacity()) {
        frame.bytes.reserve(std::min(static_cast<std::size_t>(bytesMax), std::max(needed, 2 * frame.bytes.capacity())));
    }
    frame.bytes.insert(frame.bytes.end(), bytes, bytes + length);
    return true;
}

/// Reads one frame after sane_start into frame.bytes, no more than the shape allows (NO_MEM
/// then). A scanner that offers a descriptor to wait on is read without blocking once the
/// descriptor has bytes; any other is read blocking, with the watchdog on each read (a read that
/// answers "nothing yet" while it should block is not trusted either: some backends answer so
/// for the end of the page). Memory that runs out is thrown as std::bad_alloc.
SANE_Status ReadFrame(SANE_Handle handle, Frame& frame, const FrameShape& shape, ScanWatchdog& watch,
                      const std::atomic<bool>& cancelled, const std::function<void(int percent)>& progress) {
    int fd = -1;
    if (sane_set_io_mode(handle, SANE_TRUE) == SANE_STATUS_GOOD && sane_get_select_fd(handle, &fd) != SANE_STATUS_GOOD) {
        fd = -1;
        sane_set_io_mode(handle, SANE_FALSE);
    }
    const std::int64_t expected = static_cast<std::int64_t>(frame.params.bytes_per_line) * frame.params.lines;
    if (expected > 0) frame.bytes.reserve(static_cast<std::size_t>(expected));  // within the shape's bound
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
            if (!Append(frame, buffer.data(), static_cast<std::size_t>(length), shape.BytesMax())) {
                return SANE_STATUS_NO_MEM;  // more than any picture we take
            }
            if (progress) {
                const auto done = static_cast<std::int64_t>(frame.bytes.size());
                progress(expected > 0 ? static_cast<int>(std::min<std::int64_t>(100, done * 100 / expected)) : 0);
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
    try {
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
            const std::optional<FrameShape> shape = ShapeOf(frame.params);
            if (status == SANE_STATUS_GOOD && !shape) status = SANE_STATUS_INVAL;  // no picture we take
            if (status == SANE_STATUS_GOOD) status = ReadFrame(handle, frame, *shape, watch, m_bCancelled, progress);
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
    } catch (const std::bad_alloc&) {
        result = m_bCancelled ? ScanResult::Cancelled : ScanResult::Failed;  // the page does not fit in memory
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
