#include "document/staged_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <system_error>

#include "document/file_bytes.h"
#include "document/file_copy.h"
#include "document/kx_author_app.h"
#include "path/part_file_name.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// True when a file, a folder or a link bears path.
bool NameTaken(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

CStagedOutput::CStagedOutput(std::string_view folder) : m_folder(WithFinalSeparator(std::string(folder))) {}

CStagedOutput::~CStagedOutput() { RemoveOwnFiles(nullptr); }

bool CStagedOutput::Holds(std::string_view target) const {
    return NativePath(CKXAuthorApp::GetFolderPart(target)) == NativePath(m_folder);
}

std::filesystem::path CStagedOutput::Path(std::string_view name) const {
    return NativePath(m_folder + std::string(name));
}

CStagedOutput::File& CStagedOutput::Entry(std::string_view target, bool replaces) {
    const std::string name = CKXAuthorApp::GetFileName(target, false);
    auto file = std::ranges::find_if(m_files, [&](const File& f) { return f.name == name; });
    if (file == m_files.end()) {
        m_files.push_back(File{.name = name, .temporary = {}, .replaces = replaces});
        file = std::prev(m_files.end());
    } else if (file->written) {
        // Written again: the earlier bytes go.
        ::unlink(Path(file->temporary).c_str());
        file->written = false;
    }
    file->temporary = PartFileName(name);
    return *file;
}

std::string CStagedOutput::PathFor(std::string_view target) {
    File& file = Entry(target, NameTaken(NativePath(target)));
    file.written = true;
    return m_folder + file.temporary;
}

int CStagedOutput::Copy(const std::filesystem::path& source, std::string_view target, bool replace) {
    if (!replace && NameTaken(NativePath(target))) return EEXIST;
    // A folder of the name is never replaced: the copy fails now, before anything is written.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(NativePath(target), ec))) return EISDIR;
    File& file = Entry(target, replace);
    const int error = CopyIntoNewFile(source, Path(file.temporary));
    file.written = error == 0;
    return error;
}

StagedOutcome CStagedOutput::Commit(std::string_view last) {
    StagedOutcome outcome;
    // The last file goes to the end of the list, where the order puts it.
    const std::string lastName = CKXAuthorApp::GetFileName(last, false);
    std::stable_partition(m_files.begin(), m_files.end(), [&](const File& f) { return f.name != lastName; });
    std::vector<File> written;
    for (File& file : m_files) {
        if (file.written) written.push_back(file);
    }
    m_files = std::move(written);
    bool stopped = false;
    for (File* file : NamingOrder(m_files, [](const File& f) { return !f.replaces; })) {
        const std::filesystem::path temporary = Path(file->temporary);
        const std::filesystem::path target = Path(file->name);
        // A file that holds these very bytes already stays as it is.
        if (file->replaces && SameFileBytes(temporary, target)) continue;
        const int error = file->replaces ? (::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno)
                                         : RenameWithoutReplacing(temporary, target);
        // A new name that another save gave the very same bytes meanwhile (a support file of
        // the program) is as good as taken by this one.
        if (error == EEXIST && !file->replaces && SameFileBytes(temporary, target)) continue;
        if (error != 0) {
            outcome.failedName = file->name;
            outcome.error = error;
            stopped = true;
            break;
        }
        file->named = true;
        file->written = false;
        if (file->replaces) outcome.replaced.push_back(file->name);
    }
    if (!stopped) {
        outcome.replaced.clear();
        outcome.done = true;
        RemoveOwnFiles(&outcome.leftOver);
        return outcome;
    }
    // The new names this save made stay: another save into the folder may have found the very
    // bytes under one of them and be using it already. Only the temporary files go.
    for (const File& file : m_files) {
        if (file.named && !file.replaces) outcome.placed.push_back(file.name);
    }
    RemoveOwnFiles(&outcome.leftOver);
    return outcome;
}

void CStagedOutput::RemoveOwnFiles(std::vector<std::string>* leftOver) {
    for (File& file : m_files) {
        if (!file.written) continue;
        if (::unlink(Path(file.temporary).c_str()) != 0 && errno != ENOENT && leftOver != nullptr) {
            leftOver->push_back(file.temporary);
        }
        file.written = false;
    }
}

}  // namespace kx
