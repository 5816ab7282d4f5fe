/*
 * Carries the files of a save through renames within one folder. AddPage hands out staged paths,
 * and Publish moves those files to their final names, setting older files aside and logging each
 * rename in m_moves. Then either Restore plays that log backwards, or Finish drops it and deletes
 * what was set aside. The destructor deletes only files still under staged names, so it neither
 * takes back a published save nor clears the files set aside.
 */
#include "database/db_staged_pages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>

#include "database/db_page_paths.h"
#include "database/db_text_rules.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"

namespace kx {
namespace {

constexpr const char* kExtensions[] = {".kxa", ".htm"};

/// A tag that no other save of this or another computer sharing the folder is likely to use.
std::string MakeTag() {
    std::random_device random;
    char text[64];
    std::snprintf(text, sizeof text, "~kxa_%ld_%08x", static_cast<long>(::getpid()), static_cast<unsigned>(random()));
    return text;
}

std::string FailureLine(const std::filesystem::path& path, const std::error_code& error) {
    char code[32];
    std::snprintf(code, sizeof code, " (%d)", error.value());
    return PathText(path) + code;
}

// Links are not followed, so a dangling link counts as present and is set aside too. A status that
// cannot be read also counts as present.
bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

}  // namespace

DbStagedPages::DbStagedPages(std::string folder) : m_folder(std::move(folder)), m_tag(MakeTag()) {}

DbStagedPages::~DbStagedPages() { RemoveStaged(); }

std::string DbStagedPages::StagedName(std::size_t page, const char* extension) const {
    return m_tag + "_" + std::to_string(page) + extension;
}

// The "_old_" part keeps these names apart from the staged ones, so RemoveStaged never deletes an
// older file waiting to be put back.
std::string DbStagedPages::SetAsideName(std::size_t page, const char* extension) const {
    return m_tag + "_old_" + std::to_string(page) + extension;
}

// Creates no file. The page is counted at once, so RemoveStaged also covers one that was only
// partly written.
std::string DbStagedPages::AddPage() { return JoinDbPath(m_folder, StagedName(m_pageCount++, ".kxa")); }

bool DbStagedPages::Publish(const std::vector<std::string>& names, std::string& failure) {
    m_moves.clear();
    m_setAside.clear();
    m_published.clear();
    const auto fail = [&](const std::string& what) {
        failure = what;
        UndoMoves();
        m_setAside.clear();
        m_published.clear();
        return false;
    };
    if (names.size() != m_pageCount) return fail(m_folder);
    for (std::size_t page = 0; page < names.size(); ++page) {
        // Checked page by page: a bad second name undoes the moves already made for the first
        // page.
        if (!IsPlainFileNameText(names[page])) return fail(names[page]);
        for (const char* extension : kExtensions) {
            const std::string name = CKXAuthorApp::ChangeExtension(names[page], extension);
            const std::filesystem::path target = NativePath(JoinDbPath(m_folder, name));
            const std::filesystem::path staged = NativePath(JoinDbPath(m_folder, StagedName(page, extension)));
            std::error_code error;
            // A POSIX rename silently replaces an existing target, which would leave UndoMoves
            // nothing to bring back.
            if (Exists(target)) {
                const std::filesystem::path aside = NativePath(JoinDbPath(m_folder, SetAsideName(page, extension)));
                std::filesystem::rename(target, aside, error);
                if (error) return fail(JoinDbPath(m_folder, name));
                m_moves.push_back({target, aside});
                m_setAside.push_back(aside);
            }
            std::filesystem::rename(staged, target, error);
            if (error) return fail(JoinDbPath(m_folder, name));
            m_moves.push_back({staged, target});
            m_published.push_back(name);
        }
    }
    return true;
}

std::vector<std::string> DbStagedPages::UndoMoves() {
    std::vector<std::string> failed;
    // Newest first, because a replaced page logged target to aside, then staged to target. The new
    // file must leave the target before the old one returns to it.
    for (auto move = m_moves.rbegin(); move != m_moves.rend(); ++move) {
        std::error_code error;
        std::filesystem::rename(move->to, move->from, error);
        if (error) failed.push_back(FailureLine(move->from, error));
    }
    m_moves.clear();
    return failed;
}

std::vector<std::string> DbStagedPages::Restore() {
    // Published pages go back to their staged names, where the destructor removes them.
    std::vector<std::string> failed = UndoMoves();
    m_setAside.clear();
    m_published.clear();
    return failed;
}

std::vector<std::string> DbStagedPages::Finish(const std::vector<std::string>& leftovers) {
    m_moves.clear();
    std::vector<std::string> names;
    for (const std::filesystem::path& aside : m_setAside) names.push_back(PathText(aside.filename()));
    for (const std::string& name : leftovers) {
        // A file already gone is no leftover; a name that is not a plain file name is never
        // removed and is listed.
        const bool present = !IsPlainFileNameText(name) || Exists(NativePath(JoinDbPath(m_folder, name)));
        // With "a.kxa" published, the leftovers "a.kxa", "b.kxa", "b.kxa" add only one "b.kxa", if
        // it exists.
        if (present && std::find(m_published.begin(), m_published.end(), name) == m_published.end() &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    m_setAside.clear();
    return RemoveDetailFiles(m_folder, names);
}

void DbStagedPages::RemoveStaged() {
    for (std::size_t page = 0; page < m_pageCount; ++page) {
        for (const char* extension : kExtensions) {
            std::error_code ignored;
            std::filesystem::remove(NativePath(JoinDbPath(m_folder, StagedName(page, extension))), ignored);
        }
    }
}

}  // namespace kx
