// KXSBuilder under a virtual display: F6 and Shift+F6 between the three panes, the lock-key
// indicators of the status bar and the menus' keys from the resource pane's lists (keys pressed
// at the display); pages added in the import dialog keeping the order they were added in; a
// file that cannot be opened leaving the open package and saying why, opens refused in a row
// leaving its panes as they were, and one named on the command line leaving the program
// running; an open whose save question saves over the very package being opened; and the
// import's copy asking before it replaces a file, over its progress window. The file choices
// are scripted; every other step goes through the program's own commands and controls. Each
// case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "builder_test_support.h"
#include "builder_texts.h"
#include "form_views.h"
#include "gui/command_wait.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "html_import_dlg.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "main_frame.h"
#include "organization_view.h"
#include "path/path_codec.h"
#include "property_pages.h"
#include "resource_pages.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

namespace kx::sb {
namespace {

namespace fs = std::filesystem;
using namespace guitest;

bool WaitFor(const std::function<bool()>& condition) {
    return testing::WaitUntil(condition, std::chrono::seconds(20));
}

using testing::FocusIn;

/// The folders and settings of one run, and its exported pages.
struct BuilderRun {
    testing::RunFolder root{"kxsb"};
    testing::ScopedEnv config{"XDG_CONFIG_HOME", root.Sub("config").string()};
    testing::ScopedEnv tmp{"TMPDIR", root.Sub("tmp").string()};
    kx::testing::ScratchFolder pages;
    ScriptedDialogs dialogs;
    DialogDriver driver;

    /// The import dialog, when it shows, gets title and OK; any other dialog is cancelled.
    void ImportTitled(const std::string& title) {
        driver.drive = [title](wxDialog& dialog) {
            if (dynamic_cast<CHtmlImportDlg*>(&dialog) == nullptr) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            static_cast<wxTextCtrl*>(dialog.FindWindow(CHtmlImportDlg::IDC_TITLE))->SetValue(title);
            Press(dialog, wxID_OK);
        };
    }

