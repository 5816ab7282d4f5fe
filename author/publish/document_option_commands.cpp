// The document's option commands: the browser of new materials, the on/off options that steer
// the preview and the output, and the preview of the whole material in the desktop's browser.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "pagegen/program_file.h"
#include "path/path_codec.h"
#include "publish/publish_texts.h"
#include "publish/support_file_copy.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The program's file; only its folder matters to the copies.
constexpr std::string_view PROGRAM_FILE_NAME = "KXAuthor";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// 0 becomes 1, anything else 0.
std::int32_t Switched(std::int32_t flag) { return flag == 0 ? 1 : 0; }

}  // namespace

void CKXAuthorDoc::OnOptionsBrowserIe() { ChangeDefaultBrowser(BROWSER_IE); }
void CKXAuthorDoc::OnOptionsBrowserNn() { ChangeDefaultBrowser(BROWSER_NETSCAPE); }

void CKXAuthorDoc::ChangeDefaultBrowser(int browser) {
    if (!EqualsIgnoringCase(GetTitle(), UntitledTitle()) || IsModified()) {
        m_pApp->MessageBoxText(Cp932Literal(u8"ドキュメント編集中は常用するブラウザを変更できません。\n"
                                            u8"[ファイル]-[閉じる]で編集中のドキュメントを閉じてください。"));
        return;
    }
    m_pApp->SetDefaultBrowser(browser);
    m_pApp->SaveDefaultItems(browser);
    // A fresh untitled material with the new browser replaces the open one.
    m_pApp->Host().SendToFrame(WM_COMMAND, ID_FILE_NEW, 0);
}

void CKXAuthorDoc::OnOptionsCheckLocalFiles() {
    m_pApp->m_bLocalFileCheck = Switched(m_pApp->m_bLocalFileCheck);
    m_pApp->WriteProfileIntValue("Local File Check", "Enable", m_pApp->m_bLocalFileCheck);
}

namespace {

/// Rewrites the preview under the options as they are now, leaving the material as it is.
void RewritePreview(CKXAuthorDoc& doc) { static_cast<void>(doc.WriteDuePreview()); }

/// Switches flag, writes it to section/entry and rewrites the preview under it.
void SwitchPreviewOption(CKXAuthorDoc& doc, std::int32_t& flag, std::string_view section, std::string_view entry) {
    flag = Switched(flag);
    doc.m_pApp->WriteProfileIntValue(section, entry, flag);
    RewritePreview(doc);
}

}  // namespace

void CKXAuthorDoc::OnOptionsWebSafeColors() {
    SwitchPreviewOption(*this, m_pApp->m_bWebSafeColors, "Web Safe Colors", "Enable");
}

void CKXAuthorDoc::OnViewPlaySound() { SwitchPreviewOption(*this, m_pApp->m_bPlaySound, "Auto Preview", "Sound"); }

void CKXAuthorDoc::OnViewFitToTree() { SwitchPreviewOption(*this, m_pApp->m_bMatchTree, "Auto Preview", "Match"); }

void CKXAuthorDoc::OnViewAutoPreview() { SetAutoPreview(m_pApp->m_bAutoPreview == 0, true); }

void CKXAuthorDoc::SetAutoPreview(bool on, bool store) {
    const std::int32_t flag = on ? 1 : 0;
    if (m_pApp->m_bAutoPreview == flag) return;
    // While the page is rewritten the two flags differ, so the preview shows the empty page once
    // even when it has just been switched off. A page still loading gives way to the new one.
    m_pApp->m_bAutoPreviewBefore = m_pApp->m_bAutoPreview;
    m_pApp->m_bAutoPreview = flag;
    if (store) m_pApp->WriteProfileIntValue("Auto Preview", "Switch", flag);
    RewritePreview(*this);
    m_pApp->m_bAutoPreviewBefore = flag;
}

void CKXAuthorDoc::OnViewPreview() {
    DocumentHost& host = m_pApp->Host();
    const bool defaultAction = host.IsShiftDown();

    std::string tempName;
    if (!m_pApp->CreateTempHtmlFile(tempName)) {
        host.ShowMessage(Cp932Literal(u8"テンポラリ ファイルの作成に失敗しました。"), MessageIcon::Error);
        return;
    }
    // Native separators; a two-byte character ending in the byte of '\' stays as it is.
    const std::string previewFolder = PathText(NativePath(CKXAuthorApp::GetFolderPart(tempName) + PREVIEW_TEMP_FOLDER));
    std::error_code ignored;
    std::filesystem::create_directory(NativePath(previewFolder), ignored);  // an existing folder is no failure
    const std::string previewFile = previewFolder + CKXAuthorApp::GetFileName(tempName, false);
    // The preview page is deleted at exit in place of the ".htm" name, which is never made.
    m_pApp->ReplaceLastTempFile(previewFile);

    const int browser = m_pApp->GetTargetBrowser() == BROWSER_NETSCAPE ? BROWSER_NETSCAPE : BROWSER_IE;
    const std::string modulePath = ProgramFilePath(*m_pApp, PROGRAM_FILE_NAME);
    const std::string& runtime = RUNTIME_ASP_PAGES[browser];
    if (!CopySupportFile(CKXAuthorApp::GetFolderPart(modulePath) + runtime, previewFolder + runtime)) {
        host.ShowMessage(MSG_SUPPORT_COPY_FAILED, MessageIcon::Error);
        return;
    }
    RootRecord root;
    GetRootRecord(0, root);
    if (root.ShowRightWrong == 1 && !CopyAnswerMarkImages(previewFile, modulePath)) {
        host.ShowMessage(MSG_SUPPORT_COPY_FAILED, MessageIcon::Error);
        return;
    }
    // The whole material, whatever the automatic preview; the document's modified state stays.
    if (UpdateOutput(previewFile, true, true, false, false, false) != 0) {
        host.ShowMessage(MSG_PAGE_WRITE_FAILED, MessageIcon::Error);
        return;
    }
    if (!host.OpenInBrowser(previewFile, defaultAction)) {
        host.ShowMessage(Cp932Literal(u8"外部プレビューの表示に失敗しました。"), MessageIcon::None);
    }
}

}  // namespace kx
