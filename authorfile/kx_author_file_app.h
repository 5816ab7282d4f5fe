// The one application object of the database output library: the list of page files handed
// over, the document loaded from them and the options of the outputs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "document/kx_author_app.h"
#include "library_message_host.h"
#include "profile/memory_profile.h"

namespace kx {

class CKXAuthorFileDoc;

/// Why the last load failed, when it was for one of these reasons.
inline constexpr std::string_view KXA_ERROR_DOCUMENT_VERSION = "KXA_ERROR_DOCUMENT_VERSION";
inline constexpr std::string_view KXA_ERROR_POINT_ZERO = "KXA_ERROR_POINT_ZERO";

/// The state of the library and the work of its exports. Nothing here throws to the caller
/// except std::bad_alloc, which the exports catch.
class CKXAuthorFileApp {
public:
    CKXAuthorFileApp();
    /// Releases as ReleaseKxaFiles does.
    ~CKXAuthorFileApp();
    CKXAuthorFileApp(const CKXAuthorFileApp&) = delete;
    CKXAuthorFileApp& operator=(const CKXAuthorFileApp&) = delete;

    // ---- The exports ------------------------------------------------------------------------

    /// Appends the path and its points value to the file list.
    bool AddKxaFile(std::string_view path, std::uint32_t nValue);
    /// Loads every listed file in order; false at the first that fails (the files before it
    /// stay loaded), and with an empty list.
    bool LoadFiles();
    /// Drops the document (after resetting it) and empties the file list.
    void ReleaseFiles();
    bool SaveHtmlFile(std::string_view name, int o1, int o2, int o3, int o4);
    bool SaveHtmlFileForDB(std::string_view name, int o1, int pageNumber, int o2, int o3, int o4);
    bool SaveHeaderFileForDB(std::string_view name, int o1, int scored, int questionCount,
                             int projectType);
    void SetProjectType(int browser) { m_nBrowser = browser; }
    [[nodiscard]] std::uint32_t GetFileVersion() const { return m_nFileVersion; }

    // ---- Loading ----------------------------------------------------------------------------

    /// Reads one file's header and body: the first file (bFirst) makes the document of its
    /// version, a later one is read by that document in merge mode. False for an unreadable
    /// header, another signature or a version below 212 (no error text), a version without a
    /// class (KXA_ERROR_DOCUMENT_VERSION), or a body that fails.
    bool LoadFile(Archive& ar, bool bFirst, std::uint32_t nValue);
    /// True for the document signature with a version of at least 212.
    [[nodiscard]] static bool IsDocumentHeader(std::string_view signature, std::int32_t version);

    // ---- Output -----------------------------------------------------------------------------

    /// Writes the output the options select into the folder of the first file; false without
    /// a document, for a name that is no plain file name, and when the writer fails.
    bool WriteHtml(std::string_view name);
    /// The target browser of the outputs: 1 Netscape, anything else Internet Explorer.
    [[nodiscard]] int OutputBrowser() const;

    /// The folder of the page templates and the program's support files (by default the folder
    /// of the module that holds this code: the library's, which lies beside the program).
    void SetProgramFolder(std::string folder) { m_appState.SetProgramFolder(std::move(folder)); }
    [[nodiscard]] const std::string& GetProgramFolder() const { return m_appState.GetProgramFolder(); }

    void SetMessageProc(LibraryMessageProc proc, void* context) { m_host.SetMessageProc(proc, context); }
    [[nodiscard]] DocumentHost& Host() { return m_host; }
    /// The application state the document works with (its content-id counter lives in a profile
    /// of the library's own, in memory).
    [[nodiscard]] CKXAuthorApp& AppState() { return m_appState; }

    std::unique_ptr<CKXAuthorFileDoc> m_pDocument;
    std::vector<std::string> m_filePaths;
    std::vector<std::uint32_t> m_fileValues;
    std::uint32_t m_nFileVersion = 0;
    std::string m_strLastError;
    std::int32_t m_bPreview = 0;
    std::int32_t m_bShowRightWrong = 0;
    std::int32_t m_bChoicesAsCheckBoxes = 0;
    std::int32_t m_bClickAreasAsRectangles = 0;
    std::int32_t m_bForDb = 0;
    std::int32_t m_bHeaderOnly = 0;
    std::int32_t m_nHeaderScored = 0;
    std::int32_t m_nHeaderQuestionCount = 0;
    std::int32_t m_nDbPageNumber = 0;
    std::int32_t m_nHeaderProjectType = 0;
    std::int32_t m_nBrowser = 0;

private:
    /// The options of a page output (preview, the three display settings) as 0 or 1.
    void SetPageOptions(int o1, int o2, int o3, int o4, bool bForDb);

    LibraryMessageHost m_host;
    MemoryProfile m_profile;
    CKXAuthorApp m_appState;
};

}  // namespace kx
