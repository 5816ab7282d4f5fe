/*
 * Checks what happens to picture files and click areas when a document is turned into pages. Image
 * links in HTML text are shortened to bare names while their full paths are collected, captured
 * pictures are copied beside the document and their records pointed at the copies, and click areas
 * are scaled to the size a figure is shown at. The copy tests each build a fresh CapturedImages,
 * because copying changes both the scratch files and the picture records.
 */
#include <gtest/gtest.h>

#include "pagegen/click_area_entry.h"
#include "pagegen/page_writer_test_support.h"

namespace kx::testing {
namespace {

using Doc = CKXAuthorDoc;

TEST(OutputFiles, ImageReferencesInHtmlPointAtCopiesBesideThePage) {
    struct Case {
        const char* what;
        std::string html;
        std::string converted;
        std::vector<std::string> files;
    };
    // In the rows where the scan stops early, b.gif is already a bare name, so the HTML would look
    // the same either way; the empty file list is what proves that the later tag was not reached.
    const Case cases[] = {
        {"two images",
         "<p><IMG SRC=\"C:\\pics\\A.gif\" alt=x> and <img  src = \"b/c.png\"></p>",
         "<p><IMG SRC=\"A.gif\" alt=x> and <img  src = \"c.png\"></p>",
         {"C:\\pics\\A.gif", "b/c.png"}},
        {"a file URL with blanks",
         "<img src=\"file:///C:/My%20Pictures/a%20b.jpg\">",
         "<img src=\"a%20b.jpg\">",
         {"C:/My Pictures/a b.jpg"}},
        {"single quotes stop the scan, later tags stay",
         "<img src='a.gif'><img src=\"b.gif\">", "<img src='a.gif'><img src=\"b.gif\">", {}},
        {"an empty source stops the scan", "<img src=\"\"><img src=\"b.gif\">",
         "<img src=\"\"><img src=\"b.gif\">", {}},
        {"img followed by a letter is no image", "<imgx src=\"a.gif\"><img\tsrc=\"b.gif\">",
         "<imgx src=\"a.gif\"><img\tsrc=\"b.gif\">", {"b.gif"}},
        {"other tags and text", "<b>bold</b> <a href=\"x.htm\">x</a>",
         "<b>bold</b> <a href=\"x.htm\">x</a>", {}},
        {"an unclosed tag ends the scan", "<img src=\"a.gif\"", "<img src=\"a.gif\"", {}},
        {"an attribute before the source with the same text stays", "<img alt=\"p/a.gif\" src=\"p/a.gif\">",
         "<img alt=\"p/a.gif\" src=\"a.gif\">", {"p/a.gif"}},
    };
    PageDocument m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The conversion edits its argument in place, so it gets a copy of the row's text, and a
        // new list per row keeps earlier paths out of the comparison.
        std::string html = c.html;
        std::vector<std::string> files;
        m.doc.ConvertHtmlFileLinks(html, files);
        EXPECT_EQ(html, c.converted);
        EXPECT_EQ(files, c.files);
    }
}

// The blank escape %20 is decoded, but %41 stays as written although it stands for the letter A.
// An upper-case prefix or an http address comes back unchanged, escapes included.
TEST(OutputFiles, FileUrlsBecomePaths) {
    EXPECT_EQ(Doc::FileUrlToPath("file:///C:/a%20b/c%20d.gif"), "C:/a b/c d.gif");
    EXPECT_EQ(Doc::FileUrlToPath("file:///x%41.gif"), "x%41.gif");
    EXPECT_EQ(Doc::FileUrlToPath("FILE:///C:/a%20b.gif"), "FILE:///C:/a%20b.gif");
    EXPECT_EQ(Doc::FileUrlToPath("http://host/a%20b.gif"), "http://host/a%20b.gif");
}

/// A document whose "My Documents" and "My Pictures" are scratch folders, with two captured
/// pictures of the same name (in the image folder and below it) and one picture elsewhere.
struct CapturedImages : PageDocument {
    CapturedImages() {
        app.SetMyDocumentsFolder(folder.Text() + "docs");
        app.SetMyPicturesFolder(folder.Text() + "pictures");
        // The two base folders have to be set before this call, as the image folder is asked for
        // here and used for the pictures below. Names are appended to it directly, so it has to
        // end with a separator.
        app.GetImageFolder(imageFolder);
        AddRoot("I");
        first = AddImage(MakeIn(imageFolder, "cap.jpg", "one"), 1);
        second = AddImage(MakeIn(imageFolder, "sub/cap.jpg", "two"), 0);
        third = AddImage(MakeIn(imageFolder, "cap2.jpg", "three"), 0);
        AddImage(folder.MakeFile("elsewhere/e.jpg"), 1);
        AddImage(imageFolder + "gone.jpg", 1);  // counted, but there is nothing to copy
        // The document file itself is not created here; the copies only need its folder, which
        // comes into being with the next line. The cap.jpg placed there forces the first copy to
        // look for another name.
        documentPath = folder.Text() + "work/doc.kxa";
        folder.MakeFile("work/cap.jpg", "already there");
    }
    std::string MakeIn(const std::string& base, const std::string& name, const std::string& bytes) {
        const std::string path = base + name;
        std::filesystem::create_directories(NativePath(path).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(NativePath(path), std::ios::binary) << bytes;
        return path;
    }
    ItemPosition AddImage(const std::string& path, int local) {
        ItemPosition node = Add(ITEM_IMAGE, 1);
        ImageRecord record;
        record.Path = path;
        record.FileIsLocal = local;
        doc.SetImageRecord(node->RecordIndex, record);
        return node;
    }
    // Reads the record from the document again on each call, so it shows the path a copy has just
    // stored rather than the one AddImage was given.
    std::string PathOf(ItemPosition node) {
        ImageRecord record;
        doc.GetImageRecord(node->RecordIndex, record);
        return record.Path.str();
    }
    std::string imageFolder, documentPath;
    ItemPosition first, second, third;
};

TEST(OutputFiles, CapturedPicturesAreCountedAndMovedBesideTheDocument) {
    CapturedImages m;
    EXPECT_EQ(m.doc.CountTempImageFiles(false), 3);  // cap.jpg, cap2.jpg and gone.jpg
    EXPECT_EQ(m.doc.CountTempImageFiles(true), 2);

    int copied = 0;
    EXPECT_TRUE(m.doc.CopyTempImageFiles(m.documentPath, &copied));
    // Three pictures were counted but two are copied: gone.jpg has no file behind it, and that is
    // passed over without making the call fail.
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(m.PathOf(m.first), m.folder.Text() + "work/cap2.jpg");  // cap.jpg was taken
    // The expected names depend on order. The first picture takes cap2.jpg by adding 2 to its
    // stem, so the third finds its own name in use and adds 2 to cap2, giving cap22.jpg.
    EXPECT_EQ(m.PathOf(m.third), m.folder.Text() + "work/cap22.jpg");  // and so was cap2.jpg
    EXPECT_EQ(m.PathOf(m.second), m.imageFolder + "sub/cap.jpg");  // not in the image folder
    EXPECT_EQ(m.Read("work/cap.jpg"), "already there");
    EXPECT_EQ(m.Read("work/cap2.jpg"), "one");
    EXPECT_EQ(m.Read("work/cap22.jpg"), "three");
    // The two copied pictures now point into the work folder and no longer count; gone.jpg keeps
    // its old path and is the one left.
    EXPECT_EQ(m.doc.CountTempImageFiles(false), 1);
}

TEST(OutputFiles, ANameThatAnotherProgramTakesMeanwhileIsNeitherRemovedNorReplaced) {
    // A name that looks free until the copy is made: another program's file appearing there
    // (a link to nothing looks free and takes the name from the copy alike).
    CapturedImages m;
    // The link target is relative to the work folder, where nothing is called elsewhere, so the
    // link dangles. An existence check that follows links sees no file, yet the name is in use.
    std::filesystem::create_symlink("elsewhere", NativePath(m.folder.Text() + "work/cap2.jpg"));
    int copied = 0;
    EXPECT_TRUE(m.doc.CopyTempImageFiles(m.documentPath, &copied));
    EXPECT_EQ(copied, 2);
    EXPECT_TRUE(std::filesystem::is_symlink(NativePath(m.folder.Text() + "work/cap2.jpg")));
    EXPECT_EQ(std::filesystem::read_symlink(NativePath(m.folder.Text() + "work/cap2.jpg")), "elsewhere");
    // The number goes up after the collision: cap.jpg is taken, cap2.jpg turns out to be the link,
    // so cap3.jpg gets the picture.
    EXPECT_EQ(m.PathOf(m.first), m.folder.Text() + "work/cap3.jpg");
    EXPECT_EQ(m.Read("work/cap3.jpg"), "one");
    EXPECT_EQ(m.Read("work/cap.jpg"), "already there");
}

TEST(OutputFiles, AFailedCopyStopsAtOnce) {
    CapturedImages m;
    int copied = 0;
    // The target folder does not exist, so the very first copy fails. The count stays 0 and the
    // record keeps its old path, which leaves the document usable as it was.
    EXPECT_FALSE(m.doc.CopyTempImageFiles(m.folder.Text() + "no folder/doc.kxa", &copied));
    EXPECT_EQ(copied, 0);
    EXPECT_EQ(m.PathOf(m.first), m.imageFolder + "cap.jpg");
}

// Gives two bytes, low byte first, as GIF stores its sizes. Zero bytes are kept, so 200 becomes C8
// 00.
std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

TEST(OutputFiles, ClickAreasAreScaledToTheShownSize) {
    PageDocument m;
    // A GIF header just long enough to state a size of 200 by 100. The explicit length 3 is needed
    // because a plain literal would end at its first zero byte.
    const std::string gif = m.folder.MakeFile(
        "figure.gif", "GIF89a" + Le16(200) + Le16(100) + std::string("\x00\x00\x00", 3) + ";");
    ClickAreaEntry areas[2];
    areas[0] = {nullptr, nullptr, 10, 10, 101, 50};
    areas[1] = {nullptr, nullptr, -3, 0, 200, 100};
    // The figure is shown at 100 by 300, so x values are multiplied by 100/200 and y values by
    // 300/100: Left 10 becomes 5 and Top 10 becomes 30.
    m.doc.ScaleClickAreas(gif, 100, 300, 2, areas);
    EXPECT_EQ(areas[0].Left, 5);
    EXPECT_EQ(areas[0].Top, 30);
    EXPECT_EQ(areas[0].Right, 51);  // 50.5 rounds up
    EXPECT_EQ(areas[0].Bottom, 150);
    EXPECT_EQ(areas[1].Left, -2);  // -1.5 rounds away from zero
    EXPECT_EQ(areas[1].Right, 100);
    EXPECT_EQ(areas[1].Bottom, 300);

    // A figure without a size leaves the areas as they are.
    ClickAreaEntry kept{nullptr, nullptr, 1, 2, 3, 4};
    m.doc.ScaleClickAreas(m.folder.Text() + "none.gif", 100, 300, 1, &kept);
    EXPECT_EQ(kept.Left, 1);
    EXPECT_EQ(kept.Bottom, 4);
}

}  // namespace
}  // namespace kx::testing