    std::string Page(const std::string& name, const test::ExportedPage& more = {}) {
        test::ExportedPage page = more;
        page.fileName = name;
        if (page.title.empty()) page.title = name;
        return ToUtf8(test::WriteExportedPage(pages, page));
    }
};

TEST(KxsbKeys, F6AndShiftF6MoveBetweenThePanesAndTheStatusBarShowsTheLockKeys) {
    BuilderRun run;
    std::vector<std::string> visited;
    std::vector<std::string> locks;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.Raise();
        const std::vector<std::pair<const wxWindow*, std::string>> panes = {
            {frame.GetOrganizationView(), "organization"},
            {frame.GetPropertyView(), "property"},
            {frame.GetResourceView(), "resource"}};
        auto where = [&] {
            for (const auto& [pane, name] : panes) {
                if (FocusIn(pane)) return name;
            }
            return std::string("elsewhere");
        };
        frame.GetOrganizationView()->SetFocus();
        if (!WaitFor([&] { return FocusIn(frame.GetOrganizationView()); })) return;
        visited.push_back(where());
        wxUIActionSimulator keys;
        const int presses[] = {wxMOD_NONE, wxMOD_NONE, wxMOD_NONE, wxMOD_SHIFT, wxMOD_SHIFT};
        for (const int modifiers : presses) {
            const std::string before = where();
            keys.Char(WXK_F6, modifiers);
            WaitFor([&] { return where() != before; });
            visited.push_back(where());
        }

        // Each lock key turns its indicator on, and off again.
        wxStatusBar& bar = *frame.GetStatusBar();
        auto pressAndRead = [&](int key, int pane) {
            const wxString before = bar.GetStatusText(pane);
            keys.Char(key);
            WaitFor([&] { return bar.GetStatusText(pane) != before; });
            locks.push_back(bar.GetStatusText(pane).utf8_string());
        };
        locks.push_back(bar.GetStatusText(1).utf8_string() + "|" + bar.GetStatusText(2).utf8_string());
        pressAndRead(WXK_CAPITAL, 1);
        pressAndRead(WXK_CAPITAL, 1);
        pressAndRead(WXK_NUMLOCK, 2);
        pressAndRead(WXK_NUMLOCK, 2);
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(visited, (std::vector<std::string>{"organization", "property", "resource", "organization", "resource",
                                                 "property"}));
    // Both keys start off here; each press shows, then hides its indicator.
    EXPECT_EQ(locks, (std::vector<std::string>{"|", "CAP", "", "NUM", ""}));
}

/// The lists of the resource pane's property pages: the side (0 SCO, 1 asset), the resource
/// shown and the list.
const struct ResourcePageList {
    const char* name;
    int side;
    const char* resource;
    int id;
} kResourcePageLists[] = {
    {"SCO files", 0, "R_S100001", IDC_FILES},
    {"SCO dependencies", 0, "R_S100001", IDC_DEPENDENCIES},
    {"asset files", 1, "R_A1", IDC_FILES},
};

// A list holding rows takes Ctrl+N and Ctrl+P for its own cursor before the menus see them: the
// menu's key makes a new package from it all the same.
TEST(KxsbKeys, CtrlNMakesANewPackageFromTheListsOfTheResourcePane) {
    BuilderRun run;
    const std::string zip = PathText(run.root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({zip, run.Page("quiz1.htm", {.mediaFiles = {{"fig.jpg", ""}}})}));
    run.dialogs.openPath = zip;
    const std::string untitled = ToUtf8(KXSB_UNTITLED) + " - Kexomind SCORM Builder";
    std::vector<std::string> outcomes;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        frame.Raise();
        for (const ResourcePageList& list : kResourcePageLists) {
            testing::RunMenuCommand(frame, ID_FILE_OPEN);
            const std::size_t treeLines = TreeLines(*frame.GetOrganizationView()).size();
            // The resource chosen in its side's list, as a click does, and its property page
            // brought forward with the resource's files and dependencies.
            CResourceFormView& resources = *frame.GetResourceView();
            wxListCtrl& resourceList = *(list.side == 0 ? static_cast<CResourceListPage*>(resources.ScoPage())
                                                        : resources.AssetPage())->List();
            resources.ActivatePage(list.side == 0 ? 0 : 3);
            const long row = resourceList.FindItem(-1, list.resource);
            if (row >= 0) {
                resourceList.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            }
            resources.ActivatePage(list.side == 0 ? 1 : 4);
            wxWindow* page = list.side == 0 ? static_cast<wxWindow*>(resources.ScoPropertyPage())
                                            : resources.AssetPropertyPage();
            auto* box = dynamic_cast<wxListBox*>(page->FindWindow(list.id));
            std::string outcome = std::string(list.name) + ": ";
            if (box == nullptr || box->IsEmpty() || frame.GetTitle().utf8_string() == untitled) {
                outcomes.push_back(outcome + "no rows to start from");
                continue;
            }
            if (!testing::PressIn(*box, 'N', wxMOD_CONTROL)) {
                outcomes.push_back(outcome + "the list never took the focus");
                continue;
            }
            const bool made = WaitFor([&] { return frame.GetTitle().utf8_string() == untitled; });
            const bool emptied = TreeLines(*frame.GetOrganizationView()).size() < treeLines;
            outcomes.push_back(outcome + (made && emptied ? "new package" : "nothing"));
        }
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"SCO files: new package", "SCO dependencies: new package",
                                                 "asset files: new package"}));
    EXPECT_EQ(run.driver.messages, std::vector<std::string>{});
}

