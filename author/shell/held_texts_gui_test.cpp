// Texts that come into the author's boxes with characters code page 932 cannot hold, in the
// running program under a virtual display with a window manager, by the roads an author takes:
// a paste with Ctrl+V of what another program put on the display's clipboard, and é typed with
// a dead key through the toolkit's own input method. Every box, one-line or multi-line, of a form
// or a dialog, shows and keeps '?' for such a character, the program runs on, and the notice
// names the field and the item. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "shell/command_ids.h"
#include "shell/file_properties_dialog.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

extern char** environ;

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FluentTypist;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;
using testing::WITH_CONTROL;

constexpr unsigned long KEY_HOME = 0xff50;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// For its life, another program (xclip) holds text (UTF-8) on the display's clipboard, as a
/// text copied in a browser or an editor: the program reads it from there, across the display.
class ClipboardOfAnotherProgram {
public:
    explicit ClipboardOfAnotherProgram(const std::string& text) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
        char* const argv[] = {const_cast<char*>("xclip"), const_cast<char*>("-quiet"),
                              const_cast<char*>("-selection"), const_cast<char*>("clipboard"),
                              const_cast<char*>("-t"), const_cast<char*>("UTF8_STRING"), nullptr};
        if (posix_spawnp(&pid_, "xclip", &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[0]);
        if (pid_ > 0) static_cast<void>(write(pipeEnds[1], text.data(), text.size()));
        close(pipeEnds[1]);
    }
    ~ClipboardOfAnotherProgram() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    ClipboardOfAnotherProgram(const ClipboardOfAnotherProgram&) = delete;
    ClipboardOfAnotherProgram& operator=(const ClipboardOfAnotherProgram&) = delete;

    [[nodiscard]] bool Holding() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

/// A material of a question with its sentence and hint, and a comment: each text "Start", the
/// tree open.
fs::path WriteTexts(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, "Quiz"}, {ITEM_SENTENCE, 2, ""}, {ITEM_HINT, 2, ""},
                                           {ITEM_COMMENT, 1, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        for (ItemNode& node : doc.m_items) node.Expanded = 1;
                                        SentenceRecord sentence;
                                        doc.GetSentenceRecord(0, sentence);
                                        sentence.Text = "Start";
                                        doc.SetSentenceRecord(0, sentence);
                                        HintRecord hint;
                                        doc.GetHintRecord(0, hint);
                                        hint.Text = "Start";
                                        doc.SetHintRecord(0, hint);
                                        CommentRecord comment;
                                        doc.GetCommentRecord(0, comment);
                                        comment.Text = "Start";
                                        doc.SetCommentRecord(0, comment);
                                    });
    return path;
}

/// The tree's item at index.
const ItemNode& NodeAt(CKXAuthorDoc& doc, int index) { return *std::next(doc.m_items.begin(), index); }

/// The text the record of the tree's item at index holds (UTF-8): a title or a text.
std::string StoredText(CKXAuthorDoc& doc, int index) {
    const ItemNode& node = NodeAt(doc, index);
    switch (node.Kind) {
        case ITEM_SENTENCE: {
            SentenceRecord record;
            doc.GetSentenceRecord(node.RecordIndex, record);
            return ToUtf8(record.Text);
        }
        case ITEM_HINT: {
            HintRecord record;
            doc.GetHintRecord(node.RecordIndex, record);
            return ToUtf8(record.Text);
        }
        case ITEM_COMMENT: {
            CommentRecord record;
            doc.GetCommentRecord(node.RecordIndex, record);
            return ToUtf8(record.Text);
        }
        default: return ToUtf8(node.Name.str());
    }
}

/// Where the caret stands when the author pastes: before the text, within it, after it.
enum class At { Start, Middle, End };

/// Puts the caret of box where at says, with the keys, as the author does.
std::vector<unsigned long> KeysToPlace(At at) {
    switch (at) {
        case At::Start: return {WITH_CONTROL | KEY_HOME};
        case At::Middle: return {WITH_CONTROL | KEY_HOME, 0xff53 /* Right */, 0xff53};
        case At::End: return {WITH_CONTROL | testing::KEY_END};
    }
    return {};
}

