#include "database/db_save_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>

#include "archive/save_leftovers.h"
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
    : m_folder(std::move(folder)), m_onStep(std::move(onStep)), m_claim(m_folder) {}

DbSavePages::~DbSavePages() {
    if (m_kept) return;
    // Every name taken is this save's: the page written or the empty file that held the name.
    // A file that is no longer the one this save left there (another save took the name once
    // its file was gone) is not this save's to remove; the page being written when the save
    // stopped is.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        for (std::size_t e = 0; e < std::size(kExtensions); ++e) {
            const std::string path = JoinDbPath(m_folder, CKXAuthorApp::ChangeExtension(m_names[i], kExtensions[e]));
            const std::optional<DbFileMark>& mark = m_marks[i][e];
            if (mark && MarkOfFile(path, mark->digest != 0) != mark) continue;
            std::error_code ignored;
            std::filesystem::remove(NativePath(path), ignored);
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
        const std::filesystem::path html = NativePath(JoinDbPath(m_folder, base + ".htm"));
        if (Exists(page) || Exists(html)) continue;
        // Claimed before it is made: no other save's clean-up can see the file unclaimed.
        error = m_claim.Claim(base + ".kxa");
        if (error != 0) return false;
        error = CreateExclusively(page);
        if (error == EEXIST) m_claim.Unclaim(base + ".kxa");
        if (error == EEXIST) continue;
        if (error != 0) return false;
        error = CreateExclusively(html);
        if (error == 0) {
            m_names.push_back(base + ".kxa");
            m_marks.push_back({MarkOfFile(JoinDbPath(m_folder, base + ".kxa"), false),
                               MarkOfFile(JoinDbPath(m_folder, base + ".htm"), false)});
            return true;
        }
        std::error_code ignored;
        std::filesystem::remove(page, ignored);  // created by this call: no other save has it
        m_claim.Unclaim(base + ".kxa");
        if (error != EEXIST) return false;
    }
    error = EEXIST;
    return false;
}

std::string DbSavePages::AddPage() {
    if (m_added >= m_names.size()) return {};
    m_marks[m_added] = {};  // being written: the files are this save's, whatever they are
    return JoinDbPath(m_folder, m_names[m_added++]);
}

void DbSavePages::PageWritten() {
    if (m_added > 0) {
        const std::size_t i = m_added - 1;
        for (std::size_t e = 0; e < std::size(kExtensions); ++e) {
            m_marks[i][e] = MarkOfFile(JoinDbPath(m_folder, CKXAuthorApp::ChangeExtension(m_names[i], kExtensions[e])), true);
        }
    }
    if (m_onStep) m_onStep(DbSaveStep::PageWritten);
}

std::string DbSavePages::FirstFileNotAsWritten() const {
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        for (std::size_t e = 0; e < std::size(kExtensions); ++e) {
            const std::string name = CKXAuthorApp::ChangeExtension(m_names[i], kExtensions[e]);
            const std::optional<DbFileMark>& mark = m_marks[i][e];
            // A page never written whole, or a mark that could not be read, is no proof.
            if (i >= m_added || !mark || MarkOfFile(JoinDbPath(m_folder, name), true) != mark) return name;
        }
    }
    return {};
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

std::optional<std::string> PageOfTempFile(std::string_view name) {
    if (const std::optional<SaveTemporaryName> save = ReadSaveTemporaryName(name)) return save->name;
    // "." + the file + "." + the six characters of mkstemp, as the earlier versions named it.
    constexpr std::size_t kMarkLength = 6;
    if (name.size() < 2 + kMarkLength || name.front() != '.' || name[name.size() - kMarkLength - 1] != '.') {
        return std::nullopt;
    }
    const std::string_view mark = name.substr(name.size() - kMarkLength);
    if (!AllOf(mark, [](char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); })) {
        return std::nullopt;
    }
    return std::string(name.substr(1, name.size() - kMarkLength - 2));
}

bool IsPageTempFileOfCategory(std::string_view name, std::string_view code) {
    const std::optional<std::string> page = PageOfTempFile(name);
    return page && IsPageFileOfCategory(*page, code);
}

std::vector<std::string> AbandonedFilesOfCategory(const std::string& folder, std::string_view code) {
    std::vector<std::string> names, claimFiles;
    const auto writtenBefore = std::filesystem::file_time_type::clock::now() - kAbandonedPageAge;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_directory(ignored)) continue;
        const std::string name = PathText(entry->path().filename());
        const bool claimFile = IsSaveClaimFileName(name);
        if (!claimFile && !IsPageFileOfCategory(name, code) && !IsPageTempFileOfCategory(name, code) &&
            !IsCopyTemporaryFileName(name)) {
            continue;
        }
        // A time that cannot be read is no proof of age: the file stays.
        const auto written = entry->last_write_time(ignored);
        if (ignored || written > writtenBefore) continue;
        (claimFile ? claimFiles : names).push_back(name);
    }
    // Read after the folder: every page file listed was claimed before it was made.
    const DbSaveClaims claims = ReadSaveClaims(folder);
    if (claims.unknown) return {};
    std::vector<std::string> abandoned;
    for (const std::string& name : names) {
        // The page file a temporary file is written for.
        const std::string page = PageOfTempFile(name).value_or(name);
        if (!IsCopyTemporaryFileName(name) &&
            CDbMaterialTables::ContainsNoCase(claims.claimed, CKXAuthorApp::ChangeExtension(page, ".kxa"))) {
            continue;
        }
        abandoned.push_back(name);
    }
    for (const std::string& name : claimFiles) {
        if (CDbMaterialTables::ContainsNoCase(claims.over, name)) abandoned.push_back(name);
    }
    return abandoned;
}

}  // namespace kx
