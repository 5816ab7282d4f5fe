// The author leaves the program for another one (a window with a text box, a process of its own,
// gone to through the window manager as from the task bar) while a command of the program goes
// on, and types there at a typist's pace: every key typed there arrives there. The message at the
// command's end, a batch's progress window and the hand-over of a closing window leave the author
// there, and bring the main window no higher than the other program; the message is up when the
// author comes back. A word the program tells on its own stands in the main window's notice bar
// and takes none of the keys typed there or on coming back. The real program under the test display's
// window manager, each case in a process of its own; the save by FTP against the local FTP
// server, with a throw-away keyring for its password.
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_test_server.h"
#include "publish/publish_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/other_program_test_support.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::AuthorTyping;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::OtherProgramTextBox;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::WaitUntil;

constexpr auto kMinute = std::chrono::seconds(60);

/// How many keys the author types on in the other program once the program's message is on the
/// screen.
constexpr std::size_t kTypedOn = 20;

/// Brings the main window forward with the keys, as the author does from the task bar; false
/// when it does not become the active window.
bool ComeBackTo(wxTopLevelWindow& window) {
    testing::ActivateFromTaskBar(testing::DisplayWindowOf(window.GetHandle()));
    return WaitUntil([&] { return window.IsActive(); }, kMinute);
}

/// What became of a message shown while the author was in the other program.
struct MessageWhileAway {
    /// The message came on the screen.
    bool shown = false;
    /// It was still on the screen, unanswered, once the author had typed on.
    bool waited = false;
    /// It never had the keys meanwhile.
    bool keptOutOfTheKeys = true;
    /// The other program's window was the active one still.
    bool otherStillActive = false;
    /// It had the keys once the author came back to the main window.
    bool keysOnComingBack = false;
    /// The main window came up over the other program with it.
    bool ownerRaised = false;
};

/// Looks at box, a message shown for real while the author types in other: once it is on the
/// screen the author types kTypedOn keys more and stops, then comes back to the main window
/// from the task bar, and answers the message.
void LookWhileAway(wxMessageDialog& box, AuthorTyping& typing, OtherProgramTextBox& other, CMainFrame& frame,
                   MessageWhileAway& seen) {
    wxTheApp->CallAfter(
        [up = wxWeakRef<wxDialog>(&box), typing = &typing, other = &other, frame = &frame, seen = &seen] {
            const auto active = [&up] { return up && gtk_window_is_active(GTK_WINDOW(up->GetHandle())); };
            seen->shown =
                WaitUntil([&] { return !up || ToolkitWindowMappedOnDisplay(up->GetHandle()); }, kMinute) && up;
            typing->StopAfter(kTypedOn);
            const unsigned long main = testing::DisplayWindowOf(frame->GetHandle());
            const auto raised = [&] {
                const std::vector<unsigned long> stacked = testing::StackedWindows();
                const auto mainAt = std::find(stacked.begin(), stacked.end(), main);
                return mainAt != stacked.end() && std::find(mainAt, stacked.end(), other->Window()) == stacked.end();
            };
            WaitUntil([&] {
                if (active()) seen->keptOutOfTheKeys = false;
                if (raised()) seen->ownerRaised = true;
                return typing->Stopped();
            }, kMinute);
            testing::WaitForWindowManager();
            if (raised()) seen->ownerRaised = true;
            seen->waited = up && !active();
            seen->otherStillActive = other->Active();
            if (!up) return;
            // The author chooses the main window in the task bar: the message over it takes the keys.
            testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame->GetHandle()));
            seen->keysOnComingBack = WaitUntil(active, kMinute);
            if (up) testing::AnswerOk(*up);
        });
}

/// Checks that every key the author typed in other, the other program, arrived there.
void ExpectEveryKeyIn(const OtherProgramTextBox& other, std::optional<AuthorTyping>& typing) {
    ASSERT_TRUE(typing.has_value()) << "the author never went to the other program";
    const std::size_t typed = typing->Typed();
    typing.reset();
    const std::string arrived = other.Text();
    std::cout << "the other program got " << arrived.size() << " of " << typed << " keys\n";
    EXPECT_EQ(arrived.size(), typed) << "the other program got " << arrived.size() << " of " << typed << " keys";
    EXPECT_EQ(arrived, AuthorTyping::TextOf(typed));
}

class AuthorElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        MakeProgramFolder(run.program);
        ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    }

    /// The other program's window and the main window on the screen, the main window active
    /// with the keys, as the author starts the command.
    bool ReadyInTheProgram(CMainFrame& frame) { return other.Shown() && ComeBackTo(frame); }

    ProgramRun run;
    ScopedWindowManager windowManager;
    OtherProgramTextBox other;
};

/// Answers the output confirmation once the author has gone to the other program and begun to
/// type there; shows every message box for real, looked at by look.
class LeaveAtTheSummary : public wxModalDialogHook {
public:
    LeaveAtTheSummary() { Register(); }
    ~LeaveAtTheSummary() override { Unregister(); }
    std::function<void()> leave;
    std::function<void(wxMessageDialog&)> look;
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            look(*box);
            return wxID_NONE;
        }
        messages.push_back("(dialog) " + FromWx(dialog->GetTitle()));
        if (dynamic_cast<COutputConfirmDlg*>(dialog) == nullptr) return wxID_CANCEL;
        leave();
        return wxID_YES;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(AuthorElsewhere, TheMessageAtTheEndOfASaveWaitsForTheAuthorWhoWentOnInAnotherProgram) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteQuiz(document);
    const fs::path out = run.root.Sub("out");
    LeaveAtTheSummary author;

    bool ready = false, away = false;
    std::optional<AuthorTyping> typing;
    MessageWhileAway seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = ReadyInTheProgram(frame);
        if (!ready) return;
        testing::ScriptedFileChoice choice(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        app.GetDocument()->SetOutputDialogs(&choice);
        author.leave = [&] {
            away = other.BringToFront();
            typing.emplace();
        };
        author.look = [&](wxMessageDialog& box) { LookWhileAway(box, *typing, other, frame, seen); };
        testing::RunMenuCommand(frame, ID_FILE_SAVE_AS_WEB);
        app.GetDocument()->SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the main window never had the keys";
    EXPECT_TRUE(away) << "the other program's window never became the active one";
    ExpectEveryKeyIn(other, typing);
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), MSG_WEB_SAVE_DONE);
    EXPECT_TRUE(seen.shown) << "the message was answered before it was on the screen";
    EXPECT_TRUE(seen.keptOutOfTheKeys) << "the message took the keys from the other program";
    EXPECT_FALSE(seen.ownerRaised) << "the main window came up over the other program with the message";
    EXPECT_TRUE(seen.waited) << "the message did not wait for the author";
    EXPECT_TRUE(seen.otherStillActive);
    EXPECT_TRUE(seen.keysOnComingBack) << "the message did not take the keys when the author came back";
    EXPECT_TRUE(fs::exists(out / "quiz.htm"));
}

