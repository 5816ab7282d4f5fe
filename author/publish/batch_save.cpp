// The batch save: the command of each mode, the refusal, the setting's choice and summary, the
// checks of the sources and the loop that writes one page after the other.
#include "publish/batch_save.h"

#include <optional>
#include <utility>

#include "checks/report_line.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "path/content_digest.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "publish/batch_settings_store.h"
#include "publish/ftp_save.h"
#include "publish/ftp_site_tls.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_url.h"
#include "publish/publish_texts.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

/// The check progress runs to this many steps per document: the look whether it may be written,
/// and its load with its checks.
constexpr int BATCH_CHECK_STEPS = 2;
/// How many sources a pass's message lists by name.
constexpr std::size_t LISTED_SOURCES = 10;

/// The root record of the open document.
RootRecord Root(const CKXAuthorDoc& doc) {
    RootRecord root;
    doc.GetRootRecord(0, root);
    return root;
}

/// One line for each of the first ten texts, then the line of how many more there are (more,
/// with the number).
std::string ListFirstTen(const std::vector<std::string>& texts, const std::string& more) {
    std::string list;
    for (std::size_t i = 0; i < texts.size() && i < LISTED_SOURCES; ++i) list += texts[i] + "\n";
    if (texts.size() > LISTED_SOURCES) {
        list += FormatReportText(more, {std::to_string(texts.size() - LISTED_SOURCES)});
    }
    return list;
}

}  // namespace

std::string ListBatchSources(const std::vector<std::string>& sources) {
    return ListFirstTen(sources, MSG_BATCH_MORE_SOURCES);
}

std::string BatchDoneText(int mode, const std::vector<std::string>& outputs) {
    std::string text = FormatReportText(BATCH_DONE_MESSAGES[mode], {std::to_string(outputs.size())});
    if (mode != BATCH_MODE_FTP) return text;
    // Where the pages went, as the author types an address: never a logon detail.
    std::vector<std::string> pages;
    pages.reserve(outputs.size());
    for (const std::string& output : outputs) {
        pages.push_back(FtpFileAddress(output, CKXAuthorApp::GetFileName(output, false)));
    }
    text += "\n" + BATCH_FTP_SAVED_AT + "\n" + ListFirstTen(pages, MSG_BATCH_MORE_PAGES);
    text.pop_back();
    return text;
}

void CBatchSaveCommand::RunCommand(int mode) {
    DocumentHost& host = m_doc.m_pApp->Host();
    if (mode == BATCH_MODE_P2P && !m_doc.CheckP2PSettings()) return;
    bool autoPreviewOff = false;
    std::vector<std::string> sources, outputs;
    if (!RunBatchSave(autoPreviewOff, sources, outputs, mode)) return;

    const bool local = mode != BATCH_MODE_FTP;
    if (local) m_doc.m_nRunMode = 2;
    const std::size_t count = sources.size();
    const int total = static_cast<int>(count);
    m_windows.BeginProgress(BATCH_SAVE_CAPTION, total);
    auto stop = [&] {
        m_windows.EndProgress();
        if (local) m_doc.m_nRunMode = 1;
        TellStopped(autoPreviewOff);
    };
    std::string previousFolder;
    // The pages written so far with their folders: a file of a later page never takes the name
    // of an earlier page's file with other bytes in the same folder, on a server too.
    std::vector<std::pair<std::string, WrittenPage>> written;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string folder = CKXAuthorApp::GetFolderPart(outputs[i]);
        const bool folderChanged = i == 0 || !EqualIgnoringCaseCp932(folder, previousFolder);
        // A cancel takes effect once the document in hand is written (below).
        if (OpenSource(sources, i, false) == Opened::Unreadable) {
            host.ShowMessage(FormatReportText(MSG_BATCH_SOURCE_UNREADABLE, {sources[i]}), MessageIcon::Exclamation);
            CloseDocument();
            stop();
            return;
        }
        // Bytes other than the ones checked (another program saved the material since) are
        // checked as the checks before would have: an old version saved in the current one, and
        // input errors stopping the batch with the material open beside the Error Report.
        if (i < m_checked.size() && m_doc.m_fileAsKnown.digest != m_checked[i].digest &&
            !CheckAgain(sources, i, mode)) {
            stop();
            return;
        }
        const std::string status = FormatReportText(BATCH_STATUS_TEXT, {std::to_string(i + 1), std::to_string(total)});
        m_doc.m_earlierPages.clear();
        for (const auto& [pageFolder, page] : written) {
            if (EqualIgnoringCaseCp932(pageFolder, folder)) m_doc.m_earlierPages.push_back(page);
        }
        const int result = SaveOne(mode, outputs[i], status, folderChanged);
        m_doc.m_earlierPages.clear();
        if (result == 0) {
            written.push_back(
                {folder, {CKXAuthorApp::GetFileName(outputs[i], false), m_doc.m_outputNames.PlacedFiles()}});
        }
        m_windows.WaitWithMessages();
        CloseDocument();
        m_windows.StepProgress(1);
        // A cancel takes effect once the document in hand is written.
        if (result != 0 || (i + 1 < count && m_windows.IsProgressCancelled())) {
            stop();
            return;
        }
        previousFolder = folder;
    }
    m_windows.EndProgress();
    if (local) m_doc.m_nRunMode = 1;
    host.ShowMessage(BatchDoneText(mode, outputs), MessageIcon::Information);
    if (autoPreviewOff) m_doc.SetAutoPreview(true, false);
}

