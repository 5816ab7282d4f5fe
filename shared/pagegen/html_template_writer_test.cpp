/*
 * Exercises CHtmlTemplateWriter from loading a template's sections to the finished page. A test
 * opens a page with CreateOutputFile, calls writing operations, closes it with CloseOutputFile and
 * then compares the bytes that arrived. Most pages go to a sink in memory; FailingSink replaces it
 * to break a write halfway, and the last tests use real files in a TestFolder. The order of open,
 * write and close matters throughout, as the writer reports calls out of turn by the Cause of a
 * PageFileError.
 */
#include "pagegen/html_template_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "pagegen/page_test_support.h"
#include "pagegen/test_folder.h"
#include "text/cp932.h"

namespace kx {
namespace {

const std::filesystem::path& kFixtures = kPagegenFixtures;
using MemoryWriter = MemoryPageWriter;

/// A sink whose writes fail once the page holds limit bytes.
class FailingSink : public PageSink {
public:
    explicit FailingSink(std::size_t limit) : limit_(limit) {}
    // Starts from empty text, so one sink can take several pages in turn; the counters run on
    // across them.
    void Create() override {
        text.clear();
        ++created;
    }
    void Write(std::string_view bytes) override {
        // The check comes before the append, so a refused write leaves the text as it was. Exactly
        // limit bytes still fit.
        if (text.size() + bytes.size() > limit_) {
            throw PageFileError(PageFileError::Cause::WriteFailed, "disk full");
        }
        text.append(bytes);
    }
    void Commit() override { ++committed; }
    void Discard() noexcept override { ++discarded; }

