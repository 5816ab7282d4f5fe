/*
 * Runs the whole program inside the test's own process and acts on it as a user would. RunProgram
 * hands an ObservedApp to wxEntry; its OnInit queues a call that the main loop later takes up,
 * which runs the test's function and then closes the main window. Waiting is done by WaitUntil,
 * which handles events between its checks, so timers, handlers and queued calls can run inside a
 * helper that waits. Modal dialogs are caught by hooks before they show. Helpers that send real
 * keys or clicks first wait for the focus, or bring the window to the front, because such input
 * goes to whatever is there.
 */
#include "gui/event_pump.h"
#include "shell/shell_gui_test_support.h"

#include <signal.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "document/kx_message_ids.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "profile/profile.h"
#include "shell/left_view.h"
#include "shell/window_front_test_support.h"
#include "shell/main_frame.h"
#include "text/cp932.h"
#include "shell/wx_text.h"

#include <gtk/gtk.h>

namespace kx::testing {

// Any return value but wxID_NONE makes wx skip showing the dialog and hand that value back from
// ShowModal, so the dialog never appears.
int MessageRecorder::Enter(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        messages.push_back(FromWx(box->GetMessage()));
    } else {
        messages.push_back("(dialog) " + FromWx(dialog->GetTitle()));
    }
    windowsAtMessage.push_back(wxTopLevelWindows.size());
    return answer;
}

int DialogScript::Enter(wxDialog* dialog) {
    if (!script) {
        others.push_back(dialog->GetTitle().utf8_string());
        return wxID_CANCEL;
    }
    // Taken out before it runs: a second dialog opened by the script finds none waiting and is
    // cancelled, unless the script has set a new one. A moved-from std::function has no certain
    // state, hence the explicit null.
    std::function<void(wxDialog&)> run = std::move(script);
    script = nullptr;
    // Enter is called before the dialog shows, so the call is queued for the dialog's own modal
    // loop. The script must end the dialog, or ShowModal does not return.
    dialog->CallAfter([run, dialog] { run(*dialog); });
    return wxID_NONE;
}

bool PressOnMessageBox(wxDialog& box, unsigned long key, std::string& focused, const std::string& closeWith) {
    void* widget = nullptr;
    // widget tells how the wait ended: it becomes non-null only in an active window with a focused
    // widget, so null afterwards means the time ran out.
    WaitUntil([&] {
        return gtk_window_is_active(GTK_WINDOW(box.GetHandle())) &&
               (widget = ToolkitFocusWidget(box.GetHandle())) != nullptr;
    });
    // focused keeps the caller's value when something other than a button has the focus.
    if (widget != nullptr && ToolkitTypeName(widget) == "GtkButton") {
        const char* label = gtk_button_get_label(GTK_BUTTON(widget));
        focused = label != nullptr ? label : "";
    }
    // Without a focused widget no key is sent, as it would go to another window; that case and a
    // failed key press both end with the click on closeWith.
    const bool pressed = widget != nullptr && FakeKeys({key});
    if (!pressed) ClickToolkitButton(box.GetHandle(), closeWith);
    return pressed;
}

// Sends the response straight to the dialog, so neither focus nor pointer matters; the handle must
// be a GtkDialog.
void AnswerOk(wxDialog& box) { gtk_dialog_response(GTK_DIALOG(box.GetHandle()), GTK_RESPONSE_OK); }

int FileDialogAnswers::Enter(wxDialog* dialog) {
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    if (files == nullptr) return MessageRecorder::Enter(dialog);
    // The toolkit's chooser takes the path in once its folder is loaded.
    files->SetPath(wxString::FromUTF8(path.string()));
    // The program reads the path from the dialog after the OK, so the answer is held back until
    // GetPath gives one. When the time runs out, OK is returned all the same.
    WaitUntil([files] { return !files->GetPath().empty(); });
    messages.push_back("(file dialog)");
    return wxID_OK;
}

