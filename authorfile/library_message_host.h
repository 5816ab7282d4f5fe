// The host of the library's document: it has no window, so a message for the user goes to the
// procedure the caller set, and every question is answered neutrally.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document_host.h"

namespace kx {

/// Receives a message for the user (CP932 text, icon) with the caller's context.
using LibraryMessageProc = void (*)(const char* text, int icon, void* context);

/// The host of a library without a window. Messages go to the message procedure, or nowhere
/// without one; questions are answered No or Cancel; the window colour is white.
class LibraryMessageHost final : public DocumentHost {
public:
    void SetMessageProc(LibraryMessageProc proc, void* context) {
        proc_ = proc;
        context_ = context;
    }

    void ShowMessage(std::string_view text, MessageIcon icon) override {
        if (proc_ == nullptr) return;
        const std::string copy(text);
        proc_(copy.c_str(), static_cast<int>(icon), context_);
    }
    AskAnswer Ask(std::string_view /*text*/, MessageIcon /*icon*/, AskButtons buttons) override {
        return buttons == AskButtons::YesNo ? AskAnswer::No : AskAnswer::Cancel;
    }
    OverwriteAnswer AskOverwrite(const OverwriteQuestion& /*question*/) override {
        return OverwriteAnswer::No;
    }
    void PostToFrame(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    std::intptr_t SendToFrame(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
    void StartTimer(int, int) override {}
    void KillTimer(int) override {}
    [[nodiscard]] bool IsShiftDown() const override { return false; }
    /// The usual window background of the desktop: white.
    [[nodiscard]] std::uint32_t GetSystemWindowColor() const override { return 0xFFFFFFu; }
    void ResetStatusText(bool) override {}

private:
    LibraryMessageProc proc_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace kx
