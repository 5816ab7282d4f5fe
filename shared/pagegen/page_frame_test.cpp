/*
 * Checks the exact bytes that opening and closing a page put around its blocks, using a fixture
 * template and a memory sink. WritePage runs the full sequence of BeginPage, one line of content
 * and EndPage, and most tests compare its result while varying the head, the browser or the Foot
 * flags. The remaining tests drive a writer directly to look at its state between calls and at the
 * errors raised when calls come in the wrong order.
 */
#include <gtest/gtest.h>

#include "pagegen/page_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr int IE = 0;
constexpr int NN = 1;

/// The arguments of EndPage, all buttons and blocks asked for.
struct Foot {
    bool buttons = true;
    bool abort = true;
    bool end = true;
    bool result = true;
    bool p2p = false;
    bool autoCompleteOff = false;
};

// Writes one whole page and returns a copy of its text, which is needed because the sink holding
// the bytes is destroyed with m. The [items] line marks where the blocks of a real page would
// stand.
std::string WritePage(int browser, const PageHeadInfo& head, bool hideForm, const Foot& foot) {
    MemoryPageWriter m("frame_sections.htm", browser);
    m.writer.BeginPage(head, hideForm, "KXAuthorIE31004.asp");
    m.writer.WriteText("[items]\r\n");
    m.writer.EndPage("Send", "Abort", "End", foot.buttons, foot.abort, foot.end, foot.result,
                     foot.p2p, foot.autoCompleteOff);
    EXPECT_FALSE(m.writer.IsOpen());
    EXPECT_TRUE(m.sink->IsCommitted());
    return m.Text();
}

TEST(PageFrame, APlainPageHasNoScriptNoEffectAndNoButtons) {
    // The transition and the default Foot ask for an effect and for buttons, yet neither appears:
    // both need a scripted page.
    PageHeadInfo head{.Title = "Plain", .Scripted = 0, .BackgroundColor = -1,
                      .TransitionTime = 3, .TransitionKind = 12};
    EXPECT_EQ(WritePage(IE, head, false, Foot{}),
              "<head><title>Plain</title></head>\r\n"
              "<body onload=\"\" onunload=\"\" bgcolor=\"\" background=\"\">\r\n"
              "<form >\r\n"
              "\r\n"
              "[items]\r\n"
              "</form>\r\n"
              "</body>\r\n"
              "</html>\r\n");
}

TEST(PageFrame, AScriptedPageWithATransitionCarriesEveryPart) {
    // The colour shows the byte order: the lowest byte 0x99 is red, then 0x66 green and 0x33 blue,
    // so 0x336699 is written as #996633.
    PageHeadInfo head{.Title = "<b>Quiz</b> one", .LoadScript = "kxaLoad()",
                      .UnloadScript = "kxaUnLoad()", .Scripted = 1,
                      .BackgroundColor = 0x336699, .BackgroundImage = "back.gif",
                      .TransitionTime = 3, .TransitionKind = 12};
    Foot foot;
    foot.p2p = true;
    foot.autoCompleteOff = true;
    // The double line ends after the buttons come from two places: the template section ends its
    // own line, and the writer then adds an empty one.
    EXPECT_EQ(WritePage(IE, head, true, foot),
              "<head><title>Quiz one</title><script language=\"JScript\" "
              "src=\"KXAuthorIE31004.asp\"></script></head>\r\n"
              "<body onload=\"kxaLoad()\" onunload=\"kxaUnLoad()\" bgcolor=\"#996633\" "
              "background=\"back.gif\">\r\n"
              "<fx time=3 trans=12>\r\n"
              "<form style=\"display:none\">\r\n"
              "\r\n"
              "[items]\r\n"
              "<result>\r\n\r\n"
              "<end End>\r\n\r\n"
              "<send Send>\r\n\r\n"
              "<abort Abort>\r\n\r\n"
              "</form>\r\n"
              "</fx>\r\n"
              "<logon AUTOCOMPLETE=\"off\" AUTOCOMPLETE=\"off\">\r\n\r\n"
              "<p2p-end>\r\n\r\n"
              "</body>\r\n"
              "</html>\r\n");
}

TEST(PageFrame, NetscapeOpensTheEffectButNeverClosesIt) {
    // A transition time of 0 still opens the effect, as only -1 switches it off. The expected text
    // has no closing fx tag for this browser.
    PageHeadInfo head{.Title = "N", .Scripted = 1, .TransitionTime = 0, .TransitionKind = 0};
    Foot foot;
    foot.abort = false;
    // The result flag is still true here, but without the end button no result comment is written.
    foot.end = false;
    EXPECT_EQ(WritePage(NN, head, false, foot),
              "<head><title>N</title><script language=\"JavaScript\" "
              "src=\"KXAuthorIE31004.asp\"></script></head>\r\n"
              "<body onload=\"\" onunload=\"\" bgcolor=\"\" background=\"\">\r\n"
              "<fx time=0 trans=0>\r\n"
              "<form >\r\n"
              "\r\n"
              "[items]\r\n"
              "<send Send>\r\n\r\n"
              "</form>\r\n"
              "</body>\r\n"
              "</html>\r\n");
}