bool ObservedApp::OnInit() {
    // SetActiveTarget returns the previous target, which then belongs to the caller, hence the
    // delete. Logging to stderr keeps log messages from opening a dialog of their own.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const bool initialised = KXAuthorWxApp::OnInit();
    // A destroyed frame stays in wxPendingDelete until the loop is idle, so a non-null pointer
    // alone does not show that it survived start-up.
    frameAfterInit_ = GetMainFrame() != nullptr && !wxPendingDelete.Member(GetMainFrame());
    // Called after a failed start-up too, so the function must not take a main window for granted.
    if (atInitEnd) atInitEnd(*this);
    if (initialised && GetMainFrame() != nullptr) {
        CallAfter([this] {
            if (CMainFrame* frame = GetMainFrame(); waitUntilShown_ && frame != nullptr) {
                WaitUntilShownAtItsSize(*frame, [frame] { return frame->HasItsKeptSize(); });
                // As a person first sees it: with the form of its item in its pane.
                WaitUntil([frame] { return !frame->AwaitsItsForm(); });
            }
            if (running_) running_(*this);
            // Looked up again because the test's function may have closed the window itself. The
            // forced close cannot be vetoed, so the run does not hang on a refusal.
            if (GetMainFrame() != nullptr) GetMainFrame()->Close(true);
        });
    }
    return initialised;
}

int ProgramRun::Start(std::vector<std::string> arguments, std::function<void(ObservedApp&)> running) {
    // Put first so that the caller's arguments keep their order: {"a.kxa"} becomes {"/nologo",
    // "a.kxa"}.
    if (!splash) arguments.insert(arguments.begin(), "/nologo");
    return RunProgram(program, std::move(arguments), std::move(running), frameAfterInit, waitUntilShown, atInitEnd);
}

int RunProgram(const std::filesystem::path& program, std::vector<std::string> arguments,
               std::function<void(ObservedApp&)> running, bool& frameAfterInit, bool waitUntilShown,
               std::function<void(ObservedApp&)> atInitEnd) {
    // Owned by wx once it is set as the instance: wxEntry deletes it while cleaning up, so it must
    // be neither deleted here nor used after the run.
    auto* app = new ObservedApp(std::move(running), frameAfterInit, waitUntilShown);
    app->atInitEnd = std::move(atInitEnd);
    app->SetProgramFolder(program.string());
    app->SetArguments(arguments);
    wxApp::SetInstance(app);
    std::vector<std::string> texts = {"KXAuthor"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into texts, which must not change from here until wxEntry returns. argc
    // leaves out the closing null: two arguments give argc 3 and four entries in argv.
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(texts.size());
    return wxEntry(argc, argv.data());
}

void KeepWindowPlace(int left, int top, int right, int bottom, std::optional<int> position) {
    const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
    profile->WriteInt("Window Position", "Left", left);
    profile->WriteInt("Window Position", "Top", top);
    profile->WriteInt("Window Position", "Right", right);
    profile->WriteInt("Window Position", "Bottom", bottom);
    // Without a position, a Position entry already in the settings stays as it is.
    if (position) profile->WriteInt("Window Position", "Position", *position);
}

// The condition is tested before any event is handled, so one that already holds returns at once.
// It may be called many times with handlers run in between, so whatever it refers to must outlive
// those events.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        RunEventsFor(20);
    }
    return true;
}

void WaitForPreview(CMainFrame& frame) {
    // The result is dropped: after 60 s the caller goes on even if the preview is still busy.
    WaitUntil([&] { return frame.m_pApp->m_bPreviewBusy == 0; }, std::chrono::seconds(60));
}

std::vector<wxTextCtrl*> TypableTextBoxes(wxWindow& form) {
    std::vector<wxTextCtrl*> boxes;
    // Looks at direct children only; boxes inside nested panels are not found.
    for (wxWindow* child : form.GetChildren()) {
        auto* box = dynamic_cast<wxTextCtrl*>(child);
        if (box != nullptr && box->IsShownOnScreen() && box->IsEnabled() && box->IsEditable()) boxes.push_back(box);
    }
    // Boxes share a row only when their tops are equal: (100,50), (10,50), (10,20) become (10,20),
    // (10,50), (100,50), while a top of 51 comes after all of them.
    std::stable_sort(boxes.begin(), boxes.end(), [](const wxTextCtrl* a, const wxTextCtrl* b) {
        const wxPoint pa = a->GetScreenPosition(), pb = b->GetScreenPosition();
        return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
    });
    return boxes;
}

