// Test helpers of the batch save: its windows as a recording fake whose open command is the
// document's own, and five materials whose pictures share one name, saved into one folder again
// and again by the batch and one by one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/kx_author_app.h"
#include "publish/batch_save.h"
#include "publish/publish_test_support.h"

namespace kx::testing {

/// The windows of a batch: the setting is given, the open is the document's, the progress is
/// recorded and Cancel is pressed once cancelAfterOpens documents were opened.
class FakeBatchWindows : public BatchSaveWindows {
public:
    explicit FakeBatchWindows(CKXAuthorDoc& doc) : m_doc(doc) {}
    bool ChooseBatchSetting(int mode, const std::string& caption, std::vector<std::string>& s,
                            std::vector<std::string>& o) override {
        modes.push_back(mode);
        captions.push_back(caption);
        if (!choose) return false;
        s = sources;
        o = outputs;
        return true;
    }
    bool OpenDocumentFile(const std::string& path) override {
        if (beforeOpen) beforeOpen(path);
        opened.push_back(path);
        autoPreviewAtOpens.push_back(m_doc.m_pApp->m_bAutoPreview);
        return m_doc.OpenDocumentFile(path);
    }
    void WaitWithMessages() override {}
    void BeginProgress(const std::string& caption, int max) override {
        progress.push_back({caption, max, 0});
    }
    void StepProgress(int count) override { progress.back().position += count; }
    bool IsProgressCancelled() override {
        return cancelAfterOpens >= 0 && opened.size() >= static_cast<std::size_t>(cancelAfterOpens);
    }
    void EndProgress() override {}

