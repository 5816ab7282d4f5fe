// Opening a DB teaching material: the material chosen in the DB open dialog, its header page
// opened as the document and each question page read into it.
#include <cstdio>
#include <string>
#include <vector>

#include "database/db_material_dialogs.h"
#include "database/db_material_texts.h"
#include "database/db_page_paths.h"
#include "database/db_settings.h"
#include "database/db_text_rules.h"
#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"

namespace kx {
namespace {

/// No more missing files than this are named.
constexpr std::size_t kListedMissing = 10;

std::string Format(const std::string& format, const std::string& text) {
    std::vector<char> out(format.size() + text.size() + 1);
    std::snprintf(out.data(), out.size(), format.c_str(), text.c_str());
    return out.data();
}

std::string Format(const std::string& format, int number) {
    std::vector<char> out(format.size() + 16);
    std::snprintf(out.data(), out.size(), format.c_str(), number);
    return out.data();
}

std::string Format(const std::string& format, const std::string& text, int number) {
    std::vector<char> out(format.size() + text.size() + 16);
    std::snprintf(out.data(), out.size(), format.c_str(), text.c_str(), number);
    return out.data();
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

/// The message of the page files that are not in the DB folder.
std::string MissingFilesMessage(const std::string& folder, const std::vector<std::string>& missing) {
    const int n = static_cast<int>(missing.size());
    std::string text = Format(MSG_DB_MISSING_HEAD, folder);
    std::string header;
    for (std::size_t i = 0; i < missing.size() && i < kListedMissing; ++i) {
        text += missing[i] + "\n";
        if (header.empty() && missing[i].size() > 6 && EndsWithNoCase(missing[i], "_0.kxa")) header = missing[i];
    }
    if (n > static_cast<int>(kListedMissing)) text += Format(MSG_DB_MISSING_MORE, n - static_cast<int>(kListedMissing));
    text += "\n" + MSG_DB_MISSING_CHECK_FOLDER + Format(MSG_DB_MISSING_CREATE, folder, n);
    if (!header.empty()) {
        text += Format(MSG_DB_MISSING_HEADER_HINT, header);
        if (n > 1) text += MSG_DB_MISSING_OTHERS_HINT;
    } else {
        text += MSG_DB_MISSING_PAGES_HINT;
    }
    return text;
}

/// Whether the header page file reads as a document, tried on a scratch document so that the
/// open material stays as it is when it does not. The application's state that a read touches
/// is put back.
bool HeaderPageReads(CKXAuthorApp& app, const std::string& path) {
    const std::int32_t version = app.m_nDocVersion;
    const std::int32_t created = app.m_tDocCreated;
    const std::int32_t browser = app.m_nTargetBrowser;
    bool ok = false;
    {
        CKXAuthorDoc scratch(app);
        ok = ReadDocumentFile(scratch, path).Ok();
    }
    app.m_nDocVersion = version;
    app.m_tDocCreated = created;
    app.m_nTargetBrowser = browser;
    return ok;
}

}  // namespace

void CKXAuthorDoc::OnOpenDbMaterial() {
    CKXAuthorApp& app = *m_pApp;
    DocumentHost& host = app.Host();
    if (app.m_bDbMaterial != 0) {
        host.ShowMessage(Format(MSG_DB_ALREADY_OPEN, GetPathName()), MessageIcon::Information);
        return;
    }
    if (!CheckDbConnectionSetting(app) || !CheckDbFolderSetting(app)) return;
    if (m_pDbDialogs == nullptr) return;
    // A password that cannot be read stops the open (the reason was told) before it connects.
    if (!DbSettings(app, app.Secrets()).CanReadPassword()) return;
    const std::optional<DbOpenChoice> choice = m_pDbDialogs->RunOpenDialog();
    if (!choice) return;

    if (IsModified()) {
        const AskAnswer answer = host.Ask(GetPathName() + MSG_DB_SAVE_CHANGES_TAIL, MessageIcon::None,
                                          AskButtons::YesNoCancel);
        if (answer == AskAnswer::Cancel) return;
        if (answer == AskAnswer::Yes) {
            host.SendToFrame(WM_COMMAND, ID_FILE_SAVE, 0);
            if (IsModified()) return;
        } else {
            SetModifiedFlag(false);
        }
    }

    std::string folder;
    app.GetDBPath(folder);
    // The pages in use, the header page (index number 0) first; a name that is not one plain
    // file name counts as missing.
    std::vector<DbPageRow> rows = choice->pages;
    for (DbPageRow& row : rows) row.fileName = CKXAuthorApp::ChangeExtension(row.fileName, ".kxa");
    std::vector<const DbPageRow*> pages;
    const DbPageRow* header = nullptr;
    std::vector<std::string> missing;
    for (const DbPageRow& row : rows) {
        if (row.deleteFlag != 0) continue;
        if (row.indexNo == 0 && header == nullptr) {
            header = &row;
        } else {
            pages.push_back(&row);
        }
    }
    if (header == nullptr) {
        host.ShowMessage(MSG_DB_NO_HEADER_ROW, MessageIcon::Exclamation);
        return;
    }
    pages.insert(pages.begin(), header);
    for (const DbPageRow* row : pages) {
        if (!IsPlainFileNameText(row->fileName) || !CKXAuthorApp::FileExists(JoinDbPath(folder, row->fileName))) {
            missing.push_back(row->fileName);
        }
    }
    if (!missing.empty()) {
        host.ShowMessage(MissingFilesMessage(folder, missing), MessageIcon::None);
        return;
    }
    const std::string headerPath = JoinDbPath(folder, header->fileName);
    if (!HeaderPageReads(app, headerPath)) {
        host.ShowMessage(Format(MSG_DB_HEADER_UNREADABLE, header->fileName), MessageIcon::Error);
        return;
    }

    // The pages join the material with the automatic preview off, and the author's setting
    // comes back once the material stands whole. A page loading meanwhile is left to load: the
    // open needs nothing of it, each write of the preview's page replaces the file whole, and
    // the newer load takes over from the older.
    const bool autoPreview = app.m_bAutoPreview != 0;
    SetAutoPreview(false, false);
    m_dbPageIndexNos.clear();
    m_dbPageFiles.clear();
    m_bAddToMru = 0;
    const bool opened = OpenDocumentFile(headerPath);
    m_bAddToMru = 1;
    // As the application's own open: the views show the header page's material (or the new
    // empty one a failed open left) before the question pages join it.
    host.InitialUpdateViews();
    std::vector<std::string> unread;
    if (opened) {
        m_dbPageIndexNos.push_back(std::to_string(header->indexNo));
        m_dbPageFiles.push_back(header->fileName);
        if (pages.size() > 1) {
            host.SetWaitCursor(true);
            host.ShowStatusText(MSG_DB_ACCESSING);
        }
        for (std::size_t i = 1; i < pages.size(); ++i) {
            // A page that is not read stays out of the page lists, so that the next save
            // leaves its row as it is instead of marking it removed.
            if (LoadDbPageFile(JoinDbPath(folder, pages[i]->fileName), pages[i]->indexNo)) {
                m_dbPageIndexNos.push_back(std::to_string(pages[i]->indexNo));
                m_dbPageFiles.push_back(pages[i]->fileName);
            } else {
                unread.push_back(pages[i]->fileName);
            }
        }
        if (pages.size() > 1) {
            app.ResetStatusText(true);
            host.SetWaitCursor(false);
        }
    }
    host.SendToFrame(WM_COMMAND, ID_KX_RESELECT_ITEM, 0);
    SetAutoPreview(autoPreview, false);
    if (!opened) return;  // the open told why; a new empty material is open

    SetTitle(FormatDbTitle(choice->code, choice->name));
    app.m_bDbMaterial = 1;
    m_strDbCategoryCode = choice->code;
    m_strDbMaterialState = choice->state;
    // At once: the keys typed during the open, read after it, go on from the tree.
    host.SendToFrame(WM_COMMAND, ID_KX_ACTIVATE_TREE, 0);
    if (!unread.empty()) {
        std::string text = MSG_DB_PAGES_UNREADABLE;
        for (const std::string& name : unread) text += name + "\n";
        host.ShowMessage(text, MessageIcon::Exclamation);
    }
}

}  // namespace kx