bool FocusIn(const wxWindow* pane) {
    // Climbs from the focused window through its parents without stopping at a top-level window,
    // so focus in a dialog owned by pane counts too. A null pane gives false.
    for (const wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
        if (w == pane) return true;
    }
    return false;
}

void Settle(CMainFrame& frame) {
    // Both tests are needed: while the timer runs, the busy flag can still be 0 although a load is
    // about to start.
    WaitUntil([&] { return frame.m_pApp->m_bPreviewBusy == 0 && !frame.IsTimerRunning(TIMER_AUTO_PREVIEW); },
              std::chrono::seconds(60));
}

bool TreeTakesKeysAt(CMainFrame& frame, int index) {
    CLeftView& tree = *frame.GetLeftView();
    tree.SelectItem(tree.TreeItemFromIndex(index));
    frame.Raise();
    Settle(frame);
    // Set only after Settle, because the end of a load moves the focus and would take it from the
    // tree again.
    tree.SetFocus();
    return WaitUntil([&] { return frame.IsActive() && FocusIn(&tree); });
}

wxPoint RowPoint(CLeftView& tree, int index) {
    wxRect rect;
    if (!tree.GetBoundingRect(tree.TreeItemFromIndex(index), rect, true)) return tree.GetScreenPosition();
    // The rectangle is that of the label alone. A label 200 wide is hit 8 pixels in, one 10 wide
    // at 5, so the point stays inside it.
    return tree.ClientToScreen(rect.GetPosition() + wxSize(std::min(8, rect.GetWidth() / 2), rect.GetHeight() / 2));
}

bool PressIn(wxWindow& window, int key, int modifiers) {
    window.SetFocus();
    // The simulated key goes to whatever has the focus, so none is sent before the window has it.
    // True means sent, not that the key had an effect.
    if (!WaitUntil([&] { return FocusIn(&window); })) return false;
    wxUIActionSimulator keys;
    keys.Char(key, modifiers);
    return true;
}

void ClickTreeRow(CLeftView& tree, int index) {
    const wxTreeItemId item = tree.TreeItemFromIndex(index);
    tree.EnsureVisible(item);
    // The tree scrolls the row into view when it next draws.
    wxRect rect;
    // Each check refills rect, so after success it holds the row's final place, wholly inside the
    // client area.
    const bool inView = WaitUntil([&] {
        return tree.GetBoundingRect(item, rect, true) && rect.GetTop() >= 0 &&
               rect.GetBottom() < tree.GetClientSize().GetHeight();
    });
    if (!inView) return;
    // Near the label's left end: a long label runs past the pane's right edge.
    const wxPoint at = tree.ClientToScreen(rect.GetPosition() + wxSize(std::min(8, rect.GetWidth() / 2), rect.GetHeight() / 2));
    if (!BringToFrontAt(tree, at)) return;
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    // The pointer moves asynchronously; a click sent before it arrives would land at its old
    // place.
    WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
    mouse.MouseClick();
}

bool ClickListRow(wxListBox& list, int row) {
    list.EnsureVisible(row);
    RunEventsFor(200);
    // The row's extent is found by probing downwards at x = 10. A row covering y 40 to 59 is first
    // hit at 40, bottom becomes 59, and the click goes to 49.
    for (int y = 0; y < list.GetClientSize().y; ++y) {
        if (list.HitTest(wxPoint(10, y)) != row) continue;
        int bottom = y;
        while (bottom + 1 < list.GetClientSize().y && list.HitTest(wxPoint(10, bottom + 1)) == row) ++bottom;
        const wxPoint at = list.ClientToScreen(wxPoint(10, (y + bottom) / 2));
        if (!BringToFrontAt(list, at)) return false;
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
        mouse.MouseClick();
        return WaitUntil([&] { return list.IsSelected(row) && wxWindow::FindFocus() == &list; });
    }
    // No probed point belonged to the row, so nothing was clicked.
    return false;
}