int CBatchSaveCommand::SaveOne(int mode, const std::string& output, const std::string& statusText,
                               bool bFolderChanged) {
    const std::string fileName = CKXAuthorApp::GetFileName(output, false);
    std::string errorText;
    int result = 0;
    if (mode == BATCH_MODE_FTP) {
        CFtpSaveCommand ftp(m_doc, m_ftpDialogs);
        ftp.SetConnectOptions(m_options);
        // One question about a server without TLS for the whole batch.
        if (!m_plainLogonGate) m_plainLogonGate = std::make_shared<CStoredFtpSiteTls>(*m_doc.m_pApp, m_ftpDialogs);
        ftp.SetPlainLogonGate(m_plainLogonGate);
        ftp.SetAsksAboutOtherPages(false);  // a batch runs without the author
        result = ftp.SaveByFtp(output, fileName, statusText, errorText, bFolderChanged);
    } else {
        result = m_doc.SaveAsWebPagesBatch(output, fileName, statusText, &errorText, bFolderChanged,
                                           mode == BATCH_MODE_P2P);
    }
    if (result == CKXAuthorDoc::kPageSaveGivenUp) {
        // The author gave up the wait for another program's file: the batch stops, told as such.
    } else if (result < 0) {
        DocumentHost& host = m_doc.m_pApp->Host();
        if (!errorText.empty()) {
            // The FTP save lists the files it could not upload; the page save names its page.
            host.ShowMessage(errorText, mode == BATCH_MODE_FTP ? MessageIcon::None : MessageIcon::Error);
        } else {
            host.ShowMessage(mode == BATCH_MODE_FTP ? MSG_FTP_SAVE_FAILED : MSG_PAGE_WRITE_FAILED, MessageIcon::Error);
        }
    } else if (result > 0 && !errorText.empty()) {
        // An FTP save cancelled once its new page stood on the server says so.
        m_doc.m_pApp->Host().ShowMessage(errorText, MessageIcon::Information);
    }
    return result;
}

