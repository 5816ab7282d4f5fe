/*
 * Starts the program inside the test process, answers its dialogs and reads its windows back as
 * plain strings and numbers. StartBuilder hands an ObservedBuilder to wxEntry, whose main loop
 * runs the test's function and then closes the main window. Dialogs opened meanwhile pass through
 * DialogDriver, which answers them unseen or queues the test's steps to run inside them. The
 * remaining helpers run work in separate processes, walk trees and lists, and send button clicks.
 */
#include "kxsb_gui_test_support.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "bitmap_push_button.h"
#include "form_views.h"
#include "gui/gui_test_support.h"
#include "kxsb_constants.h"
#include "main_frame.h"
#include "organization_view.h"
#include "property_pages.h"

extern char** environ;

namespace kx::sb::guitest {

// Runs before the dialog shows. wxID_NONE lets it show; another value becomes the result of
// ShowModal and the dialog never appears.
int DialogDriver::Enter(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        messages.push_back(box->GetMessage().utf8_string());
        return answer ? answer(*box) : wxID_OK;
    }
    if (drive) {
        // Deferred because the modal loop has not started yet, and EndModal needs it running. The
        // dialog must still exist when the queued call runs.
        wxTheApp->CallAfter([this, dialog] { drive(*dialog); });
        return wxID_NONE;
    }
    return wxID_CANCEL;
}

bool ObservedBuilder::OnInit() {
    // SetActiveTarget returns the previous target, which the caller then owns. Logging to stderr
    // keeps log messages from opening dialogs.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const bool initialised = KXSBuilderWxApp::OnInit();
    if (initialised) {
        CallAfter([this] {
            if (CMainFrame* frame = GetMainFrame(); frame != nullptr && waitUntilShown) {
                kx::testing::WaitUntilShownAtItsSize(*frame, [frame] { return frame->HasItsKeptSize(); });
            }
            running_(*this);
            // Fetched again because the test's function may have closed the window itself. A
            // forced close cannot be vetoed, so the main loop can end.
            if (GetMainFrame() != nullptr) GetMainFrame()->Close(true);
        });
    }
    return initialised;
}

int StartBuilder(ObservedBuilder* app, std::vector<std::string> arguments) {
    if (const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR")) app->SetProgramFolder(programDir);
    // A run with a temporary folder of its own keeps its single-instance lock beside it, so that
    // runs side by side (and a builder the user is running) never take one another for the
    // running instance; the starts a run makes inherit the folder.
    if (const char* temp = std::getenv("TMPDIR")) {
        const std::filesystem::path runtime = std::filesystem::path(temp) / "runtime";
        std::filesystem::create_directories(runtime);
        // Replaces the whole mode, leaving 0700, the access a runtime folder must have.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // Must precede wxEntry, which then uses this object instead of creating one and deletes it at
    // the end, so app has to come from new.
    wxApp::SetInstance(app);
    std::vector<std::string> texts = {"KXSBuilder"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into texts, which must not change from here until wxEntry returns.
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(texts.size());
    return wxEntry(argc, argv.data());
}

// The numbers travel through a pipe as text: {0, 778, 642, 240} is sent as "0 778 642 240 " and
// parsed back by the parent.
std::optional<std::vector<int>> RunInChildProcess(const std::function<std::vector<int>()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        for (int n : body()) text += std::to_string(n) + " ";
        // A short or failed write turns into exit status 1, which the parent reports as nothing.
        // _exit skips the exit handlers and static destructors inherited from the parent.
        const bool written = ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    // Ends once no write end is open, hence the parent closes its own first. Reading before
    // waitpid keeps a child with much output from blocking on a full pipe.
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    std::vector<int> numbers;
    std::istringstream in(text);
    for (int n; in >> n;) numbers.push_back(n);
    return numbers;
}

bool RunPackageTool(std::vector<std::string> arguments) {
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    if (programDir == nullptr) return false;
    arguments.insert(arguments.begin(), std::string(programDir) + "/kxsb-package");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// A false from visit skips that item's children and its later siblings only; the levels above
// carry on.
void Walk(wxTreeCtrl& tree, const wxTreeItemId& parent, int depth,
          const std::function<bool(const wxTreeItemId&, int)>& visit) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(parent, cookie); c.IsOk(); c = tree.GetNextChild(parent, cookie)) {
        if (!visit(c, depth)) return;
        Walk(tree, c, depth + 1, visit);
    }
}

}  // namespace

std::vector<std::string> TreeLines(wxTreeCtrl& tree) {
    std::vector<std::string> lines;
    // The root itself gets no line. Its children have depth 0, so an item two levels below them is
    // indented by four blanks.
    Walk(tree, tree.GetRootItem(), 0, [&](const wxTreeItemId& item, int depth) {
        lines.push_back(std::string(2 * static_cast<std::size_t>(depth), ' ') + tree.GetItemText(item).utf8_string());
        return true;
    });
    return lines;
}

wxTreeItemId FindTreeItem(wxTreeCtrl& tree, const std::string& label) {
    wxTreeItemId found;
    Walk(tree, tree.GetRootItem(), 0, [&](const wxTreeItemId& item, int) {
        // The walk goes on after a match, so the IsOk test is what keeps the first one.
        if (!found.IsOk() && tree.GetItemText(item).utf8_string() == label) found = item;
        return true;
    });
    return found;
}

bool PreviewOrganizationLom(CMainFrame& frame) {
    COrganizationView& tree = *frame.GetOrganizationView();
    const wxTreeItemId organization = FindTreeItem(tree, reinterpret_cast<const char*>(u8"オーガニゼーション [B0]"));
    if (!organization.IsOk()) return false;
    tree.SelectItem(organization);
    wxWindow& button = *frame.GetPropertyView()->MetadataPage()->PreviewButton();
    if (!button.IsEnabled()) return false;
    wxCommandEvent click(wxEVT_BUTTON, IDC_PREVIEW);
    click.SetEventObject(&button);
    // Runs the handler at once, so a modal dialog it opens has closed again before this returns.
    button.GetEventHandler()->ProcessEvent(click);
    return true;
}

std::vector<std::string> Rows(wxListCtrl& list) {
    std::vector<std::string> rows;
    for (long i = 0; i < list.GetItemCount(); ++i) rows.push_back(list.GetItemText(i).utf8_string());
    return rows;
}

// Sends the event straight to the dialog without looking at the button's state, so a disabled
// button's handler runs too.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
}

}  // namespace kx::sb::guitest
