#include "document/other_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "document/output_file_names.h"
#include "document/scratch_folder.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {

void PrintTo(const PagesUsingFile& pages, std::ostream* out) {
    *out << "naming {";
    for (const std::string& page : pages.naming) *out << " " << page;
    *out << " }, unread {";
    for (const std::string& page : pages.unread) *out << " " << page;
    *out << " }, too large {";
    for (const std::string& page : pages.tooLarge) *out << " " << page;
    *out << " }";
}

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(NativePath(path), std::ios::binary) << bytes; }

std::string Page(const std::string& body) {
    return "<html><head>" + KXAUTHOR_GENERATOR_MARK + "</head><body>" + body + "</body></html>";
}

/// How pages name the files beside them, and how they do not.
const struct NamingCase {
    const char* text;
    const char* name;
    bool names;
} kNamingCases[] = {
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
    {R"t(<img src="./sub/pic.jpg">)t", "pic.jpg", false},
    {R"t(<img src="pic.jpg.bak">)t", "pic.jpg", false},
    {R"t(<img src="pic.jpg">)t", "", false},
    // Paths that may lead to the page's own folder.
    {R"t(<img src="./pic.jpg">)t", "pic.jpg", true},
    {R"t(<img src='http://example.com/course/pic.jpg'>)t", "pic.jpg", true},
    {R"t(<img src="/course/pic.jpg">)t", "pic.jpg", true},
    {R"t(<img src="../course/pic.jpg">)t", "pic.jpg", true},
    {R"t(<img src="sub/../pic.jpg">)t", "pic.jpg", true},
    {R"t(url(./bg.gif))t", "bg.gif", true},
    // Percent-encoded, whole or in part, in CP932 or UTF-8 ("図.jpg"); UTF-8 as written.
    {R"t(<img src="my%20pic.jpg">)t", "my pic.jpg", true},
    {R"t(<img src="pic%2Ejpg">)t", "pic.jpg", true},
    {R"t(<img src="./%E5%9B%B3.jpg">)t", "\x90\x7D.jpg", true},
    {R"t(<img src="%90%7d.jpg">)t", "\x90\x7D.jpg", true},
    {"<img src=\"\xE5\x9B\xB3.JPG\">", "\x90\x7D.jpg", true},
    {R"t(<img src="my%20pic.jpg2">)t", "my pic.jpg", false},
    {R"t(<img src="%zz%2">)t", "pic.jpg", false},
};

TEST(OtherPages, APageNamesAFileAsThePageWriterDoes) {
    for (const NamingCase& c : kNamingCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PageTextNames(c.text, c.name), c.names);
    }
}

using Use = std::optional<PagesUsingFile>;
const Use kFree = std::nullopt;
/// Used by some page not known: a file off the listing, or once the author cancelled.
const Use kUnknownPages = PagesUsingFile{};
/// Pages that name the file.
Use Naming(std::vector<std::string> pages) { return PagesUsingFile{std::move(pages), {}, {}}; }
/// Pages that may use the file: not read whole, or not read.
Use Unread(std::vector<std::string> pages) { return PagesUsingFile{{}, std::move(pages), {}}; }
/// Pages that may use the file: too large to read within the bounds.
Use TooLarge(std::vector<std::string> pages) { return PagesUsingFile{{}, {}, std::move(pages)}; }

