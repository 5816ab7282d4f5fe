// The material's form in the running program: its settings reach the saved Web page, a browser
// change is checked against the material's items, numbers and texts keep their limits, and the
// next-material edit takes dropped files and the P2P folders. Each case runs the program once,
// in a process of its own.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checks/check_texts.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/folder_path_edit.h"
#include "forms/form_gui_test_support.h"
#include "gui/event_pump.h"
#include "forms/form_rules.h"
#include "forms/root_name_form.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using Form = CRootNameForm;
using testing::Click;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScriptedFileChoice;
using testing::SendCommandToForm;
using testing::ShowItemForm;
using testing::WaitUntil;

// In C++20 a u8 literal has the type char8_t and does not convert to std::string. The bytes are
// taken as they are.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Binary mode keeps the line ends as written. A file that cannot be opened gives an empty string,
// so a search in it finds nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The colour dialog answered with OK and the colour chosen.
class ColourChoice : public wxModalDialogHook {
public:
    // The hook works from construction to destruction, so the object must live as long as the
    // program run whose dialogs it answers.
    explicit ColourChoice(wxColour colour) : colour_(colour) { Register(); }
    ~ColourChoice() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        auto* colours = dynamic_cast<wxColourDialog*>(dialog);
        // wxID_NONE lets any other dialog go its normal way, and it is not counted.
        if (colours == nullptr) return wxID_NONE;
        ++shown;
        // The toolkit's dialog hands back the colour its colour selection shows: set it there.
        // The colour selection dialog is deprecated, and it is the one wx shows.
        const GdkRGBA rgba{colour_.Red() / 255.0, colour_.Green() / 255.0, colour_.Blue() / 255.0, 1.0};
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* selection =
            gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(colours->GetHandle()));
        gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &rgba);
        G_GNUC_END_IGNORE_DEPRECATIONS
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    wxColour colour_;
};

/// Types text into an edit as the author does (its change handlers run).
void Type(wxTextCtrl& edit, const char* text) { edit.SetValue(wxString::FromUTF8(text)); }

/// Picks entry index of a list as the author does.
void Pick(wxComboBox& list, int index) {
    // SetSelection sends no event, so the one a real choice would send is made by hand.
    // ProcessEvent returns after the handlers have run, and their effect can be read on the next
    // line.
    list.SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(index);
    list.GetEventHandler()->ProcessEvent(event);
}

// Returns a copy of the record as it is now. Call it again after each change, since an earlier
// copy does not follow the document.
RootRecord Root(const CKXAuthorDoc& doc) {
    RootRecord root;
    doc.GetRootRecord(0, root);
    return root;
}

/// The material's form, filled (the form shown at the opening fills itself after the first
/// preview); null when it is not shown or stays empty.
Form* ShowRootForm(ObservedApp& app) {
    Form* form = ShowItemForm<Form>(app, 0);
    if (form == nullptr || !WaitUntil([&] { return form->IsFilled(); })) return nullptr;
    return form;
}

/// The passing quiz: one question of 10 points with a combo-box answer.
fs::path WriteQuiz(const ProgramRun& run) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, testing::MakePassingQuiz);
    return document;
}