TEST(KxsbImportDialog, PagesAddedKeepTheOrderTheyWereAddedIn) {
    BuilderRun run;
    run.dialogs.pages = {run.Page("b.htm"), run.Page("a.htm")};
    const std::string c = run.Page("c.htm"), d = run.Page("d.htm"), e = run.Page("e.htm"), f = run.Page("f.htm");
    std::vector<std::string> shown, afterAdds, afterAddBelowFirst;
    run.driver.drive = [&](wxDialog& dialog) {
        auto* import = dynamic_cast<CHtmlImportDlg*>(&dialog);
        if (import == nullptr) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        wxListCtrl& list = *import->FileList();
        shown = Rows(list);
        run.dialogs.pages = {c};
        Press(dialog, CHtmlImportDlg::IDC_ADD);
        run.dialogs.pages = {d, e};
        Press(dialog, CHtmlImportDlg::IDC_ADD);
        afterAdds = Rows(list);
        // With a row picked by the user, the pages go below it.
        list.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        run.dialogs.pages = {f};
        Press(dialog, CHtmlImportDlg::IDC_ADD);
        afterAddBelowFirst = Rows(list);
        dialog.EndModal(wxID_CANCEL);
    };
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        testing::RunMenuCommand(*app.GetMainFrame(), ID_FILE_IMPORT);
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"b.htm", "a.htm"}));
    EXPECT_EQ(afterAdds, (std::vector<std::string>{"b.htm", "a.htm", "c.htm", "d.htm", "e.htm"}));
    EXPECT_EQ(afterAddBelowFirst, (std::vector<std::string>{"b.htm", "f.htm", "a.htm", "c.htm", "d.htm", "e.htm"}));
}

// The import dialog under a window manager, with real keys: a title typed into the empty title
// box, then Return, presses OK (its default button, enabled by the title) and the pages are
// imported under that title.
TEST(KxsbImportDialog, ReturnAfterTheTitleIsTypedPressesOk) {
    const testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    BuilderRun run;
    run.dialogs.pages = {run.Page("a.htm")};
    bool typed = false, closedByReturn = false;
    run.driver.drive = [&](wxDialog& dialog) {
        auto* import = dynamic_cast<CHtmlImportDlg*>(&dialog);
        if (import == nullptr) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        auto& title = *static_cast<wxTextCtrl*>(dialog.FindWindow(CHtmlImportDlg::IDC_TITLE));
        title.SetFocus();
        if (WaitFor([&] { return dialog.IsActive() && wxWindow::FindFocus() == &title; })) {
            wxUIActionSimulator keys;
            keys.Text("T");
            typed = WaitFor([&] { return title.GetValue() == "T"; });
            if (typed) {
                keys.Char(WXK_RETURN);
                closedByReturn = WaitFor([&] { return !dialog.IsModal(); });
            }
        }
        if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
    };
    std::vector<std::string> tree;
    std::string manifest;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        tree = TreeLines(*frame.GetOrganizationView());
        std::string work;
        if (app.GetAppState()->GetWorkFolder(work)) manifest = test::ReadFileText(work + "imsmanifest.xml");
    }), {});
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(typed);
    EXPECT_TRUE(closedByReturn) << "Return after the title pressed nothing";
    EXPECT_EQ(run.driver.messages, std::vector<std::string>{ToUtf8(MSG_KXSB_IMPORT_DONE)});
    EXPECT_EQ(tree.size(), 4u) << ::testing::PrintToString(tree);
    EXPECT_NE(manifest.find("<title>T</title>"), std::string::npos) << manifest;
}

