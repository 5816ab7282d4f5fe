// Saving the open material as DB teaching material: the checks and questions before the save,
// the page list handed to the DB save dialog, the page files and their HTML pages written for
// it, and the material's record of the pages once the dialog has put them in place.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "database/db_material_dialogs.h"
#include "database/db_material_texts.h"
#include "database/db_page_paths.h"
#include "database/db_save_steps.h"
#include "database/db_settings.h"
#include "database/db_save_pages.h"
#include "database/db_text_rules.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "publish/publish_texts.h"

namespace kx {
namespace {

/// Ends a save that stopped after the page loop began: the status bar, the progress window and
/// the cursor as they were.
class PageLoopScope {
public:
    // The constructor and destructor bracket the page loop: whatever leaves WriteDbPages, a failed
    // page or an exception included, passes through the destructor, so no return there needs a
    // clean-up of its own.
    PageLoopScope(CKXAuthorApp& app, DbMaterialDialogs& dialogs, int questions) : app_(app), dialogs_(dialogs) {
        app_.Host().SetWaitCursor(true);
        dialogs_.BeginProgress(DB_SAVE_PROGRESS_CAPTION, questions);
        app_.Host().ShowStatusText(MSG_DB_ACCESSING);
    }
    ~PageLoopScope() {
        app_.ResetStatusText(true);
        dialogs_.EndProgress();
        app_.Host().SetWaitCursor(false);
    }
    // A copy would run the destructor twice and end the progress window and the wait cursor a
    // second time.
    PageLoopScope(const PageLoopScope&) = delete;
    PageLoopScope& operator=(const PageLoopScope&) = delete;

private:
    CKXAuthorApp& app_;
    DbMaterialDialogs& dialogs_;
};

/// Writes the pages the save writes, in page order, each where pages puts it, under the progress
/// window; false after a message naming the page that could not be written.
bool WriteDbPages(CKXAuthorDoc& doc, const std::vector<std::string>& states, DbSavePages& pages,
                      int questionScore, int questions) {
    CKXAuthorApp& app = *doc.m_pApp;
    PageLoopScope scope(app, *doc.m_pDbDialogs, questions);
    RootRecord root;
    doc.GetRootRecord(0, root);
    // p counts every root and question page, written or not, because states has one entry for each
    // in the same order as BuildDbPageList made them. w counts only the pages written so far and
    // is the number handed to WriteDbPageHtml.
    std::size_t p = 0;
    int w = 0, g = 0;
    for (ItemPosition pos = ItemPosition::Begin(doc.m_items); pos.IsNode(); pos = pos.Next()) {
        // The kinds passed over here must be the ones BuildDbPageList passes over; otherwise p
        // would point at the state of another page.
        if (pos->Kind != ITEM_ROOT && pos->Kind != ITEM_QUESTION) continue;
        // The root page is counted too: with a root and three questions the position runs from 0
        // to 3, the upper value being the question count given to BeginProgress.
        doc.m_pDbDialogs->SetProgress(g++);
        // p moves on inside the test, so it also advances for a page that is not written.
        if (!IsDbPageWritten(states, p++)) continue;
        ItemNodeList page;
        const bool header = pos->Kind == ITEM_ROOT;
        const int built = header ? doc.AppendNodeCopy(pos, page) : doc.CopySubtreeWithRoot(pos, page);
        const std::string path = pages.AddPage();
        // The chain stops at the first failure: an empty copy writes no file, and the HTML page is
        // tried only after the page file was written.
        const bool written = built > 0 && WriteDbPageFile(doc, page, path).Ok() &&
                             doc.WriteDbPageHtml(path, header, questionScore, w, root.ProjectType, root.TargetBrowser);
        if (!written) {
            app.Host().ShowMessage(FormatDbSaveStop(MSG_DB_SAVE_STOPPED_WRITING, pos->Name.str()), MessageIcon::None);
            return false;  // the scope restores the status bar, the progress window and the cursor
        }
        // Told only after both the page file and its HTML page were written; a page that failed
        // returns above without it.
        pages.PageWritten();
        ++w;
    }
    return true;
}

}  // namespace

std::string CKXAuthorDoc::FormatDbTitle(std::string_view code, std::string_view name) {
    // The format, both texts and the terminator are counted together, so each text fits in the
    // place of its specifier. The views are copied to strings below because the C format needs
    // terminated text.
    std::vector<char> text(DB_TITLE_FORMAT.size() + code.size() + name.size() + 1);
    std::snprintf(text.data(), text.size(), DB_TITLE_FORMAT.c_str(), std::string(code).c_str(), std::string(name).c_str());
    return text.data();
}

// Counts the items in front of the first question, the root being one of them. Root then question
// gives 1 and passes; root, another item, then question gives 2 and fails. Items behind the first
// question are not looked at, and without any question every item counts.
bool CKXAuthorDoc::HasNoLooseRootItems() const {
    int before = 0;
    for (const ItemNode& node : m_items) {
        if (node.Kind == ITEM_QUESTION) break;
        ++before;
    }
    return before < 2;
}

bool CKXAuthorDoc::HtmlPageExists(std::string_view path) {
    return CKXAuthorApp::FileExists(CKXAuthorApp::ChangeExtension(path, ".htm"));
}

// Index number 0 is the header row and never counts as removed. Any other row is removed when no
// question in the document carries its number; the comparison is on text, against the id written
// in plain decimal.
bool CKXAuthorDoc::IsDbPageRemoved(std::string_view indexNo) const {
    if (indexNo == "0") return false;
    for (const ItemNode& node : m_items) {
        if (node.Kind == ITEM_QUESTION && EqualsNoCase(indexNo, std::to_string(node.DbQuestionId))) return false;
    }
    return true;
}

// indexNos and files are parallel lists: entry i of one belongs to entry i of the other. The
// search stops at the end of the shorter one and returns an empty name when no row has the number.
std::string CKXAuthorDoc::FindDbPageFile(int indexNo, const std::vector<std::string>& indexNos,
                                         const std::vector<std::string>& files) {
    const std::string wanted = std::to_string(indexNo);
    for (std::size_t i = 0; i < files.size() && i < indexNos.size(); ++i) {
        if (EqualsNoCase(indexNos[i], wanted)) return files[i];
    }
    return {};
}

// Appends one entry to each of the four lists for every root and question, so one index addresses
// the same page in all of them. State "1" is an existing page to rewrite, "0" an existing page
// left as it is, and "2" a page without a row yet, whose index number stays empty. In a material
// that is not yet a DB material every page, the root included, is "2".
void CKXAuthorDoc::BuildDbPageList(std::string_view baseName, std::vector<std::string>& files,
                                   std::vector<std::string>& names, std::vector<std::string>& states,
                                   std::vector<std::string>& indexNos) {
    const bool dbMaterial = m_pApp->m_bDbMaterial != 0;
    int n = 0;
    if (dbMaterial) {
        // New pages are numbered past the highest known row, so they do not reuse a number: rows
        // 0, 1 and 4 make the first new file baseName_5.kxa. Rows whose question has been deleted
        // still count here, since they leave the list only after a save.
        for (const std::string& entry : m_dbPageIndexNos) n = std::max(n, LeadingDecimalValue(entry) + 1);
    }
    std::string folder;
    m_pApp->GetDBPath(folder);
    for (const ItemNode& node : m_items) {
        if (node.Kind != ITEM_ROOT && node.Kind != ITEM_QUESTION) continue;
        if (dbMaterial && node.Kind == ITEM_ROOT) {
            // The header's file is taken by position, not searched for: it relies on the header
            // standing first in m_dbPageFiles.
            files.push_back(m_dbPageFiles.empty() ? std::string() : m_dbPageFiles.front());
            names.push_back(node.Name.str());
            // The header page is rewritten at every save, whether or not anything in it changed.
            states.push_back("1");
            indexNos.push_back("0");
        } else if (dbMaterial && node.DbQuestionId > -1) {
            const std::string file = FindDbPageFile(node.DbQuestionId, m_dbPageIndexNos, m_dbPageFiles);
            files.push_back(file);
            names.push_back(node.Name.str());
            // An unchanged page is rewritten when its HTML page is not in the DB folder.
            const bool rewrite = node.QuestionChanged != 0 || !IsPlainFileNameText(file) ||
                                 !HtmlPageExists(JoinDbPath(folder, file));
            states.push_back(rewrite ? "1" : "0");
            indexNos.push_back(std::to_string(node.DbQuestionId));
        } else {
            // n grows only here, so the numbers of new pages follow one another even when existing
            // pages stand between them.
            files.push_back(std::string(baseName) + "_" + std::to_string(n++) + ".kxa");
            names.push_back(node.Name.str());
            states.push_back("2");
            indexNos.push_back("");
        }
    }
}

// Runs in three stages: checks and questions that may end the save, the dialog that does the
// saving and calls back for the pages, and the update of the document's own record. The page lists
// and question ids are changed here only after the dialog returned an outcome, so a cancelled or
// failed save leaves them describing the earlier rows.
void CKXAuthorDoc::OnSaveAsDbMaterial() {
    CKXAuthorApp& app = *m_pApp;
    DocumentHost& host = app.Host();
    m_nOverwriteMode = 1;
    m_outputNames.Clear();  // one name per file over all the pages of this save
    if (!CheckDbConnectionSetting(app) || !CheckDbFolderSetting(app)) return;
    if (m_pDbDialogs == nullptr) return;
    // A password that cannot be read stops the save (the reason was told) before it asks,
    // writes or connects.
    if (!DbSettings(app, app.Secrets()).CanReadPassword()) return;

    RootRecord root;
    GetRootRecord(0, root);
    if (root.ScormEnabled == 0 && host.Ask(MSG_SCORM_OFF, MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    const int questions = CountItemsOfKind(ITEM_QUESTION);
    if (questions == 0 && host.Ask(MSG_DB_NO_QUESTIONS, MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    // Unlike the questions around it this one gives no choice: a material with units is not saved.
    if (CountItemsOfKind(ITEM_UNIT) > 0) {
        host.ShowMessage(MSG_DB_HAS_UNITS, MessageIcon::None);
        return;
    }
    if (!HasNoLooseRootItems() &&
        host.Ask(MSG_DB_LOOSE_ROOT_ITEMS, MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }

    // Captured and pasted pictures go into the DB folder itself.
    std::string folder;
    app.GetDBPath(folder);
    int copied = 0;
    const bool picturesCopied = WithWaitCursor(host, [&] {
        // Without a page output there is nothing to copy, which counts as success with copied left
        // at 0.
        return m_pPageOutput == nullptr ||
               m_pPageOutput->CopyTempImageFiles(*this, JoinDbPath(folder, DB_UNTITLED_NAME), &copied);
    });
    if (!picturesCopied) {
        host.ShowMessage(MSG_CAPTURE_COPY_FAILED, MessageIcon::Error);
        return;
    }
    if (copied > 0) {
        // With no current item the root's form is shown; a kind outside the table also falls back
        // to the root, which keeps the index into FORM_IDD_BY_KIND within range.
        const int kind = m_posCurrentItem.IsNode() ? m_posCurrentItem->Kind : ITEM_ROOT;
        const bool known = kind >= 0 && kind < ITEM_KIND_COUNT;
        host.PostToFrame(WM_KX_SHOW_ITEM_FORM, static_cast<std::uintptr_t>(FORM_IDD_BY_KIND[known ? kind : ITEM_ROOT]), 0);
    }

    if (host.Ask(MSG_DB_ASK_CHECK, MessageIcon::Question, AskButtons::YesNo) == AskAnswer::Yes) {
        CheckAllItems(false, true);
        if (!app.m_errorReport.empty()) return;
    }
    if (!ShowMaterialSummary(3)) return;

    // The first item's name becomes the base of new page files and the material name. Invalid
    // characters bring in the default name with a message, an empty name brings it in silently.
    std::string baseName = m_items.empty() ? std::string() : m_items.front().Name.str();
    if (CKXAuthorApp::HasInvalidFileNameChars(baseName)) {
        baseName = DB_DEFAULT_BASE_NAME;
        host.ShowMessage(MSG_NAME_HAS_INVALID_CHARS, MessageIcon::Information);
    } else if (baseName.empty()) {
        baseName = DB_DEFAULT_BASE_NAME;
    }

    const bool dbMaterial = app.m_bDbMaterial != 0;
    DbSaveRequest request;
    request.bDbMaterial = dbMaterial;
    request.categoryCode = m_strDbCategoryCode;
    request.materialName = baseName;
    BuildDbPageList(baseName, request.pageFiles, request.pageNames, request.pageStates, request.pageIndexNos);
    if (dbMaterial) {
        // Sorts the known rows by whether their question is still there: rows 0, 1 and 2 with only
        // question 1 left give kept 0 and 1, dropped 2.
        for (const std::string& indexNo : m_dbPageIndexNos) {
            (IsDbPageRemoved(indexNo) ? request.droppedIndexNos : request.keptIndexNos).push_back(indexNo);
        }
    }
    request.bSaveAnswerDetails = root.SaveAnswerDetails == 1;
    if (dbMaterial) request.knownState = m_strDbMaterialState;
    // The callback holds its own copy of the states, so it does not depend on the request that
    // carries it. It uses this document, which must outlive the dialog's run.
    request.writePages = [this, states = request.pageStates, questions](DbSavePages& pages, int score) {
        return WriteDbPages(*this, states, pages, score, questions);
    };
    const std::optional<DbSaveOutcome> outcome = m_pDbDialogs->RunSaveDialog(request);
    if (!outcome) return;

    // The pages stand under the names of their rows: the document records them.
    if (!dbMaterial) {
        // Every page of a first save has state "2" and is appended in the loop below; entries left
        // from before would stay in front of them.
        m_dbPageIndexNos.clear();
        m_dbPageFiles.clear();
    }
    // Three counters for three kinds of list: p indexes the request's lists, written the files of
    // the written pages, and k the rows of the new pages. With states 1, 0, 2, where the middle
    // page is not written, the last page has p 2, w 1 and k 0.
    std::size_t p = 0, k = 0, written = 0;
    for (ItemPosition pos = ItemPosition::Begin(m_items); pos.IsNode(); pos = pos.Next()) {
        if (pos->Kind != ITEM_ROOT && pos->Kind != ITEM_QUESTION) continue;
        const std::size_t page = p++;
        if (!IsDbPageWritten(request.pageStates, page)) continue;
        const std::size_t w = written++;
        // Pages passed over above need no reset: BuildDbPageList gives state "0" only when this
        // flag is already 0.
        pos->QuestionChanged = 0;
        if (request.pageStates[page] == "1" && w < outcome->writtenPageFiles.size()) {
            // A rewritten page has a file of its own now.
            for (std::size_t i = 0; i < m_dbPageIndexNos.size() && i < m_dbPageFiles.size(); ++i) {
                // The row is found by its index number, because the lists may still hold rows of
                // deleted questions and positions need not agree with p.
                if (EqualsNoCase(m_dbPageIndexNos[i], request.pageIndexNos[page])) {
                    m_dbPageFiles[i] = outcome->writtenPageFiles[w];
                }
            }
        }
        if (request.pageStates[page] == "2") {
            const std::string indexNo = k < outcome->savedIndexNos.size() ? outcome->savedIndexNos[k] : std::string();
            m_dbPageIndexNos.push_back(indexNo);
            // Something is pushed to both lists even when the outcome has no entry for k, so that
            // they stay parallel.
            m_dbPageFiles.push_back(k < outcome->savedPageFiles.size() ? outcome->savedPageFiles[k] : std::string());
            ++k;
            if (pos->Kind == ITEM_QUESTION) pos->DbQuestionId = LeadingDecimalValue(indexNo);
        }
        // The header is known by its kind and by index number 0, not by a question id.
        if (pos->Kind == ITEM_ROOT) pos->DbQuestionId = -1;
    }
    if (dbMaterial) {
        // Rows of deleted questions leave the record. This comes after the loop, when each new
        // question has received its id, so that the rows just appended are matched and kept.
        std::vector<std::string> keptIndexNos, keptFiles;
        for (std::size_t i = 0; i < m_dbPageIndexNos.size(); ++i) {
            if (IsDbPageRemoved(m_dbPageIndexNos[i])) continue;
            keptIndexNos.push_back(m_dbPageIndexNos[i]);
            keptFiles.push_back(i < m_dbPageFiles.size() ? m_dbPageFiles[i] : std::string());
        }
        m_dbPageIndexNos = std::move(keptIndexNos);
        m_dbPageFiles = std::move(keptFiles);
    } else {
        // Only a first save renames the document: its folder stays and the file name becomes the
        // untitled one.
        SetPathName(CKXAuthorApp::GetFolderPart(GetPathName()) + DB_UNTITLED_NAME, false);
    }
    SetModifiedFlag(false);
    SetTitle(FormatDbTitle(outcome->categoryCode, outcome->categoryName));
    if (!dbMaterial) m_strDbCategoryCode = outcome->categoryCode;
    m_strDbMaterialState = outcome->materialState;
    // Set last, since the branches above go by the value read before the dialog. From now on a
    // save takes the path for existing rows.
    app.m_bDbMaterial = 1;
    // Leftover files do not make the save a failure; they only change the closing message, which
    // then lists them.
    if (outcome->leftoverFiles.empty()) {
        host.ShowMessage(MSG_DB_SAVE_DONE, MessageIcon::Information);
    } else {
        host.ShowMessage(ListFailedFiles(MSG_DB_SAVE_DONE_LEFTOVERS, outcome->leftoverFiles), MessageIcon::Exclamation);
    }
    host.PostToFrame(WM_COMMAND, ID_RELOAD_FORM, 0);
    m_bDbSaveDone = 1;
}

}  // namespace kx
