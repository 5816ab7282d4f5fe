// Texts that come into the author's boxes with characters code page 932 cannot hold, in the
// running program under a virtual display with a window manager, by the roads an author takes:
// a paste with Ctrl+V of what another program holds on the display's clipboard, a drop of text
// dragged from another program, and é typed with a dead key through the toolkit's own input
// method. Every box, one-line or multi-line, of a form
// or a dialog, shows and keeps '?' for such a character, the program runs on, and the notice
// names the field and the item. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "forms/comment_detail_dialog.h"
#include "forms/comment_setting_dialog.h"
#include "forms/control_form.h"
#include "forms/question_anser_form.h"
#include "forms/control_property_dlg.h"
#include "forms/parameter_change_dlg.h"
#include "shell/clipboard_owner_test_support.h"
#include "shell/command_ids.h"
#include "shell/control_material_gui_test_support.h"
#include "forms/form_gui_test_support.h"
#include "shell/file_properties_dialog.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/notify_check_list_box.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ClipboardOwner;
using testing::FluentTypist;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;
using testing::WITH_CONTROL;

constexpr unsigned long KEY_HOME = 0xff50;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// A material of a question with its sentence, hint and answer, and a comment: each text "Start"
/// (the answer's that of its first candidate's comment, of one text), the tree open.
fs::path WriteTexts(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, "Quiz"}, {ITEM_SENTENCE, 2, ""}, {ITEM_HINT, 2, ""},
                                           {ITEM_ANSWER, 2, ""}, {ITEM_COMMENT, 1, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        AnswerRecord answer;
                                        doc.GetAnswerRecord(0, answer);
                                        answer.AnswerKind = ANSWER_CHOICE;
                                        answer.CandidateCount = 1;
                                        answer.CandidateText[0][0] = "a";
                                        answer.CommentsEnabled = 1;
                                        answer.CommentElementCount[0] = 1;
                                        answer.CommentElementKinds[0][0] = COMMENT_ELEMENT_TEXT;
                                        answer.CommentTexts[0][0] = "Start";
                                        doc.SetAnswerRecord(0, answer);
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

/// Types keys, the last of them the paste (Ctrl+V), into the box that box gives, waits until the
/// paste is in (it comes from the other program across the display: the box's text changed), and
/// then types 'x' and waits until the box shows it.
void PasteAndTypeOn(const std::function<wxTextCtrl*()>& box, const std::vector<unsigned long>& keys) {
    const wxString before = box() != nullptr ? box()->GetValue() : wxString();
    {
        FluentTypist typist(keys, 30);
        WaitUntil([&] { return typist.Done() && box() != nullptr && box()->GetValue() != before; },
                  std::chrono::seconds(20));
    }
    FluentTypist typist({'x'}, 30);
    WaitUntil([&] { return typist.Done() && box() != nullptr && box()->GetValue().EndsWith("x"); },
              std::chrono::seconds(20));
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
// the start, in the middle and at the end of its text, and letters typed on at 30 ms a key once
// the paste is in: the box shows '?' for each character the program cannot keep (and the character code page
// 932 holds for one it holds only as another), its record keeps the same, the program runs on,
// and the notice names the characters, the field and the item. (The forms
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
        std::vector<std::string> toldParts;  ///< what the notice says of the characters
    };
    const std::string waveDashKept = U8(u8"「〜」(U+301C) は 「～」(U+FF5E)");
    const std::vector<Case> cases = {
        {2, U8(u8"問題文"), At::Start, U8(u8"Café"), "Caf?xyStart", "", {"(U+00E9)"}},
        {3, U8(u8"ヒント"), At::Middle, U8(u8"é"), "St?xyart", "", {"(U+00E9)"}},
        {5, U8(u8"解説"), At::End, U8(u8"한글 Café"), "Start?? Caf?xy", "", {"(U+D55C)", "(U+00E9)"}},
        {1, U8(u8"問題名"), At::Middle, U8(u8"é〜한"), U8(u8"Qu?～?xyiz"), "Quiz",  // the name as it was
         {"(U+00E9)", waveDashKept + U8(u8" として保存されます")}},
        // Characters code page 932 holds only as others: kept so, and told (¥1000 would read
        // \1000 on the learner's page without a word).
        {3, U8(u8"ヒント"), At::End, U8(u8"¥1000〜−"), U8(u8"St?xyart\\1000～－xy"), "",
         {U8(u8"「¥」(U+00A5) は 「\\」(U+005C)、") + waveDashKept + U8(u8"、「−」(U+2212) は 「－」(U+FF0D) として保存されます")}},
    };
    testing::DialogScript dialogs;
    std::vector<std::string> shown, stored, told;
    bool ready = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.field);
            const ClipboardOwner clipboard({"text", c.pasted});
            if (!clipboard.Owned() || !testing::TreeTakesKeysAt(frame, c.index)) {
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
            // How many times the box holds "xy" (a case before may have left one).
            const auto typedOn = [&] {
                std::size_t count = 0;
                const std::string text = box() != nullptr ? box()->GetValue().utf8_string() : std::string();
                for (std::size_t at = text.find("xy"); at != std::string::npos; at = text.find("xy", at + 2)) ++count;
                return count;
            };
            const wxString before = box() != nullptr ? box()->GetValue() : wxString();
            {
                // The paste comes from the other program across the display: letters typed on
                // once it is in (the text changed; a '?' may be there from a case before).
                FluentTypist typist(keys, 30);
                WaitUntil([&] { return typist.Done() && box() != nullptr && box()->GetValue() != before; },
                          std::chrono::seconds(20));
            }
            {
                const std::size_t typedBefore = typedOn();
                FluentTypist typist({'x', 'y'}, 30);
                WaitUntil([&] { return typist.Done() && typedOn() > typedBefore; }, std::chrono::seconds(20));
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
            const bool toldAll = std::all_of(c.toldParts.begin(), c.toldParts.end(), [&](const std::string& part) {
                return notice.find(part) != std::string::npos;
            });
            told.push_back(notice.find(c.field) != std::string::npos && notice.find(item) != std::string::npos && toldAll
                               ? "told"
                               : notice);
            if (!notice.empty()) testing::CloseNoticeIn(frame);
        }
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the clipboard's owner did not start, or the tree never had the keys";
    std::vector<std::string> expectedShown;
    for (const Case& c : cases) expectedShown.push_back(c.shown);
    EXPECT_EQ(shown, expectedShown);
    EXPECT_EQ(stored, expectedShown);
    EXPECT_EQ(told, std::vector<std::string>(cases.size(), "told"));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// Text dragged from another program and dropped into a dialog's box (a text of ファイルのプロパティ)
// by the desktop's drag and drop protocol: the box shows '?' for é, OK keeps the same, and the
// dialog's notice names the character and the field.
TEST(HeldTexts, ADropFromAnotherProgramIsKeptWithAQuestionMarkAndTold) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = WriteTexts(run.documents / "texts.kxa");
    testing::DialogScript dialogs;
    std::string before, shown = "(no dialog)", notice, kept;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        dialogs.script = [&](wxDialog& dialog) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CFilePropertiesDlg::TEXT_EDITS[0]));
            if (edit == nullptr || !WaitUntil([&] { return dialog.IsShown() && dialog.IsActive(); })) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            const wxRect place = edit->GetScreenRect();
            before = edit->GetValue().utf8_string();
            // Dropped after the box's text.
            const ClipboardOwner dragger({"drop", std::to_string(place.GetRight() - 8),
                                          std::to_string(place.GetTop() + place.GetHeight() / 2), U8(u8"Café")});
            ready = dragger.Owned();
            WaitUntil([&] { return edit->GetValue().utf8_string() != before; }, std::chrono::seconds(20));
            WaitUntil([&] {
                notice = testing::NoticeShownIn(dialog);
                return !notice.empty();
            }, std::chrono::seconds(10));
            shown = edit->GetValue().utf8_string();
            dialog.EndModal(wxID_OK);
        };
        testing::RunCommand(frame, ID_FILE_PROPERTIES);
        kept = app.GetDocument()->m_materialStrings[0];
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the other program never held the drag's selection";
    EXPECT_EQ(shown, before + "Caf?");
    EXPECT_EQ(ToUtf8(kept), shown);
    EXPECT_NE(notice.find(U8(u8"インデントの接頭語")), std::string::npos) << notice;
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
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
        ready = dead.Mapped() && testing::TreeTakesKeysAt(frame, 5);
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
        stored = StoredText(*app.GetDocument(), 5);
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

