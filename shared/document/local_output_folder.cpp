// The output folder of this computer.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
        std::ifstream in(Path(name), std::ios::binary);
        if (!in) return false;
        std::string block(BLOCK_BYTES, '\0');
        while (in) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            const auto got = static_cast<std::size_t>(in.gcount());
            if (got > 0 && !sink(block.data(), got)) return false;
        }
        return in.eof() && !in.bad();
    }

    bool HoldsBytesOf(std::string_view name, std::string_view source) override {
        return SameFileBytes(Path(name), NativePath(source));
    }

    FolderFileFacts Facts(std::string_view name) override { return LocalFileFacts(m_folder + std::string(name)); }

private:
    [[nodiscard]] fs::path Path(std::string_view name) const { return NativePath(m_folder + std::string(name)); }

    std::string m_folder;  ///< ends with its separator
};

}  // namespace

const std::string* FolderNameMatching(const std::vector<std::string>& names, std::string_view name) {
    const auto held =
        std::ranges::find_if(names, [&](const std::string& held) { return EqualIgnoringCaseCp932(held, name); });
    return held == names.end() ? nullptr : &*held;
}

bool FolderHoldsName(const std::vector<std::string>& names, std::string_view name) {
    return FolderNameMatching(names, name) != nullptr;
}

bool HeadCarriesGeneratorMark(std::string_view text) {
    return text.substr(0, PAGE_HEAD_BYTES).find(KXAUTHOR_GENERATOR_MARK) != std::string_view::npos;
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
