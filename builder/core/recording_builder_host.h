// A builder host for tests: it records the boxes, messages and status texts and answers from
// what the test sets.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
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
    ReplaceAnswer AskReplaceFile(std::string_view target, std::string_view source) override {
        replaceQuestions.push_back({std::string(target), std::string(source)});
        if (whileAskingToReplace) whileAskingToReplace();
        if (replaceAnswers.empty()) return ReplaceAnswer::Cancel;
        const ReplaceAnswer answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    void BeginProgress(std::string_view caption, int count) override {
        progress.push_back("begin " + std::string(caption) + " " + std::to_string(count));
    }
    bool StepProgress(int done, std::string_view text) override {
        progress.push_back(std::to_string(done) + " " + std::string(text));
        return cancelProgressAt < 0 || done < cancelProgressAt;
    }
    void EndProgress() override { progress.emplace_back("end"); }

    std::vector<Box> boxes;
    std::vector<std::string> questions;
    std::deque<SaveChangesAnswer> saveChangesAnswers;
    std::optional<std::string> savePath;
    std::vector<FrameMessage> frameMessages;
    std::vector<std::string> statusTexts;
    int waitDepth = 0;
    /// The replace questions asked (target, source), answered from replaceAnswers (Cancel when
    /// empty).
    std::vector<std::pair<std::string, std::string>> replaceQuestions;
    std::deque<ReplaceAnswer> replaceAnswers;
    /// What happens meanwhile, while a replace question waits for its answer.
    std::function<void()> whileAskingToReplace;
    /// "begin CAPTION COUNT", "DONE TEXT" for each step, "end"; the step numbered
    /// cancelProgressAt (when not negative) answers that the user cancelled.
    std::vector<std::string> progress;
    int cancelProgressAt = -1;
};

}  // namespace kx
