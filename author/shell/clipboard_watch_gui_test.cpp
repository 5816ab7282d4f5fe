// The paste command learns what the clipboard holds without waiting for the program that holds
// it: another program that never answers leaves the main window taking the author's clicks, and
// one that puts HTML on the clipboard enables the command a moment later.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>

#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "shell/clipboard_owner_test_support.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::ClipboardOwner;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;
using Clock = std::chrono::steady_clock;

const std::vector<NodeSpec> kMaterial = {{ITEM_UNIT, 1, "Intro"}, {ITEM_UNIT, 2, ""}, {ITEM_SENTENCE, 3, ""},
                                         {ITEM_ANSWER, 3, ""}};
constexpr int UNIT = 1;

/// The middle of the tree item at index, on the screen.
wxPoint MiddleOfItem(CLeftView& tree, int index) {
    wxRect rect;
    const wxTreeItemId item = tree.TreeItemFromIndex(index);
    tree.EnsureVisible(item);
    if (!tree.GetBoundingRect(item, rect, true)) return tree.GetScreenRect().GetBottomRight();
    return tree.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

TEST(ClipboardWatch, AProgramThatHoldsTheClipboardAndNeverAnswersLeavesTheMainWindowTakingClicks) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    const ClipboardOwner owner({"silent"});
    ASSERT_TRUE(owner.Owned());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const std::filesystem::path document = run.documents / "silent.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);

    double idleSeconds = 0, clickSeconds = 0;
    bool selected = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        CLeftView& tree = *frame.GetLeftView();
        testing::WaitForPreview(frame);
        // The program's pauses ask the paste command's state again and again.
        const auto idle = Clock::now();
        RunEventsFor(1000);
        idleSeconds = std::chrono::duration<double>(Clock::now() - idle).count();
        // The author clicks the unit in the tree.
        const auto click = Clock::now();
        ASSERT_TRUE(testing::FakeClickAt(MiddleOfItem(tree, UNIT)));
        selected = WaitUntil([&] { return state.m_nCurrentItemNo == UNIT; }, std::chrono::seconds(60));
        clickSeconds = std::chrono::duration<double>(Clock::now() - click).count();
    });
    EXPECT_EQ(status, 0);
    // A second of pauses lasts about a second, and the click is taken at once: the program never
    // waits for the clipboard's owner (the toolkit gives up on a silent owner after 30 s).
    EXPECT_LT(idleSeconds, 10.0);
    EXPECT_TRUE(selected);
    EXPECT_LT(clickSeconds, 10.0);
}

TEST(ClipboardWatch, ThePasteCommandIsEnabledOnceAnotherProgramPutsHtmlOnTheClipboard) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const std::filesystem::path document = run.documents / "paste.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);

    bool disabledBefore = false, enabledAfter = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        frame.GetLeftView()->SelectItem(frame.GetLeftView()->TreeItemFromIndex(1));
        RunEventsFor(500);
        disabledBefore = !testing::IsCommandEnabled(frame, ID_EDIT_PASTE_CLIPBOARD);
        const ClipboardOwner owner({"html", "<html><body><!--StartFragment--><b>x</b><!--EndFragment--></body></html>"});
        ASSERT_TRUE(owner.Owned());
        enabledAfter = WaitUntil([&] { return testing::IsCommandEnabled(frame, ID_EDIT_PASTE_CLIPBOARD); },
                                 std::chrono::seconds(30));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(disabledBefore);
    EXPECT_TRUE(enabledAfter);
}

