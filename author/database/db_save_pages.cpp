#include "database/db_save_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "database/db_page_paths.h"
#include "database/db_text_rules.h"
#include "document/file_copy.h"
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

/// Creates the empty file path if it is not there. 0: this call created it; EEXIST: it was
/// there; another error code: the folder takes no file.
int CreateExclusively(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno != 0 ? errno : EIO;
    ::close(fd);
    return 0;
}

/// Tries after this many names taken by others, one after another, that the folder is broken.
constexpr int kNameTries = 1000;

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

DbSavePages::DbSavePages(std::string folder, std::function<void(DbSaveStep)> onStep)
    : m_folder(std::move(folder)), m_onStep(std::move(onStep)) {}

DbSavePages::~DbSavePages() {
    if (m_kept) return;
    // Every name taken is this save's: the page written or the empty file that held the name.
    for (const std::string& page : m_names) {
        for (const char* extension : kExtensions) {
            std::error_code ignored;
            const std::string name = CKXAuthorApp::ChangeExtension(page, extension);
            std::filesystem::remove(NativePath(JoinDbPath(m_folder, name)), ignored);
        }
    }
}

bool DbSavePages::TakeName(std::string_view code, int indexNo, const std::vector<std::string>& taken, int& error) {
    // Without an extension: the proposed page file of MakeDetailFileName is only its extension.
    const std::string plain = CDbMaterialTables::MakeDetailFileName("1", "1", code, indexNo, "");
    std::string base = plain;
    std::random_device random;
    for (int tries = 0; tries < kNameTries; ++tries) {
        if (tries > 0) {
            char mark[16];
            std::snprintf(mark, sizeof mark, "_%08x", static_cast<unsigned>(random()));
            base = plain + mark;
        }
        if (CDbMaterialTables::ContainsNoCase(taken, base + ".kxa") ||
            CDbMaterialTables::ContainsNoCase(taken, base + ".htm")) {
            continue;
        }
        const std::filesystem::path page = NativePath(JoinDbPath(m_folder, base + ".kxa"));
        error = CreateExclusively(page);
        if (error == EEXIST) continue;
        if (error != 0) return false;
        error = CreateExclusively(NativePath(JoinDbPath(m_folder, base + ".htm")));
        if (error == 0) {
            m_names.push_back(base + ".kxa");
            return true;
        }
        std::error_code ignored;
        std::filesystem::remove(page, ignored);  // created by this call: no other save has it
        if (error != EEXIST) return false;
    }
    error = EEXIST;
    return false;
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

bool IsPageTempFileOfCategory(std::string_view name, std::string_view code) {
    // "." + the file + "." + the six characters of mkstemp.
    constexpr std::size_t kMarkLength = 6;
    if (name.size() < 2 + kMarkLength || name.front() != '.' || name[name.size() - kMarkLength - 1] != '.') return false;
    const std::string_view mark = name.substr(name.size() - kMarkLength);
    if (!AllOf(mark, [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); })) {
        return false;
    }
    return IsPageFileOfCategory(name.substr(1, name.size() - kMarkLength - 2), code);
}

std::vector<std::string> AbandonedFilesOfCategory(const std::string& folder, std::string_view code) {
    std::vector<std::string> names;
    const auto writtenBefore = std::filesystem::file_time_type::clock::now() - kAbandonedPageAge;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_directory(ignored)) continue;
        const std::string name = PathText(entry->path().filename());
        if (!IsPageFileOfCategory(name, code) && !IsPageTempFileOfCategory(name, code) &&
            !IsCopyTemporaryFileName(name)) {
            continue;
        }
        // A time that cannot be read is no proof of age: the file stays.
        const auto written = entry->last_write_time(ignored);
        if (!ignored && written <= writtenBefore) names.push_back(name);
    }
    return names;
}

}  // namespace kx
