// The embedded controls in the running program: the author chooses the controls offered, inserts
// a control item, picks the control on its form, sets its properties on the property grid,
// changes a parameter and marks it as a source file, and the saved Web page embeds the control
// with exactly those parameters and the file beside it. A damaged catalogue line is reported at
// start-up. The modal dialogs are scripted (nobody answers them at a virtual display). Each case
// runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/control_catalogue.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/control_form.h"
#include "forms/control_property_dlg.h"
#include "forms/control_select_dlg.h"
#include "forms/form_gui_test_support.h"
#include "forms/parameter_change_dlg.h"
#include "path/path_codec.h"
#include "profile/profile.h"
#include "shell/command_ids.h"
#include "shell/error_report_window.h"
#include "shell/main_frame.h"
#include "shell/notify_check_list_box.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::IsCommandEnabled;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::ScriptedFileChoice;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

constexpr const char* kPlayerId = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";

/// Two controls; the player's "URL" is not marked as a file, the author marks it.
constexpr const char* kCatalogue =
    "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
    "param|URL|\n"
    "param|autoStart|-1\n"
    "param|volume|50\n"
    "control|{D27CDB6E-AE6D-11CF-96B8-444553540000}|Flash|550|400\n"
    "param|Movie||file\n";

/// Answers every modal dialog: message boxes are noted and answered Yes (or OK), the output
/// confirmation Yes, the control dialogs by the test's script, whose answer closes them.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    std::vector<std::string> messages;  ///< UTF-8 texts of message boxes, "(caption)" of others
    int yesNoAnswer = wxID_YES;
    std::string filePath;  ///< the path (UTF-8) a file dialog is answered with, by OK
    std::function<int(CControlSelectDlg&)> select;
    std::function<int(CControlPropertyDlg&)> properties;
    std::function<int(CParameterChangeDlg&)> parameter;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? yesNoAnswer : wxID_OK;
        }
        messages.push_back("(" + dialog->GetTitle().utf8_string() + ")");
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            // The toolkit's chooser takes the path in once its folder is loaded.
            files->SetPath(wxString::FromUTF8(filePath));
            WaitUntil([files] { return !files->GetPath().empty(); });
            return wxID_OK;
        }
        if (auto* d = dynamic_cast<CControlSelectDlg*>(dialog)) return select ? select(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CControlPropertyDlg*>(dialog)) return properties ? properties(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CParameterChangeDlg*>(dialog)) return parameter ? parameter(*d) : wxID_CANCEL;
        if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr) return wxID_YES;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

/// An event of a control as its window sends it when the author uses it.
void Notify(wxWindow& control, wxEventType type, int selection = -1) {
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(selection);
    control.GetEventHandler()->ProcessEvent(event);
}

/// A click on a check box of the list: the mark toggles and the list tells its parent.
void ClickCheck(CNotifyCheckListBox& list, unsigned entry) {
    list.Check(entry, !list.IsChecked(entry));
    testing::SendCommandToForm(*list.GetParent(), ID_CHECKLIST_CHANGED);
}

std::vector<std::string> Entries(const wxItemContainerImmutable& list) {
    std::vector<std::string> texts;
    for (unsigned i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetString(i).utf8_string());
    return texts;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The first <object ...> ... </object> block of a page.
std::string ObjectBlock(const std::string& page) {
    const auto begin = page.find("<object");
    const auto end = page.find("</object>", begin == std::string::npos ? 0 : begin);
    if (begin == std::string::npos || end == std::string::npos) return {};
    return page.substr(begin, end + 9 - begin);
}

/// A material that passes its checks: one question with its answer.
fs::path WriteQuiz(const ProgramRun& run) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, testing::MakePassingQuiz);
    return document;
}

constexpr int ANSWER = 2;