bool CBatchSaveCommand::RunBatchSave(bool& bAutoPreviewOff, std::vector<std::string>& sources,
                                     std::vector<std::string>& outputs, int mode) {
    CKXAuthorApp& app = *m_doc.m_pApp;
    DocumentHost& host = app.Host();
    if (!EqualIgnoringCaseCp932(m_doc.GetTitle(), DocumentBase::UntitledTitle()) || m_doc.IsModified()) {
        host.ShowMessage(MSG_BATCH_DOCUMENT_OPEN, MessageIcon::Information);
        return false;
    }
    std::vector<std::string> chosenSources, chosenOutputs;
    if (!m_windows.ChooseBatchSetting(mode, BATCH_DIALOG_CAPTIONS[mode], chosenSources, chosenOutputs)) return false;
    // Two sources are never written to one page, one over the other.
    if (const std::optional<SharedBatchOutput> shared = FindSharedBatchOutput(chosenOutputs)) {
        host.ShowMessage(SharedBatchOutputText(chosenSources, chosenOutputs, *shared), MessageIcon::Information);
        return false;
    }
    if (!m_doc.ShowBatchSettingsSummary(mode, chosenSources, chosenOutputs)) return false;
    sources.insert(sources.end(), chosenSources.begin(), chosenSources.end());
    outputs.insert(outputs.end(), chosenOutputs.begin(), chosenOutputs.end());
    m_unreadable.clear();

    // The sources are opened, checked and written with the automatic preview off, and the
    // author's setting comes back at the end; a page still loading is left to load.
    if (app.m_bAutoPreview != 0) {
        m_doc.SetAutoPreview(false, false);
        bAutoPreviewOff = true;
    }
    m_windows.BeginProgress(BATCH_CHECK_CAPTION, BATCH_CHECK_STEPS * static_cast<int>(sources.size()));
    const bool scormQuestions = mode != BATCH_MODE_P2P;
    auto cancelled = [this] { return m_windows.IsProgressCancelled(); };
    const bool passed =
        BatchCheckWritable(sources) && !cancelled() && BatchCheckSources(sources, mode) && !cancelled() &&
        (!scormQuestions || (AskAboutSourcesWhere(sources, &SourceCheck::scormOff, MSG_SCORM_OFF) && !cancelled() &&
                             AskAboutSourcesWhere(sources, &SourceCheck::scoreOver, MSG_SCORM_SCORE_OVER) &&
                             !cancelled() &&
                             AskAboutSourcesWhere(sources, &SourceCheck::answerDetails, MSG_SCORM_DETAILS) &&
                             !cancelled())) &&
        BatchUpdateOldDocuments(sources) && !cancelled() && BatchCheckAllItems(sources, mode) && !cancelled();
    m_windows.EndProgress();
    if (!passed) {
        TellStopped(bAutoPreviewOff);
        return false;
    }
    return true;
}

// ---- The passes ---------------------------------------------------------------------------------

bool CBatchSaveCommand::BatchCheckWritable(const std::vector<std::string>& sources) {
    std::vector<std::string> refused;
    for (const std::string& source : sources) {
        m_windows.StepProgress(1);
        if (!CKXAuthorApp::IsFileWritable(source)) refused.push_back(source);
    }
    if (refused.empty()) return true;
    m_doc.m_pApp->Host().ShowMessage(ListBatchSources(refused) + "\n" + MSG_BATCH_NOT_WRITABLE,
                                     MessageIcon::Information);
    return false;
}

bool CBatchSaveCommand::BatchCheckSources(const std::vector<std::string>& sources, int mode) {
    m_checked.assign(sources.size(), SourceCheck{});
    for (std::size_t i = 0; i < sources.size(); ++i) {
        m_windows.StepProgress(1);
        const Opened opened = OpenSource(sources, i);
        if (opened == Opened::Cancelled) return false;
        if (opened == Opened::Unreadable) continue;
        m_checked[i] = CheckOpenDocument(mode);
        CloseDocument();
    }
    return true;
}

CBatchSaveCommand::SourceCheck CBatchSaveCommand::CheckOpenDocument(int mode, bool items) {
    SourceCheck check;
    const RootRecord root = Root(m_doc);
    check.scormOff = root.ScormEnabled == 0;
    check.scoreOver = root.ScormEnabled == 1 && !m_doc.CheckScormScoreTotal(false);
    check.answerDetails = root.ScormEnabled == 1 && !m_doc.CheckScormAnswerDetails(false);
    check.old = !m_doc.CheckOldDocument(false);
    check.digest = m_doc.m_fileAsKnown.digest;
    if (!items) return check;
    // The error list the author sees stays as it is until a material is stopped at for its
    // errors, after the questions.
    CKXAuthorApp& app = *m_doc.m_pApp;
    const auto shown = app.m_errorReport;
    m_doc.CollectItemErrors(mode == BATCH_MODE_P2P, false);
    check.inputErrors = !app.m_errorReport.empty();
    app.m_errorReport = shown;
    return check;
}

bool CBatchSaveCommand::AskAboutSourcesWhere(const std::vector<std::string>& sources, bool SourceCheck::*finding,
                                             const std::string& question, std::optional<std::size_t> only) {
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!m_unreadable.contains(i) && m_checked[i].*finding && (!only || *only == i)) listed.push_back(sources[i]);
    }
    if (listed.empty()) return true;
    return m_doc.m_pApp->Host().Ask(ListBatchSources(listed) + "\n" + question, MessageIcon::Question,
                                    AskButtons::YesNo) == AskAnswer::Yes;
}

