#include "page_file_links.h"

#include <sys/stat.h>

#include <filesystem>

#include "path/path_codec.h"

namespace kx {

bool IsLinkOrSpecialFile(std::string_view pathText, std::string_view folderText) {
    const std::filesystem::path folder = NativePath(folderText);
    const std::filesystem::path relative = NativePath(pathText).lexically_relative(folder);
    std::filesystem::path at = folder;
    struct stat status {};
    bool found = false;
    for (const std::filesystem::path& part : relative) {
        if (part.empty() || part == ".") continue;
        at /= part;
        found = ::lstat(at.c_str(), &status) == 0;
        if (!found) return false;  // missing: reported as such where the files are copied
        if (S_ISLNK(status.st_mode)) return true;
    }
    return found && !S_ISREG(status.st_mode);
}

std::vector<std::string> DropLinkedFiles(ImportedPage& page, std::string_view folderText) {
    std::vector<std::string> refused;
    const auto refuses = [&](const std::string& path) {
        if (path.empty() || !IsLinkOrSpecialFile(path, folderText)) return false;
        refused.push_back(path);
        return true;
    };
    if (refuses(page.strExtraFile)) page.strExtraFile.clear();
    for (std::vector<std::string>* list : {&page.pageFiles, &page.assetFiles}) {
        std::vector<std::string> kept;
        for (std::size_t k = 0; k < list->size(); k += 2) {
            const std::string& first = (*list)[k];
            std::string second = k + 1 < list->size() ? (*list)[k + 1] : std::string();
            if (refuses(first)) {
                refuses(second);
                continue;
            }
            if (refuses(second)) second.clear();
            kept.push_back(first);
            kept.push_back(second);
        }
        *list = std::move(kept);
    }
    return refused;
}

}  // namespace kx
