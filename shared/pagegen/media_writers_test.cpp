// The item writers of figures, movies, sounds, raw HTML, links and controls: where their files go
// and what the page calls them, on the delivered templates.
#include <gtest/gtest.h>

#include <glib.h>

#include <filesystem>
#include <iterator>

#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/page_writer_test_support.h"
#include "pagegen/preview_picture.h"
#include "path/path_codec.h"

namespace kx::testing {
namespace {

using Texts = std::vector<std::string>;

/// A material in a scratch folder whose pages go to out/ and whose files lie in src/.
struct MediaMaterial : PageDocument {
    MediaMaterial() {
        AddRoot("M");
        folder.MakeFile("out/.keep");
    }
    std::string Source(std::string_view name, std::string_view bytes = "x") {
        return folder.MakeFile("src/" + std::string(name), bytes);
    }
    ItemPosition AddImage(const std::string& path, int local = 0, int click = 0) {
        ItemPosition node = Add(ITEM_IMAGE, 1);
        ImageRecord r;
        doc.GetImageRecord(node->RecordIndex, r);
        r.Path = path;
        r.FileIsLocal = local;
        r.ClickAnswer = click;
        r.Align = 0;
        doc.SetImageRecord(node->RecordIndex, r);
        return node;
    }
    ItemPosition AddSound(const std::function<void(SoundRecord&)>& edit) {
        ItemPosition node = Add(ITEM_SOUND, 1);
        SoundRecord r;
        doc.GetSoundRecord(node->RecordIndex, r);
        r.Path = folder.Text() + "src/s.wav";
        r.Align = 0;
        edit(r);
        doc.SetSoundRecord(node->RecordIndex, r);
        return node;
    }
    /// The Web page (with SCORM output when scorm) in out/.
    std::string WebPage(bool scorm = false, int browser = BROWSER_IE) {
        app.m_nTargetBrowser = browser;
        SetOutput(false, false, false, false, scorm);
        return WritePage("out/page.htm");
    }
    std::string Preview() {
        doc.m_posCurrentItem = At(0);
        return WritePreview();
    }
    bool InOut(std::string_view name) const {
        return CKXAuthorApp::FileExists(folder.Text() + "out/" + std::string(name));
    }
};

TEST(MediaWriters, FiguresGoBesideAPublishedPageUnlessTheyAreLocal) {
    MediaMaterial m;
    const std::string figure = m.Source("fig.gif", "GIF");
    const std::string local = m.Source("local.gif");
    const std::string click = m.Source("click.gif");
    m.AddImage(figure);
    m.AddImage(local, 1);
    m.AddImage(click, 0, 1);  // the click answer shows it; its file is placed all the same

    std::string page = m.WebPage(true);
    EXPECT_NE(page.find("<img src=\"fig.gif\"    alt=\"\">\r\n<br>\r\n"), std::string::npos);
    EXPECT_NE(page.find("<img src=\"" + local + "\""), std::string::npos);
    EXPECT_EQ(page.find("click.gif"), std::string::npos);
    EXPECT_EQ(m.Read("out/fig.gif"), "GIF");
    EXPECT_TRUE(m.InOut("click.gif"));
    EXPECT_FALSE(m.InOut("local.gif"));
    EXPECT_EQ(m.doc.m_structureInfo.m_mediaFiles, (Texts{"fig.gif", "", "click.gif", ""}));

    // An FTP save queues the files for upload; the page names them alike.
    m.SetOutput(false, false, true, false);
    page = m.WritePage("out/ftp.htm");
    EXPECT_NE(page.find("<img src=\"fig.gif\""), std::string::npos);
    EXPECT_EQ(m.doc.m_outputPaths, (Texts{figure, click}));

    // The preview shows them where they are and copies nothing.
    std::filesystem::remove_all(NativePath(m.folder.Text() + "out"));
    page = m.Preview();
    EXPECT_NE(page.find("<img src=\"" + figure + "\""), std::string::npos);
    EXPECT_FALSE(m.InOut("fig.gif"));
}

TEST(MediaWriters, ANameThatIsNoFileNameIsNeverCopied) {
    MediaMaterial m;
    m.Source("sub/fig.gif");
    m.AddImage(m.folder.Text() + "src/sub/..");
    m.AddImage("");
    m.folder.MakeFile("out/x");  // so that a copy onto the page's folder would meet a file
    const std::string page = m.WebPage();
    EXPECT_NE(page.find("<img src=\"..\""), std::string::npos);
    EXPECT_NE(page.find("<img src=\"\""), std::string::npos);
    EXPECT_TRUE(m.host.calls.empty());  // no overwrite question, no copy
    EXPECT_TRUE(std::filesystem::is_directory(NativePath(m.folder.Text() + "src/sub")));
}

TEST(MediaWriters, MoviesAndTheMoviePlayer) {
    MediaMaterial m;
    for (const int panel : {0, 1}) {
        ItemPosition node = m.Add(ITEM_ANIMATION, 1);
        AnimationRecord r;
        m.doc.GetAnimationRecord(node->RecordIndex, r);
        r.Path = m.Source("m.avi");
        r.Align = 0;
        r.PlayForever = 1;
        r.ShowControlPanel = panel;
        m.doc.SetAnimationRecord(node->RecordIndex, r);
    }
    std::string page = m.WebPage();
    EXPECT_NE(page.find("<video class=\"kxa-movie\" src=\"m.avi\"    data-loop=\"infinite\""),
              std::string::npos);
    EXPECT_NE(page.find("<video class=\"kxa-movie-player\" src=\"m.avi\" width=\"-1\" height=\"-1\" "
                        "data-autosize=\"-1\" data-autostart=\"0\" data-loop=\"0\""),
              std::string::npos);
    page = m.WebPage(false, BROWSER_NETSCAPE);
    EXPECT_EQ(Count(page, "<video"), 1);
}

TEST(MediaWriters, SoundsAreNumberedOnEachPageAndNameTheirIcon) {
    MediaMaterial m;
    const std::string picture = m.Source("pic.gif");
    m.AddSound([](SoundRecord& r) {
        r.Display = SOUND_DISPLAY_PANEL;
        r.AutoPlay = 1;
    });
    m.AddSound([](SoundRecord& r) { r.Display = SOUND_DISPLAY_ICON; });
    m.AddSound([&](SoundRecord& r) {
        r.Display = SOUND_DISPLAY_IMAGE;
        r.ImagePath = picture;
        r.ImageSize.SizeGiven = 1;
        r.ImageSize.WidthPx = 32;
        r.ImageSize.HeightPx = 16;
    });
    m.Source("s.wav", "RIFF");
    for (int write = 0; write < 2; ++write) {
        SCOPED_TRACE(write);
        const std::string page = m.WebPage();
        EXPECT_NE(page.find("src=\"KXASound.gif\" width=\"0\" height=\"0\" value=\"0\""),
                  std::string::npos);
        EXPECT_NE(page.find("src=\"KXASound.gif\"   value=\"1\""), std::string::npos);
        EXPECT_NE(page.find("src=\"pic.gif\" width=\"32\" height=\"16\" value=\"2\""),
                  std::string::npos);
        EXPECT_NE(page.find("src=\"s.wav\" data-autostart=\"-1\""), std::string::npos);
    }
    EXPECT_TRUE(m.InOut("pic.gif"));
    EXPECT_EQ(m.Read("out/s.wav"), "RIFF");
    EXPECT_FALSE(m.InOut("KXASound.gif"));  // the save commands put the icon beside the page

    // The preview names the icon in the program folder and starts no sound by itself, unless
    // the preview plays sounds.
    std::string preview = m.Preview();
    EXPECT_NE(preview.find("src=\"" + std::string(KX_PROGRAM_DIR) + "/KXASound.gif\"   value=\"1\""),
              std::string::npos);
    EXPECT_NE(preview.find("data-autostart=\"0\""), std::string::npos);
    EXPECT_EQ(preview.find("data-autostart=\"-1\""), std::string::npos);
    m.app.m_bPlaySound = 1;
    preview = m.Preview();
    EXPECT_NE(preview.find("data-autostart=\"-1\""), std::string::npos);
}

TEST(MediaWriters, HtmlPointsAtCopiesOfItsPicturesWhenTheyExist) {
    MediaMaterial m;
    const std::string figure = m.Source("fig.gif", "GIF");
    const std::string present = "<p><img src=\"" + figure + "\">\r\nA</p>";
    const std::string missing = "<img src=\"" + m.folder.Text() + "src/gone.gif\">";
    for (const std::string& text : {present, missing}) {
        ItemPosition node = m.Add(ITEM_HTML, 1);
        HtmlRecord r;
        m.doc.GetHtmlRecord(node->RecordIndex, r);
        r.Text = text;
        r.Align = 0;
        r.LineBreakAfter = 0;
        m.doc.SetHtmlRecord(node->RecordIndex, r);
    }
    std::string page = m.WebPage();
    EXPECT_NE(page.find("<p><img src=\"fig.gif\">\r\nA</p>\r\n\r\n" + missing + "\r\n\r\n"),
              std::string::npos);
    EXPECT_EQ(m.Read("out/fig.gif"), "GIF");
    const std::string preview = m.Preview();
    EXPECT_NE(preview.find(present), std::string::npos);
    EXPECT_NE(preview.find(missing), std::string::npos);
}

// A new figure takes its picture's sides as the browser shows the picture, and the page gives
// them: a JPEG whose EXIF orientation turns it a quarter, an old-style (OS/2) bitmap.
TEST(MediaWriters, ANewFiguresPageGivesThePicturesSidesAsTheBrowserShowsThem) {
    MediaMaterial m;
    const std::string turned =
        m.Source("turned.jpg", kx::test::WithExifOrientation(kx::test::OneColourJpeg(120, 80, {128}), 6));
    const std::string le16[] = {std::string("\x78\x00", 2), std::string("\x50\x00", 2)};
    const std::string os2 = m.Source("os2.bmp", "BM" + std::string("\x1A\x00\x00\x00\x00\x00\x00\x00\x1A\x00\x00\x00", 12) +
                                                    std::string("\x0C\x00\x00\x00", 4) + le16[0] + le16[1] +
                                                    std::string("\x01\x00\x18\x00", 4));
    for (const std::string& picture : {turned, os2}) {
        m.app.SetInsertFilePath(picture);
        m.AddImage(picture);
    }
    m.app.SetInsertFilePath("");
    const std::string page = m.WebPage();
    EXPECT_NE(page.find("<img src=\"turned.jpg\" width=\"80\" height=\"120\""), std::string::npos) << page;
    EXPECT_NE(page.find("<img src=\"os2.bmp\" width=\"120\" height=\"80\""), std::string::npos) << page;
}

/// An <img> element of a page: its source and what it holds between the source and its alt.
struct ImageElement {
    std::string src;
    std::string attributes;
};

/// The <img> elements of the page, in order.
std::vector<ImageElement> ImageElements(const std::string& page) {
    std::vector<ImageElement> images;
    for (std::size_t at = page.find("<img "); at != std::string::npos; at = page.find("<img ", at + 1)) {
        const std::size_t src = page.find(" src=\"", at) + 6;
        const std::size_t srcEnd = page.find('"', src);
        const std::size_t alt = page.find(" alt=", srcEnd);
        images.push_back({page.substr(src, srcEnd - src), page.substr(srcEnd + 1, alt - srcEnd - 1)});
    }
    return images;
}

/// The bytes a data: URL of a JPEG picture holds; empty for another source.
std::string DataUrlBytes(const std::string& src) {
    const std::string start = "data:image/jpeg;base64,";
    if (src.rfind(start, 0) != 0) return {};
    gsize size = 0;
    guchar* bytes = g_base64_decode(src.c_str() + start.size(), &size);
    std::string out(reinterpret_cast<const char*>(bytes), size);
    g_free(bytes);
    return out;
}

// The preview inside the program draws a JPEG unturned where its first EXIF segment gives no
// turn, as the published page's browsers do, though its own browser would take the orientation
// of a later segment: such a picture comes as a data: URL (its browser takes the style only for
// a picture of the page's own origin) with image-orientation: none. A JPEG of one APP1 segment
// or none, a turned JPEG and another picture keep their file. The pages of any other output,
// the browser's preview among them, stay as they are.
TEST(MediaWriters, ThePreviewDrawsAJpegUnturnedWhereItsFirstExifSegmentGivesNoTurn) {
    MediaMaterial m;
    const std::string jpeg = kx::test::OneColourJpeg(120, 80, {128});
    const std::string six = kx::test::ExifSegment({{0x0112, 3, 1, 6}}, true);
    const std::string makerOnly = kx::test::ExifSegment({{0x010F, 2, 4, 0}}, false);
    const std::string unturned = "style=\"image-orientation: none\"";
    const std::string one = kx::test::ExifSegment({{0x0112, 3, 1, 1}}, true);
    const std::string xmpText = std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>";
    const std::string xmp = std::string("\xFF\xE1") + static_cast<char>((xmpText.size() + 2) >> 8) +
                            static_cast<char>((xmpText.size() + 2) & 0xFF) + xmpText;
    // Bytes after the picture's end: a file too large to go into the page.
    const std::string large = kx::test::WithSegment(jpeg, makerOnly + six) +
                              std::string(static_cast<std::size_t>(PREVIEW_PICTURE_INLINE_BYTES_MAX), '\0');
    const struct {
        std::string name;
        std::string bytes;
        int effect;
        bool inline_;            ///< whether the preview gives the picture's bytes as its source
        std::string attributes;  ///< what follows the source in the preview
    } figures[] = {
        {"later.jpg", kx::test::WithSegment(jpeg, makerOnly + six), 0, true, "   " + unturned},
        {"later_top.jpg", kx::test::WithSegment(jpeg, makerOnly + six), 1, true, "   align=\"top\" " + unturned},
        {"plain.jpg", jpeg, 0, false, "   "},
        {"one.jpg", kx::test::WithExifOrientation(jpeg, 1), 0, false, "   "},
        {"first.jpg", kx::test::WithExifOrientation(jpeg, 6), 0, false, "   "},
        {"six_then_one.jpg", kx::test::WithSegment(jpeg, six + kx::test::ExifSegment({{0x0112, 3, 1, 1}}, true)), 0,
         false, "   "},
        {"three.jpg", kx::test::WithExifOrientation(jpeg, 3), 3, false, "   align=\"bottom\""},
        // Segments after the first that turn nothing: as a camera or an editor writes them.
        {"one_then_xmp.jpg", kx::test::WithSegment(jpeg, one + xmp), 0, false, "   "},
        {"two_xmp.jpg", kx::test::WithSegment(jpeg, xmp + xmp), 0, false, "   "},
        {"maker_then_one.jpg", kx::test::WithSegment(jpeg, makerOnly + one), 0, false, "   "},
        {"large_later.jpg", large, 0, false, "   "},
        {"fig.gif", "GIF89a", 0, false, "   "},
        {"missing.jpg", "", 0, false, "   "},
    };
    for (const auto& f : figures) {
        const std::string path = f.bytes.empty() ? m.folder.Text() + "src/" + f.name : m.Source(f.name, f.bytes);
        ImageRecord r;
        const ItemPosition node = m.AddImage(path);
        m.doc.GetImageRecord(node->RecordIndex, r);
        r.ImageEffect = f.effect;
        m.doc.SetImageRecord(node->RecordIndex, r);
    }
    const std::string laterIcon = kx::test::WithSegment(jpeg, makerOnly + six);
    const std::string icons[] = {m.Source("icon_later.jpg", laterIcon),
                                 m.Source("icon_first.jpg", kx::test::WithExifOrientation(jpeg, 6))};
    for (const std::string& picture : icons) {
        m.AddSound([&](SoundRecord& r) {
            r.Display = SOUND_DISPLAY_IMAGE;
            r.ImagePath = picture;
        });
    }
    const std::vector<ImageElement> preview = ImageElements(m.Preview());
    ASSERT_EQ(preview.size(), std::size(figures) + 2);
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const auto& f = figures[i];
        SCOPED_TRACE(f.name);
        if (f.inline_) {
            EXPECT_EQ(DataUrlBytes(preview[i].src), f.bytes);
        } else {
            EXPECT_EQ(preview[i].src, m.folder.Text() + "src/" + f.name);
        }
        EXPECT_EQ(preview[i].attributes, f.attributes);
    }
    const ImageElement& laterShown = preview[std::size(figures)];
    const ImageElement& firstShown = preview[std::size(figures) + 1];
    EXPECT_EQ(DataUrlBytes(laterShown.src), laterIcon);
    EXPECT_TRUE(laterShown.attributes.ends_with(" style=\"cursor:hand; image-orientation: none\"")) << laterShown.attributes;
    EXPECT_EQ(firstShown.src, icons[1]);
    EXPECT_TRUE(firstShown.attributes.ends_with(" style=\"cursor:hand\"")) << firstShown.attributes;

