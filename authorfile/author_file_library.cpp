/*
 * Opens the shared library at run time and fills the object's function pointers from its exports.
 * Load passes the handle to an object at once, then has Bind look up each name; a failure in
 * either step yields null and a reason. The pointers lead into the loaded code, so they must not
 * be called after the object is destroyed.
 */
#include "author_file_library.h"

#include <dlfcn.h>

#include "pagegen/program_folder.h"

namespace kx {
namespace {

constexpr const char* kLibraryFileName = "libKXAuthorFile.so";

/// Binds one export by its name.
template <class Fn>
bool BindExport(void* handle, const char* name, Fn& out, std::string& error) {
    // Clears any older loader message, so that the one read below belongs to this lookup.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        const char* reason = dlerror();
        error = reason ? reason : std::string(name) + ": not exported";
        return false;
    }
    // The type comes from the declaration in the library's header; nothing compares it with the
    // export, so both must change together.
    out = reinterpret_cast<Fn>(symbol);
    return true;
}

}  // namespace

std::filesystem::path AuthorFileLibrary::DefaultPath() { return ProgramFolder() / kLibraryFileName; }

std::unique_ptr<AuthorFileLibrary> AuthorFileLibrary::Load(const std::filesystem::path& path,
                                                           std::string& error) {
    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + path.string();
        return nullptr;
    }
    std::unique_ptr<AuthorFileLibrary> library(new AuthorFileLibrary(handle));
    // The object already owns the handle, so returning null here also closes the library.
    if (!library->Bind(error)) return nullptr;
    return library;
}

AuthorFileLibrary::~AuthorFileLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

bool AuthorFileLibrary::Bind(std::string& error) {
    // The chain stops at the first missing export, leaving its reason in error.
    return BindExport(handle_, "AddKxaFile", AddKxaFile, error) &&
           BindExport(handle_, "LoadKxaFiles", LoadKxaFiles, error) &&
           BindExport(handle_, "ReleaseKxaFiles", ReleaseKxaFiles, error) &&
           BindExport(handle_, "SaveHtmlFile", SaveHtmlFile, error) &&
           BindExport(handle_, "SaveHtmlFileForDB", SaveHtmlFileForDB, error) &&
           BindExport(handle_, "SaveHeaderFileForDB", SaveHeaderFileForDB, error) &&
           BindExport(handle_, "SetProjectType", SetProjectType, error) &&
           BindExport(handle_, "GetFileVersion", GetFileVersion, error) &&
           BindExport(handle_, "SetKxaMessageProc", SetKxaMessageProc, error);
}

}  // namespace kx
