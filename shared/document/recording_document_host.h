// A document host for tests: it records every call and answers from queues it is given.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document_host.h"

namespace kx {

/// Records what the core asked of the main window, in order. Questions take their answers from
/// the queues below; an empty queue gives the neutral answer (No, Cancel, or "いいえ(&N)" for
/// overwriting, cancel for the save dialog), so nothing is ever approved by accident. Timers run
/// on a clock of the test's own (AdvanceClock), never on the wall clock.
class RecordingDocumentHost final : public DocumentHost {
public:
    enum class CallKind {
        ShowMessage, Ask, AskOverwrite, PostToFrame, SendToFrame, StartTimer, KillTimer,
        ResetStatusText, UpdateAllViews, AddToRecentFileList, ShowStatusText, AskSaveFilePath, Beep,
        OpenInBrowser
    };

    /// One recorded call; the fields that do not apply to its kind stay zero or empty.
    struct Call {
        CallKind kind{};
        std::string text{};
        MessageIcon icon = MessageIcon::None;
        std::uint32_t message = 0;
        std::uintptr_t wParam = 0;
        std::intptr_t lParam = 0;
        int timerId = 0;
        int milliseconds = 0;
        bool idle = false;
        OverwriteQuestion overwrite{};
        int hint = 0;
        bool defaultNo = false;  ///< a question whose default button is No
        std::string utf8{};      ///< a question asked in UTF-8: its text so (text holds it as CP932)
    };