    struct Progress {
        std::string caption;
        int max = 0;
        int position = 0;
    };
    bool choose = true;
    std::vector<std::string> sources, outputs, opened, captions;
    std::vector<int> modes;
    /// The automatic preview's switch as each document was opened.
    std::vector<std::int32_t> autoPreviewAtOpens;
    std::vector<Progress> progress;
    long cancelAfterOpens = -1;
    /// Runs before each document is opened, with its path (another program at work meanwhile).
    std::function<void(const std::string&)> beforeOpen;

private:
    CKXAuthorDoc& m_doc;
};

/// A GIF picture of width x 1 pixels that a browser decodes (every pixel the first of two
/// colours): the browser tells pictures apart by their widths.
inline std::string GifOfWidth(int width) {
    std::string gif = "GIF89a";
    const auto word = [&gif](int v) {
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>((v >> 8) & 0xFF);
    };
    word(width);
    word(1);
    gif += std::string("\x80\x00\x00", 3);                   // a table of two colours
    gif += std::string("\x11\x22\x33\xff\xff\xff", 6);       // the colours
    gif += ',';
    word(0);
    word(0);
    word(width);
    word(1);
    gif += '\0';
    // Codes of 3 bits: a clear code, then two pixels, again and again (the table never grows
    // past 3 bits), then the end code.
    std::vector<int> codes;
    for (int i = 0; i < width; i += 2) {
        codes.push_back(4);
        codes.push_back(0);
        if (i + 1 < width) codes.push_back(0);
    }
    codes.push_back(5);
    std::string data;
    unsigned bits = 0, count = 0;
    for (const int code : codes) {
        bits |= static_cast<unsigned>(code) << count;
        count += 3;
        while (count >= 8) {
            data += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    if (count > 0) data += static_cast<char>(bits & 0xFF);
    gif += '\x02';  // the least code size
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::string block = data.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

/// Five materials unit1.kxa .. unit5.kxa, each with one figure: a picture called pic.gif in a
/// folder of its own, whose width tells it apart (the first and the last the same picture at
/// the start, as two files of the same bytes). Their pages unit1.htm .. unit5.htm go into one
/// folder. The material open afterwards is a new one.
struct FiveMaterialsOfOnePictureName {
    static constexpr int COUNT = 5;

    explicit FiveMaterialsOfOnePictureName(PublishMaterial& m) : material(m) {
        const ItemPosition image = m.AddImage(2, "");
        for (int i = 1; i <= COUNT; ++i) {
            pictures.push_back(m.home.Text() + "m" + std::to_string(i) + "/pic.gif");
            std::filesystem::create_directories(NativePath(m.home.Text() + "m" + std::to_string(i)));
            widths.push_back(i == COUNT ? 1 : i);
            Write(i - 1);
            m.EditImage(image, [&](ImageRecord& r) { r.Path = pictures.back(); });
            sources.push_back(m.home.Text() + "unit" + std::to_string(i) + ".kxa");
            pages.push_back("unit" + std::to_string(i) + ".htm");
            EXPECT_TRUE(m.doc.OnSaveDocument(sources.back()));
        }
        EXPECT_TRUE(m.doc.OnFileNew());
        m.host.calls.clear();
    }

    /// Every picture changed by the author: round r gives material i the width 10 r + i.
    void ChangePictures(int round) {
        for (int i = 0; i < COUNT; ++i) {
            widths[static_cast<std::size_t>(i)] = 10 * round + i + 1;
            Write(i);
        }
    }

    /// The overwrite questions asked so far.
    [[nodiscard]] std::size_t Questions() const {
        return material.host.CountOf(RecordingDocumentHost::CallKind::AskOverwrite);
    }

    /// The picture each page shows, read by read(name) from the folder: each shows one, and that
    /// file holds its own material's picture now. Returns the names, page by page.
    std::vector<std::string> ExpectEachPageShowsItsOwn(const std::function<std::string(const std::string&)>& read) const {
        std::vector<std::string> shown;
        for (int i = 0; i < COUNT; ++i) {
            SCOPED_TRACE(pages[static_cast<std::size_t>(i)]);
            const std::string page = read(pages[static_cast<std::size_t>(i)]);
            std::vector<std::string> figures;
            static const std::string start = "<img src=\"";
            for (std::size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
                const std::size_t from = at + start.size();
                const std::string name = page.substr(from, page.find('"', from) - from);
                if (name.starts_with("pic")) figures.push_back(name);
            }
            EXPECT_EQ(figures.size(), 1u);
            if (figures.empty()) continue;
            EXPECT_EQ(read(figures[0]), GifOfWidth(widths[static_cast<std::size_t>(i)])) << figures[0];
            shown.push_back(figures[0]);
        }
        return shown;
    }

    /// Copies the pages and their files from folder into the folder the browser check names
    /// (KX_OWN_PICTURE_PAGES) under kind, with the width each page's picture must show.
    void KeepForTheBrowser(const std::filesystem::path& folder, const std::string& kind) const {
        const char* target = std::getenv("KX_OWN_PICTURE_PAGES");
        if (target == nullptr) return;
        const std::filesystem::path into = std::filesystem::path(target) / kind;
        std::filesystem::remove_all(into);
        std::filesystem::create_directories(into);
        std::filesystem::copy(folder, into, std::filesystem::copy_options::recursive);
        std::ofstream list(into / "pictures.txt");
        for (int i = 0; i < COUNT; ++i) list << pages[static_cast<std::size_t>(i)] << ' ' << widths[static_cast<std::size_t>(i)] << '\n';
    }

    PublishMaterial& material;
    std::vector<std::string> sources, pages, pictures;
    std::vector<int> widths;

private:
    void Write(int i) const {
        std::ofstream(NativePath(pictures[static_cast<std::size_t>(i)]), std::ios::binary)
            << GifOfWidth(widths[static_cast<std::size_t>(i)]);
    }
};

/// The rounds of an author who keeps five materials in one folder: the batch of all five, each
/// published again alone unchanged, the batch again, every picture changed and each published
/// alone (each question answered as the question proposes), every picture changed again and the
/// batch, and each alone unchanged once more. saveOne(i) publishes material i alone, batch()
/// runs the batch of the five, read(name) reads a file of the folder; pagesRead tells whether
/// the save reads the folder's other pages (a folder of this computer) or takes each as one
/// that may use any file (a server). After each round every page shows its own material's
/// picture; an unchanged material is asked nothing, ever; a changed one is asked once, about its
/// own earlier file: where another page may use it, keeping that file gives its picture a fresh
/// name; where no other page names it (the pages read), the author replaces it.
inline void PublishFiveMaterialsAgainAndAgain(FiveMaterialsOfOnePictureName& five,
                                              const std::function<void(std::size_t)>& saveOne,
                                              const std::function<void()>& batch,
                                              const std::function<std::string(const std::string&)>& read,
                                              bool pagesRead) {
    using Names = std::vector<std::string>;
    const auto each = [&] {
        for (std::size_t i = 0; i < FiveMaterialsOfOnePictureName::COUNT; ++i) saveOne(i);
    };
    {
        SCOPED_TRACE("the first batch");
        batch();
        // The same picture keeps one name; another never takes a name already used.
        EXPECT_EQ(five.ExpectEachPageShowsItsOwn(read), (Names{"pic.gif", "pic2.gif", "pic3.gif", "pic4.gif", "pic.gif"}));
    }
    {
        SCOPED_TRACE("each alone, unchanged");
        each();
        EXPECT_EQ(five.Questions(), 0u);
        EXPECT_EQ(five.ExpectEachPageShowsItsOwn(read), (Names{"pic.gif", "pic2.gif", "pic3.gif", "pic4.gif", "pic.gif"}));
    }
    {
        SCOPED_TRACE("the batch, unchanged");
        batch();
        EXPECT_EQ(five.ExpectEachPageShowsItsOwn(read), (Names{"pic.gif", "pic2.gif", "pic3.gif", "pic4.gif", "pic.gif"}));
    }
    {
        SCOPED_TRACE("each alone, changed");
        five.ChangePictures(1);
        // A file only the material's own earlier page names is the author's to replace: はい.
        RecordingDocumentHost& host = five.material.host;
        host.whileAskingOverwrite = [&host] {
            if (host.calls.back().overwrite.alternative.empty()) host.overwriteAnswers.push_front(OverwriteAnswer::Yes);
        };
        each();
        host.whileAskingOverwrite = nullptr;
        const auto asked = host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
        ASSERT_EQ(asked.size(), 5u);
        for (std::size_t i = 0; i < asked.size(); ++i) {
            const OverwriteQuestion& question = asked[i].overwrite;
            EXPECT_EQ(CKXAuthorApp::GetFileName(question.targetPath, false), i == 4 ? "pic.gif" : "pic" + (i == 0 ? std::string() : std::to_string(i + 1)) + ".gif");
            // Read, the pages tell that only the first and the last share a file, and only
            // until the first has its fresh name.
            if (pagesRead && i != 0) {
                EXPECT_EQ(question.alternative, "");
                continue;
            }
            EXPECT_EQ(question.ownPage, five.pages[i]);
            EXPECT_EQ(question.alternative, "pic" + std::to_string(i + 5) + ".gif");
        }
        EXPECT_EQ(five.ExpectEachPageShowsItsOwn(read),
                  pagesRead ? (Names{"pic5.gif", "pic2.gif", "pic3.gif", "pic4.gif", "pic.gif"})
                            : (Names{"pic5.gif", "pic6.gif", "pic7.gif", "pic8.gif", "pic9.gif"}));
    }
    {
        SCOPED_TRACE("the batch, changed");
        five.ChangePictures(2);
        batch();
        EXPECT_EQ(five.Questions(), 5u);
        five.ExpectEachPageShowsItsOwn(read);
    }
    {
        SCOPED_TRACE("each alone, unchanged again");
        const Names before = five.ExpectEachPageShowsItsOwn(read);
        each();
        EXPECT_EQ(five.Questions(), 5u);
        EXPECT_EQ(five.ExpectEachPageShowsItsOwn(read), before);
    }
}

}  // namespace kx::testing
