// Scanners through SANE: the list of the scanners the system offers, and one page scanned in
// colour as 24-bit pixels. A session initialises SANE for the length of one operation.
#pragma once

#include <atomic>
#include <functional>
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

/// SANE from construction to destruction. Only one session may exist at a time.
class SaneSession {
public:
    SaneSession();
    ~SaneSession();
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

    /// False when SANE could not be initialised.
    [[nodiscard]] bool IsOk() const { return m_bOk; }
    /// The scanners found now (attached and on the network).
    [[nodiscard]] std::vector<ScannerDevice> Devices() const;

private:
    bool m_bOk = false;
};

enum class ScanResult { Done, Cancelled, Failed };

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
    /// Scans one page, in colour where the scanner offers it; blocks until the page is read.
    /// progress gets the percentage read so far (on the calling thread).
    ScanResult Scan(RgbPicture& out, const std::function<void(int percent)>& progress);
    /// Ends a running Scan from another thread: it answers Cancelled.
    void Cancel();

private:
    void SelectColorMode();

    const SaneSession& m_session;
    void* m_handle = nullptr;
    std::string m_strName;
    std::atomic<bool> m_bCancelled{false};
};

}  // namespace kx