bool CBatchSaveCommand::BatchUpdateOldDocuments(const std::vector<std::string>& sources) {
    // Saved in the current version before anything is written from them.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (m_unreadable.contains(i) || !m_checked[i].old) continue;
        const Opened opened = OpenSource(sources, i);
        if (opened == Opened::Cancelled) return false;
        if (opened == Opened::Unreadable) continue;
        if (!m_doc.CheckOldDocument(false)) SaveInCurrentVersion();
        m_checked[i].digest = m_doc.m_fileAsKnown.digest;
        CloseDocument();
    }
    return true;
}

bool CBatchSaveCommand::BatchCheckAllItems(const std::vector<std::string>& sources, int mode) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (m_unreadable.contains(i)) continue;
        // A document saved by another program while a question stood is looked at as it is now.
        const bool changed = FileContentDigest(NativePath(sources[i]))
                                 .value_or(std::string(CKXAuthorDoc::kFileContentNotKnown)) != m_checked[i].digest;
        if (!m_checked[i].inputErrors && !changed) continue;
        const Opened opened = OpenSource(sources, i);
        if (opened == Opened::Cancelled) return false;
        if (opened == Opened::Unreadable) continue;
        // The document with errors stays open beside the Error Report that lists them.
        if (!CheckAgain(sources, i, mode)) return false;
        CloseDocument();
    }
    return true;
}

// ---- The steps of a pass ------------------------------------------------------------------------

CBatchSaveCommand::Opened CBatchSaveCommand::OpenSource(const std::vector<std::string>& sources, std::size_t i,
                                                        bool bCancellable) {
    // A Cancel pressed while the document before was in hand, or in the pause since, stops a
    // checking pass before the next document is opened.
    if (bCancellable && m_windows.IsProgressCancelled()) return Opened::Cancelled;
    if (m_unreadable.contains(i)) return Opened::Unreadable;
    m_windows.WaitWithMessages();
    if (bCancellable && m_windows.IsProgressCancelled()) return Opened::Cancelled;
    m_doc.m_bAddToMru = 0;
    const bool opened = m_windows.OpenDocumentFile(sources[i]);
    m_doc.m_bAddToMru = 1;
    m_windows.WaitWithMessages();
    if (!opened) m_unreadable.insert(i);
    return opened ? Opened::Yes : Opened::Unreadable;
}

void CBatchSaveCommand::CloseDocument() { m_doc.m_pApp->Host().SendToFrame(WM_COMMAND, ID_FILE_NEW, 0); }

void CBatchSaveCommand::SaveInCurrentVersion() {
    m_doc.m_pApp->Host().SendToFrame(WM_COMMAND, ID_FILE_SAVE, 0);
    m_windows.WaitWithMessages();
}

bool CBatchSaveCommand::CheckAgain(const std::vector<std::string>& sources, std::size_t i, int mode) {
    // A SCORM question the material calls for now that its earlier bytes did not (the author
    // answered the others for it already) is asked of it alone, as the questions were.
    if (mode != BATCH_MODE_P2P) {
        // The items are checked once, below, as the single save shows them.
        const SourceCheck now = CheckOpenDocument(mode, false);
        const std::pair<bool SourceCheck::*, const std::string*> questions[] = {
            {&SourceCheck::scormOff, &MSG_SCORM_OFF},
            {&SourceCheck::scoreOver, &MSG_SCORM_SCORE_OVER},
            {&SourceCheck::answerDetails, &MSG_SCORM_DETAILS},
        };
        for (const auto& [finding, question] : questions) {
            const bool askedBefore = m_checked[i].*finding;
            m_checked[i].*finding = now.*finding;
            if (!askedBefore && !AskAboutSourcesWhere(sources, finding, *question, i)) return false;
        }
    }
    if (!m_doc.CheckOldDocument(false)) SaveInCurrentVersion();
    m_doc.CheckAllItems(mode == BATCH_MODE_P2P, false);
    if (!m_doc.m_pApp->m_errorReport.empty()) return false;
    // These bytes are checked now: the save looks at them again only if they change once more.
    m_checked[i].digest = m_doc.m_fileAsKnown.digest;
    return true;
}

void CBatchSaveCommand::TellStopped(bool bAutoPreviewOff) {
    m_doc.m_pApp->Host().ShowMessage(MSG_BATCH_STOPPED, MessageIcon::Information);
    if (bAutoPreviewOff) m_doc.SetAutoPreview(true, false);
}

}  // namespace kx