TEST(ControlForms, ChosenControlIsEmbeddedWithItsEditedParametersAndItsFile) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    std::ofstream(run.program / std::string(CONTROL_CATALOGUE_FILE), std::ios::binary) << kCatalogue;
    const fs::path document = WriteQuiz(run);
    const fs::path clip = run.documents / "clip.wmv";
    std::ofstream(clip, std::ios::binary) << "movie";
    const fs::path out = run.root.Sub("out");
    ScriptedDialogs dialogs;

    // The selection dialog: its entries, caption and the click that enables the player.
    std::vector<std::string> offered;
    std::string captionBefore, captionAfter;
    dialogs.select = [&](CControlSelectDlg& d) {
        offered = Entries(*d.ControlList());
        captionBefore = d.GetTitle().utf8_string();
        ClickCheck(*d.ControlList(), 1);
        WaitUntil([&] { return d.GetTitle() != wxString::FromUTF8(captionBefore); });
        captionAfter = d.GetTitle().utf8_string();
        return wxID_OK;
    };
    // The property page: the control's defaults on the grid; the author sets the volume.
    std::string pageCaption;
    std::vector<std::string> pageDefaults;
    dialogs.properties = [&](CControlPropertyDlg& d) {
        pageCaption = d.GetTitle().utf8_string();
        pageDefaults = d.Values();
        d.Grid()->ChangePropertyValue("p2", "80");
        return wxID_OK;
    };
    // The parameter dialog of the URL, marked as a file: the path of the clip.
    std::string parameterLabel;
    bool browseShown = false;
    dialogs.parameter = [&](CParameterChangeDlg& d) {
        parameterLabel = d.NameLabel()->GetLabel().utf8_string();
        browseShown = d.BrowseButton()->IsShown();
        d.ValueEdit()->SetValue(ToWx(PathText(clip)));
        return wxID_OK;
    };

    bool insertBefore = true, insertAfter = false;
    std::vector<std::string> enabled, comboEntries, listAfterInit;
    int comboSelection = 0;
    bool initBefore = true, initAfterChoice = false, comboAfterInit = true, sizeBoxAfterInit = false;
    bool changeEnabled = false;
    ControlRecord record, afterChoice;
    std::string object;
    bool pageWritten = false, clipCopied = false;
    std::vector<std::string> errors;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        frame.GetLeftView()->SelectItem(frame.GetLeftView()->TreeItemFromIndex(ANSWER));
        insertBefore = IsCommandEnabled(frame, ID_INSERT_CONTROL);  // no control enabled yet

        RunCommand(frame, ID_OPTIONS_SELECT_CONTROLS);
        enabled = app.GetAppState()->m_enabledControls;
        insertAfter = IsCommandEnabled(frame, ID_INSERT_CONTROL);

        RunCommand(frame, ID_INSERT_CONTROL);
        ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<CControlForm*>(frame.GetFormView()) != nullptr; }));
        auto& form = *dynamic_cast<CControlForm*>(frame.GetFormView());
        const int recordIndex = doc.m_posCurrentItem->RecordIndex;
        comboEntries = Entries(*form.ControlChoice());
        comboSelection = form.ControlChoice()->GetSelection();
        initBefore = form.InitPropertiesButton()->IsEnabled();

        form.ControlChoice()->SetSelection(0);
        Notify(*form.ControlChoice(), wxEVT_CHOICE, 0);
        initAfterChoice = form.InitPropertiesButton()->IsEnabled();
        doc.GetControlRecord(recordIndex, afterChoice);

        testing::Press(*form.InitPropertiesButton());
        listAfterInit = Entries(*form.ParameterList());
        comboAfterInit = form.ControlChoice()->IsEnabled();
        sizeBoxAfterInit = form.SizeGivenCheck()->IsEnabled();

        // The URL: selected, marked as a source file, and given the clip's path.
        form.ParameterList()->SetSelection(0);
        Notify(*form.ParameterList(), wxEVT_LISTBOX, 0);
        changeEnabled = form.ChangeParameterButton()->IsEnabled();
        ClickCheck(*form.ParameterList(), 0);
        WaitUntil([&] {
            doc.GetControlRecord(recordIndex, record);
            return record.ParamIsFile[0] == 1;
        });
        testing::Press(*form.ChangeParameterButton());
        doc.GetControlRecord(recordIndex, record);

        ScriptedFileChoice choice(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&choice);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        pageWritten = WaitUntil([&] { return fs::exists(out / "quiz.htm"); });
        object = ObjectBlock(ReadFile(out / "quiz.htm"));
        clipCopied = fs::exists(out / "clip.wmv");
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) errors.push_back(ToUtf8(entry.Text.str()));
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    std::string shown;
    for (const std::string& m : dialogs.messages) shown += m + "\n";
    SCOPED_TRACE(shown);

    // The selection: sorted names, the caption counting the checks.
    EXPECT_EQ(offered, (std::vector<std::string>{"Flash", "Player"}));
    EXPECT_EQ(captionBefore, U8(u8"コントロールの選択 - [0/2]"));
    EXPECT_EQ(captionAfter, U8(u8"コントロールの選択 - [1/2]"));
    EXPECT_EQ(enabled, (std::vector<std::string>{"Player"}));
    EXPECT_FALSE(insertBefore);
    EXPECT_TRUE(insertAfter);

    // The form of the new item offers the enabled control only, none chosen yet.
    EXPECT_EQ(comboEntries, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(comboSelection, wxNOT_FOUND);
    EXPECT_FALSE(initBefore);
    EXPECT_TRUE(initAfterChoice);
    ControlClassId player;
    ASSERT_TRUE(ParseClassId(kPlayerId, player));
    EXPECT_EQ(afterChoice.ClassId, player);
    EXPECT_EQ(afterChoice.Created, 0);

    // The property page and what the initialisation took over.
    EXPECT_EQ(pageCaption, "Player ");
    EXPECT_EQ(pageDefaults, (std::vector<std::string>{"", "-1", "50"}));
    EXPECT_EQ(listAfterInit, (std::vector<std::string>{"URL = ", "autoStart = -1", "volume = 80"}));
    EXPECT_FALSE(comboAfterInit);
    EXPECT_TRUE(sizeBoxAfterInit);
    EXPECT_TRUE(changeEnabled);
    EXPECT_EQ(parameterLabel, "URL =");
    EXPECT_TRUE(browseShown);  // the one changed parameter is a source file
    EXPECT_EQ(record.Created, 1);
    EXPECT_EQ(record.ParamValues[0], PathText(clip));
    EXPECT_EQ(record.ParamIsFile[0], 1);
    EXPECT_EQ(record.ParamValues[2], "80");
    EXPECT_EQ(record.NaturalWidth, 200);

    // The page: the object with exactly the control's parameters, and the clip beside it.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(pageWritten);
    EXPECT_TRUE(clipCopied);
    EXPECT_EQ(object,
              "<object classid=\"clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6\" width=\"200\" height=\"100\">\r\n"
              "  <param name=\"URL\" value=\"clip.wmv\">\r\n"
              "  <param name=\"autoStart\" value=\"-1\">\r\n"
              "  <param name=\"volume\" value=\"80\">\r\n"
              "</object>");
}

