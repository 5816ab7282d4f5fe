// The document's option, preview and file-properties commands from the main window's menus under
// a virtual display: the menu marks and the profile follow each option, F5 opens the preview page
// in the desktop's default browser (a recording program stands in for it), and the file
// properties change the material's texts. Each case runs the program once, in a process of its
// own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "gui/event_pump.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/file_properties_dialog.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::WaitUntil;

// Reads in binary, so CP932 text arrives byte for byte. A file that cannot be opened gives an
// empty string, which makes the searches in the page fail instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The state the menus show for command id now: enabled, checked.
std::pair<bool, bool> MenuState(CMainFrame& frame, int id) {
    testing::WaitForPreview(frame);
    // Menu items take their enabled and checked state from update events. Sending these now keeps
    // the answer from being the state before the last command.
    frame.GetMenuBar()->UpdateMenus();
    wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
    // An id that is in no menu counts as disabled, so the option test reports it as a failure
    // instead of reading through null.
    if (item == nullptr) return {false, false};
    return {item->IsEnabled(), item->IsCheckable() && item->IsChecked()};
}

fs::path WriteMaterial(const ProgramRun& run) {
    const fs::path document = run.documents / "quiz.kxa";
    // The numbers are tree levels: the answer at level 2 lies under the question at level 1.
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, [](CKXAuthorDoc& doc) {
        testing::MakePassingQuiz(doc);
        RootRecord root;
        // The record is read, changed and put back, so that its other fields keep their values.
        doc.GetRootRecord(0, root);
        root.BackgroundColorEnabled = 1;
        // Red is in the lowest byte: 0x563412 is red 12, green 34, blue 56, while the page's
        // notation puts red first.
        root.BackgroundColor = 0x563412;  // #123456
        doc.SetRootRecord(0, root);
    });
    return document;
}

TEST(DocumentCommands, OptionsSwitchTheirMenuMarkProfileValueAndTheNextPage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    // What goes wrong during the run is gathered here as text and becomes test failures once the
    // program has ended, so one bad option does not hide the next.
    std::vector<std::string> failures;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        const struct {
            int id;
            // A pointer to the member lets one loop read the flag that belongs to each command.
            std::int32_t CKXAuthorApp::*flag;
        } options[] = {{ID_OPTIONS_WEB_SAFE_COLORS, &CKXAuthorApp::m_bWebSafeColors},
                       {ID_VIEW_PLAY_SOUND, &CKXAuthorApp::m_bPlaySound},
                       {ID_VIEW_FIT_TO_TREE, &CKXAuthorApp::m_bMatchTree},
                       {ID_OPTIONS_CHECK_LOCAL_FILES, &CKXAuthorApp::m_bLocalFileCheck},
                       {ID_VIEW_AUTO_PREVIEW, &CKXAuthorApp::m_bAutoPreview}};
        // Each option is pressed once. Before the press its mark must agree with the flag; after
        // it, both mark and flag must have changed. The automatic preview comes last, so the other
        // options are switched before its own press turns it off.
        for (const auto& option : options) {
            const std::int32_t before = state.*option.flag;
            const auto [enabledBefore, checkedBefore] = MenuState(frame, option.id);
            RunCommand(frame, option.id);
            const auto [enabledAfter, checkedAfter] = MenuState(frame, option.id);
            const std::string name = std::to_string(option.id);
            if (!enabledBefore || !enabledAfter) failures.push_back(name + " disabled");
            if (checkedBefore != (before != 0) || checkedAfter == checkedBefore) failures.push_back(name + " mark");
            if (state.*option.flag == before) failures.push_back(name + " flag");
        }
        // The preview page written last: the automatic preview is off, so it is the empty page.
        if (!WaitUntil([&] { return testing::PreviewPage(app).find("Dummy!!") != std::string::npos; })) {
            failures.push_back("preview not empty with the automatic preview off");
        }
        RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        // Web-safe colours use multiples of 0x33 in each part. #123456 goes to the nearest ones:
        // 12 to 00, 34 to 33, 56 to 66. Finding #003366 shows that the option switched on in the
        // loop reached the page, which is written again now that the automatic preview is back on.
        if (!WaitUntil([&] { return testing::PreviewPage(app).find("#003366") != std::string::npos; })) {
            failures.push_back("web-safe colour not in the preview");
        }
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    // Four options were pressed once, so these values are the opposite of what they started with:
    // sound goes from 0 to 1, fitting to the tree from 1 to 0. The automatic preview was pressed
    // twice and is back at 1. A missing section or key makes at() throw, which also fails the
    // test.
    EXPECT_EQ(ini.at("Web Safe Colors").at("Enable"), "1");
    EXPECT_EQ(ini.at("Auto Preview").at("Sound"), "1");
    EXPECT_EQ(ini.at("Auto Preview").at("Match"), "0");
    EXPECT_EQ(ini.at("Local File Check").at("Enable"), "0");
    EXPECT_EQ(ini.at("Auto Preview").at("Switch"), "1");
}

