// The HTML page beside each page file of a DB material, written by the database output library
// libKXAuthorFile.so, which the program loads from its folder when it first needs it.
#include <map>
#include <memory>
#include <string>

#include "author_file_library.h"
#include "database/db_material_texts.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// The library's messages for the author go to the host of the program.
void ForwardLibraryMessage(const char* text, int icon, void* context) {
    static const MessageIcon icons[] = {MessageIcon::None, MessageIcon::Information, MessageIcon::Exclamation,
                                        MessageIcon::Error, MessageIcon::Question};
    const MessageIcon shown = icon >= 0 && icon < 5 ? icons[icon] : MessageIcon::None;
    static_cast<DocumentHost*>(context)->ShowMessage(text != nullptr ? text : "", shown);
}

/// The library of the program folder, loaded once and kept for the rest of the run; null, after
/// a message with the loader's reason, when it cannot be loaded.
AuthorFileLibrary* LoadedLibrary(CKXAuthorApp& app) {
    static std::map<std::filesystem::path, std::unique_ptr<AuthorFileLibrary>> loaded;
    const std::string folder = app.GetProgramFolder();
    const std::filesystem::path path = folder.empty() ? AuthorFileLibrary::DefaultPath()
                                                      : NativePath(folder) / "libKXAuthorFile.so";
    std::unique_ptr<AuthorFileLibrary>& library = loaded[path];
    if (!library) {
        std::string error;
        library = AuthorFileLibrary::Load(path, error);
        if (!library) {
            app.Host().ShowMessage(MSG_DB_LIBRARY_MISSING + PathText(std::filesystem::path(error)), MessageIcon::Error);
            return nullptr;
        }
    }
    return library.get();
}

}  // namespace

bool CKXAuthorDoc::WriteDbPageHtml(std::string_view pageFilePath, bool bHeader, int questionScore,
                                   int pageNumber, int projectType, int targetBrowser) {
    AuthorFileLibrary* library = LoadedLibrary(*m_pApp);
    if (library == nullptr) return false;
    library->SetKxaMessageProc(&ForwardLibraryMessage, &m_pApp->Host());
    const std::string page(pageFilePath);
    const std::string outName = CKXAuthorApp::GetFileName(CKXAuthorApp::ChangeExtension(page, ".htm"), false);

    library->SetProjectType(targetBrowser);
    bool ok = library->AddKxaFile(page.c_str(), static_cast<std::uint32_t>(questionScore)) != 0 &&
              library->LoadKxaFiles() != 0;
    if (ok && bHeader) {
        const int questions = CountItemsOfKind(ITEM_QUESTION);
        RootRecord root;
        GetRootRecord(0, root);
        const bool scored = CountFlaggedAnswers() != 0 || (root.ShowRightWrong == 1 && questions > 0);
        ok = library->SaveHeaderFileForDB(outName.c_str(), 0, scored ? 1 : 0, questions, projectType) != 0;
    } else if (ok) {
        RootRecord root;
        GetRootRecord(0, root);
        ok = library->SaveHtmlFileForDB(outName.c_str(), 0, pageNumber, root.ShowRightWrong == 1 ? 1 : 0,
                                        root.AllCheckBoxes == 1 ? 1 : 0, root.ClickAreaRectangles == 1 ? 1 : 0) != 0;
    }
    library->ReleaseKxaFiles();
    library->SetKxaMessageProc(nullptr, nullptr);
    return ok;
}

}  // namespace kx
