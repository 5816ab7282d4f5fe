// Writes the Web page of a sample material for one target browser into a folder, beside copies
// of the run-time page and the support images, for the browser check.
//   kx_sample_page FOLDER IE|NN [P2P|ANSWERS|MEDIA]
// P2P: the sample material's P2P page with its log-on; ANSWERS: the material of the answer
// forms; MEDIA: the material of the media blocks. The files of those two are made in
// FOLDER/media and copied beside the page by the Web save.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "document/kx_author_doc.h"
#include "pagegen/sample_material.h"
#include "path/path_codec.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string mode = argc == 4 ? argv[3] : "";
    if (argc < 3 || argc > 4 || (std::string(argv[2]) != "IE" && std::string(argv[2]) != "NN") ||
        (argc == 4 && mode != "P2P" && mode != "ANSWERS" && mode != "MEDIA")) {
        std::fprintf(stderr, "usage: kx_sample_page FOLDER IE|NN [P2P|ANSWERS|MEDIA]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const int browser = std::string(argv[2]) == "NN" ? kx::BROWSER_NETSCAPE : kx::BROWSER_IE;

    kx::SampleDocument sample(KX_PROGRAM_DIR, browser);
    kx::CKXAuthorDoc& doc = sample.doc;
    std::error_code ec;
    fs::create_directories(folder / "media", ec);
    const std::string media = kx::PathText(folder / "media") + "/";
    if ((mode == "ANSWERS" || mode == "MEDIA") && !kx::WriteSampleMediaFiles(media)) {
        std::fprintf(stderr, "cannot write the media files into %s\n", media.c_str());
        return 1;
    }
    if (mode == "ANSWERS") {
        kx::BuildAnswerMaterial(doc, media);
    } else if (mode == "MEDIA") {
        kx::BuildMediaMaterial(doc, media);
    } else {
        (void)kx::BuildSampleMaterial(doc);
    }
    doc.m_bOutP2P = mode == "P2P" ? 1 : 0;

    const std::string page = kx::PathText(folder / "sample.htm");
    doc.m_strOutputPath = page;
    if (doc.WriteMaterialPage(page, false, false) != 0) {
        for (const auto& call : sample.host.calls) std::fprintf(stderr, "%s\n", call.text.c_str());
        return 1;
    }
    // What a save puts beside a page: the run-time page and the support images.
    std::string error;
    if (!kx::CopyPageSupportFiles(KX_PROGRAM_DIR, folder, browser, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", page.c_str());
    return 0;
}
