#include "document/other_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "constants/kx_constants.h"
#include "document/output_file_names.h"
#include "document/scratch_folder.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(NativePath(path), std::ios::binary) << bytes; }

std::string Page(const std::string& body) {
    return "<html><head>" + KXAUTHOR_GENERATOR_MARK + "</head><body>" + body + "</body></html>";
}

TEST(OtherPages, APageNamesAFileAsThePageWriterDoes) {
    const struct {
        const char* text;
        const char* name;
        bool names;
    } cases[] = {
        {R"t(<img src="pic.jpg" width="4">)t", "pic.jpg", true},
        {R"t(<IMG SRC='PIC.JPG'>)t", "pic.jpg", true},  // letter case ignored (both lowered)
        {R"t(<param name="Movie" value="clip.swf">)t", "clip.swf", true},
        {R"t(<body background=bg.gif>)t", "bg.gif", true},
        {R"t(style="background: url(bg.gif)")t", "bg.gif", true},
        {R"t(<a href="notes.htm#part">)t", "notes.htm", true},
        {R"t(<a href="my pic.jpg?x=1">)t", "my pic.jpg", true},  // a blank inside the name
        {R"t(value="a&quot;b.gif")t", "a\"b.gif", true},        // a quote written as the attribute needs
        {R"t(<img src="mypic.jpg">)t", "pic.jpg", false},        // part of another name
        {R"t(<img src="sub/pic.jpg">)t", "pic.jpg", false},      // a file of another folder
        {R"t(<img src="pic.jpg.bak">)t", "pic.jpg", false},
        {R"t(<img src="pic.jpg">)t", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PageTextNames(LowerAsciiCp932(c.text), LowerAsciiCp932(c.name)), c.names);
    }
}

TEST(OtherPages, OnlyTheProgramsOtherPagesUseTheFilesOfTheFolder) {
    testing::ScratchFolder folder;
    const std::string out = folder.Text() + "out/";
    std::filesystem::create_directory(NativePath(out));
    Write(out + "a.htm", Page(R"(<img src="pic.gif"><img src="same.gif">)"));
    Write(out + "own.htm", Page(R"(<img src="mine.gif">)"));         // the page the output replaces
    Write(out + "index.htm", R"(<img src="hand.gif">)");             // not a page of the program
    Write(out + "notes.txt", Page(R"(<img src="text.gif">)"));       // not a page
    for (const char* name : {"pic.gif", "same.gif", "mine.gif", "hand.gif", "text.gif", "loose.gif"}) {
        Write(out + name, std::string("in the folder: ") + name);
    }
    const std::string other = folder.Text() + "other.gif";
    Write(other, "other bytes");
    const std::string same = folder.Text() + "same.gif";
    Write(same, "in the folder: same.gif");

    COtherPages pages;
    pages.ReadFolder(out, "own.htm");
    EXPECT_EQ(pages.PageUsing("pic.gif", other), "a.htm");
    EXPECT_EQ(pages.PageUsing("PIC.GIF", other), "a.htm");
    EXPECT_EQ(pages.PageUsing("a.htm", other), "a.htm");    // the page itself
    EXPECT_EQ(pages.PageUsing("same.gif", same), "");       // the same bytes: one picture for both
    EXPECT_EQ(pages.PageUsing("pic.gif", out + "pic.gif"), "");  // the very file
    for (const char* name : {"mine.gif", "hand.gif", "text.gif", "loose.gif", "gone.gif", "own.htm"}) {
        EXPECT_EQ(pages.PageUsing(name, other), "") << name;
    }

    // A page a batch wrote on a server: its files are known by where their bytes came from.
    pages.Clear();
    pages.Add({"b.htm", {{"pic.gif", same}}});
    EXPECT_EQ(pages.PageUsing("b.htm", other), "b.htm");
    EXPECT_EQ(pages.PageUsing("pic.gif", other), "b.htm");
    EXPECT_EQ(pages.PageUsing("pic.gif", same), "");
    EXPECT_EQ(pages.PageUsing("pic.gif", out + "same.gif"), "");  // other path, same bytes
    EXPECT_EQ(pages.PageUsing("same.gif", other), "");
}

/// A folder that counts what is asked of it: one page using pic.gif, which holds other bytes.
class CountingFolder final : public OutputFolder {
public:
    std::vector<std::string> FileNames() override {
        ++listings;
        return {"a.htm", "pic.gif"};
    }
    std::string ReadOwnPage(std::string_view name) override {
        ++pagesRead;
        return name == "a.htm" ? Page(R"(<img src="pic.gif">)") : std::string();
    }
    bool HoldsBytesOf(std::string_view, std::string_view) override { return false; }
    FolderFileFacts Facts(std::string_view name) override { return {"server/" + std::string(name), 3, 4}; }

    int listings = 0;
    int pagesRead = 0;
};

TEST(OtherPages, TheFolderIsListedWhenANameIsAskedAboutAndItsPagesReadOnlyForANameItHolds) {
    const auto folder = std::make_shared<CountingFolder>();
    COtherPages pages;
    pages.UseFolder(folder, "own.htm");
    EXPECT_EQ(folder->listings, 0);
    EXPECT_EQ(pages.PageUsing("new.gif", "/elsewhere/new.gif"), "");
    EXPECT_EQ(folder->listings, 1);
    EXPECT_EQ(folder->pagesRead, 0);  // no file of the folder has that name
    EXPECT_EQ(pages.PageUsing("PIC.gif", "/elsewhere/pic.gif"), "a.htm");
    EXPECT_EQ(pages.PageUsing("pic.gif", "/elsewhere/pic.gif"), "a.htm");
    EXPECT_EQ(folder->listings, 1);
    EXPECT_EQ(folder->pagesRead, 1);
    EXPECT_EQ(pages.Facts("pic.gif").path, "server/pic.gif");
    pages.UseFolder(nullptr, {});
    EXPECT_EQ(pages.PageUsing("pic.gif", "/elsewhere/pic.gif"), "");
    EXPECT_EQ(pages.Facts("pic.gif").path, "");
}

TEST(OtherPages, AContestedNameIsAskedAboutOnceAndOtherwiseLeftToTheOtherPage) {
    testing::ScratchFolder folder;
    const std::string out = folder.Text();
    Write(out + "a.htm", Page(R"(<img src="pic.gif"><img src="pic2.gif">)"));
    Write(out + "pic.gif", "a's picture");
    Write(out + "pic2.gif", "a's second picture");
    std::filesystem::create_directories(NativePath(out + "b/c"));
    const std::string mine = out + "b/pic.gif", also = out + "b/c/pic.gif";
    Write(mine, "b's picture");
    Write(also, "b's other picture");

    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        COutputFileNames names;
        names.Reserve("b.htm", out + "b.htm");
        names.OtherPages().ReadFolder(out, "b.htm");
        std::vector<ContestedName> asked;
        names.SetReplaceQuestion([&](const ContestedName& contested) {
            asked.push_back(contested);
            return agree;
        });
        EXPECT_EQ(names.NameFor(mine), agree ? "pic.gif" : "pic3.gif");
        EXPECT_EQ(names.NameFor(mine), agree ? "pic.gif" : "pic3.gif");  // asked once per file
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].name, "pic.gif");
        EXPECT_EQ(asked[0].page, "a.htm");
        EXPECT_EQ(asked[0].source, mine);
        EXPECT_EQ(asked[0].alternative, "pic3.gif");
        // A second file of that name: the names this output took are passed over, the next one
        // another page uses is asked about.
        EXPECT_EQ(names.NameFor(also), agree ? "pic2.gif" : "pic4.gif");
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[1].name, agree ? "pic2.gif" : "pic.gif");
        EXPECT_TRUE(names.FirstPlacement(mine));
        EXPECT_EQ(names.PlacedFiles().size(), 1u);
    }

    // Without a question (a batch) the other page keeps its file; a Clear forgets the pages.
    COutputFileNames names;
    names.OtherPages().ReadFolder(out, "b.htm");
    EXPECT_EQ(names.NameFor(mine), "pic3.gif");
    names.Clear();
    EXPECT_EQ(names.NameFor(mine), "pic.gif");
}

}  // namespace
}  // namespace kx