TEST(KxsbOpen, AFileThatCannotBeOpenedLeavesTheOpenPackageAndSaysWhy) {
    BuilderRun run;
    const std::string zip = PathText(run.root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({zip, run.Page("quiz1.htm")}));
    const std::string broken = run.pages.MakeFile("broken.zip", "this is no zip file");
    std::vector<std::string> treeBefore, treeAfter;
    std::string titleBefore, titleAfter;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        run.dialogs.openPath = zip;
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        treeBefore = TreeLines(*frame.GetOrganizationView());
        titleBefore = frame.GetTitle().utf8_string();
        run.driver.messages.clear();
        run.dialogs.openPath = broken;
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        treeAfter = TreeLines(*frame.GetOrganizationView());
        titleAfter = frame.GetTitle().utf8_string();
    }), {});
    EXPECT_EQ(status, 0);
    ASSERT_GT(treeBefore.size(), 3u);
    EXPECT_EQ(treeAfter, treeBefore);
    EXPECT_EQ(titleBefore, "course.zip - Kexomind SCORM Builder");
    EXPECT_EQ(titleAfter, titleBefore);
    // The message names the file and says why it could not be read.
    EXPECT_EQ(run.driver.messages,
              std::vector<std::string>{ToUtf8(broken + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" +
                                              Cp932Literal(u8"ZIP 形式のファイルではありません。"))});
}

TEST(KxsbSettings, LinesEditedByHandInTheSettingsFileWhileTheProgramRunsAreKeptByItsWrites) {
    BuilderRun run;
    const std::string zip = PathText(run.root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({zip, run.Page("quiz1.htm")}));
    const fs::path ini = run.root.Sub("config") / "TAVRIN" / "KXSBuilder.ini";
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        fs::create_directories(ini.parent_path());
        std::ofstream(ini, std::ios::app) << "; kept by hand\n[Hand]\nNote=kept\n";
        run.dialogs.openPath = zip;
        testing::RunMenuCommand(*app.GetMainFrame(), ID_FILE_OPEN);  // its recent files are written at exit
    }), {});
    EXPECT_EQ(status, 0);
    std::ifstream in(ini, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("; kept by hand\n[Hand]\nNote=kept\n"), std::string::npos) << text;
    EXPECT_NE(text.find("File1=" + zip + "\n"), std::string::npos) << text;
}

/// What the panes show: the tree's lines, then the SCO and the asset rows.
struct PanesShown {
    std::vector<std::string> tree, sco, assets;
    bool operator==(const PanesShown&) const = default;
};

PanesShown PanesOf(CMainFrame& frame) {
    CResourceFormView& resources = *frame.GetResourceView();
    return {TreeLines(*frame.GetOrganizationView()), Rows(*resources.ScoPage()->List()),
            Rows(*resources.AssetPage()->List())};
}

TEST(KxsbOpen, OpensRefusedInARowLeaveThePanesAsTheyWere) {
    BuilderRun run;
    const std::string zip = PathText(run.root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({zip, run.Page("quiz1.htm", {.mediaFiles = {{"fig.jpg", ""}}})}));
    const std::string broken = run.pages.MakeFile("broken.zip", "this is no zip file");
    const std::string noManifest = PathText(run.root.Sub("out")) + "/nomanifest.zip";
    test::WriteZip(noManifest, {{"s1/a.htm", "a"}});
    PanesShown before;
    std::vector<PanesShown> after;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        run.dialogs.openPath = zip;
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        before = PanesOf(frame);
        for (const std::string& refused : {broken, noManifest, PathText(run.root.Sub("out")) + "/none.zip"}) {
            run.dialogs.openPath = refused;
            testing::RunMenuCommand(frame, ID_FILE_OPEN);
            after.push_back(PanesOf(frame));
        }
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(before.sco, std::vector<std::string>{"R_S100001"});
    EXPECT_EQ(before.assets, (std::vector<std::string>{"R_D1", "R_A1"}));
    EXPECT_EQ(run.driver.messages.size(), 3u);
    ASSERT_EQ(after.size(), 3u);
    for (const PanesShown& shown : after) {
        EXPECT_EQ(shown.tree, before.tree);
        EXPECT_EQ(shown.sco, before.sco);
        EXPECT_EQ(shown.assets, before.assets);
    }
}

