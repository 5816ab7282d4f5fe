// What the batch-save GUI tests share: a hook that answers the message boxes and the summary and
// drives the two batch dialogs as the author would, the materials of a batch (three whose
// pictures share one name among them), the drop of files on a dialog and a kept setting run.
#pragma once

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/timer.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "path/path_codec.h"
#include "publish/batch_save.h"
#include "publish/batch_settings_store.h"
#include "shell/batch_save_dialogs_wx.h"
#include "shell/command_ids.h"
#include "shell/figure_pages_gui_test_support.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "shell/wx_text.h"

namespace kx::testing {

/// Message boxes are noted (CP932) and answered Yes or OK, the summary with Yes; the batch-save
/// dialog and the setting dialog are handed to the test's script inside their modal loops and
/// closed afterwards if the script left them open.
class BatchAuthor : public wxModalDialogHook {
public:
    BatchAuthor() { Register(); }
    ~BatchAuthor() override { Unregister(); }

    std::vector<std::string> messages;
    std::vector<std::string> captions;  ///< of the other dialogs, in order
    std::vector<std::string> choosersOpenedIn;  ///< the folders of the file dialogs (cancelled)
    std::function<void(CBatchSaveDialog&)> chooseSetting;
    std::function<void(CBatchSettingDialog&)> editSetting;
    /// A message box for which it answers true is noted and shown, for the test to answer.
    std::function<bool(wxMessageDialog&)> showBox;
    /// Where set, the file dialogs are answered with OK and this file, as the author chooses it.
    std::filesystem::path chosenFile;
    /// The answers of the questions (wxID_YES, wxID_NO), first to last; Yes once they are out.
    std::vector<int> questionAnswers;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            if (showBox && showBox(*box)) return wxID_NONE;
            if ((box->GetMessageDialogStyle() & wxYES_NO) == 0) return wxID_OK;
            if (questionAnswers.empty()) return wxID_YES;
            const int answer = questionAnswers.front();
            questionAnswers.erase(questionAnswers.begin());
            return answer;
        }
        captions.push_back(FromWx(dialog->GetTitle()));
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            choosersOpenedIn.push_back(FromWx(files->GetDirectory()));
            if (!chosenFile.empty()) {
                // The toolkit's chooser takes the path in once its folder is loaded.
                files->SetPath(wxString::FromUTF8(chosenFile.string()));
                WaitUntil([files] { return !files->GetPath().empty(); });
                return wxID_OK;
            }
        }
        if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr) return wxID_YES;
        if (auto* d = dynamic_cast<CBatchSaveDialog*>(dialog)) return Drive(*d, chooseSetting);
        if (auto* d = dynamic_cast<CBatchSettingDialog*>(dialog)) return Drive(*d, editSetting);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    template <class D>
    static int Drive(D& dialog, const std::function<void(D&)>& script) {
        dialog.CallAfter([&dialog, script] {
            if (script) script(dialog);
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);  // never left waiting
        });
        return wxID_NONE;
    }
};

/// A material that passes every check of the output: one question with its answer.
inline void WriteQuiz(const std::filesystem::path& path) {
    WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}},
                           [](CKXAuthorDoc& doc) { MakePassingQuiz(doc); });
}

/// A material whose file breaks off half-way: it exists and may be written, but cannot be read.
inline void WriteDamagedQuiz(const std::filesystem::path& path) {
    WriteQuiz(path);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

/// Drops files on window as the desktop does.
inline void DropFiles(wxWindow& window, const std::vector<std::filesystem::path>& files) {
    auto* names = new wxString[files.size()];  // the event deletes the array
    for (std::size_t i = 0; i < files.size(); ++i) names[i] = ToWx(PathText(files[i]));
    wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
    drop.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(drop);
}

/// Keeps sources and outputs as the setting "units" of the batch save of mode (the Web batch
/// save unless told), then runs File's batch save of that mode (the author chooses the setting)
/// with a pause of pauseMs between its steps, calling look every 20 ms while it runs, to see the
/// windows it shows.
inline void BatchSaveAKeptSetting(ObservedApp& app, const std::vector<std::string>& sources,
                                  const std::vector<std::string>& outputs, unsigned pauseMs,
                                  const std::function<void()>& look, int mode = BATCH_MODE_LOCAL) {
    static constexpr int COMMANDS[] = {ID_FILE_BATCH_SAVE_WEB_FTP, ID_FILE_BATCH_SAVE_WEB, ID_FILE_BATCH_SAVE_P2P};
    app.SetBatchPause(pauseMs);
    const CBatchSettingsStore store = CBatchSettingsStore::ForMode(*app.GetAppState(), mode);
    ASSERT_TRUE(store.AppendToIndex("units"));
    ASSERT_TRUE(store.WriteNewSetting("units", sources, outputs));
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&look](wxTimerEvent&) { look(); });
    watch.Start(20);
    RunCommand(*app.GetMainFrame(), COMMANDS[mode]);
    watch.Stop();
}

/// Three materials and their pictures, all called pic.gif: the first and the last the same
/// picture (two files of the same bytes), the second another one.
struct SameNamedFigures {
    explicit SameNamedFigures(const ProgramRun& run) {
        const char* folders[] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            const std::filesystem::path picture = run.root.Sub(folders[i]) / "pic.gif";
            pictures.push_back(TinyGif(i == 1 ? '\x22' : '\x11'));
            WriteBytes(picture, pictures.back());
            const std::filesystem::path source = run.root.Sub(folders[i]) / (std::string("unit") + folders[i] + ".kxa");
            WriteQuizWithFigures(source, {picture});
            sources.push_back(PathText(source));
            pages.push_back(std::string("unit") + folders[i] + ".htm");
        }
    }
    /// The page each material is written to in folder (ending with its separator).
    [[nodiscard]] std::vector<std::string> Outputs(const std::string& folder) const {
        std::vector<std::string> outputs;
        for (const std::string& page : pages) outputs.push_back(folder + page);
        return outputs;
    }
    /// Checks that each page shows one figure, from a file of the folder that holds its own
    /// material's picture, read by read(name); the same picture may keep one name, another one
    /// never does.
    void ExpectEachPageShowsItsOwn(const std::function<std::string(const std::string&)>& read) const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(pages[i]);
            const std::vector<std::string> figures = FigureSources(read(pages[i]));
            ASSERT_EQ(figures.size(), 1u);
            EXPECT_EQ(read(figures[0]), pictures[i]) << figures[0];
            names.push_back(figures[0]);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"pic.gif", "pic2.gif", "pic.gif"}));
    }

    std::vector<std::string> sources, pages, pictures;
};

/// Chooses the radio button id of dialog as a click does.
inline void ChooseRadio(wxWindow& dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(id));
    if (radio == nullptr) return;
    radio->SetValue(true);
    wxCommandEvent clicked(wxEVT_RADIOBUTTON, id);
    clicked.SetEventObject(radio);
    clicked.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(clicked);
}

/// Presses the button id of dialog.
inline void Press(wxWindow& dialog, int id) {
    if (wxWindow* button = dialog.FindWindow(id)) Click(*button);
}

/// Answers the batch-save dialog with the kept setting selected in its list.
inline void RunTheKeptSetting(CBatchSaveDialog& dialog) {
    ChooseRadio(dialog, IDC_BATCH_EXISTING);
    Press(dialog, wxID_OK);
}

}  // namespace kx::testing