// The form is worked inside the callback, and what it shows or stores is copied into locals that
// are checked after the program has ended. An ASSERT in the callback leaves only the callback, so
// the checks below still run, on the starting values of the locals.
TEST(RootForm, SettingsReachTheSavedWebPage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteQuiz(run);
    const fs::path out = run.root.Sub("out");
    MessageRecorder messages;
    messages.answer = wxID_YES;
    // The three parts differ, so a mix-up of red, green and blue anywhere on the way would show.
    ColourChoice colour(wxColour(0x12, 0x34, 0x56));

    RootRecord stored;
    std::string secondsShown, border2Shown;
    bool border2FollowedWhileClear = false, borderDisabledWithoutScorm = false, projectDisabledWithoutScorm = false;
    bool borderEnabledAgain = false, swatchShowsColour = false, pageWritten = false, previewHasColour = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        Form* form = ShowRootForm(app);
        ASSERT_NE(form, nullptr);

        // Border score 2 follows border score 1 while its box is clear.
        Type(*form->Edit(Form::IDC_BORDER_SCORE1), "10");
        // The edit and the record are looked at separately: the score must be seen on the form and
        // also be stored.
        border2Shown = FromWx(form->Edit(Form::IDC_BORDER_SCORE2)->GetValue());
        border2FollowedWhileClear = Root(doc).BorderScore2 == 10;
        Pick(*form->List(Form::IDC_STATUS_BELOW_BORDER2), 2);  // failed

        // The SCORM switch disables the border controls and keeps their values.
        Click(*form->Check(Form::IDC_SCORM));
        borderDisabledWithoutScorm = !form->Edit(Form::IDC_BORDER_SCORE1)->IsEnabled() &&
                                     !form->List(Form::IDC_STATUS_BORDER1)->IsEnabled();
        projectDisabledWithoutScorm = !form->Radio(Form::IDC_PROJECT_STANDARD)->IsEnabled();
        Click(*form->Check(Form::IDC_SCORM));
        // Border score 2 must stay disabled although SCORM is back, because its own box is still
        // clear. The SCORM switch must not enable every border control without asking.
        borderEnabledAgain = form->Edit(Form::IDC_BORDER_SCORE1)->IsEnabled() &&
                             !form->Edit(Form::IDC_BORDER_SCORE2)->IsEnabled();

        // A time limit of one minute and 59 seconds: 75 seconds are put back to 59.
        Click(*form->Check(Form::IDC_TIME_LIMIT));
        // The minutes are 1 here, so the limit seen is that of the seconds alone: 75 becomes 59
        // and is not carried over into the minutes.
        Type(*form->Edit(Form::IDC_TIME_LIMIT_MINUTES), "1");
        Type(*form->Edit(Form::IDC_TIME_LIMIT_SECONDS), "75");
        secondsShown = FromWx(form->Edit(Form::IDC_TIME_LIMIT_SECONDS)->GetValue());

        // The background colour from the colour dialog: stored, swatch and preview at once.
        Click(*form->Check(Form::IDC_BACKGROUND_COLOR));
        // Pressing the button opens the colour dialog, which the ColourChoice hook above answers
        // within this call.
        testing::Press(*dynamic_cast<wxButton*>(form->Control(Form::IDC_CHOOSE_COLOR)));
        swatchShowsColour = form->Swatch()->GetBackgroundColour() == wxColour(0x12, 0x34, 0x56);
        previewHasColour = testing::PreviewPageHolds(app, "#123456");
        // The record is taken before the page is saved, so the stored values checked below come
        // from the form's changes alone.
        stored = Root(doc);

        // The scripted choice stands in for the output dialog and gives the folder, with its
        // closing slash, and the page name.
        ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&dialogs);
        testing::RunMenuCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB);
        // The save counts as done when the page appears in the folder. A timeout leaves
        // pageWritten false, and the test stops before it reads the page.
        pageWritten = WaitUntil([&] { return fs::exists(out / "quiz.htm"); });
        // The scripted dialogs end with this callback while the document lives on, so the pointer
        // is taken back first.
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(border2Shown, "10");
    EXPECT_TRUE(border2FollowedWhileClear);
    EXPECT_TRUE(borderDisabledWithoutScorm);
    EXPECT_TRUE(projectDisabledWithoutScorm);
    EXPECT_TRUE(borderEnabledAgain);
    EXPECT_EQ(secondsShown, "59");
    EXPECT_EQ(colour.shown, 1);
    EXPECT_TRUE(swatchShowsColour);
    EXPECT_TRUE(previewHasColour);
    EXPECT_EQ(stored.BorderScore1, 10);
    EXPECT_EQ(stored.StatusBelowBorder2, LESSON_FAILED);
    EXPECT_EQ(stored.ScormEnabled, 1);
    EXPECT_EQ(stored.TimeLimitEnabled, 1);
    EXPECT_EQ(stored.TimeLimitMinutes, 1);
    EXPECT_EQ(stored.TimeLimitSeconds, 59);
    EXPECT_EQ(stored.BackgroundColorEnabled, 1);
    // The record keeps red in the lowest byte: 0x12, 0x34 and 0x56 become 0x563412, while the page
    // writes the same colour as #123456.
    EXPECT_EQ(stored.BackgroundColor, 0x563412u);
    ASSERT_TRUE(pageWritten);
    const std::string page = ReadFile(out / "quiz.htm");
    EXPECT_NE(page.find("#123456"), std::string::npos);
    EXPECT_NE(page.find("KXA_TIME_LIMIT"), std::string::npos);
    // The browser check of the page (ctest's root_form_browser_page) runs it from here.
    if (const char* keep = std::getenv("KX_SAVED_PAGE_DIR")) {
        // The folder is emptied first, so no file of an earlier run can pass for one of this page.
        // Without the variable nothing is copied.
        fs::remove_all(keep);
        fs::create_directories(keep);
        for (const auto& entry : fs::directory_iterator(out)) fs::copy(entry.path(), fs::path(keep) / entry.path().filename());
    }
}

