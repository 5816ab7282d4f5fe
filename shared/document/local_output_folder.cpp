// The output folder of this computer.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "constants/kx_constants.h"
#include "document/file_bytes.h"
#include "document/output_folder.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

class LocalFolder final : public OutputFolder {
public:
    explicit LocalFolder(std::string_view folder) : m_folder(WithFinalSeparator(std::string(folder))) {}

    std::vector<std::string> FileNames() override {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(NativePath(m_folder), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (it->is_regular_file(typeError)) names.push_back(PathText(it->path().filename()));
        }
        return names;
    }

    std::string ReadOwnPage(std::string_view name) override {
        std::ifstream in(Path(name), std::ios::binary);
        std::string head(PAGE_HEAD_BYTES, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        if (!HeadCarriesGeneratorMark(head)) return {};
        std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return {};
        return head + rest;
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