// A program that holds the clipboard and never answers (a hung one) costs the paste command a
// bounded wait and a word why nothing was pasted, never a minute of a frozen program; and the
// owners that come after it are asked at once: HTML one of them copies enables the command and
// is pasted straight away.
TEST(ClipboardWatch, AProgramThatNeverAnswersHoldsUpNeitherThePasteNorTheOwnersAfterIt) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const std::filesystem::path document = run.documents / "hung.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    testing::MessageRecorder messages;
    const auto html = [](const std::string& body) {
        return "<html><body><!--StartFragment-->" + body + "<!--EndFragment--></body></html>";
    };
    const auto secondsSince = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };

    bool enabledByHtml = false, selected = false, enabledByLastHtml = false;
    double enableSeconds = 99, pasteSeconds = 99, pasteCpuSeconds = 99, clickSeconds = 99;
    double stalledPasteSeconds = 99;
    std::vector<std::string> pasteMessages, stalledPasteMessages;
    std::size_t itemsBefore = 0, itemsAfterSilentPaste = 0;
    std::string pasted;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        CKXAuthorDoc& doc = *app.GetDocument();
        CLeftView& tree = *frame.GetLeftView();
        testing::WaitForPreview(frame);
        tree.SelectItem(tree.TreeItemFromIndex(3));
        const auto enabled = [&] { return testing::IsCommandEnabled(frame, ID_EDIT_PASTE_CLIPBOARD); };
        {
            // Each owner takes the clipboard from the one before, which then ends by itself.
            const ClipboardOwner hung({"silent"});
            ASSERT_TRUE(hung.Owned());
            RunEventsFor(500);
            // The question to the hung program is still out when the next owner copies HTML.
            const ClipboardOwner first({"html", html("<i>first</i>")});
            ASSERT_TRUE(first.Owned());
            const auto copied = Clock::now();
            enabledByHtml = WaitUntil(enabled, std::chrono::seconds(40));
            enableSeconds = secondsSince(copied);
        }
        // Another hung program takes the clipboard, which offered HTML a moment ago: the command
        // is still enabled, and the author pastes.
        const ClipboardOwner hung({"silent"});
        ASSERT_TRUE(hung.Owned());
        itemsBefore = doc.m_items.size();
        messages.messages.clear();
        const auto paste = Clock::now();
        const std::clock_t pasteCpu = std::clock();
        testing::RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
        pasteCpuSeconds = static_cast<double>(std::clock() - pasteCpu) / CLOCKS_PER_SEC;
        pasteSeconds = secondsSince(paste);
        pasteMessages = messages.messages;
        itemsAfterSilentPaste = doc.m_items.size();
        // A program that names HTML among its formats and never gives it costs the same.
        {
            const ClipboardOwner stalling({"stalling"});
            ASSERT_TRUE(stalling.Owned());
            messages.messages.clear();
            const auto stalledPaste = Clock::now();
            testing::RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
            stalledPasteSeconds = secondsSince(stalledPaste);
            stalledPasteMessages = messages.messages;
            itemsAfterSilentPaste = doc.m_items.size();
        }
        // The program takes the author's click at once.
        const auto click = Clock::now();
        ASSERT_TRUE(testing::FakeClickAt(MiddleOfItem(tree, UNIT)));
        selected = WaitUntil([&] { return state.m_nCurrentItemNo == UNIT; }, std::chrono::seconds(20));
        clickSeconds = secondsSince(click);
        // HTML copied now is pasted at once.
        const ClipboardOwner last({"html", html("<b>last</b>")});
        ASSERT_TRUE(last.Owned());
        enabledByLastHtml = WaitUntil(enabled, std::chrono::seconds(20));
        tree.SelectItem(tree.TreeItemFromIndex(3));
        testing::RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
        for (const ItemNode& item : doc.m_items) {
            if (item.Kind != ITEM_HTML) continue;
            HtmlRecord record;
            doc.GetHtmlRecord(item.RecordIndex, record);
            pasted = record.Text;
        }
    });
    EXPECT_EQ(status, 0);
    // The toolkit gives up on a hung owner after 30 s: the owner after it is answered within a
    // few seconds.
    EXPECT_TRUE(enabledByHtml);
    EXPECT_LT(enableSeconds, 5.0);
    // The paste waits for the hung program two seconds at most, then says why nothing came.
    EXPECT_LT(pasteSeconds, 5.0);
    EXPECT_GT(pasteSeconds, 1.5);
    // It waits without spinning: the program's threads take a small part of a processor.
    EXPECT_LT(pasteCpuSeconds, 0.5 * pasteSeconds);
    const std::vector<std::string> noAnswer{Cp932Literal(u8"クリップボードの内容を貼り付けできませんでした。\n\n"
                                                         u8"クリップボードに内容をコピーしたプログラムが応答しません。")};
    EXPECT_EQ(pasteMessages, noAnswer);
    EXPECT_LT(stalledPasteSeconds, 5.0);
    EXPECT_EQ(stalledPasteMessages, noAnswer);
    EXPECT_EQ(itemsAfterSilentPaste, itemsBefore);
    EXPECT_TRUE(selected);
    EXPECT_LT(clickSeconds, 5.0);
    EXPECT_TRUE(enabledByLastHtml);
    EXPECT_EQ(pasted, "<b>last</b>");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