void DragMouse(wxWindow& window, wxPoint from, wxPoint to) {
    // Events go straight to the window's handler and are handled before send returns. The real
    // pointer does not move, so code that asks for the mouse position does not see the drag.
    auto send = [&](wxEventType type, wxPoint at, bool down) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetLeftDown(down);
        event.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEFT_DOWN, from, true);
    // A halfway step, so the handler sees movement before the end: (0,0) to (100,40) passes
    // (50,20).
    send(wxEVT_MOTION, wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2), true);
    send(wxEVT_MOTION, to, true);
    send(wxEVT_LEFT_UP, to, false);
}

void* KeptAbove(wxWindow& window) {
    return window.GetHandle() != nullptr ? gtk_window_get_transient_for(GTK_WINDOW(window.GetHandle())) : nullptr;
}

void RunCommand(CMainFrame& frame, int id) {
    // Waits only beforehand; a load that the command itself starts may still be running on return.
    WaitForPreview(frame);
    RunMenuCommand(frame, id);
}

bool IsCommandEnabled(CMainFrame& frame, int id) {
    WaitForPreview(frame);
    return IsMenuCommandEnabled(frame, id);
}

SlowPreview::SlowPreview() : processes_(PreviewWebProcesses()) {
    // Only processes found at construction are stopped; a web process started later runs freely.
    for (const int pid : processes_) ::kill(pid, SIGSTOP);
}

void SlowPreview::Release() {
    for (const int pid : processes_) ::kill(pid, SIGCONT);
    // Makes a second call, such as the destructor's, do nothing, so no signal goes to a process id
    // that may have been reused.
    processes_.clear();
}

std::optional<ProcessStat> ReadProcessStat(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // "pid (comm) state ppid ...": the name may hold spaces and brackets, so it ends at the last ')'.
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    // For "42 (a) b) S 7" the name is "a) b" and the fields are "S" and "7".
    ProcessStat stat{line.substr(open + 1, close - open - 1), {}};
    std::istringstream fields(line.substr(close + 1));
    for (std::string field; fields >> field;) stat.fields.push_back(field);
    return stat;
}

