// Scanners through SANE: the list of the scanners the system offers, and one page scanned in
// colour as 24-bit pixels. A session initialises SANE for the length of one operation. Every
// call that waits on the scanner (starting a page, reading its bytes) is bounded in time: one
// that takes longer than the read limit is cancelled and the scan ends as stalled.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pagegen/jpeg_picture.h"

namespace kx {

/// A scanner as SANE names it ("test:0", "epson2:libusb:001:004") and describes it.
struct ScannerDevice {
    std::string name;
    std::string vendor;
    std::string model;
    std::string type;
};

/// SANE from construction to destruction. Only one session may exist at a time: while one does
/// (a scan that a stalled scanner still holds among them), another is not OK.
class SaneSession {
public:
    SaneSession();
    ~SaneSession();
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    /// False when SANE could not be initialised, or another session is still open.
    [[nodiscard]] bool IsOk() const { return m_bOk; }
    /// The scanners found now (attached and on the network).
    [[nodiscard]] std::vector<ScannerDevice> Devices() const;

private:
    bool m_bOk = false;
};

/// How long the program's end waits for a SANE session that a scanner dialog left to its thread.
inline constexpr std::chrono::milliseconds SANE_END_WAIT{10000};

/// Waits, at most limit, until no SANE session is open; true when none is. A listing or scan
/// that a dialog gave up goes on in a thread of its own until the backend returns (a search of
/// the network for scanners takes seconds); the program waits for it before it ends, so that it
/// does not take its libraries down under a thread still inside SANE. A backend that has not
/// returned by then waits in a call of its own and is ended with the program.
bool WaitUntilNoSaneSession(std::chrono::milliseconds limit);

/// Stalled: the scanner sent nothing for longer than the read limit; the scan was cancelled.
enum class ScanResult { Done, Cancelled, Failed, Stalled };

/// How long a scanner may take to start a page or to send its next bytes (a lamp that warms
/// up counts) before the scan is cancelled as stalled, unless the caller sets another limit.
inline constexpr std::chrono::seconds SCAN_READ_LIMIT_DEFAULT{60};

class ScanWatchdog;

/// One opened scanner of a session.
class SaneScanner {
public:
    explicit SaneScanner(const SaneSession& session) : m_session(session) {}
    ~SaneScanner();
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    /// Opens the scanner named device, or the first one found when device is empty or no longer
    /// there; false when no scanner can be opened (the scanner is not ready).
    bool Open(const std::string& device);
    /// The name of the opened scanner.
    [[nodiscard]] const std::string& Name() const { return m_strName; }
    /// The longest wait for the start of a page or for the next bytes of it.
    void SetReadLimit(std::chrono::milliseconds limit) { m_readLimit = limit; }
    [[nodiscard]] std::chrono::milliseconds ReadLimit() const { return m_readLimit; }
    /// Scans one page, in colour where the scanner offers it; blocks until the page is read,
    /// the scan is cancelled or it stalls. progress is called (on the calling thread) each time
    /// bytes arrive, with the percentage read so far (0 while the length of the page is not
    /// known).
    ScanResult Scan(RgbPicture& out, const std::function<void(int percent)>& progress);
    /// Ends a running Scan from another thread: it answers Cancelled. A scan started after it
    /// answers Cancelled at once.
    void Cancel();

private:
    void SelectColorMode();

    const SaneSession& m_session;
    void* m_handle = nullptr;
    std::string m_strName;
    std::chrono::milliseconds m_readLimit = SCAN_READ_LIMIT_DEFAULT;
    std::atomic<bool> m_bCancelled{false};
    /// The watchdog of the running scan, which Cancel wakes.
    std::mutex m_watchMutex;
    ScanWatchdog* m_watch = nullptr;
};

}  // namespace kx