// A text pasted with Ctrl+V from another program's clipboard into each kind of box of a form, at
// the start, in the middle and at the end of its text, and letters typed on at once at 30 ms a
// key: the box shows '?' for each character the program cannot keep, its record keeps the same,
// the program runs on, and the notice names the characters, the field and the item. (The forms
// rewrote the box from the change notification that comes from within the toolkit's insertion:
// a multi-line box then ended the program, "Invalid text buffer iterator" and a segfault.)
TEST(HeldTexts, APasteFromAnotherProgramIsKeptWithQuestionMarksInEveryBoxOfAForm) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = WriteTexts(run.documents / "texts.kxa");
    struct Case {
        int index;          ///< the item in the tree
        std::string field;  ///< as the notice names it
        At at;
        std::string pasted;
        std::string shown;  ///< the box's text afterwards
        std::string item;   ///< the item as the notice names it; empty: the item's name afterwards
    };
    const std::vector<Case> cases = {
        {2, U8(u8"問題文"), At::Start, U8(u8"Café"), "Caf?xyStart", ""},
        {3, U8(u8"ヒント"), At::Middle, U8(u8"é"), "St?xyart", ""},
        {4, U8(u8"解説"), At::End, U8(u8"한글 Café"), "Start?? Caf?xy", ""},
        {1, U8(u8"問題名"), At::Middle, U8(u8"é한"), "Qu??xyiz", "Quiz"},  // the name as it was
    };
    testing::DialogScript dialogs;
    std::vector<std::string> shown, stored, told;
    bool ready = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            ClipboardOfAnotherProgram clipboard(c.pasted);
            if (!clipboard.Holding() || !testing::TreeTakesKeysAt(frame, c.index)) {
                ready = false;
                return;
            }
            const auto box = [&]() -> wxTextCtrl* {
                const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(*frame.GetFormView());
                return boxes.empty() ? nullptr : boxes.front();
            };
            std::vector<unsigned long> keys = {testing::KEY_TAB};
            for (const unsigned long key : KeysToPlace(c.at)) keys.push_back(key);
            keys.push_back(WITH_CONTROL | 'v');
            const auto has = [&](const std::string& part) {
                return box() != nullptr && box()->GetValue().utf8_string().find(part) != std::string::npos;
            };
            {
                // The paste comes from the other program across the display: letters typed on
                // once it is in.
                FluentTypist typist(keys, 30);
                WaitUntil([&] { return typist.Done() && has("?"); }, std::chrono::seconds(20));
            }
            {
                FluentTypist typist({'x', 'y'}, 30);
                WaitUntil([&] { return typist.Done() && has("xy"); }, std::chrono::seconds(20));
            }
            std::string notice;
            WaitUntil([&] {
                notice = testing::NoticeShownIn(frame);
                return !notice.empty();
            }, std::chrono::seconds(10));
            testing::Settle(frame);
            shown.push_back(box() != nullptr ? box()->GetValue().utf8_string() : "(no box)");
            stored.push_back(StoredText(*app.GetDocument(), c.index));
            const std::string item = c.item.empty() ? ToUtf8(NodeAt(*app.GetDocument(), c.index).Name.str()) : c.item;
            told.push_back(notice.find(c.field) != std::string::npos && notice.find(item) != std::string::npos &&
                                   notice.find("(U+") != std::string::npos
                               ? "told"
                               : notice);
            if (!notice.empty()) testing::CloseNoticeIn(frame);
        }
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "xclip did not start, or the tree never had the keys";
    std::vector<std::string> expectedShown;
    for (const Case& c : cases) expectedShown.push_back(c.shown);
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(stored, expectedShown);
    EXPECT_EQ(told, std::vector<std::string>(cases.size(), "told"));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// é typed with a dead key into 解説, a multi-line box, through the toolkit's own input method, at