// Tries the same browser change twice: first with an answer kind that Netscape cannot have, then
// with one it can. The refusal must leave the list, the record and the program's state on Internet
// Explorer, and the accepted change must move the record and the state and replace the form.
TEST(RootForm, BrowserChangeIsRefusedForAClickAnswerAndAllowedWithoutIt) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "click.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""},
                                               {ITEM_ANSWER, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        AnswerRecord answer;
                                        // Answer records count from 0, so record 1 is the second
                                        // answer. With the material as item 0 it is item 4, the
                                        // fifth of five, which the report names as page 5/5.
                                        doc.GetAnswerRecord(1, answer);
                                        answer.AnswerKind = ANSWER_CLICK;
                                        doc.SetAnswerRecord(1, answer);
                                    });
    MessageRecorder messages;

    int listAfterRefusal = -1, recordAfterRefusal = -1, appAfterRefusal = -1;
    std::vector<std::string> report;
    bool p2pShownForIe = false, rebuilt = false, p2pHiddenForNn = false, repeatHiddenForNn = false;
    bool shownAgainForIe = false;
    int recordAfterSwitch = -1, appAfterSwitch = -1;
    std::string browserPane;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CMainFrame& frame = *app.GetMainFrame();
        Form* form = ShowRootForm(app);
        ASSERT_NE(form, nullptr);
        // Noted before any change, to show that the later hiding comes from the browser and that
        // the group was there to begin with.
        p2pShownForIe = form->Control(Form::IDC_NEXT_MATERIAL)->IsShown();

        Pick(*form->List(Form::IDC_TARGET_BROWSER), BROWSER_NETSCAPE);
        // The list has already moved to Netscape by Pick, so reading Internet Explorer here proves
        // that the form put the choice back.
        listAfterRefusal = form->List(Form::IDC_TARGET_BROWSER)->GetSelection();
        recordAfterRefusal = Root(doc).TargetBrowser;
        appAfterRefusal = app.GetAppState()->m_nTargetBrowser;
        // The texts are copied out as UTF-8 for the comparison with the literal below, which runs
        // after the program has ended.
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) report.push_back(ToUtf8(entry.Text.str()));

        // Without the click answer the same change goes through and the form is built anew.
        ShowItemForm<CChaseFocusFormView>(app, 4);
        AnswerRecord answer;
        doc.GetAnswerRecord(1, answer);
        answer.AnswerKind = ANSWER_COMBOBOX;
        doc.SetAnswerRecord(1, answer);
        form = ShowItemForm<Form>(app, 0);
        ASSERT_NE(form, nullptr);
        // The accepted change replaces the form, so the old pointer is kept only to be compared
        // and is not followed afterwards.
        wxWindow* old = form;
        Pick(*form->List(Form::IDC_TARGET_BROWSER), BROWSER_NETSCAPE);
        recordAfterSwitch = Root(doc).TargetBrowser;
        appAfterSwitch = app.GetAppState()->m_nTargetBrowser;
        // The record and the state change within Pick, but the new form has to be waited for. Both
        // conditions count: another view than before, and again the material's form.
        rebuilt = WaitUntil([&] { return frame.GetFormView() != old && dynamic_cast<Form*>(frame.GetFormView()); });
        form = dynamic_cast<Form*>(frame.GetFormView());
        ASSERT_NE(form, nullptr);
        // The controls exist for Netscape too and are only hidden, so they can be asked for as
        // usual.
        p2pHiddenForNn = !form->Control(Form::IDC_P2P_GROUP)->IsShown() &&
                         !form->Control(Form::IDC_NEXT_MATERIAL)->IsShown();
        repeatHiddenForNn = !form->Control(Form::IDC_REPEAT_NONE)->IsShown() &&
                            !form->Control(Form::IDC_PAGE_EFFECT)->IsShown();
        browserPane = frame.GetStatusPaneText(2);

        old = form;
        // The way back must show the groups again, so the hiding must not outlast the form built
        // for Netscape.
        Pick(*form->List(Form::IDC_TARGET_BROWSER), BROWSER_IE);
        WaitUntil([&] { return frame.GetFormView() != old && dynamic_cast<Form*>(frame.GetFormView()); });
        form = dynamic_cast<Form*>(frame.GetFormView());
        ASSERT_NE(form, nullptr);
        shownAgainForIe = form->Control(Form::IDC_P2P_GROUP)->IsShown() && form->Control(Form::IDC_REPEAT_NONE)->IsShown();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(p2pShownForIe);
    EXPECT_EQ(listAfterRefusal, BROWSER_IE);
    EXPECT_EQ(recordAfterRefusal, BROWSER_IE);
    EXPECT_EQ(appAfterRefusal, BROWSER_IE);
    // Exactly one entry is expected, since only one of the two answers has the click kind. The
    // ASSERT also guards the access to the first entry.
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], U8(u8"解答(ページ: 5/5): ターゲット ブラウザ 'Netscape' の解答形式に 'クリック' は適用できません。"));
    EXPECT_EQ(recordAfterSwitch, BROWSER_NETSCAPE);
    EXPECT_EQ(appAfterSwitch, BROWSER_NETSCAPE);
    EXPECT_TRUE(rebuilt);
    EXPECT_TRUE(p2pHiddenForNn);
    EXPECT_TRUE(repeatHiddenForNn);
    EXPECT_EQ(browserPane, "NN");
    EXPECT_TRUE(shownAgainForIe);
}

