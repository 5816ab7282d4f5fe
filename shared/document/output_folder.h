// The folder an output goes to, as the names of the output's files are chosen: the files it holds
// and the pages this program wrote there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// How much of a page's head is looked at for the generator line.
inline constexpr std::size_t PAGE_HEAD_BYTES = 8192;
/// The largest page read to learn which files it uses: a larger one is not read to its end, and
/// counts as unread. Pages of this program stay far below it.
inline constexpr std::uint64_t MAX_PAGE_READ_BYTES = std::uint64_t{16} << 20;
/// The most bytes of the folder's other pages one save reads: the pages past it count as unread.
inline constexpr std::uint64_t MAX_FOLDER_PAGES_READ_BYTES = std::uint64_t{64} << 20;

/// A file of the folder as the overwrite question shows it.
struct FolderFileFacts {
    std::string path;  ///< a local path text, or the address of a file on a server (CP932)
    std::uintmax_t size = 0;
    std::time_t time = 0;  ///< last modification; 0 when unknown
    /// Where it leads when it is a link and no file (as the link holds it, CP932): a copy over
    /// it replaces the link, never the file it leads to. Its size is then 0 and its time the
    /// link's own. Empty for a file.
    std::string link{};
};

/// A folder an output goes to: a folder of this computer, or a folder on a server. Names are
/// CP932. Nothing here throws: what cannot be read is told as such, never as empty.
class OutputFolder {
public:
    /// Takes the next size bytes of a file at data; false stops the reading.
    using BlockSink = std::function<bool(const char* data, std::size_t size)>;

    virtual ~OutputFolder() = default;
    /// The names of the folder's regular files; none for a folder that does not exist, nothing
    /// at all when the folder could not be listed.
    [[nodiscard]] virtual std::optional<std::vector<std::string>> FileNames() = 0;
    /// Hands the bytes of the file called name to sink, block by block. True only when the file
    /// was read to its end: false for a missing file, a refused or stalled read, a cancelled one,
    /// and when sink stopped it.
    [[nodiscard]] virtual bool ReadFile(std::string_view name, const BlockSink& sink) = 0;
    /// True when the file called name holds the bytes of the local file at source (CP932 path
    /// text).
    [[nodiscard]] virtual bool HoldsBytesOf(std::string_view name, std::string_view source) = 0;
    /// The file called name as the author knows it.
    [[nodiscard]] virtual FolderFileFacts Facts(std::string_view name) = 0;
    /// Whether the folder holds a file called name that FileNames did not show: a folder whose
    /// listing may leave names out (a server that lists a folder it cannot open as empty) is
    /// asked about the name alone; nothing when it cannot tell. False where the listing is whole.
    [[nodiscard]] virtual std::optional<bool> HoldsUnlistedFile(std::string_view) { return false; }
    /// True once the author cancelled the reading of the folder: nothing more is read.
    [[nodiscard]] virtual bool Cancelled() const { return false; }
    /// True when the folder's pages other than the output's own are read to learn which files
    /// they use: a folder of this computer. A server's are not (each would cost a transfer of
    /// its own); any of them may use any file there.
    [[nodiscard]] virtual bool ReadsOtherPages() const { return false; }
};

/// The name of names that is name, letter case ignored, as the names of the folders pages go to
/// are told apart (CP932), and a character the code page holds twice taken in either of its forms
/// (Cp932OneForm); null when names holds none.
[[nodiscard]] const std::string* FolderNameMatching(const std::vector<std::string>& names, std::string_view name);
/// True when names holds name, letter case ignored (FolderNameMatching).
[[nodiscard]] bool FolderHoldsName(const std::vector<std::string>& names, std::string_view name);

/// True when the head of text carries the generator line of this program's pages.
[[nodiscard]] bool HeadCarriesGeneratorMark(std::string_view text);

/// The file of this computer at path (CP932 path text), through a link; size and time 0 when it
/// is missing.
[[nodiscard]] FolderFileFacts LocalFileFacts(std::string_view path);
/// The name path in its folder (CP932 path text) as a copy over it replaces it: LocalFileFacts,
/// but a link is told as a link, not as the file it leads to.
[[nodiscard]] FolderFileFacts LocalNameFacts(std::string_view path);

/// The folder of this computer at folder (CP932 path text).
[[nodiscard]] std::shared_ptr<OutputFolder> LocalOutputFolder(std::string_view folder);

}  // namespace kx
