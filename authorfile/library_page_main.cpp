// Writes the complete page of the material of the answer forms through libKXAuthorFile.so, from
// a saved page file of the given version, into a folder beside copies of the run-time page and
// the support images, for the browser check.
//   kx_authorfile_page FOLDER IE|NN VERSION
// The media files and the page file lie in FOLDER; the page names the files by their bare names.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "author_file_library.h"
#include "document/test_document.h"
#include "page_file_test_support.h"
#include "pagegen/sample_material.h"
#include "path/path_codec.h"

namespace {

void PrintMessage(const char* text, int /*icon*/, void* /*context*/) {
    std::fprintf(stderr, "message: %s\n", text);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 4 || (std::string(argv[2]) != "IE" && std::string(argv[2]) != "NN")) {
        std::fprintf(stderr, "usage: kx_authorfile_page FOLDER IE|NN VERSION\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    const int browser = std::string(argv[2]) == "NN" ? kx::BROWSER_NETSCAPE : kx::BROWSER_IE;
    const std::int32_t version = std::stoi(argv[3]);

    const std::string folderText = kx::PathText(folder) + "/";
    if (!kx::WriteSampleMediaFiles(folderText)) {
        std::fprintf(stderr, "cannot write the media files into %s\n", folderText.c_str());
        return 1;
    }
    kx::testing::TestDocument material;
    material.doc.m_materialStrings = kx::CKXAuthorDoc::DefaultMaterialStrings();
    kx::BuildAnswerMaterial(material.doc, folderText);
    const std::string pageFile = folderText + "answers.kxa";
    if (!kx::testing::WritePageFile(material.doc, version, pageFile)) {
        std::fprintf(stderr, "cannot write %s\n", pageFile.c_str());
        return 1;
    }

    std::string error;
    const auto library = kx::AuthorFileLibrary::Load(KX_AUTHORFILE_LIBRARY, error);
    if (!library) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    library->SetKxaMessageProc(&PrintMessage, nullptr);
    library->SetProjectType(browser);
    const bool written = library->AddKxaFile(pageFile.c_str(), 0) == 1 &&
                         library->LoadKxaFiles() == 1 &&
                         library->SaveHtmlFile("sample.htm", 0, 1, 0, 0) == 1;
    library->ReleaseKxaFiles();
    if (!written) {
        std::fprintf(stderr, "the library wrote no page from %s\n", pageFile.c_str());
        return 1;
    }
    // What a save puts beside a page: the run-time page and the support images.
    if (!kx::CopyPageSupportFiles(KX_PROGRAM_DIR, folder, browser, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", kx::PathText(folder / "sample.htm").c_str());
    return 0;
}
