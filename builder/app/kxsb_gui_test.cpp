// KXSBuilder under a virtual display, started as a user starts it: pages written by KXAuthor's
// Web save are picked through the import's open-file step and put in order in the import
// dialog, the package is titled and saved, closed and opened again, and the tree shows the
// organisation with its three items. The file choices are scripted (a desktop file dialog
// cannot be answered at a virtual display); every other step goes through the program's own
// commands and controls. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "authored_pages_for_test.h"
#include "builder_dialogs.h"
#include "builder_test_support.h"
#include "builder_texts.h"
#include "html_import_dlg.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "kxsb_wx_app.h"
#include "organization_view.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "shell/shell_test_support.h"

#include <gtk/gtk.h>
#include <gdk/gdkx.h>

namespace kx::testing {
/// Keeps the program running until condition holds; false when it still does not after the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit);
}  // namespace kx::testing

extern char** environ;

namespace kx::sb {
namespace {

namespace fs = std::filesystem;
using namespace guitest;

TEST(KxsbGui, AuthoredPagesBecomeAPackageThatOpensAgain) {
    testing::RunFolder root("kxsb");
    const fs::path pages = root.Sub("pages");
    ASSERT_TRUE(testing::WriteAuthoredPages(pages, {"quiz1.htm", "quiz2.htm", "quiz3.htm"}));
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    const std::string zip = PathText(root.Sub("out")) + "/course.zip";

    ScriptedDialogs dialogs;
    // The open-file dialog gives the pages in its own order; the user puts quiz1 first.
    for (const char* name : {"quiz2.htm", "quiz3.htm", "quiz1.htm"}) dialogs.pages.push_back(PathText(pages / name));
    dialogs.savePath = zip;
    dialogs.openPath = zip;
    DialogDriver driver;
    std::vector<std::string> rowsShown, rowsOrdered, afterImport, afterClose, afterOpen;
    bool okBeforeTitle = true, importEnabled = false, saveEnabledBefore = true, saveEnabledAfter = false;
    bool importEnabledAfter = true, reopenedSaveEnabled = true;
    std::string windowTitle;
    driver.drive = [&](wxDialog& dialog) {
        auto* import = dynamic_cast<CHtmlImportDlg*>(&dialog);
        if (import == nullptr) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        wxListCtrl& list = *import->FileList();
        rowsShown = Rows(list);
        okBeforeTitle = dialog.FindWindow(wxID_OK)->IsEnabled();
        list.SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Press(dialog, CHtmlImportDlg::IDC_UP);
        Press(dialog, CHtmlImportDlg::IDC_UP);
        rowsOrdered = Rows(list);
        static_cast<wxTextCtrl*>(dialog.FindWindow(CHtmlImportDlg::IDC_TITLE))->SetValue(Wx(u8"講座 1"));
        Press(dialog, wxID_OK);
    };

    int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        importEnabled = testing::IsMenuCommandEnabled(frame, ID_FILE_IMPORT);
        saveEnabledBefore = testing::IsMenuCommandEnabled(frame, ID_FILE_SAVE_AS);
        testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        afterImport = TreeLines(*frame.GetOrganizationView());
        importEnabledAfter = testing::IsMenuCommandEnabled(frame, ID_FILE_IMPORT);
        saveEnabledAfter = testing::IsMenuCommandEnabled(frame, ID_FILE_SAVE_AS);
        testing::RunMenuCommand(frame, ID_FILE_SAVE_AS);
        windowTitle = frame.GetTitle().utf8_string();
        testing::RunMenuCommand(frame, ID_FILE_CLOSE);
        afterClose = TreeLines(*frame.GetOrganizationView());
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        afterOpen = TreeLines(*frame.GetOrganizationView());
        reopenedSaveEnabled = testing::IsMenuCommandEnabled(frame, ID_FILE_SAVE);
    }), {});
    EXPECT_EQ(status, 0);
    for (const std::string& m : driver.messages) SCOPED_TRACE(m);
    EXPECT_TRUE(importEnabled);
    EXPECT_FALSE(saveEnabledBefore);
    EXPECT_EQ(rowsShown, (std::vector<std::string>{"quiz2.htm", "quiz3.htm", "quiz1.htm"}));
    EXPECT_FALSE(okBeforeTitle);
    EXPECT_EQ(rowsOrdered, (std::vector<std::string>{"quiz1.htm", "quiz2.htm", "quiz3.htm"}));
    ASSERT_FALSE(driver.messages.empty());
    EXPECT_EQ(driver.messages.front(), ToUtf8(MSG_KXSB_IMPORT_DONE));
    const std::vector<std::string> tree = {
        reinterpret_cast<const char*>(u8"マニフェスト [KexomindAuthorManifest]"),
        reinterpret_cast<const char*>(u8"  オーガニゼーションズ"),
        reinterpret_cast<const char*>(u8"    オーガニゼーション [B0]"),
        reinterpret_cast<const char*>(u8"      アイテム [S100001]"),
        reinterpret_cast<const char*>(u8"      アイテム [S100002]"),
        reinterpret_cast<const char*>(u8"      アイテム [S100003]"),
    };
    EXPECT_EQ(afterImport, tree);
    EXPECT_FALSE(importEnabledAfter);
    EXPECT_TRUE(saveEnabledAfter);
    EXPECT_EQ(windowTitle, "course.zip - Kexomind SCORM Builder");
    EXPECT_EQ(afterClose, std::vector<std::string>{reinterpret_cast<const char*>(u8"マニフェスト")});
    EXPECT_EQ(afterOpen, tree);
    EXPECT_FALSE(reopenedSaveEnabled);  // an opened package is saved again only after an import

    // The package holds the pages in the order set in the dialog, and the title typed there.
    const auto entries = test::ZipEntries(zip);
    EXPECT_TRUE(entries.contains("s1/quiz1.htm"));
    EXPECT_TRUE(entries.contains("s3/quiz3.htm"));
    ASSERT_TRUE(entries.contains("imsmanifest.xml"));
    EXPECT_NE(entries.at("imsmanifest.xml").find(Cp932Literal(u8"<title>講座 1</title>")), std::string::npos);
}

