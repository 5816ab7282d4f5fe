/*
 * Checks the extension lookup against a table of extensions and expected types, covering mixed
 * case, longer and shorter spellings, and the empty string.
 */
#include "shell/dropped_file_types.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(DroppedFileTypes, ExtensionsAreComparedWithoutCaseAndCutToTheKnownOnes) {
    struct Case {
        const char* extension;
        DroppedFileType type;
    };
    // ".jp" and ".kx" are beginnings of known extensions and must give None: only the known one
    // may be the shorter.
    const Case cases[] = {
        {".KXA", DroppedFileType::Document}, {".kxb", DroppedFileType::Parts},
        {".jpeg", DroppedFileType::Picture}, {".jpgx", DroppedFileType::Picture},  // ".jpg" takes it
        {".Png", DroppedFileType::Picture},  {".mpeg", DroppedFileType::Movie},
        {".asf", DroppedFileType::Movie},    {".midi", DroppedFileType::Sound},
        {".rmi", DroppedFileType::Sound},    {".html", DroppedFileType::Html},
        {".HTM", DroppedFileType::Html},     {".jp", DroppedFileType::None},
        {".txt", DroppedFileType::None},     {"", DroppedFileType::None},
        {".kx", DroppedFileType::None},
    };
    // The extension is added to the message to show which row failed.
    for (const Case& c : cases) EXPECT_EQ(DroppedFileTypeOf(c.extension), c.type) << c.extension;
}

}  // namespace
}  // namespace kx
