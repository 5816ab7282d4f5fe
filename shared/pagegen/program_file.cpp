/*
 * Joins a support file's name to the application's program folder, or to the running executable's
 * folder when that is empty.
 */
#include "pagegen/program_file.h"

#include "document/kx_author_app.h"
#include "pagegen/program_folder.h"
#include "path/path_codec.h"

namespace kx {

std::string ProgramFilePath(const CKXAuthorApp& app, std::string_view name) {
    std::string folder = app.GetProgramFolder();
    if (folder.empty()) folder = PathText(ProgramFolder()) + "/";
    // No separator is added here, so the application's folder text must already end in one.
    return folder + std::string(name);
}

}  // namespace kx