TEST(KxsbGui, TheWindowKeepsItsPlaceAndFitRestoresTheFactoryLayout) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    const fs::path ini = root.Sub("config") / "TAVRIN" / "KXSBuilder.ini";
    wxSize started, fitted;
    int startedSash = 0;
    // First start: the factory values are written as they are read.
    const std::optional<std::vector<int>> first = RunInChildProcess([] {
        wxSize size;
        int sash = 0;
        const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
            size = app.GetMainFrame()->GetSize();
            sash = app.GetMainFrame()->GetOrganizationView()->GetSize().GetWidth();
            app.GetMainFrame()->SetSize(40, 50, 700, 500);
            testing::WaitUntil([&] { return app.GetMainFrame()->GetSize() == wxSize(700, 500); }, std::chrono::seconds(20));
        }), {});
        return std::vector<int>{status, size.GetWidth(), size.GetHeight(), sash};
    });
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->size(), 4U);
    ASSERT_EQ((*first)[0], 0);
    started = wxSize((*first)[1], (*first)[2]);
    startedSash = (*first)[3];
    EXPECT_EQ(started, wxSize(778, 642));
    EXPECT_NEAR(startedSash, 240, 8);
    testing::IniValues values = testing::ReadIni(ini);
    EXPECT_EQ(values["Window Position"]["Right"].empty(), false);
    EXPECT_EQ(values["Window Position"]["Position"], "1");
    EXPECT_EQ(std::stoi(values["Window Position"]["Right"]) - std::stoi(values["Window Position"]["Left"]), 700);
    EXPECT_EQ(std::stoi(values["Window Position"]["Bottom"]) - std::stoi(values["Window Position"]["Top"]), 500);
    // The next start takes that size; Fit goes back to the factory layout.
    ASSERT_EQ(StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        started = app.GetMainFrame()->GetSize();
        testing::RunMenuCommand(*app.GetMainFrame(), ID_VIEW_FIT);
        testing::WaitUntil([&] { return app.GetMainFrame()->GetSize() == wxSize(778, 642); }, std::chrono::seconds(20));
        fitted = app.GetMainFrame()->GetSize();
    }), {}), 0);
    EXPECT_EQ(started, wxSize(700, 500));
    EXPECT_EQ(fitted, wxSize(778, 642));
    values = testing::ReadIni(ini);
    EXPECT_EQ(values["Pain Size"]["Width"], "240");
}