TEST_F(AuthorElsewhere, ABatchSaveLeavesTheAuthorInTheOtherProgramToItsEnd) {
    std::vector<std::string> sources, outputs;
    const fs::path out = run.root.Sub("out");
    for (const char* name : {"unit1", "unit2", "unit3"}) {
        const fs::path source = run.documents / (std::string(name) + ".kxa");
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
        outputs.push_back(PathText(out / (std::string(name) + ".htm")));
    }
    testing::BatchAuthor author;

    bool ready = false, away = false, programActive = false;
    std::optional<AuthorTyping> typing;
    MessageWhileAway seen;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = ReadyInTheProgram(frame);
        if (!ready) return;
        author.chooseSetting = [&](CBatchSaveDialog& dialog) {
            away = other.BringToFront();
            typing.emplace();
            testing::RunTheKeptSetting(dialog);
        };
        const std::string done = BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL];
        author.showBox = [&](wxMessageDialog& box) {
            if (FromWx(box.GetMessage()).rfind(done.substr(0, done.find('(')), 0) != 0) return false;
            LookWhileAway(box, *typing, other, frame, seen);
            return true;
        };
        // While the batch runs (until its message), no window of the program is the active one.
        testing::BatchSaveAKeptSetting(app, sources, outputs, 50, [&] {
            if (typing.has_value() && !seen.shown && !other.Active()) programActive = true;
        });
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the main window never had the keys";
    EXPECT_TRUE(away) << "the other program's window never became the active one";
    ExpectEveryKeyIn(other, typing);
    EXPECT_FALSE(programActive) << "a window of the batch took the keys from the other program";
    EXPECT_TRUE(seen.shown) << "the closing message was answered before it was on the screen";
    EXPECT_TRUE(seen.keptOutOfTheKeys) << "the closing message took the keys from the other program";
    EXPECT_FALSE(seen.ownerRaised) << "the main window came up over the other program with the message";
    EXPECT_TRUE(seen.waited) << "the closing message did not wait for the author";
    EXPECT_TRUE(seen.keysOnComingBack) << "the closing message did not take the keys when the author came back";
    for (const std::string& output : outputs) EXPECT_TRUE(fs::exists(NativePath(output))) << output;
}

/// The save by FTP of a material whose sound takes a while to go up, its copy window up
/// meanwhile, against the suite's FTP server.
class AuthorElsewhereFtp : public testing::FtpServerTest {
protected:
    void SetUp() override {
        FtpServerTest::SetUp();
        ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
        MakeProgramFolder(run.program);
        ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    }

    ProgramRun run;
    ScopedWindowManager windowManager;
    OtherProgramTextBox other;
};

TEST_F(AuthorElsewhereFtp, TheMessageAtTheEndOfASaveByFtpWaitsForTheAuthorWhoWentOnInAnotherProgram) {
    const fs::path sound = run.documents / "big.wav";
    std::ofstream(sound, std::ios::binary) << std::string(3 * 1024 * 1024, 'w');
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_SOUND, 2, ""}},
                                    [&](CKXAuthorDoc& doc) {
                                        testing::MakePassingQuiz(doc);
                                        SoundRecord record;
                                        doc.GetSoundRecord(0, record);
                                        record.Path = PathText(sound);
                                        doc.SetSoundRecord(0, record);
                                    });
    // The author chooses the page's place in the browse dialog and goes to the other program as
    // it closes.
    bool ready = false, away = false;
    std::optional<AuthorTyping> typing;
    MessageWhileAway seen;
    class Author : public LeaveAtTheSummary {
    protected:
        int Enter(wxDialog* dialog) override {
            // The output confirmation is answered, the author still here.
            if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr) return wxID_YES;
            auto* browse = dynamic_cast<CFtpBrowseDialog*>(dialog);
            if (browse == nullptr) return LeaveAtTheSummary::Enter(dialog);
            browse->GetNameBox()->ChangeValue("quiz.htm");
            if (!browse->AcceptChoice()) return wxID_CANCEL;
            leave();
            return wxID_OK;
        }
    } author;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = other.Shown() && ComeBackTo(frame);
        if (!ready) return;
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", "ftp://127.0.0.1/");
        state.WriteProfileStringValue("FTP Information", "User", testing::FtpTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", testing::FtpTestServer::PASSWORD));
        state.WriteProfileStringValue("FTP Sites", SiteName(), "Plain");  // a server without TLS, allowed
        app.GetFtpDialogs().SetConnectOptions(ServerOptions());
        author.leave = [&] {
            away = other.BringToFront();
            typing.emplace();
        };
        author.look = [&](wxMessageDialog& box) { LookWhileAway(box, *typing, other, frame, seen); };
        testing::RunMenuCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the main window never had the keys";
    EXPECT_TRUE(away) << "the other program's window never became the active one";
    ExpectEveryKeyIn(other, typing);
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back().rfind(MSG_FTP_SAVE_DONE, 0), 0U) << ToUtf8(author.messages.back());
    EXPECT_TRUE(seen.shown) << "the message was answered before it was on the screen";
    EXPECT_TRUE(seen.keptOutOfTheKeys) << "the message took the keys from the other program";
    EXPECT_FALSE(seen.ownerRaised) << "the main window came up over the other program with the message";
    EXPECT_TRUE(seen.waited) << "the message did not wait for the author";
    EXPECT_TRUE(seen.keysOnComingBack) << "the message did not take the keys when the author came back";
    EXPECT_NE(server_->Read("quiz.htm").find("<"), std::string::npos);
}

