// The preview and Web pages of a small material, byte for byte against pages kept in testdata
// (code page 932, CR LF). After a deliberate change of the templates or writers, run the test
// with KX_UPDATE_GOLDEN=1 to write the pages anew, and read the difference before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace kx::testing