    void ShowMessage(std::string_view text, MessageIcon icon) override {
        calls.push_back({.kind = CallKind::ShowMessage, .text = std::string(text), .icon = icon});
    }
    AskAnswer Ask(std::string_view text, MessageIcon icon, AskButtons buttons) override {
        calls.push_back({.kind = CallKind::Ask, .text = std::string(text), .icon = icon});
        if (whileAsking) whileAsking();
        if (!askAnswers.empty()) {
            const AskAnswer answer = askAnswers.front();
            askAnswers.pop_front();
            return answer;
        }
        return buttons == AskButtons::YesNo ? AskAnswer::No : AskAnswer::Cancel;
    }
    OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) override {
        calls.push_back({.kind = CallKind::AskOverwrite, .overwrite = question});
        if (whileAskingOverwrite) whileAskingOverwrite();
        if (!overwriteAnswers.empty()) {
            const OverwriteAnswer answer = overwriteAnswers.front();
            overwriteAnswers.pop_front();
            return answer;
        }
        return OverwriteAnswer::No;
    }
    void PostToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override {
        calls.push_back(
            {.kind = CallKind::PostToFrame, .message = message, .wParam = wParam, .lParam = lParam});
    }
    std::intptr_t SendToFrame(std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override {
        calls.push_back(
            {.kind = CallKind::SendToFrame, .message = message, .wParam = wParam, .lParam = lParam});
        return sendAnswer;
    }
    void StartTimer(int id, int milliseconds) override {
        calls.push_back({.kind = CallKind::StartTimer, .timerId = id, .milliseconds = milliseconds});
        timersDue[id] = clock + milliseconds;
    }
    void KillTimer(int id) override {
        calls.push_back({.kind = CallKind::KillTimer, .timerId = id});
        timersDue.erase(id);
    }
    bool IsShiftDown() const override { return shiftDown; }
    bool IsAltDown() const override { return altDown; }
    std::uint32_t GetSystemWindowColor() const override { return windowColor; }
    void ResetStatusText(bool idle) override {
        calls.push_back({.kind = CallKind::ResetStatusText, .idle = idle});
    }
    void UpdateAllViews(int hint) override {
        calls.push_back({.kind = CallKind::UpdateAllViews, .hint = hint});
    }
    void AddToRecentFileList(std::string_view path) override {
        calls.push_back({.kind = CallKind::AddToRecentFileList, .text = std::string(path)});
    }
    void ShowStatusText(std::string_view text) override {
        calls.push_back({.kind = CallKind::ShowStatusText, .text = std::string(text)});
    }
    void Beep() override { calls.push_back({.kind = CallKind::Beep}); }
    /// Not recorded among the calls; the hook sees each turn on and off.
    void SetWaitCursor(bool on) override {
        if (whileTurningWaitCursor) whileTurningWaitCursor(on);
    }
    /// Records the path; idle tells whether the default action was asked for.
    bool OpenInBrowser(std::string_view path, bool bDefaultAction) override {
        calls.push_back({.kind = CallKind::OpenInBrowser, .text = std::string(path), .idle = bDefaultAction});
        return browserOpens;
    }
    std::optional<std::string> AskSaveFilePath(std::string_view proposedPath) override {
        calls.push_back({.kind = CallKind::AskSaveFilePath, .text = std::string(proposedPath)});
        if (saveFilePaths.empty()) return std::nullopt;
        std::optional<std::string> answer = saveFilePaths.front();
        saveFilePaths.pop_front();
        return answer;
    }
    AskAnswer AskDefaultNoUtf8(std::string_view utf8, MessageIcon icon) override {
        const std::size_t at = calls.size();
        const AskAnswer answer = AskDefaultNo(ToCp932(utf8), icon);
        calls[at].utf8 = std::string(utf8);
        return answer;
    }
    AskAnswer AskDefaultNo(std::string_view text, MessageIcon icon) override {
        calls.push_back(
            {.kind = CallKind::Ask, .text = std::string(text), .icon = icon, .defaultNo = true});
        if (whileAskingDefaultNo) whileAskingDefaultNo();
        if (askAnswers.empty()) return AskAnswer::No;
        const AskAnswer answer = askAnswers.front();
        askAnswers.pop_front();
        return answer;
    }

    /// Moves the test's clock on by milliseconds and returns the ids of the timers that fell
    /// due, earliest first. Each is reported once and stopped, as the main window stops its
    /// preview timer when it fires.
    std::vector<int> AdvanceClock(int milliseconds) {
        clock += milliseconds;
        std::multimap<long long, int> due;
        for (const auto& [id, at] : timersDue) {
            if (at <= clock) due.emplace(at, id);
        }
        std::vector<int> fired;
        for (const auto& [at, id] : due) {
            fired.push_back(id);
            timersDue.erase(id);
        }
        return fired;
    }

    /// The recorded calls of one kind, in order.
    [[nodiscard]] std::vector<Call> CallsOf(CallKind kind) const {
        std::vector<Call> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [kind](const Call& c) { return c.kind == kind; });
        return out;
    }
    [[nodiscard]] std::size_t CountOf(CallKind kind) const {
        return static_cast<std::size_t>(std::count_if(
            calls.begin(), calls.end(), [kind](const Call& c) { return c.kind == kind; }));
    }

    std::vector<Call> calls;
    std::deque<AskAnswer> askAnswers;
    std::deque<OverwriteAnswer> overwriteAnswers;
    /// Runs while a question stands (what another program does while the author thinks).
    std::function<void()> whileAsking;
    /// Runs while the overwrite question is open (an author taking time to answer).
    std::function<void()> whileAskingOverwrite;
    /// Runs while a question whose default is No stands (what the program does meanwhile: an
    /// edit that ends as the question takes the focus).
    std::function<void()> whileAskingDefaultNo;
    /// Runs as the wait cursor is turned on (true) or off (false).
    std::function<void(bool)> whileTurningWaitCursor;
    /// Answers of the save dialog; nothing (std::nullopt) stands for Cancel.
    std::deque<std::optional<std::string>> saveFilePaths;
    /// The test's clock in milliseconds and the running timers: id -> when it falls due.
    long long clock = 0;
    std::map<int, long long> timersDue;
    std::intptr_t sendAnswer = 0;
    bool shiftDown = false;
    bool altDown = false;
    /// The answer of OpenInBrowser.
    bool browserOpens = true;
    std::uint32_t windowColor = 0x00FFFFFF;
};

}  // namespace kx