TEST(PageFrame, ButtonFlagsChooseTheButtons) {
    PageHeadInfo head{.Title = "T", .Scripted = 1};
    const auto buttons = [&](const Foot& foot) {
        const std::string page = WritePage(IE, head, false, foot);
        // The 9 skips the marker itself: seven characters of [items] plus CR and LF. What remains
        // up to the closing form tag is just the buttons.
        const std::size_t from = page.find("[items]\r\n") + 9;
        return page.substr(from, page.find("</form>") - from);
    };
    Foot endWithoutResult;
    endWithoutResult.result = false;
    EXPECT_EQ(buttons(endWithoutResult), "<end End>\r\n\r\n<send Send>\r\n\r\n<abort Abort>\r\n\r\n");
    Foot resultWithoutEnd;
    resultWithoutEnd.end = false;
    EXPECT_EQ(buttons(resultWithoutEnd), "<send Send>\r\n\r\n<abort Abort>\r\n\r\n");
    Foot noButtons;
    noButtons.buttons = false;
    EXPECT_EQ(buttons(noButtons), "");
}

TEST(PageFrame, ThePageStateLastsUntilTheNextPage) {
    MemoryPageWriter m("frame_sections.htm");
    CHtmlTemplateWriter& w = m.writer;
    w.BeginPage({.Title = " <i>T</i> ", .Scripted = 1, .TransitionTime = 2}, false, "rt.asp");
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(w.GetTitle(), " <i>T</i> ");
    EXPECT_TRUE(w.HasEffect());
    EXPECT_TRUE(w.IsScripted());
    // Opening a second page while one is open is refused, and the title checked after EndPage
    // shows that the refused call did not replace it.
    EXPECT_EQ(CauseOf([&] { w.BeginPage({.Title = "again"}, false, ""); }),
              PageFileError::Cause::AccessDenied);
    EXPECT_TRUE(w.IsOpen());
    w.EndPage("", "", "", true, true, true, true, false, false);
    EXPECT_EQ(w.GetTitle(), " <i>T</i> ");
    // The first EndPage closed the output, so a second one finds no open page and throws.
    EXPECT_EQ(CauseOf([&] { w.EndPage("", "", "", true, true, true, true, false, false); }),
              PageFileError::Cause::AccessDenied);

    // A transition on a plain page is no effect.
    w.BeginPage({.Title = "P", .Scripted = 0, .TransitionTime = 2}, false, "");
    // The first page had set both flags, so this also proves that they are reset for each page.
    EXPECT_FALSE(w.HasEffect());
    EXPECT_FALSE(w.IsScripted());
    w.EndPage("", "", "", false, false, false, false, false, false);

    // A writer built without an output path is refused as soon as a page is begun.
    CHtmlTemplateWriter noPath;
    EXPECT_EQ(CauseOf([&] { noPath.BeginPage({.Title = "x"}, false, ""); }),
              PageFileError::Cause::AccessDenied);
}

TEST(PageFrame, StyledTextAndTagSpans) {
    MemoryPageWriter m("frame_sections.htm");
    CHtmlTemplateWriter& w = m.writer;
    const HtmlTextFormat bold{0, -1, HTML_TEXT_BOLD, 0};
    // Heading 4 is one above the highest that WriteStyledText accepts.
    const HtmlTextFormat noHeading{4, -1, 0, 0};
    // Opens the output without BeginPage, so the text compared below holds nothing but the spans
    // and styled texts.
    w.CreateOutputFile();
    w.BeginTagSpan(12);
    w.WriteStyledText("a", true, &bold);
    w.WriteStyledText("b", false, nullptr);
    EXPECT_EQ(CauseOf([&] { w.WriteStyledText("c", true, &noHeading); }),
              PageFileError::Cause::Generic);
    EXPECT_TRUE(w.IsOpen());
    w.EndTagSpan();
    // The page is still open here, as the sink's text can be read before it is completed. No trace
    // of the refused "c" may appear between "b" and the closing span.
    EXPECT_EQ(m.Text(),
              "<span onclick=\"window.status='KXA_TAG#12';window.status=''\"><b>a</b><br>\r\nb</span>");
}

TEST(PageFrame, AJapaneseTitleKeepsItsBytes) {
    // The first character of the title has 0x5C, the code of a backslash, as its second byte in
    // CP932, so this would catch byte-wise handling that alters trail bytes while the tags are
    // removed.
    const std::string title = Cp932Literal(u8"<b>表示</b>テスト");
    const std::string page = WritePage(IE, {.Title = title}, false, Foot{});
    EXPECT_EQ(page.substr(0, page.find("\r\n")),
              "<head><title>" + Cp932Literal(u8"表示テスト") + "</title></head>");
}

}  // namespace
}  // namespace kx
