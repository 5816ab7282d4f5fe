// The batch save: a stored list of documents, each opened, checked and written as a Web page (to
// a local folder, as P2P material, or by FTP) as the single save would write it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "publish/ftp_connection.h"

namespace kx {

class CKXAuthorDoc;
class FtpSaveDialogs;

/// The batch modes: they select the settings folder, the captions, the checks and the engine.
inline constexpr int BATCH_MODE_FTP = 0;
inline constexpr int BATCH_MODE_LOCAL = 1;
inline constexpr int BATCH_MODE_P2P = 2;

/// What a batch needs of the program's windows; the program implements it on its main window and
/// dialogs, tests with a recording fake.
class BatchSaveWindows {
public:
    virtual ~BatchSaveWindows() = default;
    /// The batch-save dialog of mode with its caption. True on OK, with the chosen setting's
    /// sources and outputs (CP932 path texts, one output for each source).
    virtual bool ChooseBatchSetting(int mode, const std::string& caption, std::vector<std::string>& sources,
                                    std::vector<std::string>& outputs) = 0;
    /// Opens the document file at path as the one document, as the open command does (the views
    /// follow). False when it could not be read: its own message has told why, and a new empty
    /// material is left.
    virtual bool OpenDocumentFile(const std::string& path) = 0;
    /// Lets the windows repaint and take input for a moment between the steps.
    virtual void WaitWithMessages() = 0;
    /// The progress window: its caption and range 0 .. max, with a Cancel button.
    virtual void BeginProgress(const std::string& caption, int max) = 0;
    virtual void StepProgress(int count) = 0;
    /// True once the author pressed Cancel on the progress window.
    [[nodiscard]] virtual bool IsProgressCancelled() = 0;
    virtual void EndProgress() = 0;
};

/// The three batch commands on the one document. A batch starts only from an untouched new
/// material; it looks whether every listed document may be written, then opens each once and
/// checks it from that load (the three SCORM questions, an old version, the output checks), asks
/// the SCORM questions over all of them, saves the old ones in the current version, stops at the
/// first with input errors, and then opens each in turn, writes its page and closes it again. A
/// document whose bytes are not the ones checked when its turn comes is checked again from the
/// save's load. A stop at any point ends with "一括保存を中断しました。" (a check's own message
/// first); the pages written before stay. A document that cannot be read is looked at by no
/// check, and its turn stops the batch with a message naming it: nothing is written for it. Made
/// for one command.
class CBatchSaveCommand {
public:
    CBatchSaveCommand(CKXAuthorDoc& doc, BatchSaveWindows& windows, FtpSaveDialogs& ftpDialogs)
        : m_doc(doc), m_windows(windows), m_ftpDialogs(ftpDialogs) {}

    /// Commands 32955, 32954 and 32957.
    void OnBatchSaveAsWebPage() { RunCommand(BATCH_MODE_LOCAL); }
    void OnBatchSaveByFtp() { RunCommand(BATCH_MODE_FTP); }
    void OnBatchSaveAsP2PMaterial() { RunCommand(BATCH_MODE_P2P); }

    /// How the FTP batch reaches its server.
    void SetConnectOptions(const FtpConnectOptions& options) { m_options = options; }

    /// The refusal while a document is open, the batch-save dialog, the summary and the checks.
    /// True when the batch may write: sources and outputs then hold the setting's lists.
    /// bAutoPreviewOff is set when the automatic preview was switched off for the batch.
    bool RunBatchSave(bool& bAutoPreviewOff, std::vector<std::string>& sources, std::vector<std::string>& outputs,
                      int mode);

    // The steps of the checks; each returns false to stop the batch (after its message, or at
    // once when the author cancelled: a cancel takes effect at the step's next document). The two
    // looks advance the progress by one per document.
    bool BatchCheckWritable(const std::vector<std::string>& sources);
    bool BatchCheckSources(const std::vector<std::string>& sources, int mode);
    bool BatchUpdateOldDocuments(const std::vector<std::string>& sources);
    bool BatchCheckAllItems(const std::vector<std::string>& sources, int mode);

private:
    void RunCommand(int mode);
    /// One document written by the mode's engine: 0 written, 1 cancelled by the author, -1 failed
    /// (told).
    int SaveOne(int mode, const std::string& output, const std::string& statusText, bool bFolderChanged);
    /// What OpenSource did.
    enum class Opened { Yes, Unreadable, Cancelled };
    /// Opens source i as the document between two waits, outside the recent-file list: Unreadable
    /// for a source that could not be read, now or in an earlier pass. When bCancellable (the
    /// checking passes), Cancelled, without opening it, once the author cancelled (before it or
    /// in the wait before it).
    Opened OpenSource(const std::vector<std::string>& sources, std::size_t i, bool bCancellable = true);
    /// A new material replaces the document (the main window's new command).
    void CloseDocument();
    /// What the checks found in one document, from one load of it.
    struct SourceCheck {
        bool scormOff = false;
        bool scoreOver = false;
        bool answerDetails = false;
        bool old = false;
        bool inputErrors = false;
        /// The document file's FileContentDigest as it was checked (or last saved by the batch).
        std::string digest;
    };
    /// The findings of the open document; its input errors only with items (a pass over every
    /// item's checks).
    [[nodiscard]] SourceCheck CheckOpenDocument(int mode, bool items = true);
    /// The SCORM question over the sources whose finding is set (only source only, when given):
    /// true to go on.
    bool AskAboutSourcesWhere(const std::vector<std::string>& sources, bool SourceCheck::*finding,
                              const std::string& question, std::optional<std::size_t> only = std::nullopt);
    /// The open document saved in the current version (the main window's save command).
    void SaveInCurrentVersion();
    /// The checks again on the open document, source i, whose bytes are not the ones checked:
    /// the SCORM questions its bytes call for now and did not before, an old version saved in
    /// the current one, and the output checks shown as the single save shows them. True when the
    /// author went on and it has no input error (its bytes then count as checked).
    bool CheckAgain(const std::vector<std::string>& sources, std::size_t i, int mode);
    /// The pass's ends: "一括保存を中断しました。" and the preview back on when it was switched off.
    void TellStopped(bool bAutoPreviewOff);

    CKXAuthorDoc& m_doc;
    BatchSaveWindows& m_windows;
    FtpSaveDialogs& m_ftpDialogs;
    FtpConnectOptions m_options;
    /// The FTP batch's answer about servers without TLS, made by its first save.
    std::shared_ptr<FtpPlainLogonGate> m_plainLogonGate;
    /// The sources that could not be read when a pass opened them.
    std::set<std::size_t> m_unreadable;
    /// What the checks found in each source, in the setting's order (nothing for an unreadable one).
    std::vector<SourceCheck> m_checked;
};

/// The lines that list sources in a pass's message: one path and "\n" each for the first ten,
/// then the line of how many more there are.
[[nodiscard]] std::string ListBatchSources(const std::vector<std::string>& sources);

/// The closing message of a batch of mode that wrote the pages of outputs; a batch by FTP gives
/// the address of each page (the first ten, then how many more) on the lines under it.
[[nodiscard]] std::string BatchDoneText(int mode, const std::vector<std::string>& outputs);

}  // namespace kx