TEST(DocumentCommands, F5OpensThePreviewPageInTheDefaultBrowser) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    testing::RecordingBrowser browser(run);
    MessageRecorder messages;

    // The starting values are the failing ones, so a run that never reaches the callback cannot
    // pass.
    bool enabled = false, modifiedAfter = true, runtimeBeside = false;
    std::string path, page;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        enabled = MenuState(frame, ID_VIEW_PREVIEW).first;
        // Cleared first, so that a set flag afterwards could only come from the preview command.
        // Opening the preview must not make the material count as changed.
        app.GetDocument()->SetModifiedFlag(false);
        RunCommand(frame, ID_VIEW_PREVIEW);
        path = browser.WaitForPage();
        modifiedAfter = app.GetDocument()->IsModified();
        // The page and the file beside it have to be looked at while the program is still running,
        // because the page is gone once it ends.
        page = ReadFile(path);
        runtimeBeside = fs::exists(fs::path(path).parent_path() / "KXAuthorIE31004.asp");
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(modifiedAfter);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(fs::path(path).parent_path().filename(), "kxa_pre");
    EXPECT_EQ(fs::path(path).extension(), ".htm");
    EXPECT_NE(page.find("Quiz"), std::string::npos);
    EXPECT_TRUE(runtimeBeside);
    // The page goes with the program's temporary files when it ends.
    EXPECT_FALSE(fs::exists(path));
}

