// The folder an output goes to, as the names of the output's files are chosen: the files it holds
// and the pages this program wrote there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// How much of a page's head is looked at for the generator line.
inline constexpr std::size_t PAGE_HEAD_BYTES = 8192;

/// A file of the folder as the overwrite question shows it.
struct FolderFileFacts {
    std::string path;  ///< a local path text, or the address of a file on a server (CP932)
    std::uintmax_t size = 0;
    std::time_t time = 0;  ///< last modification; 0 when unknown
};

/// A folder an output goes to: a folder of this computer, or a folder on a server. Names are
/// CP932. Nothing here fails: what cannot be read is missing.
class OutputFolder {
public:
    virtual ~OutputFolder() = default;
    /// The names of the folder's regular files; none for a folder that does not exist.
    [[nodiscard]] virtual std::vector<std::string> FileNames() = 0;
    /// The text of the file called name when this program wrote it (its head carries the
    /// generator line); empty for any other file and for one that cannot be read.
    [[nodiscard]] virtual std::string ReadOwnPage(std::string_view name) = 0;
    /// True when the file called name holds the bytes of the local file at source (CP932 path
    /// text).
    [[nodiscard]] virtual bool HoldsBytesOf(std::string_view name, std::string_view source) = 0;
    /// The file called name as the author knows it.
    [[nodiscard]] virtual FolderFileFacts Facts(std::string_view name) = 0;
};

/// True when the head of text carries the generator line of this program's pages.
[[nodiscard]] bool HeadCarriesGeneratorMark(std::string_view text);

/// The file of this computer at path (CP932 path text); size and time 0 when it is missing.
[[nodiscard]] FolderFileFacts LocalFileFacts(std::string_view path);

/// The folder of this computer at folder (CP932 path text).
[[nodiscard]] std::shared_ptr<OutputFolder> LocalOutputFolder(std::string_view folder);

}  // namespace kx
