// The output folder of this computer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include "constants/kx_constants.h"
#include "document/file_bytes.h"
#include "document/output_folder.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The bytes read from a file at a time.
constexpr std::size_t BLOCK_BYTES = 64 * 1024;

class LocalFolder final : public OutputFolder {
public:
    explicit LocalFolder(std::string_view folder) : m_folder(WithFinalSeparator(std::string(folder))) {}

    std::optional<std::vector<std::string>> FileNames() override {
        std::vector<std::string> names;
        const fs::path folder = NativePath(m_folder);
        std::error_code ec;
        if (!fs::exists(folder, ec)) {
            if (ec) return std::nullopt;
            return names;
        }
        fs::directory_iterator it(folder, ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            // A file whose kind cannot be told may be a page's file all the same.
            if (it->is_regular_file(typeError) || typeError) names.push_back(PathText(it->path().filename()));
        }
        if (ec) return std::nullopt;
        return names;
    }

    bool ReadFile(std::string_view name, const BlockSink& sink) override {
        // Only a regular file is read: a pipe or a device put under a page's name (after the
        // listing) would never end, or never answer.
        const int fd = ::open(Path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        std::string block(whole ? BLOCK_BYTES : 0, '\0');
        while (whole) {
            const ssize_t got = ::read(fd, block.data(), block.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                whole = got == 0;
                break;
            }
            if (!sink(block.data(), static_cast<std::size_t>(got))) whole = false;
        }
        ::close(fd);
        return whole;
    }

    bool HoldsBytesOf(std::string_view name, std::string_view source) override {
        return SameFileBytes(Path(name), NativePath(source));
    }

    FolderFileFacts Facts(std::string_view name) override { return LocalNameFacts(m_folder + std::string(name)); }

    bool ReadsOtherPages() const override { return true; }

private:
    [[nodiscard]] fs::path Path(std::string_view name) const { return NativePath(m_folder + std::string(name)); }

    std::string m_folder;  ///< ends with its separator
};

}  // namespace

const std::string* FolderNameMatching(const std::vector<std::string>& names, std::string_view name) {
    // A character the code page holds twice is the one character in either form: a name the
    // program gave in one comes back from a folder or server that names files in Unicode in the
    // other.
    const std::string oneForm = Cp932OneForm(name);
    const auto held = std::ranges::find_if(names, [&](const std::string& held) {
        return EqualIgnoringCaseCp932(held, name) || EqualIgnoringCaseCp932(Cp932OneForm(held), oneForm);
    });
    return held == names.end() ? nullptr : &*held;
}

bool FolderHoldsName(const std::vector<std::string>& names, std::string_view name) {
    return FolderNameMatching(names, name) != nullptr;
}

bool HeadCarriesGeneratorMark(std::string_view text) {
    return text.substr(0, PAGE_HEAD_BYTES).find(KXAUTHOR_GENERATOR_MARK) != std::string_view::npos;
}

FolderFileFacts LocalNameFacts(std::string_view path) {
    const fs::path native = NativePath(path);
    struct stat own {};
    if (::lstat(native.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return LocalFileFacts(path);
    // The link itself: a copy replaces it, and what it leads to is someone else's.
    FolderFileFacts facts{.path = std::string(path)};
    std::error_code ec;
    facts.link = PathText(fs::read_symlink(native, ec));
    if (ec || facts.link.empty()) facts.link = "?";
    facts.time = own.st_mtim.tv_sec;
    return facts;
}

FolderFileFacts LocalFileFacts(std::string_view path) {
    FolderFileFacts facts{.path = std::string(path)};
    const fs::path native = NativePath(path);
    std::error_code ec;
    facts.size = fs::file_size(native, ec);
    if (ec) facts.size = 0;
    const fs::file_time_type time = fs::last_write_time(native, ec);
    if (!ec) facts.time = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
    return facts;
}

std::shared_ptr<OutputFolder> LocalOutputFolder(std::string_view folder) { return std::make_shared<LocalFolder>(folder); }

}  // namespace kx
