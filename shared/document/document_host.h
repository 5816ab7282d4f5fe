// How the document and the application state reach the user and the main window.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp932.h"

namespace kx {

/// The icon of a message box.
enum class MessageIcon { None, Information, Exclamation, Error, Question };

/// The buttons of a question.
enum class AskButtons { OkCancel, YesNo, YesNoCancel };

/// The button that answered a question.
enum class AskAnswer { Ok, Cancel, Yes, No };

/// What the file-overwrite question ("ファイルの上書き確認") shows about the two files.
struct OverwriteQuestion {
    std::string sourcePath;  ///< CP932 path texts
    std::string targetPath;
    std::uintmax_t sourceSize = 0;  ///< bytes
    std::uintmax_t targetSize = 0;
    std::time_t sourceTime = 0;  ///< last modification
    std::time_t targetTime = 0;
    /// Where the existing name leads when it is a link and no file (targetSize is then 0 and
    /// targetTime the link's own): the copy replaces the link. Empty for a file.
    std::string targetLink;
    /// For a file other pages use, or may: the pages of other materials that use it (they name
    /// it), and the name the new file gets when it is not replaced; both empty for a file no
    /// other page uses.
    std::vector<std::string> otherPages;
    std::string alternative;
    /// The other pages of its folder that may use it: those that could not be read, and on a
    /// server, where pages are not read, all of them; and apart those too large to read. All
    /// three lists empty with an alternative: no page is known to use it, but something else
    /// may (a file the material never had).
    std::vector<std::string> folderPages;
    std::vector<std::string> largePages;
    /// The material's own earlier page when it used the existing file too; empty otherwise.
    std::string ownPage;
};

/// The answers of the file-overwrite question: "はい(&Y)", "すべて上書き(&A)", "いいえ(&N)",
/// "すべていいえ".
enum class OverwriteAnswer { Yes, YesToAll, No, NoToAll };

/// The services of the main window that the core uses: message boxes and questions, messages to
/// the main frame, its timers, the keyboard state and system colours. The GUI implements it on
/// its windows; tests use RecordingDocumentHost. Texts are CP932. Nothing here fails: a host
/// without a window answers neutrally (no, cancel) and drops messages.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    /// A modal message box with an OK button.
    virtual void ShowMessage(std::string_view text, MessageIcon icon) = 0;
    /// A modal question; returns the button chosen.
    virtual AskAnswer Ask(std::string_view text, MessageIcon icon, AskButtons buttons) = 0;
    /// The question whether an existing file is overwritten by a copy.
    virtual OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) = 0;

    /// Posts a message to the main frame (returns at once).
    virtual void PostToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    /// Sends a message to the main frame and returns its answer.
    virtual std::intptr_t SendToFrame(std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;

    /// (Re)starts timer id of the main window; it fires after milliseconds.
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;

    /// True while the Shift key is held down.
    [[nodiscard]] virtual bool IsShiftDown() const = 0;
    /// True while the Alt key is held down. A host without a keyboard answers false.
    [[nodiscard]] virtual bool IsAltDown() const { return false; }
    /// The system's window background colour as COLORREF (red in the lowest byte).
    [[nodiscard]] virtual std::uint32_t GetSystemWindowColor() const = 0;

    /// Pane 0 of the status bar shows the idle prompt (idle) or nothing.
    virtual void ResetStatusText(bool idle) = 0;

    // ---- The document's lifecycle and outputs (a host without windows does nothing) -------

    /// The views of the document are updated with hint: 1 reload the preview page, 2 reload it
    /// at the current item's anchor.
    virtual void UpdateAllViews(int hint) { static_cast<void>(hint); }
    /// The views take up the material just made or opened, as after the application's own new
    /// and open: the tree is built from the item list and its saved item selected, with its form.
    virtual void InitialUpdateViews() {}
    /// Puts path at the head of the recent-file list.
    virtual void AddToRecentFileList(std::string_view path) { static_cast<void>(path); }
    /// Pane 0 of the status bar shows text.
    virtual void ShowStatusText(std::string_view text) { static_cast<void>(text); }
    /// Shows the wait cursor (on) or the normal one again.
    virtual void SetWaitCursor(bool on) { static_cast<void>(on); }
    /// The system's warning beep (a refused key, a jump to an item that is gone).
    virtual void Beep() {}
    /// The save dialog of a document file, opened on proposedPath; the path chosen (CP932 path
    /// text), or nothing when the user cancelled. A host without windows cancels.
    virtual std::optional<std::string> AskSaveFilePath(std::string_view proposedPath) {
        static_cast<void>(proposedPath);
        return std::nullopt;
    }
    /// Opens the page file at path (CP932 path text) in the desktop's Web browser, or with
    /// bDefaultAction by the default application of its file type; false when nothing could be
    /// started. A host without windows starts nothing.
    virtual bool OpenInBrowser(std::string_view path, bool bDefaultAction) {
        static_cast<void>(path);
        static_cast<void>(bDefaultAction);
        return false;
    }
    /// The material gives way to another (a new one, the wizard's, one opened from a file, the
    /// database or a recovery copy), changed or not: whatever was kept of the one before, as it
    /// was, goes now, and nothing the host holds for it passes to the next. A host without
    /// windows does nothing.
    virtual void MaterialReplaced() {}
    /// A question with Yes and No whose default button is No.
    virtual AskAnswer AskDefaultNo(std::string_view text, MessageIcon icon) {
        return Ask(text, icon, AskButtons::YesNo);
    }
    /// AskDefaultNo of a text in UTF-8, for a question that names a file as the file system does
    /// (a path may hold characters code page 932 cannot). A host that shows only code page 932
    /// text asks it converted.
    virtual AskAnswer AskDefaultNoUtf8(std::string_view utf8, MessageIcon icon) {
        return AskDefaultNo(ToCp932(utf8), icon);
    }
};

/// The host's wait cursor for as long as it lives.
class ScopedWaitCursor {
public:
    explicit ScopedWaitCursor(DocumentHost& host) : host_(host) { host_.SetWaitCursor(true); }
    ~ScopedWaitCursor() { host_.SetWaitCursor(false); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    DocumentHost& host_;
};

/// work() run under the host's wait cursor; its result.
template <class Work>
auto WithWaitCursor(DocumentHost& host, Work work) {
    const ScopedWaitCursor wait(host);
    return work();
}

}  // namespace kx
