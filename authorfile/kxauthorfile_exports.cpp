// The exports of libKXAuthorFile.so: each forwards to the library's one application object.
#include "kxauthorfile.h"

#include <string_view>

#include "kx_author_file_app.h"

namespace {

/// The one application object, made on the first call and destroyed with the library.
kx::CKXAuthorFileApp& TheFileApp() {
    // Every export reaches this same object, which is how files added by one call are still there
    // for the load and save calls after it. If construction throws, the next call tries again.
    static kx::CKXAuthorFileApp theFileApp;
    return theFileApp;
}

// A null pointer becomes an empty view, since building a string_view from null is undefined. The
// view borrows the caller's bytes and copies nothing.
std::string_view Text(const char* text) { return text ? std::string_view(text) : std::string_view(); }

/// Runs the work of one export. No exception leaves the library: memory running out makes the
/// export fail.
template <typename Work>
KXA_BOOL Guarded(Work&& work) noexcept {
    // The exports call TheFileApp() inside work, so a throw while the object is first built is
    // caught here too.
    try {
        return work() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

extern "C" {

KXA_BOOL AddKxaFile(const char* pszPath, uint32_t nPoints) {
    // Capturing by reference is sound because Guarded runs the lambda before this call returns.
    return Guarded([&] { return TheFileApp().AddKxaFile(Text(pszPath), nPoints); });
}

KXA_BOOL LoadKxaFiles(void) {
    return Guarded([] { return TheFileApp().LoadFiles(); });
}

void ReleaseKxaFiles(void) {
    (void)Guarded([] {
        // A throw here is dropped, as a void export has no result to report it with; the true
        // below only satisfies Guarded.
        TheFileApp().ReleaseFiles();
        return true;
    });
}

KXA_BOOL SaveHtmlFile(const char* pszName, KXA_BOOL bPreview, KXA_BOOL bShowRightWrong,
                      KXA_BOOL bChoicesAsCheckBoxes, KXA_BOOL bClickAreasAsRectangles) {
    return Guarded([&] {
        return TheFileApp().SaveHtmlFile(Text(pszName), bPreview, bShowRightWrong,
                                         bChoicesAsCheckBoxes, bClickAreasAsRectangles);
    });
}

KXA_BOOL SaveHtmlFileForDB(const char* pszName, KXA_BOOL bPreview, int nPage,
                           KXA_BOOL bShowRightWrong, KXA_BOOL bChoicesAsCheckBoxes,
                           KXA_BOOL bClickAreasAsRectangles) {
    return Guarded([&] {
        return TheFileApp().SaveHtmlFileForDB(Text(pszName), bPreview, nPage, bShowRightWrong,
                                              bChoicesAsCheckBoxes, bClickAreasAsRectangles);
    });
}

KXA_BOOL SaveHeaderFileForDB(const char* pszName, KXA_BOOL bPreview, unsigned char nScored,
                             int nQuestions, int nProjectType) {
    return Guarded([&] {
        return TheFileApp().SaveHeaderFileForDB(Text(pszName), bPreview, nScored, nQuestions,
                                                nProjectType);
    });
}

void SetProjectType(int nBrowser) {
    (void)Guarded([&] {
        TheFileApp().SetProjectType(nBrowser);
        return true;
    });
}

uint32_t GetFileVersion(void) {
    // Guarded would reduce the number to a flag, turning version 310 into 1, so this export has
    // its own try block.
    try {
        return TheFileApp().GetFileVersion();
    } catch (...) {
        // The caller cannot tell this from having no document loaded.
        return 0;
    }
}

void SetKxaMessageProc(KXA_MessageProc pfnProc, void* pContext) {
    (void)Guarded([&] {
        TheFileApp().SetMessageProc(pfnProc, pContext);
        return true;
    });
}

}  // extern "C"
