// Test helpers of the builder's GUI tests: the program started as a user starts it with a look
// inside once its main loop runs, scripted file choices, message boxes answered and recorded, and
// small readers of its windows (with the helpers that every program's GUI tests share).
#pragma once

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "builder_dialogs.h"
#include "gui/gui_test_support.h"
#include "kxsb_wx_app.h"

namespace kx::sb::guitest {

/// The file choices of a user, answered from what the test sets.
class ScriptedDialogs final : public BuilderDialogs {
public:
    std::vector<std::string> pages;
    std::string openPath;
    std::string savePath;
    std::vector<std::string> ChooseHtmlFiles(wxWindow*) override { return pages; }
    std::optional<std::string> ChooseOpenPackage(wxWindow*) override { return openPath; }
    std::optional<std::string> ChooseSavePackage(wxWindow*, const std::string&) override { return savePath; }
    std::optional<std::string> ChooseLomFile(wxWindow*) override { return std::nullopt; }
};

/// Answers message boxes with OK (or with what answer gives) and keeps their texts (UTF-8); lets
/// every other dialog show and hands it to drive, which runs once the dialog's modal loop runs
/// (cancelled without drive).
class DialogDriver : public wxModalDialogHook {
public:
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }
    std::vector<std::string> messages;
    std::function<void(wxDialog&)> drive;
    std::function<int(wxMessageDialogBase&)> answer;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

/// The program with a look inside once its main loop runs; the main window is closed after it.
class ObservedBuilder : public KXSBuilderWxApp {
public:
    explicit ObservedBuilder(std::function<void(ObservedBuilder&)> running) : running_(std::move(running)) {}
    bool OnInit() override;
    /// Whether the look inside waits until the main window stands on the screen at its size (a
    /// case that holds the window manager still from the start does not).
    bool waitUntilShown = true;

private:
    std::function<void(ObservedBuilder&)> running_;
};

/// Starts the program as a user does (its name and arguments through wxEntry); its exit status.
int StartBuilder(ObservedBuilder* app, std::vector<std::string> arguments);

/// Runs body in a child process and hands back the numbers it gives; nothing when the child did not
/// end normally. A second program start in one process would meet the toolkit's drawing caches of
/// the first one, which do not outlive it: every start but the last runs this way.
std::optional<std::vector<int>> RunInChildProcess(const std::function<std::vector<int>()>& body);

/// Runs kxsb-package from the program folder (KX_TEST_PROGRAM_DIR); true when it ended with
/// status 0.
bool RunPackageTool(std::vector<std::string> arguments);

/// The tree's labels, depth-first, indented by two blanks a level.
std::vector<std::string> TreeLines(wxTreeCtrl& tree);
/// The first item (depth-first) whose label is label; invalid when there is none.
wxTreeItemId FindTreeItem(wxTreeCtrl& tree, const std::string& label);
/// Selects the tree's organisation "オーガニゼーション [B0]" and clicks the preview button of its
/// metadata page, which opens the LOM dialog of the package's LOM file; false when there is no
/// such organisation or the button is disabled.
bool PreviewOrganizationLom(CMainFrame& frame);
/// The labels of a list's rows (UTF-8).
std::vector<std::string> Rows(wxListCtrl& list);
/// Presses a dialog's button as a click does.
void Press(wxDialog& dialog, int id);

}  // namespace kx::sb::guitest
