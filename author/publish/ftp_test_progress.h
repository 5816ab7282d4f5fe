// Test helper: a copy progress window that records what an upload shows and can cancel it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/ftp_copy_progress.h"

namespace kx::testing {

/// Records what the upload shows; cancels once the bar passes cancelAt (when set), once the
/// window took the author's input while it showed cancelWhileShowing (when set), or once it has
/// taken the author's input for cancelAfterPumpedMs (when set), or once cancelWhen (when set)
/// answers true while the window takes the author's input.
class RecordingProgress final : public FtpCopyProgress {
public:
    void Create() override { events.push_back("Create"); }
    void SetRange(std::uint64_t total) override { range = total; }
    void SetPos(std::uint64_t pos) override {
        positions.push_back(pos);
        if (onSetPos) onSetPos(pos);
    }
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void PumpMessages(unsigned ms) override {
        pumpedMs += ms;
        ++pumps;
        if (!cancelWhileShowing.empty() && !statusTexts.empty() && statusTexts.back() == cancelWhileShowing) {
            cancelled = true;
        }
        if (cancelAfterPumpedMs > 0 && pumpedMs >= cancelAfterPumpedMs) cancelled = true;
        if (cancelWhen && cancelWhen()) cancelled = true;
    }
    [[nodiscard]] bool IsCancelled() const override {
        return cancelled || (cancelAt > 0 && !positions.empty() && positions.back() >= cancelAt);
    }
    void Destroy() override { events.push_back("Destroy"); }

    std::vector<std::string> events;
    std::vector<std::string> statusTexts;
    std::vector<std::uint64_t> positions;
    std::uint64_t range = 0;
    unsigned pumpedMs = 0;
    int pumps = 0;
    std::uint64_t cancelAt = 0;
    std::string cancelWhileShowing;
    unsigned cancelAfterPumpedMs = 0;
    std::function<bool()> cancelWhen;
    /// Told each position as the bar takes it.
    std::function<void(std::uint64_t)> onSetPos;
    bool cancelled = false;
};

}  // namespace kx::testing
