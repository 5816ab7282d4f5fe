// The media, HTML, link and control blocks of the template writer, on a template with one
// short line per section.
#include <gtest/gtest.h>

#include <functional>

#include "pagegen/page_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

// The browser numbers as the writer compares them: 1 takes its Netscape branches, any other value
// the rest.
constexpr int IE = 0;
constexpr int NN = 1;

// The expected texts hold the wording and blanks of this template as well as the writer's output,
// so a change to the template's sections changes them too.
void Check(const std::vector<BlockCase>& cases) { ExpectBlocks("block_sections.htm", cases); }

// An attribute left out still leaves the blank before its placeholder, which is why a figure
// without size and effect ends in three blanks before the bracket. The first line end in each text
// comes from the section, the second from the block.
TEST(MediaBlocks, FiguresAndMovies) {
    Check({
        {"centred figure with size, effect and line break", IE,
         [](auto& w) { return w.WriteImage("a.gif", 40, 20, true, 2, 1); },
         "<div align=\"center\"><img a.gif width=\"40\" height=\"20\" align=\"top\">\r\n</div><br>\r\n"},
        {"figure without size, effect or alignment", IE,
         [](auto& w) { return w.WriteImage("b.gif", -1, -1, false, 0, 0); }, "<img b.gif   >\r\n\r\n"},
        {"a size of 0 is given", NN,
         [](auto& w) { return w.WriteImage("b.gif", 0, 0, false, 0, 3); },
         "<img b.gif width=\"0\" height=\"0\" align=\"bottom\">\r\n\r\n"},
        {"movie played forever", IE,
         [](auto& w) { return w.WriteMovie("m.avi", -1, 320, 240, false, 0, 3); },
         "<movie m.avi infinite width=\"320\" height=\"240\" align=\"bottom\">\r\n\r\n"},
        {"movie played three times", IE,
         [](auto& w) { return w.WriteMovie("m.avi", 3, -1, -1, false, 0, 0); },
         "<movie m.avi 3   >\r\n\r\n"},
        // Netscape gives no %LOOP or %ALIGN, so the fixture's names stay.
        {"movie on Netscape: source and sizes only", NN,
         [](auto& w) { return w.WriteMovie("m.avi", 3, -1, 20, true, 1, 1); },
         "<div align=\"left\"><movie m.avi %LOOP  height=\"20\" %ALIGN>\r\n</div><br>\r\n"},
        {"movie player without size", IE,
         [](auto& w) { return w.WriteMoviePlayer("p.avi", -1, -1, -1, false, 0, 2); },
         "<player -1 -1 -1 0 p.avi 0>\r\n\r\n"},
        {"movie player of 320 x 240, twice, right", IE,
         [](auto& w) { return w.WriteMoviePlayer("p.avi", 2, 320, 240, true, 3, 0); },
         "<div align=\"right\"><player 320 240 0 0 p.avi 2>\r\n</div><br>\r\n"},
        {"movie player on Netscape leaves no trace", NN,
         [](auto& w) { return w.WriteMoviePlayer("p.avi", 2, 320, 240, true, 3, 0); }, ""},
    });
}

