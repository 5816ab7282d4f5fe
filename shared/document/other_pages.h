// The pages of other materials in the folder an output goes to, and the files they use there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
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

/// The pages other than the output's own that use a file of the folder it goes to, or may. All
/// empty: nothing known uses it, and yet something may (a file the material never had, one off
/// the listing, or once the author cancelled).
struct PagesUsingFile {
    /// Pages known to use it: the pages of the same batch that placed it, and the folder's pages
    /// that name it (or are it).
    std::vector<std::string> naming;
    /// Pages of the folder that may use it: those that could not be read (refused), and on a
    /// server, where the other pages are not read, every one.
    std::vector<std::string> unread;
    /// Pages of the folder that may use it because they were too large to read within the
    /// bounds.
    std::vector<std::string> tooLarge;

    bool operator==(const PagesUsingFile&) const = default;
};

/// Whether a page other than the output's own in the folder the output goes to may use a file
/// the output would replace there, or something else may. A page uses a file of the folder when
/// it names it (PageTextNames), or when it is that page. Names are CP932.
///
/// In a folder of this computer the other pages (".htm", ".html") are read to tell, the first
/// time a name the folder holds is asked about: each at most once, streamed, keeping only the
/// folder's names it uses, the smallest first, up to MAX_PAGE_READ_BYTES a page and
/// MAX_FOLDER_PAGES_READ_BYTES in all. A page that cannot be read whole may use any file, and is
/// named as one that may: apart when it was too large for the bounds. A file with other bytes
/// than the output's file is the output's to replace only when the material's own earlier page
/// names it, no other page names it and every other page was read; the material's own earlier
/// page naming it makes no difference where another page names it as well. A file the own page
/// does not name was put there by another program or person, and may be used by anything (a
/// script, a page of another kind): it is never the output's to replace unasked.
/// A page another save is still writing under its own name is no page of the folder. On a
/// server the other pages are not read: while the folder holds one, a file with other bytes may
/// be any of them. The own page, written by this program and read to its end, tells which names
/// the material had: it is read at most once, streamed. What cannot be read counts as used: an
/// own page that cannot be read whole (refused, stalled, cancelled, over MAX_PAGE_READ_BYTES) or
/// that this program did not write names none of the material's files. The pages an earlier
/// output of the same batch wrote there are known by name with their files.
class COtherPages {
public:
    void Clear();
    /// The folder the output goes to, and the name of the page there that the output replaces.
    void UseFolder(std::shared_ptr<OutputFolder> folder, std::string_view ownPage);
    /// UseFolder on the folder of this computer at folder (CP932 path text).
    void ReadFolder(std::string_view folder, std::string_view ownPage);
    void Add(WrittenPage page);
    /// False when the folder's names could not be read (it is listed the first time); true
    /// without a folder.
    [[nodiscard]] bool FolderRead();
    /// Whether another page, or something else, may use the file called name in the folder
    /// while that file holds other bytes than the file at source (CP932 path text): nothing when
    /// it is the output's to replace, else the pages that use it, or may (every list empty for a
    /// file no page is known to use that the material never had, one off the listing, or once
    /// the author cancelled). A name that no file of the folder holds is free.
    [[nodiscard]] std::optional<PagesUsingFile> PageUsing(std::string_view name, std::string_view source);
    /// The folder's files that the material's own earlier page names and that bear the names a
    /// file called title + extension gets beside a page (the name itself, or title with a number
    /// from 2 on), in the order of their numbers; as the listing spells them. None when the own
    /// page is not there or cannot be read.
    [[nodiscard]] std::vector<std::string> EarlierNames(std::string_view title, std::string_view extension);
    /// True when the material's own earlier page names the file called name.
    [[nodiscard]] bool NamedByOwnPage(std::string_view name);
    /// True when the file called name in the folder holds the bytes of the file at source (CP932
    /// path text); each pair is compared once.
    [[nodiscard]] bool HoldsBytesOf(std::string_view name, std::string_view source);
    /// True when a comparison of HoldsBytesOf since UseFolder found the file called name holding
    /// the bytes of the file at source; nothing is read.
    [[nodiscard]] bool FoundSame(std::string_view name, std::string_view source) const;
    /// True when PageUsing found a file called name in the folder that its listing did not show
    /// (and that holds other bytes): such a file is never the save's to replace.
    [[nodiscard]] bool TakenUnlisted(std::string_view name) const;
    /// True when the folder's listing (read once) lacks name, letter case ignored: a name the
    /// output takes as free. False without a folder or a listing.
    [[nodiscard]] bool NewInFolder(std::string_view name);
    /// The name of the page the output replaces.
    [[nodiscard]] const std::string& OwnPage() const { return m_ownPage; }
    /// The file called name in the folder, as the overwrite question shows it; an empty path
    /// without a folder.
    [[nodiscard]] FolderFileFacts Facts(std::string_view name) const;
    /// True once the author cancelled the reading of the folder.
    [[nodiscard]] bool ReadingCancelled() const { return m_folder && m_folder->Cancelled(); }

private:
    /// Lists the folder when it was not listed.
    void List();
    /// True when the page the output replaces names the file called name; that page is read the
    /// first time.
    bool OwnPageNames(std::string_view name);
    /// The folder's other pages that name the file called name, or were not read whole; the
    /// pages are read the first time.
    PagesUsingFile FolderPagesUsing(std::string_view name);
    /// Reads the folder's other pages, where the folder reads them.
    void ReadOtherPages();

    /// A page of the folder other than the own one, and the folder's names it uses (lowered):
    /// none when it was not read whole; tooLarge when that was for the bounds.
    struct OtherPage {
        std::string name;
        std::optional<std::unordered_set<std::string>> uses;
        bool tooLarge = false;
    };

    std::shared_ptr<OutputFolder> m_folder;
    std::string m_ownPage;
    bool m_listed = false;
    std::optional<std::vector<std::string>> m_files;  ///< the folder's regular files, once listed
    bool m_ownPageRead = false;
    std::unordered_set<std::string> m_ownPageNames;  ///< lowered
    bool m_otherPagesRead = false;
    std::vector<OtherPage> m_otherPages;  ///< sorted by name, once read
    /// The comparisons made: a folder's file name and a source, and whether they hold one content.
    std::vector<std::pair<std::pair<std::string, std::string>, bool>> m_compared;
    std::vector<WrittenPage> m_written;
    std::vector<std::string> m_takenUnlisted;  ///< names PageUsing found taken off the listing
};

/// True when page text (CP932) names the file called name (CP932) as a page names a file beside
/// it: name, its "&quot;" form or its UTF-8 form, as written or percent-encoded (as an address
/// may write any byte), with a quote, "=", "(", ">" or white space before it, or a "/" after a
/// path that may lead to the page's folder ("./", "../", "/...", a full address; not a path down
/// into a folder, "sub/"), and a quote, ")", "?", "#", "<", ">", a backslash or white space after
/// it. ASCII letter case is ignored.
[[nodiscard]] bool PageTextNames(std::string_view text, std::string_view name);

}  // namespace kx