/// The file properties dialog: the question prefix and the send button's caption changed by the
/// author, the score button's caption typed over and put back by its default button, then OK.
class FilePropertiesAnswer : public wxModalDialogHook {
public:
    FilePropertiesAnswer() { Register(); }
    ~FilePropertiesAnswer() override { Unregister(); }
    std::string counts;
    std::string title;

protected:
    int Enter(wxDialog* dialog) override {
        // The hook is asked before a modal dialog is shown. wxID_NONE leaves any other dialog to
        // the next hook or to its normal display; another value becomes the result of ShowModal
        // and the dialog never appears. The fields are therefore filled in here, on a dialog that
        // exists but is not on the screen.
        auto* properties = dynamic_cast<CFilePropertiesDlg*>(dialog);
        if (properties == nullptr) return wxID_NONE;
        title = FromWx(properties->GetTitle());
        counts = FromWx(properties->CountsEdit()->GetValue());
        properties->TextEdit(1)->SetValue(wxString::FromUTF8("Q"));
        properties->TextEdit(2)->SetValue(wxString::FromUTF8(reinterpret_cast<const char*>(u8"答えを送る")));
        // This text has to vanish again: if the default button did nothing, "x" would end up as
        // the score caption and the test would see it.
        properties->TextEdit(4)->SetValue("x");
        auto* button = dynamic_cast<wxButton*>(properties->FindWindow(CFilePropertiesDlg::DEFAULT_BUTTONS[4]));
        // No click can reach a dialog that is not shown, so the button's event is made by hand. It
        // carries the button's id and the button as its source, as a real press does, and
        // ProcessEvent runs the handler before returning, so the default text is back before OK is
        // answered.
        wxCommandEvent press(wxEVT_BUTTON, button->GetId());
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

TEST(DocumentCommands, FilePropertiesChangeTheMaterialsTextsAndThePage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "plain.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}});
    MessageRecorder messages;
    // Registered after the recorder and therefore asked first, since wxWidgets calls the newest
    // hook first.
    FilePropertiesAnswer answer;
    testing::RecordingBrowser browser(run);

    bool modified = false, labelRenamed = false, previewShowsCaption = false;
    std::string questionPrefix, sendCaption, scoreCaption;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        // Cleared so that the flag read after the command shows what the dialog's changes did.
        doc.SetModifiedFlag(false);
        RunCommand(frame, ID_FILE_PROPERTIES);
        modified = doc.IsModified();
        questionPrefix = doc.m_materialStrings[1];
        sendCaption = doc.m_materialStrings[2];
        scoreCaption = doc.m_materialStrings[4];
        CLeftView& tree = *frame.GetLeftView();
        // Item 1 is the question, and its label has to begin with the new prefix: rfind with
        // position 0 matches only at the start. The label is polled because it need not have
        // changed by the time the command returns.
        labelRenamed = WaitUntil([&] { return FromWx(tree.GetItemText(tree.TreeItemFromIndex(1))).rfind("Q", 0) == 0; });
        // The next page written carries the caption: the page of the external preview.
        RunCommand(frame, ID_VIEW_PREVIEW);
        // The page is written in CP932, so the caption typed as UTF-8 is searched for in its CP932
        // form.
        previewShowsCaption = ReadFile(browser.WaitForPage()).find(Cp932Literal(u8"答えを送る")) != std::string::npos;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(answer.title, Cp932Literal(u8"ファイルのプロパティ"));
    EXPECT_NE(answer.counts.find(Cp932Literal(u8"教材: 1")), std::string::npos);
    EXPECT_NE(answer.counts.find(Cp932Literal(u8"問題: 1")), std::string::npos);
    // The sentence under the question does not count as a control, hence 0.
    EXPECT_NE(answer.counts.find(Cp932Literal(u8"コントロール: 0")), std::string::npos);
    EXPECT_EQ(answer.counts.find("KXA"), std::string::npos);
    EXPECT_TRUE(modified);
    EXPECT_EQ(questionPrefix, "Q");
    EXPECT_EQ(sendCaption, Cp932Literal(u8"答えを送る"));
    // The caption typed over is back to the default text, not "x".
    EXPECT_EQ(scoreCaption, Cp932Literal(u8"解答を採点する"));
    EXPECT_TRUE(labelRenamed);
    EXPECT_TRUE(previewShowsCaption);
}

/// Answers the save dialog with the path, and then takes the chosen folder away (as another
/// program or a lost share would) before the material is written.
class FolderGoneAfterTheChoice : public testing::FileDialogAnswers {
protected:
    int Enter(wxDialog* dialog) override {
        const int answer = FileDialogAnswers::Enter(dialog);
        // The base class answers first, so the folder still exists while the path is being chosen;
        // it goes before the result reaches the code that saves. Only a file dialog sets this off,
        // so message boxes that follow pass through the base answer alone.
        if (dynamic_cast<wxFileDialog*>(dialog) != nullptr) fs::remove_all(path.parent_path());
        return answer;
    }
};

TEST(DocumentCommands, ASaveThatFailsNamesTheFileAndWhy) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    const fs::path gone = run.root.Sub("gone") / "copy.kxa";
    const fs::path locked = run.root.Sub("locked");
    FolderGoneAfterTheChoice answers;
    answers.path = gone;
    bool modifiedAfter = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        app.GetDocument()->SetModifiedFlag(true);
        RunCommand(frame, ID_FILE_SAVE_AS);
        if (::geteuid() != 0) {
            // A folder the author may not write into (the system lets its administrator write anywhere).
            fs::copy_file(document, locked / "quiz.kxa");
            // ASSERT_TRUE leaves only this callback, not the test. modifiedAfter then keeps its
            // false and the check after the run fails as well.
            ASSERT_TRUE(app.OpenDocumentFile(PathText(locked / "quiz.kxa")));
            app.GetDocument()->SetModifiedFlag(true);
            // Reading and entering stay allowed, writing does not, so the save is refused although
            // the file itself can still be read.
            fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
            RunCommand(frame, ID_FILE_SAVE);
            // Write permission is given back, as the files in the folder could not be removed
            // without it.
            fs::permissions(locked, fs::perms::owner_all);
        }
        // A failed save must leave the material marked as changed, or the author could close it
        // and lose the work. This reads the document open last: the one in the locked folder, or
        // the first one when that part is skipped.
        modifiedAfter = app.GetDocument()->IsModified();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(modifiedAfter);
    const std::string failed = Cp932Literal(u8"ファイルを保存できませんでした。保存先のファイルは変更されていません。");
    std::vector<std::string> expected = {
        "(file dialog)", "'" + PathText(gone) + "'\n\n" + failed + "\n\n" + Cp932Literal(u8"保存先のフォルダがありません。")};
    // The same condition as in the run: the second message exists only when the locked folder was
    // tried.
    if (::geteuid() != 0) {
        expected.push_back("'" + PathText(locked / "quiz.kxa") + "'\n\n" + failed + "\n\n" +
                           Cp932Literal(u8"保存先のフォルダまたはファイルに書き込む許可がありません。"));
    }
    // The whole list is compared, so an extra message, a missing one or another order fails too.
    EXPECT_EQ(answers.messages, expected);
    EXPECT_FALSE(fs::exists(gone));
}

/// Answers the Open dialog with path.
class OpenChooses : public wxModalDialogHook {
public:
    explicit OpenChooses(fs::path chosen) : path(std::move(chosen)) { Register(); }
    ~OpenChooses() override { Unregister(); }
    fs::path path;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) return wxID_NO;  // the question about the material open now
        files->SetPath(wxString::FromUTF8(path.string()));
        // The path need not be readable straight after SetPath. OK is held back until GetPath
        // returns something, because the caller asks the dialog for its path after that answer.
        WaitUntil([files] { return !files->GetPath().empty(); });
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

TEST(DocumentCommands, AfterOpenTheKeysAreInTheTreeWhateverTheTiming) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;
    const fs::path material = run.documents / "course.kxa";
    testing::WriteDocumentWithNodes(material, {{ITEM_UNIT, 1, "A"}, {ITEM_QUESTION, 2, ""}, {ITEM_ANSWER, 3, ""}});
    OpenChooses dialogs(material);