TEST(ControlForms, ADamagedCatalogueLineIsReportedAtStartUpAndTheRestIsOffered) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    std::ofstream(run.program / std::string(CONTROL_CATALOGUE_FILE), std::ios::binary)
        << "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
           "param|URL|x|maybe\n"
           "param|volume|50\n";
    fs::create_directories(run.config / "TAVRIN");
    std::ofstream(run.config / "TAVRIN" / std::string(CONTROL_CATALOGUE_FILE), std::ios::binary)
        << "control|{not a class id}|Broken|1|1\n";
    ScriptedDialogs dialogs;
    std::vector<std::string> selectable;
    dialogs.select = [&](CControlSelectDlg& d) {
        selectable = Entries(*d.ControlList());
        return wxID_CANCEL;
    };

    bool reportShown = false;
    std::vector<std::string> lines;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        reportShown = WaitUntil([&] { return FindErrorReportWindow(frame) != nullptr; });
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) lines.push_back(ToUtf8(entry.Text.str()));
        RunCommand(frame, ID_OPTIONS_SELECT_CONTROLS);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(reportShown);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(U8(u8"の 2 行目を読み飛ばしました: ファイルの指定は file か空欄です。")), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(U8(u8"の 1 行目を読み飛ばしました: クラス ID が正しくありません。")), std::string::npos)
        << lines[1];
    EXPECT_EQ(selectable, (std::vector<std::string>{"Player"}));
}

