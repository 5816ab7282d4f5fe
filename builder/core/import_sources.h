// The files an import copies, each opened once when the import starts and read from that very
// descriptor when it is copied, much later (after the manifest and the author's replace
// questions). A file of an exported page is opened only as a regular file reached from the
// page's folder without following a symbolic link at any step: a link planted there (or a file
// swapped for one while the import runs) could otherwise pull any file of the user into the
// package.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "structure/imported_page.h"

namespace kx {

class ImportSources {
public:
    /// What opening a file gave.
    enum class Outcome {
        Opened,
        Missing,     ///< not there (reported as missing where the files are copied)
        Refused,     ///< a symbolic link on the way, or no regular file (a pipe, a device, a folder)
        Unreadable,  ///< there, but it cannot be opened for reading
    };

    ImportSources() = default;
    ~ImportSources();
    ImportSources(const ImportSources&) = delete;
    ImportSources& operator=(const ImportSources&) = delete;

    /// Opens the file at pathText, which lies inside folderText, without following links below
    /// the folder.
    Outcome OpenInside(const std::string& pathText, std::string_view folderText);
    /// Opens the file at pathText that the author chose himself (a link to a regular file is
    /// followed).
    Outcome OpenChosen(const std::string& pathText);
    /// Opens the extra file and the files of both lists of page, whose files lie inside
    /// folderText; the refused ones are taken out of the page: the extra file and the second
    /// file of a pair are emptied, a pair whose first file is refused is dropped. The page
    /// itself is left to the caller. Returns the refused paths.
    [[nodiscard]] std::vector<std::string> OpenPageFiles(ImportedPage& page, std::string_view folderText);

    /// True when the file at pathText was found missing (or never opened).
    [[nodiscard]] bool IsMissing(const std::string& pathText) const;
    /// Writes the opened file at pathText into target (created, or replaced without following a
    /// link there); false when it was not opened or cannot be copied.
    [[nodiscard]] bool CopyTo(const std::string& pathText, const std::filesystem::path& target) const;

private:
    struct Entry {
        Outcome outcome = Outcome::Missing;
        int fd = -1;
    };
    Outcome Keep(const std::string& pathText, Entry entry);

    std::map<std::string, Entry> m_files;
};

}  // namespace kx
