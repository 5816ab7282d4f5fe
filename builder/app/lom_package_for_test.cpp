/*
 * Writes one exported page, copies the LOM fixture under the caller's name and runs the package
 * tool over both.
 */
#include "lom_package_for_test.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "builder_test_support.h"
#include "kxsb_gui_test_support.h"
#include "path/path_codec.h"

namespace kx::sb::guitest {

std::string BuildLomPackage(const testing::RunFolder& root, const std::string& lomFixture, const std::string& lomName) {
    testing::ScratchFolder pages;
    test::ExportedPage page;
    page.fileName = "page1.htm";
    page.title = "P1";
    page.masteryScore = "80";
    const std::string pagePath = test::WriteExportedPage(pages, page);
    // The copy's name matters: the preview test expects it as the location on the metadata page.
    const std::string lom = PathText(root.Sub("lom")) + "/" + lomName;
    std::filesystem::copy_file(lomFixture, NativePath(lom), std::filesystem::copy_options::overwrite_existing);
    const std::string zip = PathText(root.Sub("out")) + "/course.zip";
    // A failed run marks the test failed without stopping it, so the path is returned either way.
    EXPECT_TRUE(RunPackageTool({"--title", "LOM", "--lom", lom, zip, pagePath}));
    return zip;
}

}  // namespace kx::sb::guitest