TEST(ControlForms, AnInitialisedControlAsksBeforeItIsInitialisedAgainAndTakesDroppedFiles) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::WritePlayerCatalogue(run.program, kCatalogue);
    const fs::path document = run.documents / "control.kxa";
    testing::WriteDocumentWithNodes(
        document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_CONTROL, 2, ""}}, [](CKXAuthorDoc& doc) {
            ControlRecord control;
            doc.GetControlRecord(0, control);
            EXPECT_TRUE(testing::MakePlayerControl(control));
            doc.SetControlRecord(0, control);
        });
    const fs::path dropped = run.documents / "dropped.wmv";
    std::ofstream(dropped, std::ios::binary) << "movie";
    ScriptedDialogs dialogs;
    dialogs.yesNoAnswer = wxID_NO;
    bool propertiesShown = false;
    dialogs.properties = [&](CControlPropertyDlg&) {
        propertiesShown = true;
        return wxID_OK;
    };

    bool comboEnabled = true, initEnabled = false;
    int comboSelection = -1;
    std::vector<std::string> listBefore, listAfterNo, listAfterDrop;
    std::vector<bool> checksAfterDrop, selectedAfterDrop;
    ControlRecord before, afterNo, afterDrop;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = testing::ShowItemForm<CControlForm>(app, 3);
        ASSERT_NE(form, nullptr);
        comboEnabled = form->ControlChoice()->IsEnabled();
        comboSelection = form->ControlChoice()->GetSelection();
        initEnabled = form->InitPropertiesButton()->IsEnabled();
        listBefore = Entries(*form->ParameterList());
        doc.GetControlRecord(0, before);

        testing::Press(*form->InitPropertiesButton());  // answered No
        listAfterNo = Entries(*form->ParameterList());
        doc.GetControlRecord(0, afterNo);

        // All three selected; the dropped file goes into the two marked as source files.
        for (int i = 0; i < 3; ++i) form->ParameterList()->SetSelection(i);
        app.GetAppState()->SetInsertFilePath(PathText(dropped));
        testing::SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        listAfterDrop = Entries(*form->ParameterList());
        for (unsigned i = 0; i < 3; ++i) {
            checksAfterDrop.push_back(form->ParameterList()->IsChecked(i));
            selectedAfterDrop.push_back(form->ParameterList()->IsSelected(static_cast<int>(i)));
        }
        doc.GetControlRecord(0, afterDrop);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(comboEnabled);  // the choice is fixed once the properties were set
    EXPECT_EQ(comboSelection, 0);
    EXPECT_TRUE(initEnabled);
    EXPECT_EQ(listBefore, (std::vector<std::string>{"URL = a.wmv", "autoStart = -1", "volume = b.wmv"}));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{U8(u8"プロパティの設定を初期化してよろしいですか?")}));
    EXPECT_FALSE(propertiesShown);
    EXPECT_EQ(listAfterNo, listBefore);
    EXPECT_EQ(afterNo, before);

    const std::string path = PathText(dropped);
    EXPECT_EQ(afterDrop.ParamValues[0], path);
    EXPECT_EQ(afterDrop.ParamValues[1], "-1");
    EXPECT_EQ(afterDrop.ParamValues[2], path);
    EXPECT_EQ(listAfterDrop, (std::vector<std::string>{"URL = " + ToUtf8(path), "autoStart = -1",
                                                      "volume = " + ToUtf8(path)}));
    EXPECT_EQ(checksAfterDrop, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(selectedAfterDrop, (std::vector<bool>{true, true, true}));
}

