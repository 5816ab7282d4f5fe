#include "database/db_save_pages.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "database/db_page_paths.h"
#include "database/db_text_rules.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"

namespace kx {
namespace {

constexpr const char* kExtensions[] = {".kxa", ".htm"};
/// The digits of the mark that tells a page file apart from the one under the plain name.
constexpr std::size_t kMarkDigits = 8;

bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

/// Whether neither the page file base + ".kxa" nor its HTML page is a file of folder or taken.
bool IsFree(const std::string& folder, const std::string& base, const std::vector<std::string>& taken) {
    for (const char* extension : kExtensions) {
        const std::string name = base + extension;
        if (Exists(NativePath(JoinDbPath(folder, name))) || CDbMaterialTables::ContainsNoCase(taken, name)) return false;
    }
    return true;
}

bool AllOf(std::string_view text, bool (*test)(char)) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!test(c)) return false;
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

}  // namespace

DbSavePages::DbSavePages(std::string folder, std::vector<std::string> names, std::function<void(DbSaveStep)> onStep)
    : m_folder(std::move(folder)), m_names(std::move(names)), m_onStep(std::move(onStep)) {}

DbSavePages::~DbSavePages() {
    if (m_kept) return;
    for (std::size_t page = 0; page < m_added; ++page) {
        for (const char* extension : kExtensions) {
            std::error_code ignored;
            const std::string name = CKXAuthorApp::ChangeExtension(m_names[page], extension);
            std::filesystem::remove(NativePath(JoinDbPath(m_folder, name)), ignored);
        }
    }
}

std::string DbSavePages::AddPage() {
    if (m_added >= m_names.size()) return {};
    return JoinDbPath(m_folder, m_names[m_added++]);
}

void DbSavePages::PageWritten() {
    if (m_onStep) m_onStep(DbSaveStep::PageWritten);
}

std::vector<std::string> DbSavePages::Finish(const std::vector<std::string>& removable) {
    m_kept = true;  // the rows name the pages now
    std::vector<std::string> failed;
    for (const std::string& name : removable) {
        // A file already gone is no leftover; a name that is not a plain file name is never
        // removed and is listed.
        if (IsPlainFileNameText(name) && !Exists(NativePath(JoinDbPath(m_folder, name)))) continue;
        for (std::string& line : RemoveDetailFiles(m_folder, {name})) failed.push_back(std::move(line));
        if (m_onStep) m_onStep(DbSaveStep::FileRemoved);
    }
    return failed;
}

std::string FreshPageFileName(const std::string& folder, std::string_view code, int indexNo,
                              const std::vector<std::string>& taken) {
    // Without an extension: the proposed page file of MakeDetailFileName is only its extension.
    const std::string plain = CDbMaterialTables::MakeDetailFileName("1", "1", code, indexNo, "");
    std::string base = plain;
    std::random_device random;
    while (!IsFree(folder, base, taken)) {
        char mark[16];
        std::snprintf(mark, sizeof mark, "_%08x", static_cast<unsigned>(random()));
        base = plain + mark;
    }
    return base + ".kxa";
}

bool IsPageFileOfCategory(std::string_view name, std::string_view code) {
    const std::string prefix = CDbMaterialTables::MakeDetailFileName("1", "1", code, 0, "");
    const std::string_view head = std::string_view(prefix).substr(0, prefix.size() - 1);  // up to the number
    if (!name.starts_with(head) || name.size() < head.size() + 4) return false;
    const std::string_view extension = name.substr(name.size() - 4);
    if (extension != ".kxa" && extension != ".htm") return false;
    std::string_view rest = name.substr(head.size(), name.size() - head.size() - 4);
    const std::size_t mark = rest.find('_');
    if (mark != std::string_view::npos) {
        const std::string_view digits = rest.substr(mark + 1);
        if (digits.size() != kMarkDigits || !AllOf(digits, IsHexDigit)) return false;
        rest = rest.substr(0, mark);
    }
    return AllOf(rest, IsDigit);
}

std::vector<std::string> PageFilesOfCategory(const std::string& folder, std::string_view code) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_directory(error)) continue;
        const std::string name = PathText(entry->path().filename());
        if (IsPageFileOfCategory(name, code)) names.push_back(name);
    }
    return names;
}

}  // namespace kx