// Checks three separate rules of the form in one run: the material id is locked until its box is
// set and has an upper limit, a page effect changes the document but not the preview, and a title
// that is too long is cut with one message.
TEST(RootForm, TitleMaterialIdAndModifiedWithoutPreview) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteQuiz(run);
    MessageRecorder messages;

    std::string idShown, idStored, idShownAfterLimit, titleStored, label;
    bool idLocked = false, idUnlocked = false, modifiedByEffect = false, previewUntouched = false;
    std::size_t messagesForTitle = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        Form* form = ShowRootForm(app);
        ASSERT_NE(form, nullptr);
        // The stored id "00001" of a new material's first content id shows as five digits.
        RootRecord root = Root(doc);
        idShown = FromWx(form->Edit(Form::IDC_MATERIAL_ID)->GetValue());
        idStored = root.MaterialId.str();
        idLocked = !form->Edit(Form::IDC_MATERIAL_ID)->IsEnabled();
        Click(*form->Check(Form::IDC_EDIT_MATERIAL_ID));
        idUnlocked = form->Edit(Form::IDC_MATERIAL_ID)->IsEnabled();
        // 40000 is above the limit and becomes 32767, the largest signed 16-bit number, both in
        // the edit and in the record.
        Type(*form->Edit(Form::IDC_MATERIAL_ID), "40000");
        idShownAfterLimit = FromWx(form->Edit(Form::IDC_MATERIAL_ID)->GetValue());
        idStored = Root(doc).MaterialId.str();

        // A page effect marks the document modified and leaves the preview as it is.
        WaitUntil([&] { return !app.GetMainFrame()->IsTimerRunning(TIMER_AUTO_PREVIEW); });
        const std::string before = testing::PreviewPage(app);
        // The earlier changes may have marked the document already. With the flag cleared, only
        // the click on the page effect can set it.
        doc.SetModifiedFlag(false);
        Click(*form->Check(Form::IDC_PAGE_EFFECT));
        modifiedByEffect = doc.IsModified();
        previewUntouched = testing::PreviewPage(app) == before;

        // A title of 300 bytes is cut to 255 after the message.
        const std::size_t before_messages = messages.messages.size();
        Type(*form->Edit(Form::IDC_TITLE), std::string(300, 'x').c_str());
        // Told once the toolkit's change has returned.
        WaitUntil([&] { return messages.messages.size() > before_messages; });
        messagesForTitle = messages.messages.size() - before_messages;
        // The title is read from the name of the first item, the material itself, and not from its
        // root record.
        titleStored = doc.m_items.front().Name.str();
    });
    EXPECT_EQ(status, 0);
    // Only the length of the id is checked here, not its digits.
    EXPECT_EQ(idShown.size(), 5u);
    EXPECT_TRUE(idLocked);
    EXPECT_TRUE(idUnlocked);
    EXPECT_EQ(idShownAfterLimit, "32767");
    EXPECT_EQ(idStored, "32767");
    EXPECT_TRUE(modifiedByEffect);
    EXPECT_TRUE(previewUntouched);
    EXPECT_EQ(messagesForTitle, 1u);
    EXPECT_EQ(titleStored, std::string(255, 'x'));
}

