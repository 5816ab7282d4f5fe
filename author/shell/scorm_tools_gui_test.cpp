// The two SCORM tools from the Tools menu under a virtual display: the interface added to a
// plain page chosen in its dialog (typed, then dropped), with its remembered values and its
// messages, and the frame file written beside a page dropped on the frame dialog. The dialogs
// are answered inside their own modal loops as an author would; the native file choice that the
// frame dialog opens first is cancelled. The pages are left in KX_SCORM_COMMAND_PAGES when it is
// set, where the browser check runs them against a SCORM 1.2 run-time.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "path/path_codec.h"
#include "publish/scorm_texts.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/scorm_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::Click;

constexpr int IDC_TYPE_STANDARD = 1374;

/// The folder of the pages: the one the browser check reads, else one of this run.
fs::path PagesFolder(ProgramRun& run) {
    const char* shared = std::getenv("KX_SCORM_COMMAND_PAGES");
    if (shared == nullptr || *shared == '\0') return run.root.Sub("pages");
    fs::create_directories(shared);
    return shared;
}

/// A plain page in code page 932 with its own character set.
void WritePlainPage(const fs::path& path, const char8_t* title) {
    std::ofstream(path, std::ios::binary)
        << Cp932Literal(u8"<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n<title>")
        << Cp932Literal(title)
        << Cp932Literal(u8"</title>\r\n</head>\r\n<body>\r\n<p>日本の首都は東京です。</p>\r\n</body>\r\n</html>\r\n");
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Drops path on window as the desktop does.
void DropOn(wxWindow& window, const fs::path& path) {
    auto* names = new wxString[1];  // the event deletes the array
    const std::u8string native = path.u8string();  // as the desktop names it
    names[0] = wxString::FromUTF8(reinterpret_cast<const char*>(native.c_str()));
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, names);
    drop.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(drop);
}

void PressStandardType(wxDialog& dialog) {
    auto* standard = dynamic_cast<wxRadioButton*>(dialog.FindWindow(IDC_TYPE_STANDARD));
    ASSERT_NE(standard, nullptr);
    standard->SetValue(true);
    wxCommandEvent clicked(wxEVT_RADIOBUTTON, IDC_TYPE_STANDARD);
    clicked.SetEventObject(standard);
    clicked.SetInt(1);
    standard->GetEventHandler()->ProcessEvent(clicked);
}

/// Answers the two SCORM dialogs with `author` inside their modal loops; a native file choice
/// is cancelled and its title kept; message boxes are recorded as by MessageRecorder.
class ScormAuthor : public MessageRecorder {
public:
    std::function<void(CScormAddDialog&)> addAuthor;
    std::function<void(CScormFrameDialog&)> frameAuthor;
    std::vector<std::string> fileChoices;
    std::vector<bool> okEnabledAtStart;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            fileChoices.push_back(FromWx(files->GetMessage()));
            return wxID_CANCEL;
        }
        if (auto* add = dynamic_cast<CScormAddDialog*>(dialog)) {
            okEnabledAtStart.push_back(add->GetOKButton()->IsEnabled());
            add->CallAfter([this, add] { Answer(*add, [&] { addAuthor(*add); }); });
            return wxID_NONE;
        }
        if (auto* frame = dynamic_cast<CScormFrameDialog*>(dialog)) {
            okEnabledAtStart.push_back(frame->GetOKButton()->IsEnabled());
            frame->CallAfter([this, frame] { Answer(*frame, [&] { frameAuthor(*frame); }); });
            return wxID_NONE;
        }
        return MessageRecorder::Enter(dialog);
    }

private:
    static void Answer(wxDialog& dialog, const std::function<void()>& author) {
        author();
        if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);  // never left waiting
    }
};

/// Runs command id as the menu does, with whether it was enabled just before.
void RunCommand(CMainFrame& frame, int id, bool& enabled) {
    enabled = testing::IsMenuCommandEnabled(frame, id);
    testing::RunMenuCommand(frame, id);
}

