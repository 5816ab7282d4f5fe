#include "path/part_file_name.h"

#include "text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace kx {
namespace {

std::string J(const char8_t* utf8) { return ToCp932(reinterpret_cast<const char*>(utf8)); }

/// A name of a file waiting under its own name gives back the name it waits for, also one cut to
/// fit: as long as a file system allows in UTF-8, never ending in a blank it cut to, and known for
/// a cut one when read back.
TEST(PartFileName, GivesBackTheNameItWaitsFor) {
    std::string longJapanese = J(u8"写真") + std::string(60, 'x');
    for (int i = 0; i < 60; ++i) longJapanese += J(u8"あ");
    const std::string longWithBlank = std::string(236, 'a') + "  tail";  // cut in its blanks
    const std::string longBlanks = std::string(200, 'a') + std::string(60, ' ') + "x.gif";  // cut far into its blanks
    for (const std::string prefix : {".kxpart-", ".kxold-"}) {
        for (const std::string& name :
             {std::string("pic.gif"), J(u8"問題 1.htm"), longJapanese, longWithBlank, longBlanks}) {
            SCOPED_TRACE(prefix + name);
            const std::string file = PartFileName(name, prefix);
            EXPECT_LE(ToUtf8(file).size(), 255u);
            const std::optional<std::string> back = NameOfPartFile(file, prefix);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, PartFileRest(name, prefix));
            if (ToUtf8(prefix + "12345678-" + name).size() <= 255) {
                EXPECT_EQ(*back, name);
                EXPECT_FALSE(PartFileRestMayBeCut(*back, prefix));
            } else {
                // Read back, a cut name is known for one: it never passes for a whole shorter name.
                EXPECT_TRUE(PartFileRestMayBeCut(*back, prefix));
                EXPECT_FALSE(back->ends_with(' '));
            }
        }
    }
    // Drawn afresh: two names for one file differ.
    EXPECT_NE(PartFileName("pic.gif"), PartFileName("pic.gif"));
}

TEST(PartFileName, NamesOfAnotherShapeAreNone) {
    for (const char* file : {"pic.gif", ".kxold-pic.gif", ".kxold-abcd1234pic.gif", ".kxold-ABCD1234-pic.gif",
                             ".kxold-abcd123-pic.gif", ".kxold-abcd1234-", ".kxpart-abcd1234-pic.gif"}) {
        EXPECT_FALSE(NameOfPartFile(file, ".kxold-").has_value()) << file;
    }
    EXPECT_EQ(NameOfPartFile(".kxold-abcd1234-pic.gif", ".kxold-"), "pic.gif");
}

}  // namespace
}  // namespace kx
