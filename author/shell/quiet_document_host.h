// A document host for a run without windows.
#pragma once

#include "document/document_host.h"

namespace kx {

/// Answers every question neutrally (no, cancel) and drops messages, timers and texts: for a
/// start that makes no window.
class QuietDocumentHost final : public DocumentHost {
public:
    void ShowMessage(std::string_view, MessageIcon) override {}
    AskAnswer Ask(std::string_view, MessageIcon, AskButtons buttons) override {
        return buttons == AskButtons::YesNo ? AskAnswer::No : AskAnswer::Cancel;
    }
    OverwriteAnswer AskOverwrite(const OverwriteQuestion&) override { return OverwriteAnswer::No; }
    void PostToFrame(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    std::intptr_t SendToFrame(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
    void StartTimer(int, int) override {}
    void KillTimer(int) override {}
    [[nodiscard]] bool IsShiftDown() const override { return false; }
    [[nodiscard]] std::uint32_t GetSystemWindowColor() const override { return 0x00FFFFFF; }
    void ResetStatusText(bool) override {}
};

}  // namespace kx