// Sends the form the commands of the menu and of a file drop. The P2P folder needs a computer
// name, and a dropped file goes to the background image or the next material by its extension.
TEST(RootForm, NextMaterialTakesP2PFoldersAndDroppedFiles) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteQuiz(run);
    MessageRecorder messages;

    std::string withoutComputer, withComputer, stored, imageAfterDrop, nextAfterDrop;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        Form* form = ShowRootForm(app);
        ASSERT_NE(form, nullptr);
        Click(*form->Check(Form::IDC_NEXT_MATERIAL));
        // No computer name is set yet, so the command must leave the edit empty and not insert
        // half a path.
        SendCommandToForm(*form, ID_EDIT_INSERT_P2P_DB_FOLDER);
        withoutComputer = FromWx(form->Edit(Form::IDC_NEXT_MATERIAL_PATH)->GetValue());
        // With the name PC1 the same command gives //PC1/KXA$/, so the name is looked up at each
        // command and not once at the start.
        app.GetAppState()->WriteProfileStringValue("P2P", "Computer", "PC1");
        SendCommandToForm(*form, ID_EDIT_INSERT_P2P_DB_FOLDER);
        withComputer = FromWx(form->Edit(Form::IDC_NEXT_MATERIAL_PATH)->GetValue());
        stored = Root(doc).NextMaterial.str();

        // The path travels through the program's state and the command only says that a file has
        // come, so the path must be set before each command.
        app.GetAppState()->SetInsertFilePath("/pictures/back.JPEG");
        SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        // The capital letters in both extensions show that case does not matter. The path replaces
        // the P2P folder and is not added to it.
        app.GetAppState()->SetInsertFilePath("/pages/next.HTML");
        SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        // Both fields are read after the second drop, which also shows that the page did not
        // overwrite the picture.
        imageAfterDrop = Root(doc).BackgroundImage.str();
        nextAfterDrop = Root(doc).NextMaterial.str();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(withoutComputer, "");
    EXPECT_EQ(withComputer, "//PC1/KXA$/");
    EXPECT_EQ(stored, "//PC1/KXA$/");
    EXPECT_EQ(imageAfterDrop, "/pictures/back.JPEG");
    EXPECT_EQ(nextAfterDrop, "/pages/next.HTML");
}

