#include "gui/program_dialogs.h"

#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "gui/attention_while_away.h"
#include "gui/author_elsewhere.h"
#include "gui/dialog_placement.h"
#include "gui/dialog_answer_keys.h"
#include "gui/gtk_calls.h"
#include "gui/input_after_wait.h"
#include "gui/label_access_keys.h"
#include "gui/toolkit_language.h"

namespace kx {
namespace {

/// Centres window on mainWindow with the size it will have: a dialog whose pages were hidden as
/// it was fitted grows to its best size as it shows.
void CentreOnMainWindow(wxTopLevelWindow& window, const wxWindow* mainWindow) {
    wxSize size = window.GetSize();
    size.IncTo(window.GetBestSize());
    window.SetPosition(DialogPosition(mainWindow, size));
}

}  // namespace

class CProgramDialogs::Hook : public wxModalDialogHook {
public:
    explicit Hook(std::function<wxWindow*()> mainWindow) : m_mainWindow(std::move(mainWindow)) {
        // The toolkit makes its own dialogs inside their ShowModal, after this hook has run:
        // they are placed as they come on the screen, with the size the toolkit gave them.
        static const bool listening = WhenToolkitWindowsMap(&Hook::OnWindowMapped, nullptr) != 0;
        static_cast<void>(listening);
        // A dialog that closes gives the keys back to the window it was over before it leaves
        // the screen: the window manager does so only when it gets to it, and a key typed
        // meanwhile was lost. A window over none (a command's progress window) gives them to the
        // dialog the author is in, or to the main window. A key the display gave the closing
        // window before it went goes there too.
        static const bool closing = WhenToolkitWindowsUnmap(
            [](void* window, void*) {
                wxWindow* const main = CurrentMainWindow();
                unsigned long closed = 0;
                unsigned long owner = 0;
                if (GiveKeysToOwnerOfClosingWindow(window, main != nullptr ? main->GetHandle() : nullptr, &closed, &owner)) {
                    GiveKeysOfClosingWindowTo(closed, owner);
                }
            },
            nullptr);
        static_cast<void>(closing);
        static const bool widening = WhenToolkitWindowsRealize(&Hook::WidenForTitle, nullptr);
        static_cast<void>(widening);
        // Tab in a message box goes from button to button, as in every other dialog: the
        // toolkit let it stop on the message's text too.
        static const bool tabbing = WhenToolkitWindowsRealize(
            [](void* window, void*) {
                if (IsToolkitMessageBox(window)) KeepKeysOffToolkitLabels(window);
            },
            nullptr);
        static_cast<void>(tabbing);
        // A message box stands over the window it blocks; the keys passed on as a window closes
        // go with the time of the author's asking.
        KeepMessageBoxesOverTheirOwners();
        // A question that comes while its window is minimised or on another desktop asks for the
        // author's attention there.
        AskForAttentionWhileAway();
        static_cast<void>(WatchActiveWindowChanges());
        // The keys typed on at once after the author's answer to a dialog wait while the dialog
        // takes the answer, for where they go after it.
        static_cast<void>(KeepKeysTypedWhileDialogsTakeTheirAnswer());
        s_current = this;
        Register();
    }
    ~Hook() override {
        Unregister();
        if (s_current == this) s_current = nullptr;
    }
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    /// The main window of the program's hook; null while there is none.
    static wxWindow* CurrentMainWindow() { return s_current != nullptr ? s_current->m_mainWindow() : nullptr; }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            GiveJapaneseButtons(*box);
            ShowBoxOverItsOwner(*box);
        }
        void* handle = dialog->GetHandle();
        if (handle != nullptr && !IsToolkitDialog(handle)) {
            CentreOnMainWindow(*dialog, m_mainWindow());
            LinkLabelsToTheirControls(*dialog);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static void OnWindowMapped(void* window, void*) {
        int width = 0, height = 0;
        if (s_current == nullptr || !IsToolkitDialog(window) || !ToolkitWindowSize(window, width, height)) return;
        // A message box over the window it blocks is centred on it by the toolkit, as it is made.
        if (IsToolkitMessageBox(window) && ToolkitWindowOwner(window) != nullptr) return;
        // The toolkit gives the size of the dialog's own area; the window manager frames it as it
        // framed the main window, and the frame is what stands centred.
        const wxWindow* mainWindow = s_current->m_mainWindow();
        const wxPoint corner = DialogPosition(mainWindow, wxSize(width, height) + FrameRoom(mainWindow));
        MoveToolkitWindow(window, corner.x, corner.y);
        // Asked of the window manager at once, beside the showing, not after its answer to that.
        static_cast<void>(LayOutToolkitWindowNow(window));
    }

    /// A message box with a short text is no wider than the text, which cut its title on the
    /// title bar: it is kept as wide as its title with the title bar's icon and buttons beside
    /// it, before it takes its size on the screen.
    static void WidenForTitle(void* window, void*) {
        int title = 0, line = 0;
        if (!IsToolkitMessageBox(window) || !ToolkitTitleExtent(window, title, line)) return;
        // The icon and three buttons of a title bar, each about two lines high, and its margins;
        // no wider than the screen.
        KeepToolkitWindowWide(window, std::min(title + 5 * 2 * line, wxGetClientDisplayRect().GetWidth()));
    }

    static inline Hook* s_current = nullptr;
    std::function<wxWindow*()> m_mainWindow;
};

CProgramDialogs::CProgramDialogs(std::function<wxWindow*()> mainWindow)
    : m_hook(std::make_unique<Hook>(std::move(mainWindow))) {}

CProgramDialogs::~CProgramDialogs() = default;

wxWindow* CProgramDialogs::MainWindow() { return Hook::CurrentMainWindow(); }

wxWindow* CProgramDialogs::WindowAQuestionBlocks() {
    // The modal dialogs shown now (a dialog in its modal loop, whether or not the author sees it
    // where it is: on another desktop, minimised with its window).
    std::vector<wxWindow*> modal;
    for (wxWindowList::compatibility_iterator node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
        auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
        if (dialog != nullptr && dialog->IsModal() && dialog->IsShown() && !dialog->IsBeingDeleted()) {
            modal.push_back(dialog);
        }
    }
    // The innermost stands over none of the others: the latest made where none does.
    for (auto candidate = modal.rbegin(); candidate != modal.rend(); ++candidate) {
        const bool under = std::any_of(modal.begin(), modal.end(), [candidate](const wxWindow* other) {
            return ToolkitWindowOwner(other->GetHandle()) == (*candidate)->GetHandle();
        });
        if (!under) return *candidate;
    }
    return Hook::CurrentMainWindow();
}

void CProgramDialogs::PlaceOnMainWindow(wxTopLevelWindow& window) {
    CentreOnMainWindow(window, Hook::CurrentMainWindow());
}

}  // namespace kx