TEST_F(AuthorElsewhere, AClickOnAnotherProgramTakesTheKeysFromAClosingMessageThoughTheWindowManagerAnswersLate) {
    testing::DialogScript dialogs;
    bool ready = false, boxActive = false, answered = false;
    // Where the display's clock was moved ahead (see on_virtual_display.sh), past 2^31 ms.
    const bool clockAhead = std::getenv("KX_DISPLAY_CLOCK_AHEAD") != nullptr;
    std::uint32_t clock = 0;
    std::optional<AuthorTyping> typing;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = ReadyInTheProgram(frame) && ToolkitDisplayTimeNow(frame.GetHandle(), clock);
        if (!ready) return;
        // The author clicks in the tree; a message of the program comes with the keys. The
        // window manager is busy a moment: the author answers the message with Return and at
        // once clicks into the other program, a click that waits for the window manager; the
        // program reads the Return only then, and the message goes.
        testing::ClickTreeRow(*frame.GetLeftView(), 0);
        dialogs.script = [&](wxDialog& box) {
            boxActive = WaitUntil([&] { return gtk_window_is_active(GTK_WINDOW(box.GetHandle())); }, kMinute);
            if (!boxActive) {
                testing::AnswerOk(box);
                return;
            }
            windowManager.Hold();
            testing::FakeKeys({testing::KEY_RETURN});
            other.Click();
        };
        app.GetAppState()->Host().ShowMessage(Cp932Literal(u8"保存しました。"), MessageIcon::Information);
        windowManager.Resume();
        answered = testing::WaitForWindowManager();
        typing.emplace();
        typing->StopAfter(kTypedOn);
        typing->WaitUntilStopped();
    });
    windowManager.Resume();
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the main window never had the keys";
    EXPECT_TRUE(boxActive) << "the message never had the keys";
    EXPECT_TRUE(answered) << "the window manager answered nothing within a minute";
    if (clockAhead) {
        EXPECT_GE(clock, 0x80000000U) << "the display's clock was not moved past 2^31 ms";
    }
    ExpectEveryKeyIn(other, typing);
}

/// The tree's row of the question's text, and the text box of its form (of any length).
constexpr int kTextRow = 2;
constexpr int kQuestionText = 1005;

/// A material with a question's text to type into, in run's documents, over a home that refuses
/// the recovery copies: their folder's place is taken by a file.
fs::path MaterialOverAHomeThatRefusesCopies(const ProgramRun& run) {
    const fs::path document = run.documents / "question.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}});
    const fs::path recovery = run.root.Path() / "data" / "KXAuthor" / "Recovery";
    fs::create_directories(recovery.parent_path());
    std::ofstream(recovery) << "a file where the copies' folder would be";
    return document;
}

/// The text box of the question's text, with the keys in it and the main window active; null
/// when it never had them.
wxTextCtrl* KeysInTheQuestionText(CMainFrame& frame) {
    CLeftView& tree = *frame.GetLeftView();
    tree.SelectItem(tree.TreeItemFromIndex(kTextRow));
    testing::Settle(frame);
    auto* text = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(kQuestionText));
    const bool ready = text != nullptr && ComeBackTo(frame) && WaitUntil([&] {
                           text->SetFocus();
                           return frame.IsActive() && testing::FocusIn(text);
                       });
    return ready ? text : nullptr;
}

/// What text holds but before, the text it held before the typing.
std::string TypedInto(const wxTextCtrl& text, const wxString& before) {
    std::string typed = FromWx(text.GetValue());
    const std::size_t at = typed.find(FromWx(before));
    if (!before.empty() && at != std::string::npos) typed.erase(at, FromWx(before).size());
    return typed;
}