// With an import not saved yet, the author opens course.zip and answers Yes to the save
// question, saving the import as course.zip: the window shows the package just saved, and
// opening it once more shows it again.
TEST(KxsbOpen, SavingOverThePackageBeingOpenedShowsWhatWasSaved) {
    BuilderRun run;
    const std::string zip = PathText(run.root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({"--title", "Old", zip, run.Page("old.htm")}));
    run.dialogs.pages = {run.Page("new1.htm"), run.Page("new2.htm")};
    run.dialogs.savePath = zip;
    run.dialogs.openPath = zip;
    run.ImportTitled("New");
    int questions = 0;
    run.driver.answer = [&](wxMessageDialogBase& box) {
        if ((box.GetMessageDialogStyle() & wxCANCEL) == 0) return wxID_OK;
        ++questions;
        return wxID_YES;
    };
    PanesShown imported, opened, reopened;
    std::string title;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        imported = PanesOf(frame);
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        opened = PanesOf(frame);
        title = frame.GetTitle().utf8_string();
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        reopened = PanesOf(frame);
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(imported.sco, (std::vector<std::string>{"R_S100001", "R_S100002"}));
    EXPECT_TRUE(opened == imported) << "the window shows what the file held before the save";
    EXPECT_TRUE(reopened == imported);
    EXPECT_EQ(title, "course.zip - Kexomind SCORM Builder");
    EXPECT_EQ(test::ZipEntries(zip).count("s2/new2.htm"), 1u);
}

// With an import not saved yet, the author opens a file that is no package: it is refused with
// its reason before the save question, so no Save As comes first, and the import stays as it
// was, still unsaved; a good package is opened after the question.
TEST(KxsbOpen, AFileThatIsNoPackageIsRefusedBeforeTheSaveQuestion) {
    BuilderRun run;
    const std::string broken = run.pages.MakeFile("broken.zip", "this is no zip file");
    const std::string zip = PathText(run.root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({"--title", "Other", zip, run.Page("other.htm")}));
    run.dialogs.pages = {run.Page("new1.htm")};
    run.ImportTitled("New");
    std::vector<std::string> asked;
    run.driver.answer = [&](wxMessageDialogBase& box) {
        if ((box.GetMessageDialogStyle() & wxCANCEL) == 0) return wxID_OK;
        asked.push_back(box.GetMessage().utf8_string());
        return wxID_NO;
    };
    PanesShown imported, afterBroken, afterGood;
    std::string titleAfterGood;
    bool modifiedAfterBroken = false;
    std::size_t messagesAfterBroken = 0, questionsAfterBroken = 0;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        imported = PanesOf(frame);
        run.driver.messages.clear();
        run.dialogs.openPath = broken;
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        afterBroken = PanesOf(frame);
        modifiedAfterBroken = app.GetDocument()->IsModified();
        messagesAfterBroken = run.driver.messages.size();
        questionsAfterBroken = asked.size();
        run.dialogs.openPath = zip;
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        afterGood = PanesOf(frame);
        titleAfterGood = frame.GetTitle().utf8_string();
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(questionsAfterBroken, 0u);
    EXPECT_EQ(messagesAfterBroken, 1u);
    ASSERT_FALSE(run.driver.messages.empty());
    EXPECT_EQ(run.driver.messages[0], ToUtf8(broken + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" +
                                             Cp932Literal(u8"ZIP 形式のファイルではありません。")));
    EXPECT_TRUE(afterBroken == imported);
    EXPECT_TRUE(modifiedAfterBroken);
    // The good package: the question once, answered No, then the package shown.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(afterGood.sco, std::vector<std::string>{"R_S100001"});
    EXPECT_EQ(titleAfterGood, "course.zip - Kexomind SCORM Builder");
}

TEST(KxsbOpen, APackageOnTheCommandLineThatCannotBeOpenedSaysWhyAndTheProgramRunsOn) {
    BuilderRun run;
    const std::string broken = run.pages.MakeFile("broken.zip", "this is no zip file");
    bool shown = false;
    std::string title;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        CMainFrame& frame = *app.GetMainFrame();
        shown = frame.IsShown();
        title = frame.GetTitle().utf8_string();
    }), {broken});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, ToUtf8(KXSB_UNTITLED) + " - Kexomind SCORM Builder");
    EXPECT_EQ(run.driver.messages,
              std::vector<std::string>{ToUtf8(broken + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" +
                                              Cp932Literal(u8"ZIP 形式のファイルではありません。"))});
}

