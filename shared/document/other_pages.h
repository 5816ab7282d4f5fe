// The pages of other materials in the folder an output goes to, and the files they use there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/output_folder.h"

namespace kx {

/// A file of an output under its name beside the page: where its bytes came from (CP932 path
/// text).
struct OutputFile {
    std::string name;
    std::string source;
};

/// A page an earlier output wrote into the folder, with the files it placed there: what a batch
/// knows of its own pages in a folder it cannot read back (on a server).
struct WrittenPage {
    std::string name;
    std::vector<OutputFile> files;
};

/// The pages other than the output's own in the folder the output goes to: the pages this
/// program wrote there (read from the folder, on this computer or on a server) and the pages an
/// earlier output of the same batch wrote there. A page uses a file of the folder when it names
/// it as the page writer does: the bare name, in quotes, after "=" or "(", or between blanks
/// (letter case ignored), or when it is that page. Names are CP932. The folder is listed when a
/// name is first asked about, and its pages are read only once a name asked about is that of a
/// file already there.
class COtherPages {
public:
    void Clear();
    /// The pages this program wrote into folder, all but the one called ownPage, which the
    /// output replaces. A page that cannot be read is passed over.
    void UseFolder(std::shared_ptr<OutputFolder> folder, std::string_view ownPage);
    /// UseFolder on the folder of this computer at folder (CP932 path text).
    void ReadFolder(std::string_view folder, std::string_view ownPage);
    void Add(WrittenPage page);
    /// The name of a page that uses the file called name in the folder while that file holds
    /// other bytes than the file at source (CP932 path text); empty when none does. A name that
    /// a page uses but no file of the folder holds is free.
    [[nodiscard]] std::string PageUsing(std::string_view name, std::string_view source);
    /// The file called name in the folder, as the overwrite question shows it; an empty path
    /// without a folder.
    [[nodiscard]] FolderFileFacts Facts(std::string_view name) const;

private:
    struct ReadPage {
        std::string name;
        std::string lowerText;  ///< single-byte letters lowered
    };
    /// True when a file of the folder is called name (letter case ignored); the folder is listed
    /// first when it was not.
    bool FolderHolds(std::string_view name);
    /// Reads the folder's pages when they were not read.
    void ReadPages();

    std::shared_ptr<OutputFolder> m_folder;
    std::string m_ownPage;
    bool m_listed = false;
    bool m_pagesRead = false;
    std::vector<std::string> m_files;  ///< names of the folder's regular files, once listed
    std::vector<ReadPage> m_read;
    std::vector<WrittenPage> m_written;
};

/// True when page text (CP932) names the file called name as the page writer names a file beside
/// its page: name (or its "&quot;" form) with a quote, "=", "(", ">" or white space before it and
/// a quote, ")", "?", "#", "<", ">", a backslash or white space after it. Letter case is ignored
/// when both are given lowered.
[[nodiscard]] bool PageTextNames(std::string_view lowerText, std::string_view lowerName);

}  // namespace kx