TEST(ScormTools, InterfaceCommandAddsTheInterfaceToThePageChosenInItsDialog) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path pages = PagesFolder(run);
    const fs::path lesson = pages / "lesson.htm";
    const fs::path text = pages / "notes.txt";
    WritePlainPage(lesson, u8"学習ページ");
    std::ofstream(text) << "notes";
    fs::remove(pages / "KXAuthorIE31004.asp");
    fs::remove(pages / "lesson.htb");

    ScormAuthor author;
    std::vector<bool> okForText, okForPage;
    std::vector<std::string> captions;
    author.addAuthor = [&](CScormAddDialog& dialog) {
        dialog.GetPathEdit()->SetValue(ToWx(PathText(text)));  // reported as an edit, as typing is
        okForText.push_back(dialog.GetOKButton()->IsEnabled());
        if (okForText.size() == 1) {
            dialog.GetPathEdit()->SetValue(ToWx(PathText(lesson)));
            PressStandardType(dialog);
        } else {
            DropOn(dialog, lesson);  // the second time the page is dropped on the dialog
        }
        okForPage.push_back(dialog.GetOKButton()->IsEnabled());
        captions.push_back(FromWx(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1003))->GetValue()));
        Click(*dialog.GetOKButton());
    };

    bool enabled = false, runtimeCopied = false;
    std::string page;
    const int status = run.Start({}, [&](ObservedApp& app) {
        RunCommand(*app.GetMainFrame(), ID_TOOLS_ADD_SCORM, enabled);
        page = ReadAll(lesson);
        runtimeCopied = fs::exists(pages / "KXAuthorIE31004.asp");
        bool again = false;
        RunCommand(*app.GetMainFrame(), ID_TOOLS_ADD_SCORM, again);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(author.okEnabledAtStart.size(), 2u);
    EXPECT_FALSE(author.okEnabledAtStart[0]);
    EXPECT_EQ(okForText, (std::vector<bool>{false, false}));
    EXPECT_EQ(okForPage, (std::vector<bool>{true, true}));
    EXPECT_EQ(captions, (std::vector<std::string>{SCORM_DEFAULT_CAPTION, SCORM_DEFAULT_CAPTION}));
    EXPECT_NE(page.find(SCORM_INTERFACE_MARKER), std::string::npos);
    EXPECT_NE(page.find("<script language=\"JScript\" src=\"KXAuthorIE31004.asp\"></script>\r\n</head>"),
              std::string::npos);
    EXPECT_NE(page.find("id=\"ID_KXA_STANDARD_TYPE\" type=\"hidden\" value=\"2\""), std::string::npos);
    EXPECT_TRUE(runtimeCopied);
    EXPECT_TRUE(fs::exists(pages / "lesson.htb"));  // the backup is on at first
    // The page is reported added; the second run finds the interface there already (and the
    // standard type it remembered left the page as it was).
    ASSERT_EQ(author.messages.size(), 2u);
    EXPECT_EQ(author.messages[0], PathText(lesson) + "\n\n" + MSG_SCORM_ADDED);
    EXPECT_EQ(author.messages[1], PathText(lesson) + "\n\n" + MSG_SCORM_ALREADY_ADDED);
    EXPECT_EQ(ReadAll(lesson), page);
}

TEST(ScormTools, FrameCommandWritesTheFrameFileBesideADroppedPage) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path pages = PagesFolder(run);
    const fs::path content = pages / "content.htm";
    WritePlainPage(content, u8"フレームの中のページ");
    const fs::path unheld = pages / u8"résumé.htm";  // code page 932 has no "é"
    WritePlainPage(unheld, u8"名前に扱えない文字");
    fs::remove(pages / "content_Frame.htm");
    fs::remove(pages / "r?sum?_Frame.htm");
    fs::remove(pages / "KXCMI_PP.htm");

    ScormAuthor author;
    std::string folderShown, folderAfterUnheld, frameNameBefore, frameNameAfter;
    bool okAfterDrop = false, stayedForUnheldName = false;
    author.frameAuthor = [&](CScormFrameDialog& dialog) {
        // The file choice opened first and was cancelled; the page is dropped instead, after a
        // page whose name code page 932 cannot hold, which is refused.
        auto& frameName = *dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1338));
        frameNameBefore = FromWx(frameName.GetValue());
        PressStandardType(dialog);
        DropOn(dialog, unheld);
        folderAfterUnheld = FromWx(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1057))->GetValue());
        DropOn(dialog, content);
        folderShown = FromWx(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1057))->GetValue());
        frameNameAfter = FromWx(frameName.GetValue());
        okAfterDrop = dialog.GetOKButton()->IsEnabled();
        // A typed frame name with such a character is refused and the dialog stays.
        frameName.SetValue(wxString::FromUTF8(reinterpret_cast<const char*>(u8"résumé_Frame.htm")));
        Click(*dialog.GetOKButton());
        stayedForUnheldName = dialog.IsModal();
        if (!stayedForUnheldName) return;
        frameName.SetValue(ToWx(frameNameAfter));
        Click(*dialog.GetOKButton());
    };

    bool enabled = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        RunCommand(*app.GetMainFrame(), ID_TOOLS_SCORM_FRAME, enabled);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(author.fileChoices, (std::vector<std::string>{Cp932Literal(u8"フレームに格納する HTML ファイルの選択")}));
    ASSERT_EQ(author.okEnabledAtStart.size(), 1u);
    EXPECT_FALSE(author.okEnabledAtStart[0]);
    EXPECT_EQ(frameNameBefore, SCORM_FRAME_ASP);
    EXPECT_EQ(folderAfterUnheld, "");
    EXPECT_TRUE(stayedForUnheldName);
    EXPECT_EQ(folderShown, PathText(pages) + "/");
    EXPECT_EQ(frameNameAfter, "content_Frame.htm");
    EXPECT_TRUE(okAfterDrop);
    const std::string frame = ReadAll(pages / "content_Frame.htm");
    EXPECT_NE(frame.find("content.htm"), std::string::npos);
    EXPECT_TRUE(fs::exists(pages / "KXCMI_PP.htm"));
    EXPECT_TRUE(fs::exists(pages / "KXAuthorIE31004.asp"));
    EXPECT_FALSE(fs::exists(pages / "r?sum?_Frame.htm"));
    ASSERT_EQ(author.messages.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(author.messages[i].find(Cp932Literal(u8"扱えない文字が含まれています")), std::string::npos)
            << author.messages[i];
    }
    EXPECT_EQ(author.messages[2], PathText(pages) + "/content_Frame.htm\n\n" + MSG_SCORM_FRAME_DONE);
}

