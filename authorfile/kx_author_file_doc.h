// The document of the database output library: one loaded page file (with the files merged
// into it) and its three outputs, the complete page, the DB page fragment and the DB header
// text file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "document/kx_author_doc.h"
#include "pagegen/page_head_info.h"
#include "pagegen/page_sink.h"

namespace kx {

class CHtmlTemplateWriter;
class CKXAuthorFileApp;
struct KxaFileVersionClass;

/// The program's document with the library's way of reading and writing: the records are read
/// by the body reader of the first file's version, and pages are written with the program's
/// item writers, naming every file by its bare name and copying nothing. Its options come from
/// the application object that owns it.
class CKXAuthorFileDoc : public CKXAuthorDoc {
public:
    CKXAuthorFileDoc(CKXAuthorFileApp& fileApp, const KxaFileVersionClass& versionClass);

    /// Empty item list and records, counters at 0, current index and page number 0, the
    /// material strings of a new material.
    void InitDefaults();
    /// ReadDocument; an archive error, a damaged body or memory running out gives false.
    bool LoadBody(Archive& ar, const KxaFileVersionClass& fileVersion, bool bFirst,
                  std::uint32_t nValue);
    /// Reads one file's body after its version, in the layout of fileVersion: the first file's
    /// whole material, a later file's items and records after those read before. With nValue 0 the questions keep
    /// their points, and one without points fails the load (KXA_ERROR_POINT_ZERO) unless the
    /// material allocates its scores automatically; any other nValue becomes every question's
    /// points. Archive errors and std::bad_alloc pass through.
    bool ReadDocument(Archive& ar, const KxaFileVersionClass& fileVersion, bool bFirst,
                      std::uint32_t nValue);

    /// Writes the output the application's options select to outName in the folder of
    /// documentPath; true when it was written.
    bool WriteHtml(std::string_view outName, std::string_view documentPath);
    /// Allocates the scores first when the material asks for it and the file came without a
    /// points value, then DispatchOutput. 0 on success.
    int WriteOutput(const std::string& outputPath);
    /// The complete page, the header text file or the DB page fragment. 0 on success.
    int DispatchOutput(const std::string& outputPath);
    /// The complete page of SaveHtmlFile. 0 on success, 1 after the message of a file error.
    int WriteMaterialPage(const std::string& outputPath);
    /// The DB page fragment of SaveHtmlFileForDB: the blocks of the items only.
    int WriteDbPage(const std::string& outputPath);
    /// The DB header text file of SaveHeaderFileForDB.
    int WriteDbHeaderPage(const std::string& outputPath);
    /// The values of the header text file from the root's record and the captions, written by
    /// the writer. 0 on success.
    int WriteDbHeaderRoot(CHtmlTemplateWriter& writer, ItemPosition root, const PageHeadInfo& head,
                          std::string_view scoreCaption, std::string_view sendOrEndCaption,
                          std::string_view abortCaption, bool bScored, bool bAbort);

    [[nodiscard]] const KxaFileVersionClass& VersionClass() const { return m_versionClass; }

    /// The full path of the file being written.
    std::string m_strOutputPath;
    std::int32_t m_nDbPageNumber = 0;
    /// 1 when the first file came with the points value 0.
    std::int32_t m_bUseStoredPoints = 0;

private:
    /// The page head of the material's pages: the root's title, colour, background image by
    /// its bare name and transition.
    [[nodiscard]] PageHeadInfo MaterialPageHead() const;
    /// The first Root record, read in place (the records hold absolute paths already).
    [[nodiscard]] const RootRecord& FirstRoot() const;
    /// Sets the page counters and the output switches for a page of the application's target
    /// browser.
    void BeginOutput();
    /// A page writer on outputPath with the template of the target browser.
    [[nodiscard]] std::unique_ptr<CHtmlTemplateWriter> MakeWriter(const std::string& outputPath) const;
    /// Abandons the writer's page and tells the user about the file error.
    void ReportFileError(CHtmlTemplateWriter& writer, PageFileError::Cause cause);
    /// Creates the output file of a writer on outputPath, has write fill it (0 on success) and
    /// completes it. 0 on success; 1 when write fails (the file is dropped) or after the
    /// message of a file error.
    int WriteOutputFile(const std::string& outputPath,
                        const std::function<int(CHtmlTemplateWriter&)>& write);

    CKXAuthorFileApp& m_fileApp;
    const KxaFileVersionClass& m_versionClass;
};

}  // namespace kx