// A paste from another program into a dialog's box, one-line (a text of ファイルのプロパティ) or
// multi-line (テキスト of コメントの詳細設定, opened from the answer's コメントの設定), then OK: the box
// shows '?', the dialog's notice names the field, what OK keeps is the same, and OK and
// キャンセル stay where they were as the notice comes. (A multi-line box ended the program.)
struct DialogCase {
    std::string name;
    /// Opens the dialog, whose script is the one given (through the dialogs before it).
    std::function<void(CMainFrame&, testing::DialogScript&, std::function<void(wxDialog&)>)> open;
    int boxId;
    std::string field;  ///< as the notice names it
    std::string shown;  ///< the box's text afterwards, as OK keeps it
    std::function<std::string(CKXAuthorDoc&)> kept;
};
const std::vector<DialogCase>& DialogCases() {
    static const std::vector<DialogCase> cases = {
        {"file properties",
         [](CMainFrame& frame, testing::DialogScript& dialogs, std::function<void(wxDialog&)> script) {
             dialogs.script = std::move(script);
             testing::RunCommand(frame, ID_FILE_PROPERTIES);
         },
         CFilePropertiesDlg::TEXT_EDITS[0], U8(u8"インデントの接頭語"), "aCaf?x",
         [](CKXAuthorDoc& doc) { return doc.m_materialStrings[0]; }},
        {"comment details",
         [](CMainFrame& frame, testing::DialogScript& dialogs, std::function<void(wxDialog&)> script) {
             if (!testing::TreeTakesKeysAt(frame, 4)) return;
             auto* form = dynamic_cast<CQuestionAnserForm*>(frame.GetFormView());
             if (form == nullptr) return;
             dialogs.script = [&dialogs, script](wxDialog& settings) {
                 dialogs.script = script;
                 if (auto* comments = dynamic_cast<CCommentSettingDlg*>(&settings)) testing::Press(*comments->DetailsButton(0));
                 settings.EndModal(wxID_OK);
             };
             testing::Press(*form->CommentsButton());
         },
         CCommentDetailDlg::IDC_TEXT, U8(u8"テキスト"), "StartaCaf?x",
         [](CKXAuthorDoc& doc) {
             AnswerRecord answer;
             doc.GetAnswerRecord(0, answer);
             return ToUtf8(answer.CommentTexts[0][0]);
         }},
    };
    return cases;
}