std::vector<int> PreviewWebProcesses() {
    std::vector<int> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Process folders have all-digit names; this skips entries such as "self" and keeps the
        // stoi below from failing.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::optional<ProcessStat> stat = ReadProcessStat(entry.path() / "stat");
        if (!stat || stat->fields.size() < 2) continue;
        // Compared by prefix because Linux cuts process names to 15 characters, which shortens
        // "WebKitWebProcess". An ended child stays listed with state Z until its parent collects
        // it.
        if (stat->fields[1] == std::to_string(::getpid()) && stat->name.rfind("WebKitWebProc", 0) == 0 &&
            stat->fields[0] != "Z") {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

namespace {

std::string ReadWholeFile(const std::filesystem::path& path) {
    // A missing file reads as empty text; WaitForPage relies on that, since the record first
    // appears when a page is opened.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RecordingBrowser::RecordingBrowser(ProgramRun& run)
    : opened(run.root.Path() / "opened.txt"),
      dataHome("XDG_DATA_HOME", (run.root.Path() / ".local/share").string()),
      browser("BROWSER", (run.root.Path() / "record-browser.sh").string()) {
    namespace fs = std::filesystem;
    const fs::path recorder = run.root.Path() / "record-browser.sh";
    // Appends one line for each opening, so earlier pages stay and WaitForPage can count them.
    std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(recorder, fs::perms::owner_all);
    // Must be the applications folder under the XDG_DATA_HOME set above, or the desktop does not
    // find the entry that mimeapps.list names.
    const fs::path applications = run.root.Sub(".local/share/applications");
    std::ofstream(applications / "kx-record-browser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Record\nExec=" << recorder.string()
        << " %f\nMimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(run.config / "mimeapps.list")
        << "[Default Applications]\ntext/html=kx-record-browser.desktop\n"
           "x-scheme-handler/http=kx-record-browser.desktop\nx-scheme-handler/https=kx-record-browser.desktop\n";
}

std::string RecordingBrowser::WaitForPage(std::size_t count) {
    const auto lines = [&] {
        const std::string text = ReadWholeFile(opened);
        // Counts line ends rather than lines, so a path still being written is not taken for a
        // whole one.
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    };
    if (!WaitUntil([&] { return lines() >= count; })) return {};
    std::istringstream text(ReadWholeFile(opened));
    std::string path;
    // Each round overwrites path, so after count rounds it holds the count-th line.
    for (std::size_t i = 0; i < count; ++i) std::getline(text, path);
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    return path;
}

std::string PreviewPage(ObservedApp& app) {
    std::ifstream in(std::filesystem::path(ToUtf8(app.GetAppState()->GetPreviewFilePath())), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

/// The toolkit's widget of the notice bar shown in window's top-level window; nullptr when none
/// shows.
GtkWidget* ShownNoticeBar(const wxWindow& window) {
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    if (top == nullptr) return nullptr;
    for (const wxWindow* child : top->GetChildren()) {
        const auto* bar = dynamic_cast<const wxInfoBar*>(child);
        GtkWidget* const widget = bar != nullptr ? bar->GetHandle() : nullptr;
        // A hidden bar keeps its widget, so being mapped is what tells that the notice shows.
        if (widget != nullptr && GTK_IS_INFO_BAR(widget) && gtk_widget_get_mapped(widget)) return widget;
    }
    return nullptr;
}

/// The mapped widgets of container (not looking into them) that are of type.
std::vector<GtkWidget*> MappedChildren(GtkWidget* container, GType type) {
    std::vector<GtkWidget*> found;
    GList* const children = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* cell = children; cell != nullptr; cell = cell->next) {
        auto* widget = GTK_WIDGET(cell->data);
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_get_mapped(widget)) found.push_back(widget);
    }
    // Frees the list cells only; the widgets still belong to their container, and the returned
    // pointers last no longer than they do.
    g_list_free(children);
    return found;
}

}  // namespace

std::string NoticeShownIn(const wxWindow& window) {
    GtkWidget* const bar = ShownNoticeBar(window);
    if (bar == nullptr) return {};
    std::string text;
    // Containers still to be searched. The last one added is taken first, and label texts are
    // joined without a separator, so with several nested containers the order can differ from that
    // on screen.
    std::vector<GtkWidget*> within{gtk_info_bar_get_content_area(GTK_INFO_BAR(bar))};
    while (!within.empty()) {
        GtkWidget* const container = within.back();
        within.pop_back();
        for (GtkWidget* label : MappedChildren(container, GTK_TYPE_LABEL)) text += gtk_label_get_text(GTK_LABEL(label));
        for (GtkWidget* inner : MappedChildren(container, GTK_TYPE_CONTAINER)) within.push_back(inner);
    }
    return text;
}

bool CloseNoticeIn(const wxWindow& window) {
    GtkWidget* const bar = ShownNoticeBar(window);
    if (bar == nullptr) return false;
    const std::vector<GtkWidget*> buttons =
        MappedChildren(gtk_info_bar_get_action_area(GTK_INFO_BAR(bar)), GTK_TYPE_BUTTON);
    if (buttons.empty()) return false;
    GtkWidget* const button = buttons.front();
    // The bar slides open; the button is clicked where it stands once it is open.
    GtkAllocation place{};
    const bool open = WaitUntil([&] {
        GtkWidget* const revealer = gtk_widget_get_ancestor(button, GTK_TYPE_REVEALER);
        // Read anew in each check, because the place changes while the bar slides; a size of 1 or
        // less means no layout yet.
        gtk_widget_get_allocation(button, &place);
        return place.width > 1 && place.height > 1 &&
               (revealer == nullptr || gtk_revealer_get_child_revealed(GTK_REVEALER(revealer)));
    }, std::chrono::seconds(10));
    if (!open) return false;
    gint x = 0, y = 0;
    GtkWidget* const top = gtk_widget_get_toplevel(button);
    // Turns the button's middle into screen coordinates in two steps: a middle at (912,70) in the
    // window, with the window's origin at (22,50), is clicked at (934,120).
    if (!gtk_widget_translate_coordinates(button, top, place.width / 2, place.height / 2, &x, &y)) return false;
    gint left = 0, upper = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &left, &upper);
    if (!FakeClickAt(wxPoint(left + x, upper + y))) return false;
    // The click only starts the closing, so success is reported once the bar is no longer mapped.
    return WaitUntil([&] { return ShownNoticeBar(window) == nullptr; }, std::chrono::seconds(10));
}

}  // namespace kx::testing
