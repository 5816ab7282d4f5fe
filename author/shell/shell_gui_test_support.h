// Test helpers that run the whole program under a virtual display: a recorder that answers every
// modal dialog, the program with a look inside its running main loop, the folders and
// environment of one run, and the menu commands once the preview has loaded (with the helpers
// that every program's GUI tests share).
#pragma once

#include <wx/gdicmn.h>
#include <wx/modalhook.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class wxListBox;
class wxTextCtrl;

#include "gui/gui_test_support.h"
#include "shell/kx_author_wx_app.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_test_support.h"

namespace kx {
class CLeftView;
}

namespace kx::testing {

/// Answers every modal dialog with OK (or with the answer set) and keeps its message: a message
/// box must never wait for someone at a virtual display.
class MessageRecorder : public wxModalDialogHook {
public:
    MessageRecorder() { Register(); }
    ~MessageRecorder() override { Unregister(); }
    std::vector<std::string> messages;
    std::vector<std::size_t> windowsAtMessage;
    /// The button that closes the next dialogs.
    int answer = wxID_OK;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

/// Runs the next modal dialog for real: the script is called once it shows and closes it. A
/// dialog with no script waiting is noted by its title and answered with Cancel.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    std::function<void(wxDialog&)> script;
    std::vector<std::string> others;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

/// A MessageRecorder that answers every file dialog with OK and path (noted as "(file dialog)"),
/// as the author would choose that file.
class FileDialogAnswers : public MessageRecorder {
public:
    std::filesystem::path path;

protected:
    int Enter(wxDialog* dialog) override;
};

/// The program with a look inside once its main loop runs and its main window stands shown at
/// its size with the form of its item, as a person first sees it (or at once, without
/// waitUntilShown): `running` is called then, and the main window is closed after it.
class ObservedApp : public KXAuthorWxApp {
public:
    ObservedApp(std::function<void(ObservedApp&)> running, bool& frameAfterInit, bool waitUntilShown = true)
        : running_(std::move(running)), frameAfterInit_(frameAfterInit), waitUntilShown_(waitUntilShown) {}
    bool OnInit() override;

    /// A look as the start-up ends, before the main loop runs; none by default.
    std::function<void(ObservedApp&)> atInitEnd;

private:
    std::function<void(ObservedApp&)> running_;
    bool& frameAfterInit_;
    bool waitUntilShown_;
};

/// The settings, temporary and program folders of one run, and the environment pointing to them.
struct ProgramRun {
    RunFolder root{"run"};
    std::filesystem::path config = root.Sub("config");
    std::filesystem::path temp = root.Sub("tmp");
    std::filesystem::path program = root.Sub("program");
    std::filesystem::path documents = root.Sub("docs");
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.string()};
    ScopedEnv tmpdir{"TMPDIR", temp.string()};
    ScopedEnv home{"HOME", root.Path().string()};
    /// The run's own data folder: the recovery copies of its ends are kept there.
    ScopedEnv dataHome{"XDG_DATA_HOME", root.Sub("data").string()};
    /// The run's own runtime folder: a KXSBuilder started from the run keeps its lock there.
    ScopedEnv runtime{"XDG_RUNTIME_DIR", root.PrivateSub("runtime").string()};

    [[nodiscard]] std::filesystem::path IniFile() const { return config / "TAVRIN" / "KXAuthor.ini"; }

    /// Whether the main window was there (and not on its way out) when start-up ended.
    bool frameAfterInit = false;

    /// Whether the program may show its splash screen; without it every run starts with "/nologo",
    /// so that no splash window takes the first key or click of a case.
    bool splash = false;

    /// Whether the look inside waits until the main window stands shown at its size (a case of
    /// the showing itself looks at once).
    bool waitUntilShown = true;

    /// A look as the start-up ends, before the main loop runs; none by default.
    std::function<void(ObservedApp&)> atInitEnd;

    /// Runs the program with arguments; returns its exit status.
    int Start(std::vector<std::string> arguments, std::function<void(ObservedApp&)> running);
};

/// Writes the place the main window's last close kept into the settings of the run (ProgramRun
/// sets where they are): its normal rectangle by its edges and, when given, its state (1 normal,
/// 2 iconised, 3 maximised).
void KeepWindowPlace(int left, int top, int right, int bottom, std::optional<int> position = std::nullopt);

/// Runs the program of the support files in program with arguments (as given: no "/nologo"
/// added) in the environment as it stands, as ProgramRun::Start does; returns its exit status.
int RunProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
               std::function<void(ObservedApp&)> running, bool& frameAfterInit, bool waitUntilShown = true,
               std::function<void(ObservedApp&)> atInitEnd = {});

/// The program's output dialogs with the file choice answered: folder and name are given (a
/// native file dialog cannot be answered at a virtual display).
class ScriptedFileChoice : public WxOutputDialogs {
public:
    explicit ScriptedFileChoice(OutputFileChoice choice) : choice_(std::move(choice)) {}
    std::optional<OutputFileChoice> ChooseOutputFile(const OutputFileRequest& request) override {
        requests.push_back(request);
        return choice_;
    }
    std::vector<OutputFileRequest> requests;

private:
    OutputFileChoice choice_;
};