class HeldTextsInDialogs : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HeldTextsInDialogs, APasteIntoADialogsBoxIsKeptAndToldWithoutMovingItsButtons) {
    const DialogCase& c = DialogCases()[GetParam()];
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
        const ClipboardOwner clipboard({"text", U8(u8"Café")});
        ready = clipboard.Owned();
        c.open(frame, dialogs, [&](wxDialog& dialog) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(c.boxId));
            wxWindow* ok = dialog.FindWindow(wxID_OK);
            wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
            if (edit != nullptr) edit->SetInsertionPointEnd();
            const wxString initial = edit != nullptr ? edit->GetValue() : wxString();
            // The key goes through the display: the box has it once it shows it.
            if (edit == nullptr || ok == nullptr || cancel == nullptr || !testing::PressIn(*edit, 'a') ||
                !WaitUntil([&] { return edit->GetValue() != initial; }, std::chrono::seconds(20))) {
                ready = false;
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            RunEventsFor(300);
            okBefore = ok->GetScreenRect();
            cancelBefore = cancel->GetScreenRect();
            PasteAndTypeOn([edit] { return edit; }, {WITH_CONTROL | 'v'});
            WaitUntil([&] {
                notice = testing::NoticeShownIn(dialog);
                return !notice.empty();
            }, std::chrono::seconds(10));
            RunEventsFor(500);
            okAfter = ok->GetScreenRect();
            cancelAfter = cancel->GetScreenRect();
            shown = edit->GetValue().utf8_string();
            dialog.EndModal(wxID_OK);
        });
        kept = c.kept(*app.GetDocument());
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the clipboard's owner did not start, or the dialog never had the keys";
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(kept, c.shown);
    EXPECT_NE(notice.find(c.field), std::string::npos) << notice;
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_EQ(okAfter, okBefore);
    EXPECT_EQ(cancelAfter, cancelBefore);
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EachDialog, HeldTextsInDialogs, ::testing::Range<std::size_t>(0, 2));