    // Where the keys were once the opened material's page had loaded, opened from the tree, from
    // the form, and at once again while the page of the last open was still loading.
    std::vector<std::string> focus;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::Settle(frame);
        // Opens the material, lets its page load and keeps events running for a while longer, so
        // that a late change of focus is seen too. Only then does it note where the keys are.
        const auto openAndSee = [&](const char* from) {
            RunCommand(frame, ID_FILE_OPEN);
            testing::Settle(frame);
            RunEventsFor(300);
            const bool tree = testing::FocusIn(frame.GetLeftView());
            focus.push_back(std::string(from) + (tree ? ": tree" : ": elsewhere"));
        };
        frame.GetLeftView()->SetFocus();
        openAndSee("from the tree");
        RunCommand(frame, ID_EDIT_PROPERTY_FORM);
        RunEventsFor(300);
        openAndSee("from the form");
        // This open is not waited for. The next one starts straight after it, so two loads overlap
        // and the focus must still end in the tree.
        RunCommand(frame, ID_FILE_OPEN);
        openAndSee("while loading");
    });
    EXPECT_EQ(status, 0);
    // Comparing the whole list also catches a run that stopped early, as its list would be
    // shorter.
    EXPECT_EQ(focus, (std::vector<std::string>{"from the tree: tree", "from the form: tree", "while loading: tree"}));
}

}  // namespace
}  // namespace kx

// Takes the place of the usual Google Test main, which would run the cases one after another in a
// single process.
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