/// Keeps the program running until condition holds; false when it still does not after the
/// limit (a loaded machine is slow, so the limit is generous and only bounds a failure).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20));

/// A drag with the left mouse button held on window, from one client point to another.
void DragMouse(wxWindow& window, wxPoint from, wxPoint to);

/// Waits until the preview has loaded its page: while it loads, the main window keeps the tree
/// and the item commands disabled, so the author waits for it too.
void WaitForPreview(CMainFrame& frame);
/// Command id of the menus run on the main window, as the author chooses it (once the preview
/// has loaded).
void RunCommand(CMainFrame& frame, int id);
/// Whether the main window's enabling rule enables command id once the preview has loaded.
[[nodiscard]] bool IsCommandEnabled(CMainFrame& frame, int id);

/// Clicks the row of the tree's item at index with the mouse at the virtual display, once the
/// row is in view and its window in front at that point.
void ClickTreeRow(CLeftView& tree, int index);
/// Clicks row of list with the mouse at the virtual display, once the row is in view and its
/// window in front at that point; true when the row is then selected and the list has the keys.
bool ClickListRow(wxListBox& list, int row);

/// The toolkit window that window (a dialog) is kept above, its transient parent: the window it
/// belongs to on the screen; null for none.
[[nodiscard]] void* KeptAbove(wxWindow& window);

/// Whether the keyboard focus lies in pane.
[[nodiscard]] bool FocusIn(const wxWindow* pane);
/// The text boxes of form the author can type in (its own controls: shown, enabled, editable), in
/// reading order: the rows from the top, each from the left.
[[nodiscard]] std::vector<wxTextCtrl*> TypableTextBoxes(wxWindow& form);
/// Waits until the preview has loaded what the last change asked for: its end gives the focus
/// back to a pane, so a key pressed before it could land anywhere.
void Settle(CMainFrame& frame);
/// The main window in front with the tree's item at index selected, its page loaded and the keys
/// in the tree; false when the tree never takes them.
bool TreeTakesKeysAt(CMainFrame& frame, int index);
/// Where the author clicks the row of the tree's item at index (near its label's left end), in
/// screen coordinates; the tree's origin when the row is not in view.
[[nodiscard]] wxPoint RowPoint(CLeftView& tree, int index);
/// Presses key with modifiers at the virtual display, once window has the focus; false when it
/// never gets it.
bool PressIn(wxWindow& window, int key, int modifiers = 0);

/// Presses key (an X key symbol) on box, a message box shown for real, once it is up with the
/// keys (under a window manager, which gives them); focused is then the label (UTF-8) of the
/// button that had them. A box that never takes the keys is closed with its button labelled
/// closeWith (UTF-8), so that the case ends; false then.
bool PressOnMessageBox(wxDialog& box, unsigned long key, std::string& focused, const std::string& closeWith);
/// Closes a message box the toolkit shows as its OK button does.
void AnswerOk(wxDialog& box);

/// The text (UTF-8) of the notice the author sees in the notice bar of window's top-level
/// window, as the toolkit's bar shows it on the screen; empty while none shows.
[[nodiscard]] std::string NoticeShownIn(const wxWindow& window);
/// The author closes the notice shown in window's top-level window with a real click on the
/// bar's close button; false when none shows or it does not go.
bool CloseNoticeIn(const wxWindow& window);

/// The desktop's default browser in the run's private home: a program that writes down the file
/// it was given (through the desktop's file types, and $BROWSER for the fallback opener).
struct RecordingBrowser {
    explicit RecordingBrowser(ProgramRun& run);
    /// The path of the count-th page opened, once there is one (empty when none comes).
    std::string WaitForPage(std::size_t count = 1);

    std::filesystem::path opened;
    ScopedEnv dataHome;
    ScopedEnv browser;
};

/// A process's or thread's line of /proc (its "stat" file): its name, and the fields after it,
/// from the state (field 3) on: fields[0] is the state, fields[1] the parent, fields[11] and
/// fields[12] the processor time in user and system mode (clock ticks).
struct ProcessStat {
    std::string name;
    std::vector<std::string> fields;
};
/// The stat file at path read; nothing when it cannot be read (the process ended).
[[nodiscard]] std::optional<ProcessStat> ReadProcessStat(const std::filesystem::path& path);

/// The preview's web processes: this process's children of the browser engine's web process
/// (ended ones left out).
[[nodiscard]] std::vector<int> PreviewWebProcesses();

/// Holds the preview's web processes still for its life, so that a load asked for meanwhile
/// lasts until it ends (as a slow preview does).
class SlowPreview {
public:
    SlowPreview();
    ~SlowPreview() { Release(); }
    SlowPreview(const SlowPreview&) = delete;
    SlowPreview& operator=(const SlowPreview&) = delete;
    /// Lets the processes go on.
    void Release();
    [[nodiscard]] bool Holds() const { return !processes_.empty(); }

private:
    std::vector<int> processes_;
};

/// The preview page as it is on disk now.
[[nodiscard]] std::string PreviewPage(ObservedApp& app);

}  // namespace kx::testing
