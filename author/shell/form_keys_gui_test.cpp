// Where the keys go when the program makes the form again or shows another material, in the
// running program under a virtual display with a window manager, with keys and clicks given at
// the display: the control the author typed in or clicked keeps the keys and its caret, and what
// is typed meanwhile arrives there. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_author_app.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::Settle;
using testing::WaitUntil;

constexpr unsigned long KEY_F = 'f', KEY_P = 'p';

/// The X key symbols of the letters of text (lower-case ASCII letters and digits).
std::vector<unsigned long> KeysOf(const std::string& text) { return {text.begin(), text.end()}; }

/// Waits until what was sent to the program's display before now has reached the program.
void SyncWithDisplay() {
    using Sync = int (*)(void*, int);
    const auto sync = ToolkitFunction<Sync>("XSync");
    if (void* display = ToolkitXDisplay(); display != nullptr && sync != nullptr) sync(display, 0);
}

class FormKeys : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// The caret in the question text, Alt+F, P, Return, and letters typed at once as the file
// properties close: the texts stored make the tree and the form again, and the letters go on
// into the question text at the caret, which is where it was (at the end, then in the middle).
// (The keys of the old text box went with it: the letters typed meanwhile were lost, and the
// load's end put the keys at the start of the text.)
TEST_F(FormKeys, LettersTypedAsTheFilePropertiesCloseGoOnAtTheCaret) {
    const fs::path document = run.documents / "question.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}}, [](CKXAuthorDoc& doc) {
        SentenceRecord sentence;
        doc.GetSentenceRecord(0, sentence);
        sentence.Text = "Start";
        doc.SetSentenceRecord(0, sentence);
    });
    testing::DialogScript dialogs;
    struct Round {
        long caret;
        std::string typed;
    };
    const std::vector<Round> rounds = {{5, "abcdefghij"}, {2, "klmnop"}, {21, "qrstuvwxyz"}};
    std::vector<std::string> texts, titles;
    std::vector<long> carets;
    std::vector<bool> focused;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(2));
        frame.Raise();
        Settle(frame);
        for (const Round& round : rounds) {
            auto* text = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1005));
            ready = text != nullptr && WaitUntil([&] {
                text->SetFocus();
                return frame.IsActive() && testing::FocusIn(text);
            });
            if (!ready) return;
            text->SetInsertionPoint(round.caret);
            bool menuOpened = false;
            const auto onMenu = [&](wxMenuEvent& event) {
                menuOpened = true;
                event.Skip();
            };
            frame.Bind(wxEVT_MENU_OPEN, onMenu);
            dialogs.script = [&](wxDialog& dialog) {
                titles.push_back(dialog.GetTitle().utf8_string());
                if (!WaitUntil([&] { return dialog.IsActive(); })) return;
                testing::FakeKeys({testing::KEY_RETURN});
                // The letters follow once the window has the keys again, the dialog gone.
                if (!WaitUntil([&] { return !dialog.IsShown() && frame.IsActive(); })) return;
                testing::FakeKeys(KeysOf(round.typed));
                SyncWithDisplay();
            };
            testing::FakeKeys({KEY_F}, true);
            WaitUntil([&] { return menuOpened; }, std::chrono::seconds(10));
            frame.Unbind(wxEVT_MENU_OPEN, onMenu);
            testing::FakeKeys({KEY_P});
            WaitUntil([&] { return !dialogs.script; }, std::chrono::seconds(30));
            Settle(frame);
            auto* after = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1005));
            std::string whole;
            WaitUntil([&] {
                whole = after == nullptr ? "" : after->GetValue().utf8_string();
                return whole.find(round.typed) != std::string::npos;
            }, std::chrono::seconds(10));
            Settle(frame);
            texts.push_back(whole);
            carets.push_back(after == nullptr ? -1 : after->GetInsertionPoint() - round.caret);
            focused.push_back(after != nullptr && testing::FocusIn(after));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(titles, std::vector<std::string>(rounds.size(), "ファイルのプロパティ"));
    EXPECT_EQ(texts, (std::vector<std::string>{"Startabcdefghij", "Stklmnopartabcdefghij",
                                               "Stklmnopartabcdefghijqrstuvwxyz"}));
    EXPECT_EQ(carets, (std::vector<long>{10, 6, 10}));
    EXPECT_EQ(focused, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