// the end of its text and letters typed on: the box keeps '?', the program runs on.
TEST(HeldTexts, ADeadKeyCharacterInAMultiLineBoxIsKeptAsAQuestionMark) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = WriteTexts(run.documents / "texts.kxa");
    testing::DialogScript dialogs;
    std::string shown = "(no box)", stored, notice;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::ScopedDeadKeys dead;
        ready = dead.Mapped() && testing::TreeTakesKeysAt(frame, 4);
        if (!ready) return;
        const auto box = [&]() -> wxTextCtrl* {
            const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(*frame.GetFormView());
            return boxes.empty() ? nullptr : boxes.front();
        };
        {
            FluentTypist typist({testing::KEY_TAB, WITH_CONTROL | testing::KEY_END, testing::KEY_DEAD_ACUTE, 'e', 'x', 'y'}, 30);
            WaitUntil([&] { return typist.Done() && box() != nullptr && box()->GetValue().utf8_string().ends_with("xy"); },
                      std::chrono::seconds(20));
        }
        WaitUntil([&] {
            notice = testing::NoticeShownIn(frame);
            return !notice.empty();
        }, std::chrono::seconds(10));
        testing::Settle(frame);
        if (wxTextCtrl* text = box()) shown = text->GetValue().utf8_string();
        stored = StoredText(*app.GetDocument(), 4);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "no dead key could be made, or the tree never had the keys";
    EXPECT_EQ(shown, "Start?xy");
    EXPECT_EQ(stored, "Start?xy");
    EXPECT_NE(notice.find(U8(u8"解説")), std::string::npos) << notice;
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// A paste from another program into a text of ファイルのプロパティ, a dialog's one-line box, then
// OK: the box shows '?', the dialog's notice names the field, what OK keeps is the same, and OK
// and キャンセル stay where they were as the notice comes.
TEST(HeldTexts, APasteIntoTheFilePropertiesIsKeptAndToldWithoutMovingItsButtons) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = WriteTexts(run.documents / "texts.kxa");
    testing::DialogScript dialogs;
    std::string shown = "(no dialog)", notice, kept;
    wxRect okBefore, okAfter, cancelBefore, cancelAfter;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ClipboardOfAnotherProgram clipboard(U8(u8"Café"));
        ready = clipboard.Holding();
        dialogs.script = [&](wxDialog& dialog) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CFilePropertiesDlg::TEXT_EDITS[0]));
            wxWindow* ok = dialog.FindWindow(wxID_OK);
            wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
            if (edit == nullptr || ok == nullptr || cancel == nullptr || !testing::PressIn(*edit, 'a')) {
                ready = false;
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            RunEventsFor(300);
            okBefore = ok->GetScreenRect();
            cancelBefore = cancel->GetScreenRect();
            {
                FluentTypist typist({WITH_CONTROL | 'v', 'x'}, 30);
                WaitUntil([&] { return typist.Done() && edit->GetValue().EndsWith("x"); }, std::chrono::seconds(20));
            }
            WaitUntil([&] {
                notice = testing::NoticeShownIn(dialog);
                return !notice.empty();
            }, std::chrono::seconds(10));
            RunEventsFor(500);
            okAfter = ok->GetScreenRect();
            cancelAfter = cancel->GetScreenRect();
            shown = edit->GetValue().utf8_string();
            dialog.EndModal(wxID_OK);
        };
        testing::RunCommand(frame, ID_FILE_PROPERTIES);
        kept = app.GetDocument()->m_materialStrings[0];
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "xclip did not start, or the dialog never had the keys";
    EXPECT_EQ(shown, "aCaf?x");
    EXPECT_EQ(kept, "aCaf?x");
    EXPECT_NE(notice.find(U8(u8"インデントの接頭語")), std::string::npos) << notice;
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_EQ(okAfter, okBefore);
    EXPECT_EQ(cancelAfter, cancelBefore);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