// Another local user who makes the builder's lock first under the name it once had in the
// shared temporary folder keeps no one from starting it: the lock and the socket lie in the
// user's private runtime folder.
TEST(KxsbGui, ALockTakenFirstInTheSharedTemporaryFolderDoesNotStopTheStart) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    const fs::path temp = root.Sub("tmp");
    testing::ScopedEnv tmp("TMPDIR", temp.string());
    const std::string name = std::string(KXSB_MUTEX_NAME) + "-" + wxGetUserId().utf8_string();
    // A lock naming a process that runs (process 1), and a socket that answers nobody.
    std::ofstream(temp / name) << "1\n";
    fs::permissions(temp / name, fs::perms::owner_read | fs::perms::owner_write);
    std::ofstream(temp / (name + ".socket")) << "";
    bool started = false, lockedPrivately = false;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder&) {
        started = true;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        lockedPrivately = runtime != nullptr && fs::exists(fs::path(runtime) / name);
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(started);
    EXPECT_TRUE(lockedPrivately);
}

/// The states of a window in its WM_STATE, which the window manager sets as it shows or
/// minimises it.
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;

/// Handles the program's events until the window manager has given window, a top-level window,
/// state in its WM_STATE; false when it has not within half a minute.
bool WaitForWindowManagerState(wxWindow& window, long state) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto given = [&] {
        GdkWindow* drawn = gtk_widget_get_window(GTK_WIDGET(window.GetHandle()));
        if (drawn == nullptr || !GDK_IS_X11_WINDOW(drawn)) return false;
        const std::vector<long> values =
            DisplayWindowProperty(gdk_window_get_display(drawn), gdk_x11_window_get_xid(drawn), "WM_STATE", "WM_STATE", 1);
        return !values.empty() && values.front() == state;
    };
    while (!given()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        wxYield();
        wxMilliSleep(20);
    }
    return true;
}

TEST(KxsbGui, ASecondStartBringsTheFirstWindowForwardAndEnds) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    ASSERT_NE(programDir, nullptr);
    bool iconized = false, secondEnded = false, activated = false;
    int secondStatus = -1;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        // The window manager's answer, not the program's asking: minimised on the screen first.
        app.GetMainFrame()->Iconize(true);
        iconized = WaitForWindowManagerState(*app.GetMainFrame(), kIconicState);
        if (!iconized) return;
        std::string program = std::string(programDir) + "/KXSBuilder";
        char* argv[] = {program.data(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) != 0) return;
        // The first instance answers the second one's request from its main loop meanwhile.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!secondEnded && std::chrono::steady_clock::now() < end) {
            int childStatus = 0;
            if (::waitpid(child, &childStatus, WNOHANG) == child) {
                secondEnded = true;
                secondStatus = WIFEXITED(childStatus) ? WEXITSTATUS(childStatus) : -1;
            }
            wxYield();
            wxMilliSleep(20);
        }
        while (app.ActivationCount() == 0 && std::chrono::steady_clock::now() < end) {
            wxYield();
            wxMilliSleep(20);
        }
        // Brought forward once the window manager shows it again.
        activated = app.ActivationCount() == 1 && WaitForWindowManagerState(*app.GetMainFrame(), kNormalState);
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(iconized) << "the window manager never minimised the window";
    EXPECT_TRUE(secondEnded);
    EXPECT_NE(secondStatus, 0);  // the second start made no window of its own
    EXPECT_TRUE(activated);
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