TEST(ControlForms, UnheldNamesAreRefusedAndQuotesReachThePageEscaped) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::WritePlayerCatalogue(run.program,
                                  "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
                                  "param|URL||file\n"
                                  "param|volume|50\n");
    const fs::path document = run.documents / "control.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_CONTROL, 2, ""}},
                                    testing::MakePassingQuiz);
    // "café" would become "caf?", a path to no file; a '"' is a character of the file's name.
    const std::string accented = (run.documents / U8(u8"café.wmv")).string();
    std::ofstream(accented, std::ios::binary) << "movie";
    const fs::path quoted = run.documents / "a\"b.wmv";
    std::ofstream(quoted, std::ios::binary) << "movie";
    const fs::path out = run.root.Sub("out");
    ScriptedDialogs dialogs;
    dialogs.filePath = accented;

    // The property page: the accented path in the file row, a '"' in the volume.
    dialogs.properties = [&](CControlPropertyDlg& d) {
        d.Grid()->ChangePropertyValue("p0", wxString::FromUTF8(accented));
        d.Grid()->ChangePropertyValue("p1", "8\"0");
        return wxID_OK;
    };
    // The parameter dialog of the URL: browsing to and dropping the accented file are refused,
    // the quoted file's drop is taken.
    std::string afterBrowse, afterAccentedDrop, afterQuotedDrop;
    dialogs.parameter = [&](CParameterChangeDlg& d) {
        testing::Press(*d.BrowseButton());
        afterBrowse = d.ValueEdit()->GetValue().utf8_string();
        const auto drop = [&d](const std::string& path) {
            auto* files = new wxString[1]{wxString::FromUTF8(path)};  // the event deletes them
            wxDropFilesEvent event(wxEVT_DROP_FILES, 1, files);
            event.SetEventObject(&d);
            d.GetEventHandler()->ProcessEvent(event);
        };
        drop(accented);
        afterAccentedDrop = d.ValueEdit()->GetValue().utf8_string();
        drop(quoted.string());
        afterQuotedDrop = d.ValueEdit()->GetValue().utf8_string();
        return wxID_OK;
    };

    std::vector<std::string> pageMessages, parameterMessages;
    ControlRecord afterPage, afterParameter;
    std::string object;
    std::vector<std::string> errors;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = testing::ShowItemForm<CControlForm>(app, 3);
        ASSERT_NE(form, nullptr);
        form->ControlChoice()->SetSelection(0);
        Notify(*form->ControlChoice(), wxEVT_CHOICE, 0);
        testing::Press(*form->InitPropertiesButton());
        doc.GetControlRecord(0, afterPage);
        pageMessages = dialogs.messages;

        dialogs.messages.clear();
        form->ParameterList()->SetSelection(0);
        Notify(*form->ParameterList(), wxEVT_LISTBOX, 0);
        testing::Press(*form->ChangeParameterButton());
        doc.GetControlRecord(0, afterParameter);
        parameterMessages = dialogs.messages;

        ScriptedFileChoice choice(OutputFileChoice{PathText(out) + "/", "page.htm"});
        doc.SetOutputDialogs(&choice);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        WaitUntil([&] { return fs::exists(out / "page.htm"); });
        object = ObjectBlock(ReadFile(out / "page.htm"));
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) errors.push_back(ToUtf8(entry.Text.str()));
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);

    // The page: the file row refused and kept at its default, the volume as typed.
    ASSERT_EQ(pageMessages.size(), 2u);
    EXPECT_NE(pageMessages[1].find("(U+00E9)"), std::string::npos) << pageMessages[1];
    EXPECT_EQ(afterPage.ParamValues[0], "");
    EXPECT_EQ(afterPage.ParamValues[1], "8\"0");

    // The parameter dialog: both refusals told, the value untouched by them.
    ASSERT_EQ(parameterMessages.size(), 4u) << (parameterMessages.empty() ? "" : parameterMessages.back());
    EXPECT_NE(parameterMessages[2].find("(U+00E9)"), std::string::npos) << parameterMessages[2];
    EXPECT_NE(parameterMessages[3].find("(U+00E9)"), std::string::npos) << parameterMessages[3];
    EXPECT_EQ(afterBrowse, "");
    EXPECT_EQ(afterAccentedDrop, "");
    EXPECT_EQ(afterQuotedDrop, quoted.string());
    EXPECT_EQ(afterParameter.ParamValues[0], PathText(quoted));

    // The page holds one object whose values keep their quotes inside the attributes.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(object,
              "<object classid=\"clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6\" width=\"200\" height=\"100\">\r\n"
              "  <param name=\"URL\" value=\"a&quot;b.wmv\">\r\n"
              "  <param name=\"volume\" value=\"8&quot;0\">\r\n"
              "</object>");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