/// The rule on a folder of this computer: a file of the folder with other bytes is another
/// page's when that page names it, whether or not the page the output replaces names it too; a
/// file no other page names is free when the own page names it, and anything's when it does not
/// (the material never had it). The names of the own page count only when it was written by this
/// program and read whole.
TEST(OtherPages, AFileWithOtherBytesIsAnotherPagesWhenItNamesItAndTheOwnPageTellsTheMaterialsNames) {
    testing::ScratchFolder folder;
    const std::string out = folder.Text() + "out/";
    std::filesystem::create_directory(NativePath(out));
    const std::string other = folder.Text() + "other.gif";
    Write(other, "other bytes");
    const std::string same = folder.Text() + "same.gif";
    Write(same, "in the folder: same.gif");
    const std::string ownPage = Page(R"(<img src="mine.gif"><img src='MY PIC.JPG'>)");
    const struct {
        const char* what;
        std::string ownText;  ///< the page the output replaces; none when empty
    } owns[] = {
        {"the program's own page, read whole", ownPage},
        {"a page of another program", R"(<img src="mine.gif">)"},
        // The generator line in its head, then more than the bound allows.
        {"a page over the bound", ownPage + std::string(MAX_PAGE_READ_BYTES, ' ')},
        {"no page yet", ""},
    };
    for (const auto& own : owns) {
        SCOPED_TRACE(own.what);
        std::filesystem::remove_all(NativePath(out));
        std::filesystem::create_directory(NativePath(out));
        Write(out + "a.htm", Page(R"(<img src="pic.gif"><img src="MINE.GIF">)"));
        Write(out + "c.htm", Page("no pictures"));
        if (!own.ownText.empty()) Write(out + "own.htm", own.ownText);
        for (const char* name : {"pic.gif", "same.gif", "mine.gif", "my pic.jpg", "loose.gif"}) {
            Write(out + name, std::string("in the folder: ") + name);
        }
        const bool ownRead = &own == &owns[0];

        COtherPages pages;
        pages.ReadFolder(out, "own.htm");
        EXPECT_EQ(pages.PageUsing("pic.gif", other), Naming({"a.htm"}));  // another page's
        // No page names it, nor did the material ever have it.
        EXPECT_EQ(pages.PageUsing("loose.gif", other), kUnknownPages);
        EXPECT_EQ(pages.PageUsing("c.htm", other), Naming({"c.htm"}));    // the other page itself
        // A file of the material's own that another material's page names as well.
        EXPECT_EQ(pages.PageUsing("mine.gif", other), Naming({"a.htm"}));
        // One only the material's own page names is the material's; without that page, nothing
        // tells whose it is.
        EXPECT_EQ(pages.PageUsing("my pic.jpg", other), ownRead ? kFree : kUnknownPages);
        EXPECT_EQ(pages.NamedByOwnPage("mine.gif"), ownRead);
        EXPECT_EQ(pages.NamedByOwnPage("MINE.GIF"), ownRead);
        EXPECT_EQ(pages.NamedByOwnPage("my pic.jpg"), ownRead);
        EXPECT_FALSE(pages.NamedByOwnPage("pic.gif"));
        EXPECT_EQ(pages.PageUsing("same.gif", same), kFree);             // the same bytes
        EXPECT_EQ(pages.PageUsing("pic.gif", out + "pic.gif"), kFree);  // the very file
        EXPECT_EQ(pages.PageUsing("gone.gif", other), kFree);           // not in the folder
    }

    // A folder not made yet holds nothing.
    COtherPages pages;
    pages.ReadFolder(folder.Text() + "new/", "own.htm");
    EXPECT_EQ(pages.PageUsing("pic.gif", other), kFree);

    // A page a batch wrote on a server: its files are known by where their bytes came from.
    pages.Clear();
    pages.Add({"b.htm", {{"pic.gif", same}}});
    EXPECT_EQ(pages.PageUsing("b.htm", other), Naming({"b.htm"}));
    EXPECT_EQ(pages.PageUsing("pic.gif", other), Naming({"b.htm"}));
    EXPECT_EQ(pages.PageUsing("pic.gif", same), kFree);
    EXPECT_EQ(pages.PageUsing("pic.gif", out + "same.gif"), kFree);  // other path, same bytes
    EXPECT_EQ(pages.PageUsing("same.gif", other), kFree);
}

