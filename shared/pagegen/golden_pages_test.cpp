// The preview and Web pages of small materials, byte for byte against pages kept in testdata
// (code page 932, CR LF): the sample material, the material of the answer forms and that of the
// media, HTML, link and control blocks. After a deliberate change of the templates or writers, run the test
// with KX_UPDATE_GOLDEN=1 to write the pages anew, and read the difference before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <fstream>

#include "pagegen/page_writer_test_support.h"
#include "pagegen/sample_material.h"

namespace kx::testing {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(KX_PAGEGEN_TESTDATA) / "golden";

/// The sample material on the delivered templates.
struct GoldenMaterial : PageDocument {
    GoldenMaterial() : sample(BuildSampleMaterial(doc)) {}
    SampleMaterial sample;
};

void ExpectGolden(const std::string& page, const char* name) {
    const std::filesystem::path file = kGolden / name;
    if (std::getenv("KX_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(kGolden);
        std::ofstream(file, std::ios::binary) << page;
        return;
    }
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file << " is missing; write it with KX_UPDATE_GOLDEN=1";
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(page, golden) << "the page differs from " << file;
}

TEST(GoldenPages, ThePreviewInsideTheProgram) {
    GoldenMaterial m;
    m.app.m_bMatchTree = 1;
    m.doc.m_posCurrentItem = m.At(0);
    ExpectGolden(m.WritePreview(), "preview_ie.htm");
}

TEST(GoldenPages, ThePreviewOfAQuestion) {
    GoldenMaterial m;
    m.app.m_bMatchTree = 1;
    m.doc.m_posCurrentItem = m.sample.sentence1;
    ExpectGolden(m.WritePreview(), "preview_question_ie.htm");
}

TEST(GoldenPages, TheWebPageForInternetExplorer) {
    GoldenMaterial m;
    m.SetOutput(false, false, false, false);
    ExpectGolden(m.WritePage("web.htm"), "web_ie.htm");
}

TEST(GoldenPages, TheWebPageForNetscape) {
    GoldenMaterial m;
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    m.SetOutput(false, false, false, false);
    ExpectGolden(m.WritePage("web.htm"), "web_nn.htm");
}

/// The material of the answer forms, its click figure in media/ of the scratch folder. Its
/// hidden numbers take their random digits from the runtime library's generator as a fresh
/// program finds it (never seeded).
struct GoldenAnswers : PageDocument {
    GoldenAnswers() {
        const std::string media = folder.Text() + "media/";
        EXPECT_TRUE(WriteSampleMediaFiles(media));
        BuildAnswerMaterial(doc, media);
        std::srand(1);
    }
};

TEST(GoldenPages, TheAnswerFormsForInternetExplorer) {
    GoldenAnswers m;
    m.SetOutput(false, false, false, false);
    ExpectGolden(m.WritePage("answers.htm"), "answers_ie.htm");
}

// The hyperlink answer keeps its key, without its link.
TEST(GoldenPages, TheAnswerFormsForNetscape) {
    GoldenAnswers m;
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    m.SetOutput(false, false, false, false);
    ExpectGolden(m.WritePage("answers.htm"), "answers_nn.htm");
}

/// The media material, its files in media/ of the scratch folder: the Web page names them by
/// their bare names, so the page does not depend on the folder.
struct GoldenMedia : PageDocument {
    GoldenMedia() {
        const std::string media = folder.Text() + "media/";
        EXPECT_TRUE(WriteSampleMediaFiles(media));
        BuildMediaMaterial(doc, media);
    }
};

TEST(GoldenPages, TheMediaBlocksForInternetExplorer) {
    GoldenMedia m;
    m.SetOutput(false, false, false, false);
    ExpectGolden(m.WritePage("media.htm"), "media_ie.htm");
}

// No movie player, sound icon or control on a Netscape page.
TEST(GoldenPages, TheMediaBlocksForNetscape) {
    GoldenMedia m;
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    m.SetOutput(false, false, false, false);
    ExpectGolden(m.WritePage("media.htm"), "media_nn.htm");
}

}  // namespace
}  // namespace kx::testing
