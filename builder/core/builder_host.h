// How the package builder's core reaches the user and the main window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// The icon of a builder message box.
enum class BuilderIcon { None, Information, Warning };

/// The answer to the save-changes question.
enum class SaveChangesAnswer { Yes, No, Cancel };

/// The answer to the question whether a file that is there already is replaced: Yes replaces
/// it, No keeps it and goes on, Cancel stops.
enum class ReplaceAnswer { Yes, No, Cancel };

/// The services of the builder's main window that its core uses: message boxes, the save-changes
/// question and the save dialog, the status bar, the wait cursor and messages to the main frame.
/// Texts are CP932. A host without windows answers neutrally (Cancel, no path, 0).
class BuilderHost {
public:
    virtual ~BuilderHost() = default;

    /// A modal message box with an OK button.
    virtual void ShowMessage(std::string_view text, BuilderIcon icon) = 0;
    /// The class library's question whether the changes of the document titled `title` are saved.
    virtual SaveChangesAnswer AskSaveChanges(std::string_view title) = 0;
    /// The save dialog of a package (".zip"); the chosen path text, or nothing when cancelled.
    virtual std::optional<std::string> AskSavePackagePath() = 0;
    /// Sends a private message to the main frame and returns its answer.
    virtual std::intptr_t SendToFrame(std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    /// Pane 0 of the status bar shows text.
    virtual void SetStatusText(std::string_view text) = 0;
    /// Shows the wait cursor (on) or the normal one again.
    virtual void SetWaitCursor(bool on) = 0;

    /// Asks whether the existing file target is replaced by source. A host without windows
    /// replaces it.
    virtual ReplaceAnswer AskReplaceFile(std::string_view target, std::string_view source) {
        static_cast<void>(target);
        static_cast<void>(source);
        return ReplaceAnswer::Yes;
    }
    /// The progress of a task of count steps, shown under caption until EndProgress.
    virtual void BeginProgress(std::string_view caption, int count) {
        static_cast<void>(caption);
        static_cast<void>(count);
    }
    /// Step done of the task is under way on what text names; false once the user cancelled.
    virtual bool StepProgress(int done, std::string_view text) {
        static_cast<void>(done);
        static_cast<void>(text);
        return true;
    }
    virtual void EndProgress() {}

    /// Runs step, a long one that needs none of the windows (packing or unpacking a package), to
    /// its end while a progress window shows caption: the program repaints and takes no other
    /// command meanwhile. step tells how far it is (0 to 1) through the function it is given,
    /// from whichever thread runs it. A host without windows runs it at once.
    virtual void RunLongStep(std::string_view caption,
                             const std::function<void(const std::function<void(double)>& report)>& step) {
        static_cast<void>(caption);
        step([](double) {});
    }
};

/// Shows the progress of a task for its lifetime.
class BuilderProgress {
public:
    BuilderProgress(BuilderHost& host, std::string_view caption, int count) : host_(host) {
        host_.BeginProgress(caption, count);
    }
    ~BuilderProgress() { host_.EndProgress(); }
    BuilderProgress(const BuilderProgress&) = delete;
    BuilderProgress& operator=(const BuilderProgress&) = delete;
    /// See BuilderHost::StepProgress.
    bool Step(int done, std::string_view text) { return host_.StepProgress(done, text); }

private:
    BuilderHost& host_;
};

/// Shows the wait cursor for its lifetime.
class BuilderWaitCursor {
public:
    explicit BuilderWaitCursor(BuilderHost& host) : host_(host) { host_.SetWaitCursor(true); }
    ~BuilderWaitCursor() { host_.SetWaitCursor(false); }
    BuilderWaitCursor(const BuilderWaitCursor&) = delete;
    BuilderWaitCursor& operator=(const BuilderWaitCursor&) = delete;

private:
    BuilderHost& host_;
};

}  // namespace kx