TEST(KxsbImport, CopyingAsksBeforeReplacingAFileOverItsProgressWindow) {
    BuilderRun run;
    run.dialogs.pages = {
        run.Page("quiz1.htm", {.supportFiles = {{"a/fig.jpg", ""}, {"b/fig.jpg", ""}}})};
    run.ImportTitled("T");
    std::string progressShown;
    long questionStyle = 0;
    run.driver.answer = [&](wxMessageDialogBase& box) {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* progress = dynamic_cast<wxProgressDialog*>(window); progress != nullptr && progress->IsShown()) {
                progressShown = progress->GetMessage().utf8_string();
            }
        }
        if ((box.GetMessageDialogStyle() & wxCANCEL) != 0 && (box.GetMessageDialogStyle() & wxYES_NO) != 0) {
            questionStyle = box.GetMessageDialogStyle();
            return wxID_NO;  // keep the file copied first
        }
        return wxID_OK;
    };
    std::string kept;
    std::vector<std::string> tree;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        tree = TreeLines(*frame.GetOrganizationView());
        std::string work;
        if (app.GetAppState()->GetWorkFolder(work)) kept = test::ReadFileText(work + "s1/fig.jpg");
    }), {});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(run.driver.messages.size(), 2u);
    const std::string question = run.driver.messages[0];
    EXPECT_TRUE(question.starts_with(PathText(run.root.Path()))) << question;  // the work folder's file
    EXPECT_NE(question.find("s1/fig.jpg"), std::string::npos) << question;
    EXPECT_TRUE(question.ends_with(ToUtf8(run.pages.Text()) + "b/fig.jpg")) << question;
    EXPECT_NE(questionStyle, 0);
    // The progress window shows its caption and the file under way.
    EXPECT_EQ(progressShown, ToUtf8(MSG_KXSB_COPYING) + "\n" + ToUtf8(run.pages.Text()) + "b/fig.jpg");
    EXPECT_EQ(run.driver.messages[1], ToUtf8(MSG_KXSB_IMPORT_DONE));
    EXPECT_EQ(kept, "support a/fig.jpg");
    EXPECT_EQ(tree.size(), 4u);
}

/// Gives run one page with a support file of 48 MB that does not pack small, so that the save and
/// the open of its package take long enough to be seen, imported under the title "Big"; the save
/// and open dialogs name the package's file, whose path comes back.
std::string ImportLargePage(BuilderRun& run) {
    run.dialogs.pages = {run.Page("big.htm", {.supportFiles = {{"media/big.bin", ""}}})};
    std::mt19937_64 noise(52);
    std::vector<std::uint64_t> bytes(std::size_t{6} << 20);
    for (std::uint64_t& word : bytes) word = noise();
    std::ofstream(NativePath(run.pages.Text() + "media/big.bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() * 8));
    const std::string zip = PathText(run.root.Sub("out")) + "/big.zip";
    run.dialogs.savePath = zip;
    run.dialogs.openPath = zip;
    run.ImportTitled("Big");
    return zip;
}

/// Looks every 10 ms for the progress window of a package's save or open; at its first sight
/// asks the display to close the main window, as Alt+F4 does. Notes each close request that
/// reaches the main window, and whether it came while the main window was held.
class PackageWaitWatch : public wxTimer, public wxEventFilter {
public:
    explicit PackageWaitWatch(wxFrame& frame) : frame_(frame) {
        wxEvtHandler::AddFilter(this);
        Start(10);
    }
    ~PackageWaitWatch() override { wxEvtHandler::RemoveFilter(this); }
    PackageWaitWatch(const PackageWaitWatch&) = delete;
    PackageWaitWatch& operator=(const PackageWaitWatch&) = delete;

    std::vector<std::string> captions;  ///< UTF-8
    int closeRequests = 0;
    int closeRequestsHeld = 0;
    bool closeSent = true;
    /// The test itself refuses the requests it sees (the one it asks for outside the waits).
    bool refuseClose = false;

    void Notify() override {
        wxProgressDialog* shown = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<wxProgressDialog*>(window);
            if (progress != nullptr && progress->IsShown()) shown = progress;
        }
        const std::string caption = shown != nullptr ? shown->GetMessage().utf8_string() : "";
        if (shown == seen_) return;
        seen_ = shown;
        if (caption == ToUtf8(MSG_KXSB_ZIPPING) || caption == ToUtf8(MSG_KXSB_UNZIPPING)) {
            captions.push_back(caption);
            closeSent = closeSent && testing::FakeCloseRequest(frame_);
        }
    }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_CLOSE_WINDOW && event.GetEventObject() == &frame_) {
            ++closeRequests;
            if (HeldWindows::IsHeld(frame_)) ++closeRequestsHeld;
            if (refuseClose) {
                static_cast<wxCloseEvent&>(event).Veto();
                return Event_Processed;
            }
        }
        return Event_Skip;
    }