// A path pasted from another program into the image box of コメントの詳細設定 is a path, as in
// every box that names a file: it shows as it came, é and all, with no notice, the comment keeps
// the file it had before the paste, and OK refuses it with the message that names the character, the dialog
// staying with the keys in the box; going to another element is refused the same way. (The box
// kept '?' for é, a path to another file, and OK took it.)
TEST(HeldTexts, APathPastedIntoTheCommentDetailsImageBoxIsRefusedWhole) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "image.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, "Quiz"}, {ITEM_ANSWER, 2, ""}}, [](CKXAuthorDoc& doc) {
        AnswerRecord answer;
        doc.GetAnswerRecord(0, answer);
        answer.AnswerKind = ANSWER_CHOICE;
        answer.CandidateCount = 1;
        answer.CandidateText[0][0] = "a";
        answer.CommentsEnabled = 1;
        answer.CommentElementCount[0] = 2;
        answer.CommentElementKinds[0][0] = COMMENT_ELEMENT_IMAGE;
        answer.CommentImages[0][0] = "old.png";
        answer.CommentElementKinds[0][1] = COMMENT_ELEMENT_TEXT;
        answer.CommentTexts[0][1] = "Start";
        doc.SetAnswerRecord(0, answer);
        for (ItemNode& node : doc.m_items) node.Expanded = 1;
    });
    const auto keptImage = [](CKXAuthorDoc& doc) {
        AnswerRecord answer;
        doc.GetAnswerRecord(0, answer);
        return ToUtf8(answer.CommentImages[0][0]);
    };
    testing::DialogScript dialogs;
    std::string shown = "(no dialog)", notice, keptMeanwhile, kept;
    std::vector<std::string> refusals;
    bool ready = false, stayedAtOk = false, keysInBoxAtOk = false, elementKept = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const ClipboardOwner clipboard({"text", U8(u8"Café")});
        auto* form = testing::TreeTakesKeysAt(frame, 2) ? dynamic_cast<CQuestionAnserForm*>(frame.GetFormView()) : nullptr;
        if (!clipboard.Owned() || form == nullptr) return;
        // Each message box that refuses the path: noted, and answered with OK.
        const auto noteRefusal = [&](wxDialog& box) {
            auto* message = dynamic_cast<wxMessageDialog*>(&box);
            if (message == nullptr) {
                box.EndModal(wxID_CANCEL);
                return;
            }
            refusals.push_back(message->GetMessage().utf8_string());
            testing::AnswerOk(box);
        };
        const auto details = [&](wxDialog& dialog) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CCommentDetailDlg::IDC_IMAGE_FILE));
            auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
            auto* elements = dynamic_cast<wxListBox*>(dialog.FindWindow(CCommentDetailDlg::IDC_ELEMENTS));
            if (edit != nullptr) edit->SetInsertionPointEnd();
            // The key goes through the display: the box has it once it shows it.
            ready = edit != nullptr && ok != nullptr && elements != nullptr && edit->IsEnabled() &&
                    testing::PressIn(*edit, 'a') &&
                    WaitUntil([&] { return edit->GetValue() == "a"; }, std::chrono::seconds(20));
            if (!ready) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            PasteAndTypeOn([edit] { return edit; }, {WITH_CONTROL | 'v'});
            RunEventsFor(300);
            shown = edit->GetValue().utf8_string();
            notice = testing::NoticeShownIn(dialog);
            keptMeanwhile = keptImage(*app.GetDocument());
            dialogs.script = noteRefusal;
            testing::Press(*ok);
            dialogs.script = nullptr;
            stayedAtOk = dialog.IsShown() && dialog.IsModal();
            if (!stayedAtOk) return;
            keysInBoxAtOk = wxWindow::FindFocus() == edit;
            dialogs.script = noteRefusal;
            elements->SetSelection(1);
            wxCommandEvent select(wxEVT_LISTBOX, elements->GetId());
            select.SetEventObject(elements);
            select.SetInt(1);
            elements->GetEventHandler()->ProcessEvent(select);
            dialogs.script = nullptr;
            elementKept = elements->GetSelection() == 0 && edit->IsEnabled() && edit->GetValue().utf8_string() == shown;
            dialog.EndModal(wxID_OK);
        };
        dialogs.script = [&dialogs, details](wxDialog& settings) {
            dialogs.script = details;
            if (auto* comments = dynamic_cast<CCommentSettingDlg*>(&settings)) testing::Press(*comments->DetailsButton(0));
            settings.EndModal(wxID_OK);
        };
        testing::Press(*form->CommentsButton());
        kept = keptImage(*app.GetDocument());
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the clipboard's owner did not start, or the image box never had the keys";
    // The box's text was selected as the keys came into it: the 'a' typed replaced it.
    EXPECT_EQ(shown, U8(u8"aCaféx"));
    EXPECT_EQ(notice, "");
    EXPECT_EQ(keptMeanwhile, "a");
    ASSERT_EQ(refusals.size(), 2u);
    for (const std::string& refusal : refusals) {
        EXPECT_NE(refusal.find(U8(u8"このファイル名またはフォルダ名には")), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("(U+00E9)"), std::string::npos) << refusal;
    }
    EXPECT_TRUE(stayedAtOk);
    EXPECT_TRUE(keysInBoxAtOk);
    EXPECT_TRUE(elementKept);
    EXPECT_EQ(kept, "a");
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// A paste from another program into a control's value in the parameter dialog: the box shows '?'
// as the text comes in (not only what is taken at OK), the dialog's notice names the parameter
// and the control's item, and OK keeps what the box showed.
TEST(HeldTexts, APasteIntoAControlsParameterIsKeptInTheBoxAndToldWithTheParameterAndTheItem) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "control.kxa";
    testing::WriteControlMaterial(document, 1);
    testing::DialogScript dialogs;
    struct Seen {
        std::string shown = "(no dialog)", notice;
    };
    Seen parameter;
    std::string item, before, field, keptByParameter = "(none)";
    bool ready = true;
    // Pastes into box, which has the keys, and closes the dialog with OK once the box holds what
    // it shows (ok): what the box and the dialog's notice showed.
    const auto pasteInto = [&ready](wxDialog& dialog, const std::function<wxTextCtrl*()>& box,
                                    const std::function<void()>& ok, Seen& seen) {
        PasteAndTypeOn(box, {testing::KEY_END, WITH_CONTROL | 'v'});
        WaitUntil([&] {
            seen.notice = testing::NoticeShownIn(dialog);
            return !seen.notice.empty();
        }, std::chrono::seconds(10));
        seen.shown = box() != nullptr ? box()->GetValue().utf8_string() : "(no box)";
        ready = ready && box() != nullptr;
        ok();
        dialog.EndModal(wxID_OK);
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* form = dynamic_cast<CControlForm*>(frame.GetFormView());
        const ClipboardOwner clipboard({"text", U8(u8"Café")});
        if (form == nullptr || !clipboard.Owned()) {
            ready = false;
            return;
        }
        item = ToUtf8(NodeAt(*app.GetDocument(), 3).Name.str());
        ControlRecord record;
        app.GetDocument()->GetControlRecord(0, record);
        before = ToUtf8(record.ParamValues[0]);
        field = ToUtf8(record.ParamNames[0]);

        // The parameter dialog of the first parameter: its value box has the keys.
        dialogs.script = [&](wxDialog& dialog) {
            auto& change = dynamic_cast<CParameterChangeDlg&>(dialog);
            const auto box = [&change] { return change.ValueEdit(); };
            if (!testing::PressIn(*change.ValueEdit(), static_cast<int>(testing::KEY_END))) {
                ready = false;
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            pasteInto(dialog, box, [] {}, parameter);
        };
        form->ParameterList()->SetSelection(0);
        wxCommandEvent select(wxEVT_LISTBOX, form->ParameterList()->GetId());
        select.SetEventObject(form->ParameterList());
        select.SetInt(0);
        form->ParameterList()->GetEventHandler()->ProcessEvent(select);
        testing::Press(*form->ChangeParameterButton());
        app.GetDocument()->GetControlRecord(0, record);
        keptByParameter = ToUtf8(record.ParamValues[0]);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the clipboard's owner did not start, or a box never had the keys";
    EXPECT_EQ(parameter.shown, before + "Caf?x");
    EXPECT_EQ(keptByParameter, before + "Caf?x");
    EXPECT_FALSE(field.empty());
    EXPECT_NE(parameter.notice.find(field), std::string::npos) << parameter.notice;
    EXPECT_NE(parameter.notice.find(item), std::string::npos) << parameter.notice;
    EXPECT_NE(parameter.notice.find("(U+00E9)"), std::string::npos) << parameter.notice;
    EXPECT_FALSE(item.empty());
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// A paste from another program into a row of a control's property page (its grid's text editor,
// which the grid makes anew for the row clicked): the editor shows '?' as the text comes in, the
// page's notice names the parameter and the control's item, and OK keeps what the row showed.
TEST(HeldTexts, APasteIntoARowOfAControlsPropertyPageIsKeptInTheEditorAndTold) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::WritePlayerCatalogue(run.program, "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
                                               "param|URL||file\n"
                                               "param|volume|50\n");
    const fs::path document = run.documents / "control.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_CONTROL, 2, ""}},
                                    testing::MakePassingQuiz);
    testing::DialogScript dialogs;
    std::string shown = "(no editor)", notice, item, kept = "(none)";
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        auto* form = testing::ShowItemForm<CControlForm>(app, 3);
        const ClipboardOwner clipboard({"text", U8(u8"Café")});
        if (form == nullptr || !clipboard.Owned()) return;
        item = ToUtf8(NodeAt(*app.GetDocument(), 3).Name.str());
        dialogs.script = [&](wxDialog& dialog) {
            auto* page = dynamic_cast<CControlPropertyDlg*>(&dialog);
            if (page == nullptr) {  // another dialog came first
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            wxPropertyGrid& grid = *page->Grid();
            wxPGProperty* row = grid.GetPropertyByName("p1");
            const auto editor = [&grid]() { return dynamic_cast<wxTextCtrl*>(grid.GetEditorControl()); };
            // The author clicks the volume's value: the grid makes its editor, which takes the keys.
            if (row != nullptr && WaitUntil([&] { return dialog.IsShown() && dialog.IsActive(); })) {
                const wxRect place = grid.GetPropertyRect(row, row);
                const wxPoint value(grid.GetSplitterPosition() + 8, place.GetTop() + place.GetHeight() / 2);
                ready = testing::FakeClickAt(grid.ClientToScreen(value)) &&
                        WaitUntil([&] { return editor() != nullptr && wxWindow::FindFocus() == editor(); });
            }
            if (!ready) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            PasteAndTypeOn(editor, {testing::KEY_END, WITH_CONTROL | 'v'});
            WaitUntil([&] {
                notice = testing::NoticeShownIn(dialog);
                return !notice.empty();
            }, std::chrono::seconds(10));
            shown = editor() != nullptr ? editor()->GetValue().utf8_string() : "(no editor)";
            // Return gives the row the editor's text, as the author ends the row's edit.
            {
                FluentTypist typist({0xff0d /* Return */}, 30);
                WaitUntil([&] { return typist.Done() && row->GetValueAsString().utf8_string() == shown; },
                          std::chrono::seconds(20));
            }
            dialog.EndModal(wxID_OK);
        };
        form->ControlChoice()->SetSelection(0);
        wxCommandEvent choose(wxEVT_CHOICE, form->ControlChoice()->GetId());
        choose.SetEventObject(form->ControlChoice());
        choose.SetInt(0);
        form->ControlChoice()->GetEventHandler()->ProcessEvent(choose);
        testing::Press(*form->InitPropertiesButton());
        ControlRecord record;
        app.GetDocument()->GetControlRecord(0, record);
        kept = ToUtf8(record.ParamValues[1]);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the clipboard's owner did not start, or the row's editor never had the keys";
    EXPECT_EQ(shown, "50Caf?x");
    EXPECT_EQ(kept, "50Caf?x");
    EXPECT_NE(notice.find("volume"), std::string::npos) << notice;
    EXPECT_FALSE(item.empty());
    EXPECT_NE(notice.find(item), std::string::npos) << notice;
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