// The letter é, U+00E9, has no place in code page 932. A file name with it is refused, as the
// changed name would point to another file, while a typed text is kept with '?' and the author is
// told. A text that is too long is cut between characters.
TEST(RootForm, NamesAndTextsCodePage932CannotHoldAreRefusedOrTold) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteQuiz(run);
    const fs::path image = run.documents / U8(u8"café.jpg");
    const fs::path page = run.documents / U8(u8"café.htm");
    // The files really exist, so a refusal can only come from their names.
    std::ofstream(image, std::ios::binary) << "jpeg";
    std::ofstream(page, std::ios::binary) << "<html></html>";
    testing::FileDialogAnswers dialogs;

    std::vector<std::string> browseMessages, prefixMessages;
    std::string imageShown, imageStored, nextShown, nextStored;
    std::string longShown, longStored, accentShown, accentStored, accentTold;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        Form* form = ShowRootForm(app);
        ASSERT_NE(form, nullptr);
        // The two browse dialogs: a name that would become "caf?" is refused.
        Click(*form->Check(Form::IDC_BACKGROUND_IMAGE));
        // The next file dialog is answered with this path, so it has to be set before the button
        // is pressed.
        dialogs.path = image;
        testing::Press(*static_cast<wxButton*>(form->FindWindow(Form::IDC_BROWSE_IMAGE)));
        imageShown = form->Edit(Form::IDC_BACKGROUND_IMAGE_PATH)->GetValue().utf8_string();
        imageStored = Root(doc).BackgroundImage.str();
        Click(*form->Check(Form::IDC_NEXT_MATERIAL));
        dialogs.path = page;
        testing::Press(*static_cast<wxButton*>(form->FindWindow(Form::IDC_BROWSE_NEXT_MATERIAL)));
        nextShown = form->Edit(Form::IDC_NEXT_MATERIAL_PATH)->GetValue().utf8_string();
        nextStored = Root(doc).NextMaterial.str();
        // Copied before the list is cleared for the second half, which counts its own messages
        // from zero.
        browseMessages = dialogs.messages;

        // The user-name prefix: eight double-byte characters do not fit the record, and the
        // edit shows what it keeps, told once for two such changes that came before the program
        // was idle again (as keys queued on a busy machine); an accented letter is kept as '?'
        // and told.
        dialogs.messages.clear();
        Click(*form->Check(Form::IDC_USER_NAME_PREFIX_ON));
        // The two texts follow each other without an event loop between them. They differ, so the
        // stored text shows that the later one won.
        Type(*form->Edit(Form::IDC_USER_NAME_PREFIX), U8(u8"かきくけこさしす").c_str());
        Type(*form->Edit(Form::IDC_USER_NAME_PREFIX), U8(u8"あいうえおかきく").c_str());
        WaitUntil([&] { return !dialogs.messages.empty(); });  // told once the toolkit's change has returned
        RunEventsFor(500);                                     // and once only
        longShown = form->Edit(Form::IDC_USER_NAME_PREFIX)->GetValue().utf8_string();
        longStored = ToUtf8(Root(doc).UserNamePrefix.str());
        Type(*form->Edit(Form::IDC_USER_NAME_PREFIX), U8(u8"café").c_str());
        accentShown = form->Edit(Form::IDC_USER_NAME_PREFIX)->GetValue().utf8_string();
        accentStored = ToUtf8(Root(doc).UserNamePrefix.str());
        // The '?' is told at once in the main window's notice bar, no box.
        accentTold = testing::NoticeShownIn(*form);
        // Taken after the accented text as well, so the single message expected below also proves
        // that the '?' brought no message box.
        prefixMessages = dialogs.messages;
    });
    EXPECT_EQ(status, 0);
    // Each browse leaves two entries, the dialog and then the refusal, so the refusals are entries
    // 1 and 3.
    ASSERT_EQ(browseMessages.size(), 4u);
    EXPECT_EQ(browseMessages[0], "(file dialog)");
    EXPECT_EQ(browseMessages[2], "(file dialog)");
    EXPECT_NE(browseMessages[1].find("(U+00E9)"), std::string::npos) << browseMessages[1];
    EXPECT_NE(browseMessages[3].find("(U+00E9)"), std::string::npos) << browseMessages[3];
    EXPECT_EQ(imageShown, "");
    EXPECT_EQ(imageStored, "");
    EXPECT_EQ(nextShown, "");
    EXPECT_EQ(nextStored, "");

    // Eight characters of two bytes make 16 bytes. The record keeps seven of them, 14 bytes, and
    // no half character is left at the end.
    EXPECT_EQ(longStored, U8(u8"あいうえおかき"));
    EXPECT_EQ(longShown, longStored);
    EXPECT_EQ(accentStored, "caf?");
    EXPECT_EQ(accentShown, accentStored);
    EXPECT_EQ(prefixMessages,
              std::vector<std::string>{TooLongTextMessage(decltype(RootRecord::UserNamePrefix)::kFieldSize)});
    EXPECT_NE(accentTold.find("(U+00E9)"), std::string::npos) << accentTold;
}

}  // namespace
}  // namespace kx

// The cases need this main in place of GoogleTest's own, and its result becomes the exit status of
// the whole test program.
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