private:
    wxFrame& frame_;
    wxProgressDialog* seen_ = nullptr;
};

// A package of 48 MB that does not pack small: its save and its open each show their progress
// window while they run, with the main window held, and a close request given to the main window
// meanwhile (as Alt+F4 gives it) is dropped: the program runs on and shows the package opened.
TEST(KxsbPackage, TheSaveAndOpenOfALargePackageWaitInAProgressWindowAndDropACloseGivenMeanwhile) {
    BuilderRun run;
    const std::string zip = ImportLargePage(run);
    std::vector<std::string> captions;
    int closeRequests = 0, closeRequestsHeld = 0;
    bool closeSent = false, openAfterSave = false, openAfterOpen = false, closeReachesUnheld = false;
    std::vector<std::string> tree;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        const wxWeakRef<wxFrame> main(&frame);
        PackageWaitWatch watch(frame);
        testing::RunMenuCommand(frame, ID_FILE_SAVE_AS);
        RunEventsFor(500);  // a close put off till the save's end would come now
        openAfterSave = main && !main->IsBeingDeleted() && main->IsShown();
        if (!openAfterSave) return;
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        RunEventsFor(500);
        openAfterOpen = main && !main->IsBeingDeleted() && main->IsShown();
        if (!openAfterOpen) return;
        tree = TreeLines(*frame.GetOrganizationView());
        // Outside the waits the same request reaches the main window.
        watch.refuseClose = true;
        const int before = watch.closeRequests;
        closeReachesUnheld = testing::FakeCloseRequest(frame) && WaitFor([&] { return watch.closeRequests > before; });
        captions = watch.captions;
        closeSent = watch.closeSent;
        closeRequests = watch.closeRequests;
        closeRequestsHeld = watch.closeRequestsHeld;
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(openAfterSave) << "a close given during the save closed the program";
    EXPECT_TRUE(openAfterOpen) << "a close given during the open closed the program";
    EXPECT_EQ(captions, (std::vector<std::string>{ToUtf8(MSG_KXSB_ZIPPING), ToUtf8(MSG_KXSB_UNZIPPING)}));
    EXPECT_TRUE(closeSent);
    EXPECT_TRUE(closeReachesUnheld) << "the display's close request never reaches the program";
    // Those given during the waits were dropped on the way, or reached it held; none came later.
    EXPECT_EQ(closeRequests - closeRequestsHeld, 1);
    EXPECT_EQ(tree.size(), 4u) << ::testing::PrintToString(tree);
    EXPECT_EQ(test::ZipEntries(zip).count("s1/big.bin"), 1u);
}


