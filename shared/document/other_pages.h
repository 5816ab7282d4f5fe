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

/// Whether a page other than the output's own in the folder the output goes to may use a file
/// the output would replace there. A page uses a file of the folder when it names it as the page
/// writer does: the bare name, in quotes, after "=" or "(", or between blanks (letter case
/// ignored), or when it is that page. Names are CP932.
///
/// The folder's other pages are never read: while the folder holds a page (".htm", ".html")
/// other than the one the output replaces, a file of the folder with other bytes than the
/// output's file is taken as used by some other page, even one that the page the output replaces
/// (the material's own earlier page) names: another material's page may name it too, so such a
/// file is replaced by other bytes only with the author's word. Without another page in the
/// folder, the material's files are its own to replace. The own page, written by this program and
/// read to its end, tells which names the material had: it is read at most once, streamed,
/// keeping only the folder's names it uses, so a folder of any number or size of pages costs one
/// listing and one page, and the files compared are only those of the names asked about. What
/// cannot be read counts as used: an own page that cannot be read
/// whole (refused, stalled, cancelled, over MAX_PAGE_READ_BYTES) or that this program did not
/// write. The pages an earlier output of the same batch wrote there are known by name with their
/// files.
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
    /// Whether another page may use the file called name in the folder while that file holds
    /// other bytes than the file at source (CP932 path text): nothing when no page does, else the
    /// name of that page, or an empty name for a page of the folder that is not known by name. A
    /// name that no file of the folder holds is free.
    [[nodiscard]] std::optional<std::string> PageUsing(std::string_view name, std::string_view source);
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
    /// The pages of the folder other than the one the output replaces, sorted; nothing when the
    /// folder could not be listed (or there is none).
    [[nodiscard]] std::optional<std::vector<std::string>> OtherPageNames();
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

    std::shared_ptr<OutputFolder> m_folder;
    std::string m_ownPage;
    bool m_listed = false;
    std::optional<std::vector<std::string>> m_files;  ///< the folder's regular files, once listed
    bool m_ownPageRead = false;
    std::unordered_set<std::string> m_ownPageNames;  ///< lowered
    /// The comparisons made: a folder's file name and a source, and whether they hold one content.
    std::vector<std::pair<std::pair<std::string, std::string>, bool>> m_compared;
    std::vector<WrittenPage> m_written;
    std::vector<std::string> m_takenUnlisted;  ///< names PageUsing found taken off the listing
};

/// True when page text (CP932) names the file called name as the page writer names a file beside
/// its page: name (or its "&quot;" form) with a quote, "=", "(", ">" or white space before it and
/// a quote, ")", "?", "#", "<", ">", a backslash or white space after it. Letter case is ignored
/// when both are given lowered.
[[nodiscard]] bool PageTextNames(std::string_view lowerText, std::string_view lowerName);

}  // namespace kx