/// A folder of this computer with three pages of other materials, of which one shows pic.jpg:
/// only that page is named as using it, a file no page shows is no page's (yet the material's
/// own page does not name it either), and a page that cannot be read whole (here: over the
/// bound) is named as one that may use any file, too large to read.
TEST(OtherPages, OnlyThePagesThatNameAFileUseItAndOneNotReadWholeMayUseAny) {
    testing::ScratchFolder folder;
    const std::string other = folder.Text() + "other.jpg";
    Write(other, "other bytes");
    const std::string out = folder.Text() + "out/";
    const struct {
        const char* what;
        bool unreadPage;  ///< big.htm, over the bound, is in the folder too
        Use pic;          ///< who uses pic.jpg
        Use loose;        ///< who uses loose.jpg, which no page shows
    } cases[] = {
        {"every page read", false, Naming({"a.htm"}), kUnknownPages},
        {"a page over the bound", true, PagesUsingFile{{"a.htm"}, {}, {"big.htm"}}, TooLarge({"big.htm"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(NativePath(out));
        std::filesystem::create_directory(NativePath(out));
        Write(out + "a.htm", Page(R"(<img src="pic.jpg">)"));
        Write(out + "b.htm", Page(R"(<img src="b.jpg"> pic.jpg.bak mypic.jpg)"));
        Write(out + "c.htm", "<html>a page of another program, no pictures</html>");
        for (const char* name : {"pic.jpg", "b.jpg", "loose.jpg"}) Write(out + name, name);
        if (c.unreadPage) {
            Write(out + "big.htm", Page(R"(<img src="pic.jpg">)"));
            std::filesystem::resize_file(NativePath(out + "big.htm"), MAX_PAGE_READ_BYTES + 1);
        }
        COtherPages pages;
        pages.ReadFolder(out, "own.htm");
        EXPECT_EQ(pages.PageUsing("pic.jpg", other), c.pic);
        EXPECT_EQ(pages.PageUsing("loose.jpg", other), c.loose);
        EXPECT_EQ(pages.PageUsing("b.jpg", other), (PagesUsingFile{{"b.htm"}, {}, c.loose->tooLarge}));
    }
}

/// A folder on a server as the tests make it: the files it lists, its own page handed out in
/// blocks of a given size (endlessly repeated when endless), and what is asked of it.
class ScriptedFolder final : public OutputFolder {
public:
    std::optional<std::vector<std::string>> FileNames() override {
        ++listings;
        return files;
    }
    bool ReadFile(std::string_view name, const BlockSink& sink) override {
        read.emplace_back(name);
        if (const auto page = pages.find(std::string(name)); page != pages.end()) {
            // The page's text, then padding blanks in blocks of 1 MB.
            delivered += page->second.size();
            if (!sink(page->second.data(), page->second.size())) return false;
            const std::string blanks(std::size_t{1} << 20, ' ');
            for (std::uint64_t left = PaddingOf(name); left > 0;) {
                const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, blanks.size()));
                delivered += size;
                if (!sink(blanks.data(), size)) return false;
                left -= size;
            }
            return !refused.contains(std::string(name));
        }
        if (name != "own.htm") return false;
        do {
            for (std::size_t at = 0; at < ownPage.size(); at += block) {
                const std::size_t size = std::min(block, ownPage.size() - at);
                delivered += size;
                if (!sink(ownPage.data() + at, size)) return false;
                if (cancelAfterFirstBlock) cancelled = true;
            }
        } while (endless);
        return readsWhole;
    }
    bool HoldsBytesOf(std::string_view name, std::string_view) override {
        compared.emplace_back(name);
        return name == "same.gif";
    }
    FolderFileFacts Facts(std::string_view name) override {
        const auto page = pages.find(std::string(name));
        return {"server/" + std::string(name), page == pages.end() ? 3 : page->second.size() + PaddingOf(name), 4};
    }
    std::uint64_t PaddingOf(std::string_view name) const {
        const auto own = paddings.find(std::string(name));
        return own == paddings.end() ? padding : own->second;
    }
    bool Cancelled() const override { return cancelled; }
    bool ReadsOtherPages() const override { return readsOthers; }

    std::optional<std::vector<std::string>> files =
        std::vector<std::string>{"a.htm", "own.htm", "pic.gif", "same.gif", "mine.gif", "\x83\x41x.gif", "\x83\x61x.gif"};
    std::string ownPage = Page("<img src=\"mine.gif\"><img src=\"\x83\x41X.GIF\">");
    std::size_t block = 1;
    bool endless = false;
    bool readsWhole = true;
    bool cancelAfterFirstBlock = false;
    bool cancelled = false;
    int listings = 0;
    std::vector<std::string> read;
    std::vector<std::string> compared;
    std::uint64_t delivered = 0;
    /// Whether the other pages are read, as a folder of this computer reads them: their texts,
    /// each followed by padding blanks; a page in refused is not read to its end.
    bool readsOthers = false;
    std::map<std::string, std::string> pages;
    std::uint64_t padding = 0;
    std::map<std::string, std::uint64_t> paddings;  ///< a page's own, in place of padding
    std::set<std::string> refused;
};

/// A folder on a server, whose other pages are not read: the own page is read once, and each
/// other page may use any file.
TEST(OtherPages, OnAServerOnlyTheOwnPageIsReadOnceInBlocksAndAPageNotReadWholeNamesNothing) {
    const struct {
        const char* what;
        std::function<void(ScriptedFolder&)> setUp;
        bool ownRead;  ///< the own page's names count
    } cases[] = {
        {"one byte at a time", [](ScriptedFolder&) {}, true},
        {"blocks across the names", [](ScriptedFolder& f) { f.block = 7; }, true},
        {"the read fails at its end (refused, stalled, cut off)", [](ScriptedFolder& f) { f.readsWhole = false; },
         false},
        {"a page without end: read to the bound, no further",
         [](ScriptedFolder& f) {
             f.block = 64 * 1024;
             f.endless = true;
         },
         false},
        {"a page of another program: its head is read, no more",
         [](ScriptedFolder& f) {
             f.ownPage = "<img src=\"mine.gif\">" + std::string(64 * 1024, ' ');
             f.block = 1024;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = std::make_shared<ScriptedFolder>();
        c.setUp(*folder);
        COtherPages pages;
        pages.UseFolder(folder, "own.htm");
        EXPECT_EQ(folder->listings, 0);
        EXPECT_EQ(pages.PageUsing("new.gif", "/elsewhere/new.gif"), kFree);
        EXPECT_EQ(folder->listings, 1);
        EXPECT_TRUE(folder->read.empty());  // no file of the folder has that name
        EXPECT_EQ(pages.NamedByOwnPage("MINE.gif"), c.ownRead);
        EXPECT_EQ(pages.NamedByOwnPage("\x83\x41x.gif"), c.ownRead);  // a trail byte like "A"
        EXPECT_FALSE(pages.NamedByOwnPage("\x83\x61x.gif"));
        EXPECT_EQ(pages.PageUsing("MINE.gif", "/elsewhere/mine.gif"), Unread({"a.htm"}));
        EXPECT_EQ(pages.PageUsing("pic.gif", "/elsewhere/pic.gif"), Unread({"a.htm"}));
        EXPECT_EQ(pages.PageUsing("same.gif", "/elsewhere/same.gif"), kFree);
        EXPECT_EQ(pages.PageUsing("a.htm", "/elsewhere/a.htm"), Unread({"a.htm"}));
        // One listing, the own page read once, never another page.
        EXPECT_EQ(folder->listings, 1);
        EXPECT_EQ(folder->read, std::vector<std::string>{"own.htm"});
        EXPECT_LE(folder->delivered, MAX_PAGE_READ_BYTES + 64 * 1024);
        EXPECT_EQ(pages.Facts("pic.gif").path, "server/pic.gif");
    }
}

/// Where the other pages are read, each is read once, however many names are asked about, the
/// smallest first, and within the bounds: a page refused may use any file, and so may a page
/// over its bound and those past the folder's bound, which are too large to read (a page known
/// to be so is not read at all); a page of the very name of a file is the one that uses it.
TEST(OtherPages, EachOtherPageIsReadOnceSmallestFirstWithinTheBounds) {
    constexpr std::uint64_t MB = std::uint64_t{1} << 20;
    const struct {
        const char* what;
        std::map<std::string, std::uint64_t> paddings;  ///< blanks after each page's text
        std::vector<std::string> unread, tooLarge, read;
    } cases[] = {
        {"small pages, one refused", {}, {"e.htm"}, {}, {"b.htm", "c.htm", "d.htm", "e.htm", "f.htm"}},
        // b.htm, which shows pic.gif, is small and read first; of the pages of 15 MB the first
        // four (in the order of their names) fill the folder's bound, and the fifth is too large.
        {"b.htm small among pages of 15 MB",
         {{"c.htm", 15 * MB}, {"d.htm", 15 * MB}, {"e.htm", 15 * MB}, {"f.htm", 15 * MB}, {"g.htm", 15 * MB}},
         {"e.htm"},
         {"g.htm"},
         {"b.htm", "c.htm", "d.htm", "e.htm", "f.htm"}},
        {"pages over the bound of a page: none is read",
         {{"b.htm", MAX_PAGE_READ_BYTES}, {"c.htm", MAX_PAGE_READ_BYTES}, {"d.htm", MAX_PAGE_READ_BYTES},
          {"e.htm", MAX_PAGE_READ_BYTES}, {"f.htm", MAX_PAGE_READ_BYTES}},
         {},
         {"b.htm", "c.htm", "d.htm", "e.htm", "f.htm"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = std::make_shared<ScriptedFolder>();
        folder->readsOthers = true;
        folder->files = std::vector<std::string>{"own.htm", "b.htm", "c.htm", "d.htm", "e.htm", "f.htm",
                                                 ".kxpart-a1b2c3d4-g.htm", ".kxnew-a1B2c3-h.htm", "pic.gif", "same.gif",
                                                 "loose.gif"};
        for (const char* page : {"b.htm", "c.htm", "d.htm", "e.htm", "f.htm"}) folder->pages[page] = "<p>no pictures";
        if (c.paddings.contains("g.htm")) {
            folder->files->push_back("g.htm");
            folder->pages["g.htm"] = "<p>no pictures";
        }
        folder->pages["b.htm"] = R"(<img src="pic.gif">)";
        folder->pages[".kxpart-a1b2c3d4-g.htm"] = R"(<img src="loose.gif">)";
        folder->pages[".kxnew-a1B2c3-h.htm"] = R"(<img src="loose.gif">)";
        folder->refused = {"e.htm"};
        folder->paddings = c.paddings;
        COtherPages pages;
        pages.UseFolder(folder, "own.htm");
        const auto read = [&](const char* page) { return std::ranges::find(c.read, page) != c.read.end(); };
        // Some page may use loose.gif, which no page read names: anything may where none may.
        const Use loose = c.unread.empty() && c.tooLarge.empty() ? kUnknownPages
                                                                  : PagesUsingFile{{}, c.unread, c.tooLarge};
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(pages.PageUsing("pic.gif", "/elsewhere/pic.gif"),
                      (PagesUsingFile{read("b.htm") ? std::vector<std::string>{"b.htm"} : std::vector<std::string>{},
                                      c.unread, c.tooLarge}));
            EXPECT_EQ(pages.PageUsing("loose.gif", "/elsewhere/loose.gif"), loose);
            EXPECT_EQ(pages.PageUsing("same.gif", "/elsewhere/same.gif"), kFree);
            EXPECT_EQ(pages.PageUsing("d.htm", "/elsewhere/d.htm"),
                      (PagesUsingFile{read("d.htm") ? std::vector<std::string>{"d.htm"} : std::vector<std::string>{},
                                      c.unread, c.tooLarge}));
        }
        // Each page once, the smallest first, never the page of another save still under its
        // own name; never more than the folder's bound and a block.
        std::vector<std::string> readInOrder = folder->read;
        std::erase(readInOrder, "own.htm");
        EXPECT_TRUE(std::ranges::is_sorted(readInOrder, {}, [&](const std::string& page) {
            return folder->pages[page].size() + folder->PaddingOf(page);
        }));
        std::ranges::sort(readInOrder);
        EXPECT_EQ(readInOrder, c.read);
        EXPECT_LE(folder->delivered, MAX_FOLDER_PAGES_READ_BYTES + MB + 64);
    }
}

/// The page the output replaces, read in blocks of any size, names a file by the rule of
/// PageTextNames: what it names was one of the material's files, what it does not was not.
TEST(OtherPages, TheOwnPageNamesAFileByTheSameRuleInAnyBlocks) {
    for (const NamingCase& c : kNamingCases) {
        if (*c.name == '\0') continue;
        for (const std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
            SCOPED_TRACE(std::string(c.text) + " in blocks of " + std::to_string(block));
            const auto folder = std::make_shared<ScriptedFolder>();
            folder->files = std::vector<std::string>{"own.htm", c.name, "pic.jpg.bak", "other.htm"};
            folder->ownPage = Page(c.text);
            folder->block = block;
            COtherPages pages;
            pages.UseFolder(folder, "own.htm");
            EXPECT_EQ(pages.NamedByOwnPage(c.name), c.names);
        }
    }
}

TEST(OtherPages, AFolderThatCannotBeListedIsToldAndOneWithoutOtherPagesHoldsNoOnesFile) {
    {
        const auto folder = std::make_shared<ScriptedFolder>();
        folder->files.reset();
        COtherPages pages;
        pages.UseFolder(folder, "own.htm");
        EXPECT_FALSE(pages.FolderRead());
        // No name is known to be held: a save stops on FolderRead before it asks.
        for (const char* name : {"new.gif", "mine.gif", "same.gif"}) {
            EXPECT_EQ(pages.PageUsing(name, "/elsewhere/x.gif"), kFree) << name;
        }
        EXPECT_EQ(folder->listings, 1);
        EXPECT_TRUE(folder->read.empty());
        EXPECT_TRUE(folder->compared.empty());
    }
    // Without a page other than the replaced one, no page of the folder can use a file: a file
    // the own page names is the material's, no other page is read, and nothing is compared. One
    // it does not name, or any when the own page cannot be read, is no file of the material's:
    // something else put it there and may use it (here: a script beside it).
    for (const bool ownRead : {true, false}) {
        SCOPED_TRACE(ownRead);
        const auto folder = std::make_shared<ScriptedFolder>();
        folder->files = std::vector<std::string>{"own.htm", "pic.gif", "mine.gif", "notes.txt", "index.php"};
        folder->readsWhole = ownRead;
        COtherPages pages;
        pages.UseFolder(folder, "own.htm");
        EXPECT_EQ(pages.PageUsing("mine.gif", "/elsewhere/mine.gif"), ownRead ? kFree : kUnknownPages);
        EXPECT_EQ(pages.PageUsing("pic.gif", "/elsewhere/pic.gif"), kUnknownPages);
        EXPECT_EQ(pages.PageUsing("same.gif", "/elsewhere/same.gif"), kFree);  // not in the folder
        EXPECT_EQ(folder->read, std::vector<std::string>{"own.htm"});
        const std::vector<std::string> compared =
            ownRead ? std::vector<std::string>{"pic.gif"} : std::vector<std::string>{"mine.gif", "pic.gif"};
        EXPECT_EQ(folder->compared, compared);
    }
    // The author cancels during the own page: nothing more is read or compared, and what is not
    // known stays taken.
    const auto folder = std::make_shared<ScriptedFolder>();
    folder->cancelAfterFirstBlock = true;
    folder->readsWhole = false;  // as a cancelled read ends
    COtherPages pages;
    pages.UseFolder(folder, "own.htm");
    EXPECT_FALSE(pages.ReadingCancelled());
    EXPECT_FALSE(pages.NamedByOwnPage("mine.gif"));
    EXPECT_TRUE(pages.ReadingCancelled());
    EXPECT_EQ(pages.PageUsing("mine.gif", "/elsewhere/mine.gif"), kUnknownPages);
    EXPECT_TRUE(pages.EarlierNames("mine", ".gif").empty());
    EXPECT_EQ(pages.PageUsing("same.gif", "/elsewhere/same.gif"), kUnknownPages);
    EXPECT_EQ(pages.PageUsing("new.gif", "/elsewhere/new.gif"), kFree);
    EXPECT_TRUE(folder->compared.empty());
    EXPECT_TRUE(pages.FolderRead());
    pages.UseFolder(nullptr, {});
    EXPECT_TRUE(pages.FolderRead());
    EXPECT_FALSE(pages.ReadingCancelled());
    EXPECT_EQ(pages.PageUsing("pic.gif", "/elsewhere/pic.gif"), kFree);
    EXPECT_EQ(pages.Facts("pic.gif").path, "");
}

/// A folder that tells letter cases apart keeps a page whose name differs from the saved one only
/// in case: that page stays beside the new one, and the files it names stay its own.
TEST(OtherPages, APageNamedInOtherLetterCasesIsAnotherPage) {
    testing::ScratchFolder folder;
    const std::string out = folder.Text() + "out/";
    std::filesystem::create_directory(NativePath(out));
    const std::string other = folder.Text() + "other.gif";
    Write(other, "other bytes");
    Write(out + "quiz.htm", Page(R"(<img src="pic.gif">)"));
    Write(out + "pic.gif", "the picture quiz.htm shows");
    for (const char* saved : {"QUIZ.HTM", "Quiz.htm"}) {
        SCOPED_TRACE(saved);
        COtherPages pages;
        pages.ReadFolder(out, saved);
        EXPECT_EQ(pages.PageUsing("pic.gif", other), Naming({"quiz.htm"}));
    }
    // The page of the very name is the one replaced.
    COtherPages pages;
    pages.ReadFolder(out, "quiz.htm");
    EXPECT_EQ(pages.PageUsing("pic.gif", other), kFree);
}

/// A folder's listing names a file the program named with a character the code page holds twice
/// in the other form where the folder or server names files in Unicode: it is the same name.
TEST(OtherPages, AFolderHoldsANameInEitherFormOfACharacterTheCodePageHoldsTwice) {
    const std::vector<std::string> listed = {"\xFA\x5C.HTM", "\x87\x54.gif"};
    struct Case {
        const char* name;
        const char* found;  ///< the listed name matching it; null for none
    };
    const Case cases[] = {
        {"\xED\x40.htm", "\xFA\x5C.HTM"},  // NEC-selected IBM extension, letters in another case
        {"\xFA\x5C.htm", "\xFA\x5C.HTM"},
        {"\xFA\x4A.gif", "\x87\x54.gif"},  // the IBM form of NEC row 13's Roman numeral five
        {"\xED\x41.htm", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string* found = FolderNameMatching(listed, c.name);
        ASSERT_EQ(found != nullptr, c.found != nullptr);
        if (found != nullptr) {
            EXPECT_EQ(*found, c.found);
        }
    }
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
        EXPECT_EQ(asked[0].pages, Naming({"a.htm"}));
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

/// Runs choose in a child process, which must end within a bound: a choice of names that never
/// ends fails the test instead of stalling the run.
bool EndsWithin(unsigned seconds, const std::function<bool()>& choose) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(choose() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// A folder whose names cannot be read, or whose reading was cancelled, never makes every name
/// taken: the numbered names end at a free one.
TEST(OtherPages, TheChoiceOfANameEndsWhateverTheFolderTells) {
    const struct {
        const char* what;
        std::function<void(ScriptedFolder&)> setUp;
        const char* name;
    } cases[] = {
        {"a folder that cannot be listed", [](ScriptedFolder& f) { f.files.reset(); }, "pic.gif"},
        {"a reading cancelled: only the names the folder holds are taken",
         [](ScriptedFolder& f) {
             f.files = std::vector<std::string>{"own.htm", "a.htm", "pic.gif", "pic2.gif"};
             f.cancelAfterFirstBlock = true;
             f.readsWhole = false;
         },
         "pic3.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(EndsWithin(20, [&] {
            const auto folder = std::make_shared<ScriptedFolder>();
            c.setUp(*folder);
            COutputFileNames names;
            names.OtherPages().UseFolder(folder, "own.htm");
            names.SetReplaceQuestion([](const ContestedName&) { return false; });
            return names.NameFor("/elsewhere/pic.gif") == c.name;
        }));
    }
}

/// The names a republish finds its earlier page gave the files of one name: that name and its
/// numbered forms, in any letter case, in the order of their numbers, only those the page names.
TEST(OtherPages, TheEarlierNamesOfAFileAreItsNumberedNamesTheOwnPageUses) {
    const auto folder = std::make_shared<ScriptedFolder>();
    folder->files = std::vector<std::string>{"own.htm",   "a.htm",      "pic10.gif", "PIC2.GIF",  "pic.gif",
                                             "pic02.gif", "pic1.gif",   "pic3.gif",  "picture.gif", "pic2.gif.bak",
                                             "pic.png",   "pic4.gif"};
    folder->ownPage = Page(R"(<img src="pic.gif"><img src="pic2.gif"><img src="pic10.gif"><img src="pic02.gif">)"
                           R"(<img src="pic1.gif"><img src="picture.gif"><img src="pic2.gif.bak"><img src="pic.png">)");
    COtherPages pages;
    pages.UseFolder(folder, "own.htm");
    EXPECT_EQ(pages.EarlierNames("pic", ".gif"), (std::vector<std::string>{"pic.gif", "PIC2.GIF", "pic10.gif"}));
    EXPECT_EQ(pages.EarlierNames("PIC", ".GIF"), (std::vector<std::string>{"pic.gif", "PIC2.GIF", "pic10.gif"}));
    EXPECT_EQ(pages.EarlierNames("pic", ".png"), std::vector<std::string>{"pic.png"});
    EXPECT_TRUE(pages.EarlierNames("other", ".gif").empty());
    EXPECT_EQ(folder->read, std::vector<std::string>{"own.htm"});
    // Without its own page, or one that cannot be read, a material has no earlier names.
    for (const bool whole : {true, false}) {
        folder->readsWhole = whole;
        folder->read.clear();
        COtherPages unread;
        unread.UseFolder(folder, whole ? "gone.htm" : "own.htm");
        EXPECT_TRUE(unread.EarlierNames("pic", ".gif").empty()) << whole;
    }
}

/// A folder of two materials' pages: a.htm shows pic.gif, the material's own earlier page b.htm
/// shows pic2.gif (or, shared, pic.gif), and c.htm another page, which shows no picture. What
/// name b's picture gets, and
/// what is asked, when it is published again unchanged or changed, alone or among others, with
/// the question answered or without one (a batch).
TEST(OtherPages, ARepublishKeepsItsEarlierNamesAndReplacesAFileOthersUseOnlyWhenTold) {
    testing::ScratchFolder folder;
    const std::string out = folder.Text() + "out/";
    const std::string bPicture = folder.Text() + "b/pic.gif";
    std::filesystem::create_directories(NativePath(folder.Text() + "b"));
    using Answer = std::optional<bool>;  // nothing: no question (a batch)
    const struct Case {
        const char* what;
        const char* ownShows;  ///< the file b.htm shows; none when b was not published
        bool othersThere;      ///< a.htm and c.htm are in the folder
        bool changed;          ///< b's picture is not what b.htm showed
        Answer answer;
        const char* name;      ///< the name b's picture gets
        const char* asked;     ///< the file asked about; none when nothing is asked
        bool askedOwn;         ///< the question says the material's earlier page used it
        const char* alternative = "pic2.gif";  ///< the name the question offers instead
    } cases[] = {
        {"unchanged, among others", "pic2.gif", true, false, false, "pic2.gif", nullptr, false},
        {"unchanged, among others, a batch", "pic2.gif", true, false, Answer(), "pic2.gif", nullptr, false},
        {"unchanged, shared with a.htm", "pic.gif", true, false, false, "pic.gif", nullptr, false},
        // No other page shows pic2.gif: the material's own file, replaced as when it is alone.
        {"changed, among others", "pic2.gif", true, true, false, "pic2.gif", nullptr, false},
        {"changed, among others, a batch", "pic2.gif", true, true, Answer(), "pic2.gif", nullptr, false},
        // a.htm shows pic.gif; pic2.gif, which no page shows and the material never had, is
        // passed over unasked: something else may use it.
        {"changed, shared with a.htm, kept", "pic.gif", true, true, false, "pic3.gif", "pic.gif", true, "pic3.gif"},
        {"changed, shared with a.htm, replaced", "pic.gif", true, true, true, "pic.gif", "pic.gif", true, "pic3.gif"},
        {"changed, shared with a.htm, a batch", "pic.gif", true, true, Answer(), "pic3.gif", nullptr, false},
        {"changed, alone", "pic2.gif", false, true, false, "pic2.gif", nullptr, false},
        // Without an earlier page pic2.gif is no file of b's either: passed over, unasked.
        {"first publish among others", nullptr, true, true, false, "pic3.gif", "pic.gif", false, "pic3.gif"},
        {"first publish, alone", nullptr, false, true, false, "pic3.gif", "pic.gif", false, "pic3.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(NativePath(out));
        std::filesystem::create_directories(NativePath(out));
        Write(out + "pic.gif", "a's picture");
        Write(out + "pic2.gif", "b's picture");
        if (c.othersThere) {
            Write(out + "a.htm", Page(R"(<img src="pic.gif">)"));
            Write(out + "c.htm", Page("no pictures"));
        }
        if (c.ownShows != nullptr) Write(out + "b.htm", Page(std::string("<img src=\"") + c.ownShows + "\">"));
        const std::string shown = c.ownShows != nullptr && std::string(c.ownShows) == "pic.gif" ? "a's picture"
                                                                                                : "b's picture";
        Write(bPicture, c.changed ? "b's new picture" : shown);

        COutputFileNames names;
        names.Reserve("b.htm", out + "b.htm");
        names.OtherPages().ReadFolder(out, "b.htm");
        std::vector<ContestedName> asked;
        if (c.answer) {
            names.SetReplaceQuestion([&](const ContestedName& contested) {
                asked.push_back(contested);
                return *c.answer;
            });
        }
        EXPECT_EQ(names.NameFor(bPicture), c.name);
        if (c.asked == nullptr) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].name, c.asked);
        EXPECT_EQ(asked[0].pages, c.othersThere ? Naming({"a.htm"}) : kUnknownPages);
        EXPECT_EQ(asked[0].ownEarlier, c.askedOwn);
        EXPECT_EQ(asked[0].alternative, c.alternative);
    }
}

}  // namespace
}  // namespace kx
