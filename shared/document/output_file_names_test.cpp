#include "document/output_file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/scratch_folder.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(OutputFileNames, EachFileGetsOneNameAndNoTwoFilesShareOne) {
    COutputFileNames names;
    names.Reserve("lesson.htm", "/out/lesson.htm");
    names.Reserve("KXASound.gif", "/program/KXASound.gif");
    struct Case {
        const char* source;
        const char* name;
    } cases[] = {
        {"/a/pic.jpg", "pic.jpg"},
        {"/b/pic.jpg", "pic2.jpg"},      // another file of that name
        {"/a/pic.jpg", "pic.jpg"},       // the same file again
        {"/a/./x/../pic.jpg", "pic.jpg"},  // the same file, written otherwise
        {"/c/PIC.JPG", "PIC3.JPG"},      // letter case does not tell names apart
        {"/d/pic2.jpg", "pic22.jpg"},    // its own name was given away
        {"/e/lesson.htm", "lesson2.htm"},  // the page's name is the page's
        {"/program/KXASound.gif", "KXASound.gif"},  // the support file itself
        {"/f/kxasound.gif", "kxasound2.gif"},
        {"/g/noext", "noext"},
        {"/h/noext", "noext2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(names.NameFor(c.source), c.name);
    }
}

TEST(OutputFileNames, AFileIsPlacedOnceAndAClearStartsAfresh) {
    testing::ScratchFolder folder;
    const std::string a = folder.Text() + "pic.jpg";
    std::ofstream(NativePath(a)) << "A";
    fs::create_directory(NativePath(folder.Text() + "link"));
    fs::create_symlink(NativePath(a), NativePath(folder.Text() + "link/pic.jpg"));

    COutputFileNames names;
    names.Reserve("page.htm", "");
    EXPECT_TRUE(names.FirstPlacement(a));
    EXPECT_FALSE(names.FirstPlacement(a));
    // One file reached through a link keeps its one name and is not placed again.
    EXPECT_EQ(names.NameFor(folder.Text() + "link/pic.jpg"), "pic.jpg");
    EXPECT_FALSE(names.FirstPlacement(folder.Text() + "link/pic.jpg"));
    EXPECT_EQ(names.NameFor("/elsewhere/page.htm"), "page2.htm");

    names.Clear();
    EXPECT_EQ(names.NameFor("/elsewhere/page.htm"), "page.htm");
    EXPECT_TRUE(names.FirstPlacement(a));
}

}  // namespace
}  // namespace kx