/// Presses Alt+F4 at the display at the first sight of the open's progress window, where the
/// window manager takes it for itself.
class AltF4DuringUnzip : public wxTimer {
public:
    AltF4DuringUnzip() { Start(10); }
    bool pressed = false;
    void Notify() override {
        if (pressed) return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<wxProgressDialog*>(window);
            if (progress != nullptr && progress->IsShown() &&
                progress->GetMessage().utf8_string() == ToUtf8(MSG_KXSB_UNZIPPING)) {
                pressed = testing::FakeKeys({KEY_F4}, true);
            }
        }
    }
    static constexpr unsigned long KEY_F4 = 0xffc1;
};

// Alt+F4 pressed during the open of a large package, with the window manager held still (as a
// loaded machine slows it) until the open is over: its close request, for a key pressed during
// the open, comes only afterwards and is dropped; the program stays open and shows the package.
// Alt+F4 pressed after the open still asks the main window to close.
TEST(KxsbPackage, AltF4PressedDuringTheOpenAndSentLateByTheWindowManagerDoesNotCloseTheProgram) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    BuilderRun run;
    ImportLargePage(run);
    bool active = false, pressed = false, answered = false, openAfter = false, closeAfterwards = false;
    std::vector<std::string> tree;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        testing::RunMenuCommand(frame, ID_FILE_SAVE_AS);
        active = WaitFor([&] { return frame.IsActive(); });
        if (!active) return;
        const wxWeakRef<wxFrame> main(&frame);
        windowManager.Hold();
        {
            const AltF4DuringUnzip hand;
            testing::RunMenuCommand(frame, ID_FILE_OPEN);
            pressed = hand.pressed;
        }
        // The window manager goes on: it reads the key now and asks the window with the keys to
        // close, giving the key's time. The maximising asked after it is answered after it, so
        // once the window is maximised its request has come.
        windowManager.Resume();
        frame.Maximize();
        answered = WaitFor([&] { return !main || main->IsBeingDeleted() || main->IsMaximized(); });
        openAfter = main && !main->IsBeingDeleted() && main->IsShown();
        if (!openAfter) return;
        tree = TreeLines(*frame.GetOrganizationView());
        PackageWaitWatch watch(frame);
        watch.refuseClose = true;
        closeAfterwards = testing::FakeKeys({AltF4DuringUnzip::KEY_F4}, true) &&
                          WaitFor([&] { return watch.closeRequests > 0; });
    }), {});
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(active) << "the main window never had the keys";
    EXPECT_TRUE(pressed) << "no Alt+F4 was pressed during the open";
    EXPECT_TRUE(answered) << "the window manager never maximised the main window";
    EXPECT_TRUE(openAfter) << "Alt+F4 pressed during the open closed the program after it";
    EXPECT_EQ(tree.size(), 4u) << ::testing::PrintToString(tree) << ::testing::PrintToString(run.driver.messages);
    EXPECT_TRUE(closeAfterwards) << "Alt+F4 after the open did not reach the main window";
}

// A second start of the program asks the first one's window forward while the window manager,
// slow on a loaded machine, has not yet said how wide its frame is: the window still comes up at
// the size it was made with, its frame counted, once the window manager answers.
TEST(KxsbGui, ASecondStartBeforeTheWindowManagerAnswersLeavesTheWindowAtItsSize) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    wxSize made, shown;
    windowManager.Hold();
    auto* builder = new ObservedBuilder([&](ObservedBuilder& app) {
        CMainFrame& frame = *app.GetMainFrame();
        made = frame.GetSize();
        // What the program does when a second start asks for its window.
        app.Activate();
        RunEventsFor(500);
        windowManager.Resume();
        testing::WaitUntilShownAtItsSize(frame, [&] { return frame.GetSize() == made; });
        shown = testing::PlacedFrameOnScreen(frame.GetHandle()).GetSize();
    });
    builder->waitUntilShown = false;
    const int status = StartBuilder(builder, {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown, made);
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