    // The other outputs refuse a missing file.
    m.Source("missing.jpg");
    m.Source("s.wav");
    const std::string web = m.WebPage();
    m.SetOutput(true, true, false, false);
    const std::string browserPreview = m.WritePage("browser.htm", true);
    EXPECT_TRUE(m.host.calls.empty());
    for (const std::string* page : {&web, &browserPreview}) {
        EXPECT_EQ(page->find("image-orientation"), std::string::npos);
        EXPECT_EQ(page->find("data:"), std::string::npos);
        const std::vector<ImageElement> images = ImageElements(*page);
        ASSERT_EQ(images.size(), std::size(figures) + 2);
        EXPECT_TRUE(images[0].src.ends_with("later.jpg"));
        EXPECT_EQ(images[0].attributes, "   ");
        EXPECT_EQ(images[1].attributes, "   align=\"top\"");
        EXPECT_TRUE(images[std::size(figures)].attributes.ends_with(" style=\"cursor:hand\""));
    }
}

TEST(MediaWriters, ControlsWithTheirParametersOnInternetExplorerPagesOnly) {
    MediaMaterial m;
    const std::string file = m.Source("movie.swf", "SWF");
    for (const int local : {0, 1}) {
        ItemPosition node = m.Add(ITEM_CONTROL, 1);
        ControlRecord r;
        m.doc.GetControlRecord(node->RecordIndex, r);
        r.Created = 1;
        r.ClassId = {0x0002DF01, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
        r.Size.WidthPx = 120;
        r.Size.HeightPx = 60;
        r.ParamNames = {"File", "Loop", "", "Hidden"};
        r.ParamValues = {file, "true", "", "x"};
        r.ParamIsFile[0] = 1;
        r.FileIsLocal = local;
        r.LineBreakAfter = 0;
        m.doc.SetControlRecord(node->RecordIndex, r);
    }
    m.Add(ITEM_CONTROL, 1);  // never created: nothing
    const std::string object =
        "<object classid=\"clsid:0002DF01-0000-0000-C000-000000000046\" width=\"120\" height=\"60\">\r\n";
    std::string page = m.WebPage();
    EXPECT_NE(page.find(object + "  <param name=\"File\" value=\"movie.swf\">\r\n"
                                 "  <param name=\"Loop\" value=\"true\">\r\n</object>\r\n\r\n" +
                        object + "  <param name=\"File\" value=\"" + file + "\">\r\n"),
              std::string::npos);
    EXPECT_EQ(Count(page, "<object"), 2);
    EXPECT_EQ(m.Read("out/movie.swf"), "SWF");
    EXPECT_EQ(m.WebPage(false, BROWSER_NETSCAPE).find("<object"), std::string::npos);
}

TEST(MediaWriters, LinksOpenInANewWindowOrTheSameOne) {
    MediaMaterial m;
    for (const int newWindow : {1, 0}) {
        ItemPosition node = m.Add(ITEM_LINK, 1);
        LinkRecord r;
        m.doc.GetLinkRecord(node->RecordIndex, r);
        r.Text = "go\r\non";
        r.Url = "next.htm";
        r.Align = 0;
        r.LineBreakAfter = 0;
        r.NewWindow = newWindow;
        m.doc.SetLinkRecord(node->RecordIndex, r);
    }
    const std::string page = m.WebPage();
    EXPECT_NE(page.find("<a class=\"kxa-link\" href=\"next.htm\" target=\"_blank\">go<br>on</a>\r\n\r\n"
                        "<a class=\"kxa-link\" href=\"next.htm\" target=\"_self\">"),
              std::string::npos);
}

}  // namespace
}  // namespace kx::testing
