/*
 * Keeps a document's path, title and modified mark consistent, and asks the host about saving only
 * while that mark is set.
 */
#include "document/document_base.h"

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {

const std::string& DocumentBase::UntitledTitle() {
    // Converted once, on the first call; the returned reference stays valid afterwards.
    static const std::string title = Cp932Literal(u8"無題");
    return title;
}

std::string DocumentBase::SaveChangesQuestion() const {
    static const std::string tail = Cp932Literal(u8" への変更を保存しますか?");
    return m_strTitle + tail;
}

void DocumentBase::SetPathName(std::string path, bool bAddToMru) {
    m_strPathName = std::move(path);
    // Reads the member because path was moved from above; "/home/u/quiz.kxa" gives "quiz.kxa".
    m_strTitle = m_strPathName.empty() ? UntitledTitle() : GetFileName(m_strPathName, false);
    if (bAddToMru && !m_strPathName.empty()) m_baseHost.AddToRecentFileList(m_strPathName);
}

void DocumentBase::BeginNewDocument() {
    m_strPathName.clear();
    m_strTitle = UntitledTitle();
    // ChangeCount keeps its value here, so it never goes back.
    m_bModified = false;
}

AskAnswer DocumentBase::AskSaveChanges() {
    if (!m_bModified) return AskAnswer::No;
    return m_baseHost.Ask(SaveChangesQuestion(), MessageIcon::Exclamation, AskButtons::YesNoCancel);
}

}  // namespace kx
