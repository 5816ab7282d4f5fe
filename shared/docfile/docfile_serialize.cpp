// The document file's entry point: on saving, the version 310 writer, or the version 253 writer
// with Shift held; on loading, the signature and version check and the dispatch to the reader
// of the file's version.
#include "archive/archive.h"
#include "docfile/document_file.h"
#include "docfile/document_file_header.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "versions/earlier_versions.h"

namespace kx {
namespace {

/// Hands the archive, standing after the header, to the reader of the version. False when the
/// version is refused; the document's load flags then say why.
bool LoadBodyOfVersion(CKXAuthorDoc& doc, Archive& ar, std::int32_t version) {
    if (version < DOC_VERSION_MIN) {
        doc.m_bOldVersion = 1;
        return false;
    }
    if (version == DOC_VERSION_CURRENT) {
        doc.LoadVersion310(ar);
        return true;
    }
    if (version >= DOC_VERSION_COMPAT && version < 300) {
        doc.LoadVersion253(ar);  // versions 254 to 299 were written in the layout of 253
        return true;
    }
    // Versions 107 to 252 and 300 to 309 go to the earlier generations; a version none of them
    // serves, and any later version, is refused.
    if (LoadEarlierVersion(doc, ar, version)) return true;
    doc.m_bLoadOk = 0;
    return false;
}

}  // namespace

bool CKXAuthorDoc::IsDocumentSignature(std::string_view signature) {
    return signature == DOCUMENT_SIGNATURE;
}

bool CKXAuthorDoc::IsPartsSignature(std::string_view signature) { return signature == PARTS_SIGNATURE; }

bool CKXAuthorDoc::IsPageFileSignature(std::string_view signature) {
    return IsDocumentSignature(signature);
}

bool SavesInCompatFormat(CKXAuthorDoc& doc) {
    // Shift held on an interactive save asks for the older format; a batch save never.
    return doc.m_pApp->Host().IsShiftDown() && doc.m_nRunMode != 2;
}

void CKXAuthorDoc::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        if (SavesInCompatFormat(*this)) {
            m_pApp->Host().ShowMessage(MSG_SAVING_COMPAT_FORMAT, MessageIcon::Information);
            SaveVersion253(ar);
            m_pApp->m_nDocVersion = DOC_VERSION_COMPAT;
        } else {
            SaveVersion310(ar);
            m_pApp->m_nDocVersion = DOC_VERSION_CURRENT;
        }
        return;
    }

    DocumentFileHeader header;
    if (!ReadDocumentFileHeader(ar, header) || !IsDocumentSignature(header.Signature)) {
        m_bLoadOk = 0;  // no document of ours: it is left untouched
        return;
    }
    const std::int32_t version = header.Version;

    ClearRecords();
    ClearItemList();
    m_posCurrentItem = {};  // it pointed into the list just emptied
    m_nNextRecordIndex.fill(0);
    if (!LoadBodyOfVersion(*this, ar, version)) return;

    m_pApp->m_nDocVersion = version;
    std::deque<RootRecord>& roots = m_records.Of<RootRecord>();
    if (roots.empty()) return;  // every reader refuses a material without settings
    RootRecord& root = roots.front();
    m_pApp->m_nTargetBrowser = root.TargetBrowser;
    if (version <= DOC_VERSION_COMPAT) RecalcQuestionScores();
    if (version < 300) {
        // Documents older than version 300 did not store the answer display settings: they
        // get the application's.
        root.SaveAnswerDetails = m_pApp->m_bAnswerDetailsSave;
        root.ShowRightWrong = m_pApp->m_bSeigoDisp;
        root.AllCheckBoxes = m_pApp->m_bAllCheckBox;
        root.ClickAreaRectangles = m_pApp->m_bClickAnswerRect;
    }
}

}  // namespace kx
