// What the tests of the author's hand during a batch share: the batch's progress window, the
// author putting it aside, the choices and steps the forms' controls made, and a file's bytes.
#pragma once

#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/spinbutt.h>
#include <wx/toplevel.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "path/path_codec.h"
#include "document/kx_author_doc.h"
#include "publish/batch_save_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx::testing {

/// The batch's progress window while it is shown.
inline CProgressDlg* BatchProgress() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* progress = dynamic_cast<CProgressDlg*>(window);
        if (progress != nullptr && FromWx(progress->GetTitle()) == BATCH_SAVE_CAPTION) return progress;
    }
    return nullptr;
}

/// The author puts the progress window aside, in the screen's lower right corner, below the
/// main window's form; true when it is there already.
inline bool ProgressPutAside(CProgressDlg& progress) {
    const wxRect screen = wxGetClientDisplayRect();
    if (progress.GetScreenPosition().y >= screen.GetBottom() - 200) return true;
    progress.Move(screen.GetRight() - progress.GetSize().x, screen.GetBottom() - progress.GetSize().y);
    return false;
}

/// Counts the choices and steps that the author's input made in drop-down lists and up-down
/// controls, in any window.
class ChoicesSeen : public wxEventFilter {
public:
    ChoicesSeen() { wxEvtHandler::AddFilter(this); }
    ~ChoicesSeen() override { wxEvtHandler::RemoveFilter(this); }
    ChoicesSeen(const ChoicesSeen&) = delete;
    ChoicesSeen& operator=(const ChoicesSeen&) = delete;
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_COMBOBOX || type == wxEVT_CHOICE || type == wxEVT_SPIN || type == wxEVT_SPIN_UP ||
            type == wxEVT_SPIN_DOWN) {
            ++count;
        }
        return Event_Skip;
    }
    int count = 0;
};

/// The bytes of the file at path (empty when it cannot be read).
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Starts the program and runs in it the batch save of the setting kept with sources and outputs,
/// with a pause of 600 ms between its steps; while it runs, hand is called every 20 ms with the
/// main window, and modifiedSeen is set once the material in hand is marked modified. Returns
/// the program's exit status. The hand keeps the program at work meanwhile (an event posted at
/// each call), so that each pause lasts its whole bound rather than ending once the windows are
/// laid out: the hand has the same time at the form however fast the machine does the rest.
inline int RunBatchUnderTheHand(ProgramRun& run, const std::vector<std::string>& sources,
                                const std::vector<std::string>& outputs, const std::function<void(CMainFrame&)>& hand,
                                bool& modifiedSeen) {
    return run.Start({}, [&](ObservedApp& app) {
        BatchSaveAKeptSetting(app, sources, outputs, 600, [&] {
            app.CallAfter([] {});
            if (app.GetDocument() != nullptr && app.GetDocument()->IsModified()) modifiedSeen = true;
            hand(*app.GetMainFrame());
        });
    });
}

}  // namespace kx::testing