    std::string text;
    int created = 0;
    int committed = 0;
    int discarded = 0;

private:
    std::size_t limit_;
};

TEST(HtmlTemplateWriter, LoadsTheSectionsOfItsTemplate) {
    const CHtmlTemplateWriter writer("page.htm", "writer_sections.htm", kFixtures);
    // Placeholders such as %TITLE stay unreplaced in a loaded section, and each line stands
    // without its line end.
    const TextList header = {"<html><head><title>%TITLE</title>", "%FILE</head>"};
    EXPECT_EQ(writer.Section(TemplateSection::HTML_HEADER), header);
    EXPECT_EQ(writer.Section(TemplateSection::MONDAI_STR), TextList{"<span>%STR</span>"});
    EXPECT_TRUE(writer.Section(TemplateSection::BODY_START).empty());
    EXPECT_EQ(writer.GetBrowser(), 0);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.GetOutputPath(), "page.htm");
}

TEST(HtmlTemplateWriter, MissingTemplateLeavesEverySectionEmpty) {
    // A template that cannot be found is no error for the constructor: the writer exists, with
    // nothing in its sections.
    const CHtmlTemplateWriter writer("page.htm", "KXAuthorNone.htm", kFixtures);
    for (std::size_t i = 0; i < TEMPLATE_SECTION_COUNT; ++i) {
        EXPECT_TRUE(writer.Section(static_cast<TemplateSection>(i)).empty()) << TEMPLATE_SECTION_NAMES[i];
    }
    const CHtmlTemplateWriter bare;
    EXPECT_TRUE(bare.Section(TemplateSection::HTML_HEADER).empty());
    EXPECT_TRUE(bare.GetOutputPath().empty());
}

TEST(HtmlTemplateWriter, WritingOperationsWriteTheirExactBytes) {
    MemoryWriter m;
    CHtmlTemplateWriter& w = m.writer;
    struct Case {
        const char* what;
        std::function<bool()> write;
        std::string bytes;
    };
    // Heading 0, colour -1 and font size 0 add no markup of their own, so only the <b> pair shows
    // in the expected bytes.
    const HtmlTextFormat bold{0, -1, HTML_TEXT_BOLD, 0};
    // The two section cases with a format differ in one point: the text version turns the CR LF
    // inside the value into <br>, the raw version keeps it. Counts of 0 or less and a section
    // without lines succeed and write nothing.
    const Case cases[] = {
        {"line breaks", [&] { return w.WriteLineBreaks(3); }, "<br><br><br>"},
        {"line item", [&] { return w.WriteLineItem(2); }, "<br><br>"},
        {"rules", [&] { return w.WriteHorizontalRules(2); }, "<hr><hr>"},
        {"new lines", [&] { return w.WriteNewLines(2); }, "\r\n\r\n"},
        {"text lines", [&] { return w.WriteTextLines(2, "ab"); }, "ab\r\nab\r\n"},
        {"blockquotes", [&] { return w.EndBlockquotes(2); }, "</blockquote>\r\n</blockquote>\r\n"},
        {"comment", [&] { return w.WriteHtmlComment("note", true); }, "<!-- note -->\r\n"},
        {"comment, no line end", [&] { return w.WriteHtmlComment("", false); }, "<!--  -->"},
        {"hidden input", [&] { return w.WriteHiddenInput("ID_KXA_A_0001", "97,98", false); },
         "<input id=\"ID_KXA_A_0001\" type=\"hidden\" value=\"97,98\">"},
        {"hidden input, line end", [&] { return w.WriteHiddenInput("i", "", true); },
         "<input id=\"i\" type=\"hidden\" value=\"\">\r\n"},
        {"section unchanged", [&] { return w.WriteSection(w.Section(TemplateSection::HTML_HEADER), true); },
         "<html><head><title>%TITLE</title>\r\n%FILE</head>\r\n"},
        {"section, no line ends", [&] { return w.WriteSection({"a", "b"}, false); }, "ab"},
        {"question start", [&] { return w.WriteQuestionStart(); }, "<div class=\"q\"><p>"},
        {"question end", [&] { return w.WriteQuestionEnd(); }, "</p></div>"},
        {"section with text",
         [&] { return w.WriteSectionWithText(w.Section(TemplateSection::MONDAI_STR), "%STR", "x\r\ny", true, &bold, 0, 0); },
         "<span><b>x<br>y</b><br></span>\r\n\r\n"},
        {"section with raw text",
         [&] { return w.WriteSectionWithRawText(w.Section(TemplateSection::MONDAI_STR), "%STR", "x\r\ny", true, &bold, 0, 0); },
         "<span><b>x\r\ny</b><br></span>\r\n\r\n"},
        {"counts of 0 or less", [&] { return w.WriteLineBreaks(0) && w.WriteHorizontalRules(-1) && w.WriteNewLines(0) && w.WriteTextLines(0, "x") && w.EndBlockquotes(-3); }, ""},
        {"missing section", [&] { return w.WriteSection(w.Section(TemplateSection::BODY_END), true); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a page of its own, so the comparison below sees the bytes of that one
        // operation alone.
        w.CreateOutputFile();
        EXPECT_TRUE(c.write());
        w.CloseOutputFile();
        EXPECT_EQ(m.sink->Text(), c.bytes);
        EXPECT_TRUE(m.sink->IsCommitted());
    }
}

TEST(HtmlTemplateWriter, PrefixNamesAndValuesHoldingNamesInASection) {
    MemoryWriter m;
    const TextList& data = m.writer.Section(TemplateSection::ANSWER_INPUT_DATA);
    // The writer gives the longer names first; %VALUE1 is not given, so %VALUE takes its start.
    const std::string out = CHtmlTemplateWriter::ExpandSection(
        data, {"%ID2", "%ID", "%LENGTH", "%LEN", "%VALUE"},
        {"id%ID", "ID_KXA_I_0001", "%LEN", "20", "%ID2 says\r\nhi"}, true, true);
    // Values are put in once and not searched again: %ID2 becomes "id%ID" and %LENGTH becomes
    // "%LEN", and both stay so although %ID and %LEN are names too. The 1 left over from %VALUE1
    // follows the value, giving "hi1".
    EXPECT_EQ(out,
              "<input id=\"ID_KXA_I_0001\" id2=\"id%ID\" size=\"%LEN\" max=\"20\" "
              "value=\"%ID2 says<br>hi1\">\r\n");
}

TEST(HtmlTemplateWriter, OpeningAndClosingAreRefusedOutOfTurn) {
    MemoryWriter m;
    CHtmlTemplateWriter& w = m.writer;
    EXPECT_EQ(CauseOf([&] { w.CloseOutputFile(); }), PageFileError::Cause::AccessDenied);
    w.CreateOutputFile();
    w.WriteText("kept");
    // The refused second opening must not disturb the page already open: it stays open and "kept"
    // is still committed below.
    EXPECT_EQ(CauseOf([&] { w.CreateOutputFile(); }), PageFileError::Cause::AccessDenied);
    EXPECT_TRUE(w.IsOpen());
    w.CloseOutputFile();
    EXPECT_EQ(m.sink->Text(), "kept");

    CHtmlTemplateWriter bare;
    // A default-constructed writer cannot open a page at all. Writing without an open page is told
    // apart from that by the cause Generic.
    EXPECT_EQ(CauseOf([&] { bare.CreateOutputFile(); }), PageFileError::Cause::AccessDenied);
    EXPECT_EQ(CauseOf([&] { bare.WriteText("x"); }), PageFileError::Cause::Generic);
    EXPECT_FALSE(bare.IsOpen());
}

TEST(HtmlTemplateWriter, AfterAWriteFailureThePageIsClosedAndTheNextOneCanBeWritten) {
    CHtmlTemplateWriter w("page.htm", "writer_sections.htm", kFixtures);
    auto owned = std::make_unique<FailingSink>(10);
    // Taken before the move, as the writer owns the sink afterwards; the pointer is good for as
    // long as w keeps that sink.
    FailingSink* sink = owned.get();
    w.SetSink(std::move(owned));

    w.CreateOutputFile();
    w.WriteText("12345");
    // The page holds 5 bytes and two breaks need 8 more: 13 is over the limit of 10, whether they
    // come in one write or in two.
    EXPECT_EQ(CauseOf([&] { w.WriteLineBreaks(2); }), PageFileError::Cause::WriteFailed);
    EXPECT_FALSE(w.IsOpen());
    // The failed write itself discards the page, once; the test never calls CloseOutputFile for
    // it.
    EXPECT_EQ(sink->discarded, 1);
    EXPECT_EQ(sink->committed, 0);

    // The same sink serves the next page, and no reset is needed between the failure and this
    // call.
    w.CreateOutputFile();
    EXPECT_TRUE(w.IsOpen());
    w.WriteText("<br>");
    w.CloseOutputFile();
    EXPECT_EQ(sink->text, "<br>");
    // Two pages were begun but only the second was committed.
    EXPECT_EQ(sink->created, 2);
    EXPECT_EQ(sink->committed, 1);
}

TEST(HtmlTemplateWriter, WritesAPageFileOnlyWhenThePageIsComplete) {
    TestFolder folder;
    // The name holds Japanese characters as CP932 bytes, so the test also covers the way from such
    // a path to the file on disk.
    const std::string pageName = Cp932Literal(u8"教材ページ.htm");
    folder.Write(pageName, "old page");
    CHtmlTemplateWriter w(folder.PathText(pageName), "writer_sections.htm", kFixtures);

    w.CreateOutputFile();
    w.WriteSection(w.Section(TemplateSection::MONDAI_STR), true);
    // While the page is open its text must not reach the target file; closing is what replaces the
    // old content.
    EXPECT_EQ(folder.Read(pageName), "old page");
    w.CloseOutputFile();
    EXPECT_EQ(folder.Read(pageName), "<span>%STR</span>\r\n");

    // A page abandoned with its writer leaves the last complete page.
    {
        CHtmlTemplateWriter unfinished(folder.PathText(pageName), "writer_sections.htm", kFixtures);
        unfinished.CreateOutputFile();
        unfinished.WriteText("half");
    }
    EXPECT_EQ(folder.Read(pageName), "<span>%STR</span>\r\n");
    // One entry means that neither the finished page nor the abandoned one left a working file
    // beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(HtmlTemplateWriter, APageThatCannotBeCreatedLeavesTheWriterClosed) {
    TestFolder folder;
    // The folder "missing" does not exist, and the writer is expected to fail rather than to make
    // it.
    CHtmlTemplateWriter w(folder.PathText("missing/page.htm"), "writer_sections.htm", kFixtures);
    EXPECT_EQ(CauseOf([&] { w.CreateOutputFile(); }), PageFileError::Cause::CreateFailed);
    EXPECT_FALSE(w.IsOpen());
    // After the failed opening there is no open page, so a write gives the same cause as on a
    // writer never opened.
    EXPECT_EQ(CauseOf([&] { w.WriteText("x"); }), PageFileError::Cause::Generic);

    // A path with a drive letter and backslashes is refused in the same way, as a page that cannot
    // be created.
    CHtmlTemplateWriter windowsPath("C:\\pages\\page.htm", "writer_sections.htm", kFixtures);
    EXPECT_EQ(CauseOf([&] { windowsPath.CreateOutputFile(); }), PageFileError::Cause::CreateFailed);
}

}  // namespace
}  // namespace kx
