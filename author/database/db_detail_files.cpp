// The page ("detail") files of DB teaching materials: their names and their deletion with a
// material.
#include "database/db_material_tables.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>

#include "database/db_text_rules.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// No more failed files than this are listed one by one; the rest are counted.
constexpr int kListedFailures = 10;

}  // namespace

bool CDbMaterialTables::DeleteDetailFiles(const std::vector<std::string>& fileNames) {
    std::string folder;
    m_app.GetDBPath(folder);
    if (!EndsWithSeparator(folder)) folder += '\\';
    std::string text = DB_DETAIL_DELETE_FAILED;
    int listed = 0;
    int more = 0;
    for (const std::string& name : fileNames) {
        const std::string path = folder + name;
        // A name read from the database names a file of the DB folder only when it is one plain
        // file name: anything else is never deleted and is listed as failed.
        const std::filesystem::path native = IsPlainFileNameText(name) ? NativePath(path) : std::filesystem::path();
        errno = 0;
        if (!native.empty() && std::remove(native.c_str()) == 0) continue;
        const unsigned code = !IsPlainFileNameText(name) ? static_cast<unsigned>(EINVAL)
                              : native.empty()           ? static_cast<unsigned>(ENOENT)
                                                         : static_cast<unsigned>(errno);
        if (listed < kListedFailures) {
            char line[32];
            std::snprintf(line, sizeof line, " (%u)\n", code);
            text += path + line;
            ++listed;
        } else {
            ++more;
        }
    }
    if (listed == 0) return true;
    if (more > 0) {
        std::vector<char> formatted(DB_DETAIL_DELETE_MORE.size() + text.size() + 16);
        std::snprintf(formatted.data(), formatted.size(), DB_DETAIL_DELETE_MORE.c_str(), text.c_str(), more);
        text = formatted.data();
    }
    m_app.Host().ShowMessage(text, MessageIcon::None);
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