/// The SCORM dialogs answered as ScormAuthor does, with each file choice given the page named for
/// its title; the folders the choices opened in are kept, the documents folder as "documents".
class BrowsingAuthor : public ScormAuthor {
public:
    std::map<std::string, fs::path> pages;  ///< by title
    std::vector<std::string> folders;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) return ScormAuthor::Enter(dialog);
        const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
        folders.push_back(files->GetDirectory() == documents ? "documents" : FromWx(files->GetDirectory()));
        const auto page = pages.find(FromWx(files->GetMessage()));
        if (page == pages.end()) return wxID_CANCEL;
        // The toolkit's chooser takes the path in once its folder is loaded.
        files->SetPath(wxString::FromUTF8(page->second.string()));
        testing::WaitUntil([files] { return !files->GetPath().empty(); });
        return files->GetPath().empty() ? wxID_CANCEL : wxID_OK;
    }
};

/// One run of the program: the interface dialog's browse button chooses addPage, the frame
/// dialog's choice (which opens by itself) framePage, and both dialogs are left. The folders the
/// two choices opened in, then the program's exit status.
std::vector<std::string> BrowseInBothDialogs(ProgramRun& run, const fs::path& addPage, const fs::path& framePage,
                                             const std::vector<std::string>& arguments = {}) {
    BrowsingAuthor author;
    author.pages = {{Cp932Literal(u8"SCORM 機能を追加する HTML ファイルの選択"), addPage},
                    {Cp932Literal(u8"フレームに格納する HTML ファイルの選択"), framePage}};
    author.addAuthor = [](CScormAddDialog& dialog) { Click(*dialog.FindWindow(1122)); };
    author.frameAuthor = [](CScormFrameDialog&) {};
    const int status = run.Start(arguments, [&](ObservedApp& app) {
        bool enabled = false;
        RunCommand(*app.GetMainFrame(), ID_TOOLS_ADD_SCORM, enabled);
        RunCommand(*app.GetMainFrame(), ID_TOOLS_SCORM_FRAME, enabled);
    });
    std::vector<std::string> folders = author.folders;
    folders.push_back("exit status " + std::to_string(status));
    return folders;
}

TEST(ScormTools, BrowseButtonsOpenWhereTheirDialogChoseInTheLastRun) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path pages = run.root.Sub("pages");
    const fs::path frames = run.root.Sub("frames");
    WritePlainPage(pages / "lesson.htm", u8"学習ページ");
    WritePlainPage(frames / "content.htm", u8"フレームの中のページ");

    // The first run, before any choice, opens both in the documents folder; it ends before the
    // second starts.
    const pid_t firstRun = ::fork();
    if (firstRun == 0) {
        const std::vector<std::string> folders = BrowseInBothDialogs(run, pages / "lesson.htm", frames / "content.htm");
        ::_exit(folders == std::vector<std::string>{"documents", "documents", "exit status 0"} ? 0 : 1);
    }
    int firstStatus = -1;
    ASSERT_EQ(::waitpid(firstRun, &firstStatus, 0), firstRun);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);

    const std::vector<std::string> second = BrowseInBothDialogs(run, pages / "lesson.htm", frames / "content.htm");
    EXPECT_EQ(second, (std::vector<std::string>{PathText(pages), PathText(frames), "exit status 0"}));
}

TEST(ScormTools, BrowseButtonsOpenBesideTheOpenMaterialBeforeTheFirstChoice) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path course = run.root.Sub("course");
    const fs::path pages = run.root.Sub("pages");
    testing::WriteDocumentWithNodes(course / "lesson.kxa", {{ITEM_UNIT, 1, "A"}});
    WritePlainPage(pages / "lesson.htm", u8"学習ページ");
    const std::vector<std::string> folders =
        BrowseInBothDialogs(run, pages / "lesson.htm", pages / "lesson.htm", {(course / "lesson.kxa").string()});
    EXPECT_EQ(folders, (std::vector<std::string>{PathText(course), PathText(course), "exit status 0"}));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
