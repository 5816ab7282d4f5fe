// libKXAuthorFile.so as the program uses it: loaded at run time from the program's folder, its
// exports bound by name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "kxauthorfile.h"

namespace kx {

/// One loaded copy of the library with its exports. The library's state (its document and file
/// list) is shared by every holder of the same copy; unloading it drops that state.
class AuthorFileLibrary {
public:
    /// The library file beside the running program.
    [[nodiscard]] static std::filesystem::path DefaultPath();
    /// Loads the library at path and binds its exports; null, with the loader's reason in
    /// error, when it cannot be loaded or lacks an export.
    [[nodiscard]] static std::unique_ptr<AuthorFileLibrary> Load(const std::filesystem::path& path,
                                                                 std::string& error);
    ~AuthorFileLibrary();
    AuthorFileLibrary(const AuthorFileLibrary&) = delete;
    AuthorFileLibrary& operator=(const AuthorFileLibrary&) = delete;

    decltype(&::AddKxaFile) AddKxaFile = nullptr;
    decltype(&::LoadKxaFiles) LoadKxaFiles = nullptr;
    decltype(&::ReleaseKxaFiles) ReleaseKxaFiles = nullptr;
    decltype(&::SaveHtmlFile) SaveHtmlFile = nullptr;
    decltype(&::SaveHtmlFileForDB) SaveHtmlFileForDB = nullptr;
    decltype(&::SaveHeaderFileForDB) SaveHeaderFileForDB = nullptr;
    decltype(&::SetProjectType) SetProjectType = nullptr;
    decltype(&::GetFileVersion) GetFileVersion = nullptr;
    decltype(&::SetKxaMessageProc) SetKxaMessageProc = nullptr;

private:
    explicit AuthorFileLibrary(void* handle) : handle_(handle) {}
    /// Binds every export; false, with the reason in error, when one is missing.
    bool Bind(std::string& error);

    void* handle_;
};

}  // namespace kx
