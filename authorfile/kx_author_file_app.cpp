/*
 * Keeps the list of page files and the output options, and drives one document with them.
 * LoadFiles opens the listed files in order, and LoadFile checks each header, picks the version
 * class and passes the body to the document that the first file created. The save functions only
 * store their options in members and call WriteHtml; the document reads those members back while
 * it writes, so a load has to come before an output.
 */
#include "kx_author_file_app.h"

#include <dlfcn.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "docfile/document_file_header.h"
#include "file_version_classes.h"
#include "kx_author_file_doc.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The folder of the module (library or program) that holds this code.
std::string ModuleFolder() {
    Dl_info info{};
    // dladdr needs an address inside this module. A static object has one, whereas a local
    // variable would lie on the stack.
    static const int anchor = 0;
    if (dladdr(&anchor, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string() : PathText(module.parent_path());
}

/// 0 or 1 from an option byte: any value but 0 is on.
std::int32_t Flag(int value) { return value != 0 ? 1 : 0; }

/// The message for a page file that cannot be opened.
std::string CannotOpenMessage(std::string_view path) {
    return Cp932Literal(u8"ファイル '") + std::string(path) +
           Cp932Literal(u8"' を開けませんでした。\nファイルがあること、読み取りが許されていることを確かめてください。");
}

}  // namespace

CKXAuthorFileApp::CKXAuthorFileApp() : m_appState(m_profile, m_host) {
    m_appState.SetProgramFolder(ModuleFolder());
}

// m_pDocument is declared before m_host and m_appState, so plain member destruction would reach it
// last, after the state it works with. Releasing here drops it while both still exist.
CKXAuthorFileApp::~CKXAuthorFileApp() { ReleaseFiles(); }

bool CKXAuthorFileApp::AddKxaFile(std::string_view path, std::uint32_t nValue) {
    m_filePaths.emplace_back(path);
    try {
        m_fileValues.push_back(nValue);
    } catch (...) {
        m_filePaths.pop_back();  // the two lists keep the same length
        throw;
    }
    return true;
}

bool CKXAuthorFileApp::LoadFiles() {
    if (m_filePaths.empty()) return false;
    for (std::size_t i = 0; i < m_filePaths.size(); ++i) {
        // Declared outside the try so that the archive outlives it: only a failure to open shows
        // the message, not one while reading.
        std::optional<Archive> ar;
        try {
            std::error_code ec;
            const std::filesystem::path native = NativePath(m_filePaths[i]);
            const std::filesystem::path absolute = std::filesystem::absolute(native, ec);
            ar.emplace(Archive::OpenForReading(ec ? native : absolute));
        } catch (const ArchiveError&) {
            m_host.ShowMessage(CannotOpenMessage(m_filePaths[i]), MessageIcon::Exclamation);
            return false;
        }
        if (!LoadFile(*ar, i == 0, m_fileValues[i])) return false;
    }
    return true;
}

void CKXAuthorFileApp::ReleaseFiles() {
    if (m_pDocument) m_pDocument->InitDefaults();
    m_filePaths.clear();
    m_fileValues.clear();
    m_pDocument.reset();
    m_nFileVersion = 0;
}

bool CKXAuthorFileApp::IsDocumentHeader(std::string_view signature, std::int32_t version) {
    return signature == DOCUMENT_SIGNATURE && version >= DOC_VERSION_MIN_DB;
}

bool CKXAuthorFileApp::LoadFile(Archive& ar, bool bFirst, std::uint32_t nValue) {
    DocumentFileHeader header;
    try {
        if (!ReadDocumentFileHeader(ar, header)) return false;
    } catch (const ArchiveError&) {
        return false;
    }
    if (!IsDocumentHeader(header.Signature, header.Version)) return false;
    // Version 254 passes the minimum of 212 but has no entry, so it leaves an error text; 211 was
    // already refused above without one.
    const KxaFileVersionClass* versionClass = FindFileVersionClass(header.Version);
    if (versionClass == nullptr) {
        m_strLastError = KXA_ERROR_DOCUMENT_VERSION;
        return false;
    }
    if (bFirst) {
        // The document keeps this first file's class, so exactMatchKeys follows the first file
        // even when files of other versions are merged later.
        m_pDocument = std::make_unique<CKXAuthorFileDoc>(*this, *versionClass);
        m_pDocument->InitDefaults();
        m_nFileVersion = static_cast<std::uint32_t>(header.Version);
    }
    if (!m_pDocument) return false;
    // The document of the first file reads a later file too, in the layout of that file's own
    // version: read in another layout its body would be taken apart at the wrong places.
    return m_pDocument->LoadBody(ar, *versionClass, bFirst, nValue);
}

void CKXAuthorFileApp::SetPageOptions(int o1, int o2, int o3, int o4, bool bForDb) {
    m_bPreview = Flag(o1);
    m_bShowRightWrong = Flag(o2);
    m_bChoicesAsCheckBoxes = Flag(o3);
    m_bClickAreasAsRectangles = Flag(o4);
    m_bForDb = bForDb ? 1 : 0;
    // The flags persist between calls. If this one stayed at 1 after a header output, the next DB
    // page would be written as a header file.
    m_bHeaderOnly = 0;
}

bool CKXAuthorFileApp::SaveHtmlFile(std::string_view name, int o1, int o2, int o3, int o4) {
    SetPageOptions(o1, o2, o3, o4, false);
    return WriteHtml(name);
}

bool CKXAuthorFileApp::SaveHtmlFileForDB(std::string_view name, int o1, int pageNumber, int o2,
                                         int o3, int o4) {
    SetPageOptions(o1, o2, o3, o4, true);
    m_nDbPageNumber = pageNumber;
    return WriteHtml(name);
}

bool CKXAuthorFileApp::SaveHeaderFileForDB(std::string_view name, int o1, int scored,
                                           int questionCount, int projectType) {
    m_bPreview = Flag(o1);
    m_bForDb = 1;
    m_bHeaderOnly = 1;
    // Stored as given, without Flag: 200 stays 200.
    m_nHeaderScored = scored;
    m_nHeaderQuestionCount = questionCount;
    m_nHeaderProjectType = projectType;
    return WriteHtml(name);
}

int CKXAuthorFileApp::OutputBrowser() const {
    // Folding every other number to BROWSER_IE lets callers use the result directly as an index
    // into the template and runtime page tables.
    return m_nBrowser == BROWSER_NETSCAPE ? BROWSER_NETSCAPE : BROWSER_IE;
}

bool CKXAuthorFileApp::WriteHtml(std::string_view name) {
    // LoadFile can create a document without any listed path, and front() below needs one.
    if (!m_pDocument || m_filePaths.empty()) return false;
    return m_pDocument->WriteHtml(name, m_filePaths.front());
}

}  // namespace kx