// The four flags after the size are auto start, control panel, hidden and line break; the last
// argument is the alignment.
TEST(MediaBlocks, SoundsAndTheirIcons) {
    // Repeats the text of PlaySoundTitle, which is local to its own source file, so the two have
    // to change together.
    const std::string title = "title=\"" + Cp932Literal(u8"音声を再生します。") + "\"";
    Check({
        {"control panel: a hidden icon of size 0 in the alignment, then the player", IE,
         [](auto& w) {
             // The given 32 x 16 must not appear: the panel has its fixed 286 x 45 and the icon
             // shrinks to 0. Auto start becomes -1 and the endless loop 0.
             return w.WriteSound(0, "icon.gif", "s.wav", -1, 32, 16, true, true, false, false, 2);
         },
         "<div align=\"center\"><icon icon.gif width=\"0\" height=\"0\" value=\"0\"  "
         "style=\"visibility:hidden\"></div><sound 286 45 -1 s.wav 0 >\r\n\r\n"},
        {"icon: shown at its own size, playing the sound", IE,
         [](auto& w) {
             // Size -1 drops both attributes, unlike the 0 of the icons not shown. The player is
             // still written, at size 0 and invisible, with the play count 2 unchanged.
             return w.WriteSound(1, "KXASound.gif", "s.wav", 2, -1, -1, false, false, false, true, 0);
         },
         "<icon KXASound.gif   value=\"1\" " + title +
             " style=\"cursor:hand\"><sound 0 0 0 s.wav 2 style=\"visibility:hidden\">\r\n<br>\r\n"},
        {"hidden: no alignment, whatever the record says", IE,
         [](auto& w) {
             // Alignment 3 is passed on purpose to show that hidden mode writes no div, and 10 x
             // 10 to show that the icon's size is dropped.
             return w.WriteSound(2, "i.gif", "s.wav", 1, 10, 10, false, false, true, false, 3);
         },
         "<icon i.gif width=\"0\" height=\"0\" value=\"2\"  style=\"visibility:hidden\">"
         "<sound 0 0 0 s.wav 1 style=\"visibility:hidden\">\r\n\r\n"},
        {"picture on Netscape: no icon, the player with its source only", NN,
         [](auto& w) {
             // The div is still written here and stays empty, since only the icon inside it is
             // skipped. Auto start is set but has no effect, as this browser's player is given the
             // source alone.
             return w.WriteSound(3, "p.gif", "s.wav", 1, 32, 16, true, false, false, false, 3);
         },
         "<div align=\"right\"></div><sound %WIDTH %HEIGHT %AUTOSTART s.wav %LOOP %STYLE>\r\n\r\n"},
        {"icon without sound", IE,
         [](auto& w) { return w.WriteSoundIcon(4, "i.gif", 8, -1, nullptr); },
         "<icon i.gif width=\"8\"  value=\"4\"  style=\"visibility:hidden\">"},
        {"icon on Netscape", NN, [](auto& w) { return w.WriteSoundIcon(4, "i.gif", 8, 8, "s.wav"); },
         ""},
    });
}

// The same line end is treated in two ways: WriteHtml keeps it, WriteLink turns it into a br tag.
// In both, the alignment div encloses the bold tag, and the line break falls inside the div.
TEST(MediaBlocks, HtmlLinksAndControls) {
    // The expected texts show a bold tag and no heading for this format; a null pointer in its
    // place gives text without tags.
    const HtmlTextFormat bold{0, -1, HTML_TEXT_BOLD, 0};
    // Each entry becomes a line of its own with its indent kept. An empty list still leaves one
    // empty line inside the object tag, as the case without parameters shows.
    const TextList params = {"  <param name=\"a\" value=\"1\">", "  <param name=\"b\" value=\"2\">"};
    Check({
        {"html keeps its line ends inside its style", IE,
         [&](auto& w) { return w.WriteHtml("<p>a\r\nb</p>", true, &bold, 2); },
         "[<div align=\"center\"><b><p>a\r\nb</p></b><br></div>]\r\n\r\n"},
        {"link text gets <br> for its line ends, new window", IE,
         [](auto& w) { return w.WriteLink("u.htm", "a\r\nb", false, nullptr, 0, 1); },
         "<a u.htm _blank>a<br>b</a>\r\n\r\n"},
        {"link in the same window", NN,
         [&](auto& w) { return w.WriteLink("u.htm", "a", true, &bold, 1, 0); },
         "<a u.htm _self><div align=\"left\"><b>a</b><br></div></a>\r\n\r\n"},
        {"control with two parameter lines and a line break", IE,
         [&](auto& w) { return w.WriteControl("clsid:X", "ignored", 200, 100, params, true, 2); },
         "<object clsid:X 200 100>\r\n  <param name=\"a\" value=\"1\">\r\n"
         "  <param name=\"b\" value=\"2\">\r\n</object>\r\n<br>\r\n"},
        {"control without parameters", IE,
         [](auto& w) { return w.WriteControl("clsid:X", "", 0, 0, {}, false, 0); },
         "<object clsid:X 0 0>\r\n\r\n</object>\r\n\r\n"},
        {"control on Netscape leaves no trace", NN,
         [&](auto& w) { return w.WriteControl("clsid:X", "", 200, 100, params, true, 0); }, ""},
    });
}

}  // namespace
}  // namespace kx
