// The page ("detail") files of DB teaching materials: their names and their removal with a
// material.
#include <cerrno>
#include <algorithm>
#include <cstdio>

#include "database/db_material_tables.h"
#include "database/db_save_pages.h"
#include "database/db_text_rules.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// No more failed files than this are listed one by one; the rest are counted.
constexpr std::size_t kListedFailures = 10;

}  // namespace

std::vector<std::string> RemoveDetailFiles(const std::string& folder, const std::vector<std::string>& names) {
    std::string prefix = folder;
    if (!EndsWithSeparator(prefix)) prefix += '\\';
    std::vector<std::string> failed;
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        // A name read from the database names a file of the DB folder only when it is one plain
        // file name: anything else is never removed and is listed as failed.
        const std::filesystem::path native = IsPlainFileNameText(name) ? NativePath(path) : std::filesystem::path();
        errno = 0;
        if (!native.empty() && std::remove(native.c_str()) == 0) continue;
        const unsigned code = !IsPlainFileNameText(name) ? static_cast<unsigned>(EINVAL)
                              : native.empty()           ? static_cast<unsigned>(ENOENT)
                                                         : static_cast<unsigned>(errno);
        char line[32];
        std::snprintf(line, sizeof line, " (%u)", code);
        failed.push_back(path + line);
    }
    return failed;
}

std::string ListFailedFiles(const std::string& header, const std::vector<std::string>& lines) {
    std::string text = header;
    for (std::size_t i = 0; i < lines.size() && i < kListedFailures; ++i) text += lines[i] + "\n";
    if (lines.size() > kListedFailures) {
        std::vector<char> formatted(DB_DETAIL_DELETE_MORE.size() + text.size() + 16);
        std::snprintf(formatted.data(), formatted.size(), DB_DETAIL_DELETE_MORE.c_str(), text.c_str(),
                      static_cast<int>(lines.size() - kListedFailures));
        text = formatted.data();
    }
    return text;
}

bool CDbMaterialTables::DeleteDetailFiles(const std::vector<std::string>& fileNames) {
    std::string folder;
    m_app.GetDBPath(folder);
    const std::vector<std::string> failed = RemoveDetailFiles(folder, fileNames);
    if (!failed.empty()) m_app.Host().ShowMessage(ListFailedFiles(DB_DETAIL_DELETE_FAILED, failed), MessageIcon::None);
    return true;
}

std::string CDbMaterialTables::MakeDetailFileName(std::string_view id, std::string_view type,
                                                  std::string_view code, int indexNo,
                                                  std::string_view proposedPageFile) {
    return "kxa_rand_" + std::string(id) + "_" + std::string(type) + "_" + std::string(code) + "_" +
           std::to_string(indexNo) + CKXAuthorApp::GetExtension(proposedPageFile);
}

bool CDbMaterialTables::ContainsNoCase(const std::vector<std::string>& list, std::string_view text) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return EqualsNoCase(entry, text); });
}

}  // namespace kx
