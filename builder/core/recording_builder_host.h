// A builder host for tests: it records the boxes, messages and status texts and answers from
// what the test sets.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "builder_host.h"

namespace kx {

/// Records what the core asked of the main window. The save-changes question takes its answers
/// from a queue (Cancel when empty) and the save dialog answers savePath (cancel when unset).
class RecordingBuilderHost final : public BuilderHost {
public:
    struct Box {
        std::string text;
        BuilderIcon icon;
    };
    struct FrameMessage {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };

    void ShowMessage(std::string_view text, BuilderIcon icon) override {
        boxes.push_back({std::string(text), icon});
    }
    SaveChangesAnswer AskSaveChanges(std::string_view title) override {
        questions.emplace_back(title);
        if (saveChangesAnswers.empty()) return SaveChangesAnswer::Cancel;
        const SaveChangesAnswer answer = saveChangesAnswers.front();
        saveChangesAnswers.pop_front();
        return answer;
    }
    std::optional<std::string> AskSavePackagePath() override { return savePath; }
    std::intptr_t SendToFrame(std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override {
        frameMessages.push_back({message, wParam, lParam});
        return 0;
    }
    void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
    void SetWaitCursor(bool on) override { waitDepth += on ? 1 : -1; }

    std::vector<Box> boxes;
    std::vector<std::string> questions;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::optional<std::string> savePath;
    std::vector<FrameMessage> frameMessages;
    std::vector<std::string> statusTexts;
    int waitDepth = 0;
};

}  // namespace kx