/// Notes each message box the program shows for real while the author types (its message),
/// and leaves it standing, with the keys it takes, until done says the typing is over.
void NoteBoxesUntil(testing::DialogScript& dialogs, std::vector<std::string>& boxes, const std::function<bool()>& done) {
    dialogs.script = [&boxes, done](wxDialog& box) {
        auto* message = dynamic_cast<wxMessageDialog*>(&box);
        boxes.push_back(message != nullptr ? FromWx(message->GetMessage()) : FromWx(box.GetTitle()));
        const wxWeakRef<wxDialog> up(&box);
        WaitUntil([&] { return !up || done(); }, kMinute);
        if (up) testing::AnswerOk(*up);
    };
}

// The author types on into a question's text over a home that refuses the recovery copies,
// kept every second: the word that no copy can be kept comes in the main window's notice bar
// while the author types, and every key goes on into the text; no box comes. (A box came once
// the typing rested, and before that a box under the typing took the letters.)
TEST_F(AuthorElsewhere, TheWordThatNoRecoveryCopyCanBeKeptComesWhileTheAuthorTypesAndTakesNoKey) {
    const fs::path document = MaterialOverAHomeThatRefusesCopies(run);
    testing::ScopedEnv keepOften("KX_RECOVERY_KEEP_SECONDS", "1");
    // The typing lasts past several keeps of the copy.
    constexpr std::size_t kTyped = 120;

    bool ready = false, shownWhileTyping = false;
    std::optional<AuthorTyping> typing;
    std::vector<std::string> boxes;
    std::string typedText, notice;
    testing::DialogScript dialogs;
    NoteBoxesUntil(dialogs, boxes, [&] { return typing && typing->Stopped(); });
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        wxTextCtrl* const text = KeysInTheQuestionText(frame);
        ready = text != nullptr;
        if (!ready) return;
        const wxString before = text->GetValue();
        typing.emplace();
        typing->StopAfter(kTyped);
        WaitUntil([&] {
            notice = testing::NoticeShownIn(frame);
            shownWhileTyping = !notice.empty() && !typing->Stopped();
            return !notice.empty() || typing->Stopped();
        }, kMinute);
        typing->WaitUntilStopped();
        testing::Settle(frame);
        if (notice.empty()) notice = testing::NoticeShownIn(frame);
        typedText = TypedInto(*text, before);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the form's text box never had the keys";
    ASSERT_TRUE(typing.has_value());
    EXPECT_EQ(typedText, AuthorTyping::TextOf(typing->Typed())) << "keys typed into the form were lost";
    EXPECT_NE(notice.find(reinterpret_cast<const char*>(u8"回復用のコピーを残せません")), std::string::npos) << notice;
    EXPECT_TRUE(shownWhileTyping) << "the word waited for the typing to rest";
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

TEST_F(AuthorElsewhere, TheWordThatNoRecoveryCopyCanBeKeptTakesNoKeyTypedWhileTheProgramWasBusy) {
    const fs::path document = MaterialOverAHomeThatRefusesCopies(run);
    testing::ScopedEnv keepOften("KX_RECOVERY_KEEP_SECONDS", "1");
    // The program is busy from the time it has tried to keep a copy until the author has typed
    // the rest: the keys typed meanwhile wait unread, and are read with the word standing.
    constexpr std::size_t kTyped = 150;
    constexpr std::size_t kReadBeforeBusy = 70;

    bool ready = false;
    std::optional<AuthorTyping> typing;
    std::vector<std::string> boxes;
    std::string typedText, notice;
    testing::DialogScript dialogs;
    NoteBoxesUntil(dialogs, boxes, [&] { return typing && typing->Stopped(); });
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        wxTextCtrl* const text = KeysInTheQuestionText(frame);
        ready = text != nullptr;
        if (!ready) return;
        const wxString before = text->GetValue();
        typing.emplace();
        typing->StopAfter(kTyped);
        WaitUntil([&] { return typing->Typed() >= kReadBeforeBusy || typing->Stopped(); }, kMinute);
        // Busy without reading the display (a page written for a slow folder), until the author
        // has stopped typing.
        while (!typing->Stopped()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        typing->WaitUntilStopped();
        WaitUntil([&] {
            notice = testing::NoticeShownIn(frame);
            return !notice.empty();
        }, kMinute);
        testing::Settle(frame);
        typedText = TypedInto(*text, before);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the form's text box never had the keys";
    ASSERT_TRUE(typing.has_value());
    EXPECT_EQ(typedText, AuthorTyping::TextOf(typing->Typed())) << "keys typed while the program was busy were lost";
    EXPECT_NE(notice.find(reinterpret_cast<const char*>(u8"回復用のコピーを残せません")), std::string::npos) << notice;
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

/// The material's name box (教材名) of the Root's form.
constexpr int kMaterialName = 1003;

// "Café" typed into the material's name (é by a dead key), then the author goes to the other
// program and types there a while, comes back from the task bar and, with a glance at the
// window (0.7 s), types on at 30 ms a key: every letter goes into the name, the notice of the
// '?' stands in the main window, and the keys typed in the other program stayed there. (A box
// came within 0.5 s of the return, the author having rested 2 s in the program, and took the
// letters typed on.)
TEST_F(AuthorElsewhere, LettersTypedOnComingBackAfterACharacterTheProgramCannotKeepGoIntoTheText) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}}, [](CKXAuthorDoc& doc) {
        doc.m_items.front().Name = "Quiz";
        doc.m_items.front().NamedByUser = 1;
    });
    const std::string there = "typed in the other program for two seconds and more, more, more";
    const std::string letters = "xyz Jumps over the lazy dog";
    std::optional<testing::FluentTypist> back;
    std::vector<std::string> boxes;
    testing::DialogScript dialogs;
    NoteBoxesUntil(dialogs, boxes, [&] { return back && back->Done(); });
    bool ready = false, away = false, returned = false;
    std::string name = "(no name box)", notice;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::ScopedDeadKeys dead;
        ready = dead.Mapped() && ReadyInTheProgram(frame) && testing::TreeTakesKeysAt(frame, 0);
        if (!ready) return;
        const auto nameBox = [&] { return dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(kMaterialName)); };
        {
            std::optional<testing::FluentTypist> typist;
            typist.emplace(std::vector<unsigned long>{testing::KEY_TAB, testing::KEY_END, 'C', 'a', 'f',
                                                      testing::KEY_DEAD_ACUTE, 'e'},
                           30);
            WaitUntil([&] { return typist->Done() && nameBox() != nullptr && FromWx(nameBox()->GetValue()) == "QuizCaf?"; },
                      kMinute);
        }
        // To the other program, typing there longer than a typist's pause.
        away = other.BringToFront();
        {
            std::optional<testing::FluentTypist> typist;
            typist.emplace(testing::KeySymbolsOf(there), 30);
            WaitUntil([&] { return typist->Done() && other.Text() == there; }, kMinute);
        }
        // Back from the task bar, typing on a glance after the main window has the keys.
        back.emplace(testing::KeySymbolsOf(letters), 30, testing::TypeWhen{testing::DisplayWindowIdOf(frame), "", 700});
        testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
        returned = WaitUntil([&] { return frame.IsActive(); }, kMinute);
        WaitUntil([&] {
            return back->Done() && nameBox() != nullptr && FromWx(nameBox()->GetValue()).find(letters) != std::string::npos;
        }, kMinute);
        back.reset();
        testing::Settle(frame);
        if (wxTextCtrl* box = nameBox()) name = FromWx(box->GetValue());
        notice = testing::NoticeShownIn(frame);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the main window or its tree never had the keys, or no dead key could be made";
    EXPECT_TRUE(away) << "the other program's window never became the active one";
    EXPECT_TRUE(returned) << "the main window never became the active one again";
    EXPECT_EQ(name, "QuizCaf?" + letters);
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_EQ(other.Text(), there);
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
