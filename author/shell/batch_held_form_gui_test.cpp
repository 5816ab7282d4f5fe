// The form of the material in hand while a batch runs: the materials open on their control item,
// whose form holds a drop-down list that the toolkit opens and steps by itself (its button and
// its popup never pass through wx) and an up-down control. Real clicks and keys on them in the
// batch's pauses change no record, mark no material modified and save none over.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/spinbutt.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/control_form.h"
#include "forms/form_gui_test_support.h"
#include "gui/fake_input_test_support.h"
#include "path/path_codec.h"
#include "shell/batch_hand_gui_test_support.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/control_material_gui_test_support.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;
using testing::ProgramRun;

/// Four materials of a question, its answer and a control, each kept with its control item
/// selected, so that it opens on the control's form; and their pages. The control of the first
/// and the third is still to be chosen (the form's drop-down list is enabled, its size is not);
/// that of the second and the fourth has its properties taken over (its size's up-down controls
/// are enabled, the list is not).
struct ControlMaterials {
    explicit ControlMaterials(ProgramRun& run) {
        const fs::path out = run.root.Sub("out");
        std::int32_t created = 0;
        for (const char* name : {"one", "two", "three", "four"}) {
            const fs::path source = run.documents / (std::string(name) + ".kxa");
            testing::WriteControlMaterial(source, created);
            sources.push_back(PathText(source));
            outputs.push_back(PathText(out / (std::string(name) + ".htm")));
            created = 1 - created;
        }
    }
    [[nodiscard]] std::size_t Pages() const {
        return static_cast<std::size_t>(std::count_if(
            outputs.begin(), outputs.end(), [](const std::string& p) { return fs::exists(NativePath(p)); }));
    }
    std::vector<std::string> sources, outputs;
};

bool Uncovered(const wxWindow* control, const wxRect& covered) {
    return control != nullptr && control->IsShownOnScreen() && control->IsEnabled() &&
           !control->GetScreenRect().Intersects(covered);
}

TEST(BatchHeldForm, TheControlFormsDropDownListAndUpDownControlTakeNoClickOrKeyWhileTheBatchRuns) {
    // A desktop's window manager: a click on a window gives it the keys.
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    testing::OfferTwoControls(run.program);
    const ControlMaterials batch(run);
    std::vector<std::string> before;
    for (const std::string& source : batch.sources) before.push_back(FileBytes(source));
    testing::BatchAuthor author;
    author.chooseSetting = testing::RunTheKeptSetting;

    // While the progress window shows, the author's hand works the control's form where the
    // progress window (put aside) leaves it uncovered, a step every 100 ms: an enabled drop-down
    // list is clicked open, Down pressed, the entry below it clicked; an enabled up-down
    // control's upper arrow is clicked and Up pressed. Return, Space and Escape are never
    // pressed: should the progress window have the keys, they would press its Cancel.
    testing::ChoicesSeen seen;
    int tick = 0, listSteps = 0, spinSteps = 0;
    unsigned entries = 0;
    bool modifiedSeen = false;
    const auto hand = [&](CMainFrame& frame) {
        CProgressDlg* progress = testing::BatchProgress();
        if (progress == nullptr || ++tick % 5 != 0 || !testing::ProgressPutAside(*progress)) {
            return;
        }
        auto* form = dynamic_cast<CControlForm*>(frame.GetFormView());
        if (form == nullptr) return;
        const wxRect covered = progress->GetScreenRect();
        if (wxChoice* list = form->ControlChoice(); Uncovered(list, covered)) {
            entries = std::max(entries, list->GetCount());
            const wxRect rect = list->GetScreenRect();
            const int x = rect.x + rect.width / 2;
            switch (listSteps++ % 3) {
            case 0: testing::FakeClickAt({x, rect.y + rect.height / 2}); break;
            case 1: testing::FakeKeys({testing::KEY_DOWN}); break;
            // An open list shows its entries over and below itself: the next one is clicked.
            default: testing::FakeClickAt({x, rect.y + rect.height * 3 / 2}); break;
            }
        } else if (wxWindow* spin = form->FindWindow(CMediaFormView::IDC_WIDTH_PX_SPIN); Uncovered(spin, covered)) {
            const wxRect rect = spin->GetScreenRect();
            if (spinSteps++ % 2 == 0) {
                testing::FakeClickAt({rect.x + rect.width / 2, rect.y + 3});
            } else {
                testing::FakeKeys({testing::KEY_UP});
            }
        }
    };
    const int status = testing::RunBatchUnderTheHand(run, batch.sources, batch.outputs, hand, modifiedSeen);
    EXPECT_EQ(status, 0);
    std::string told;
    for (const std::string& message : author.messages) told += ToUtf8(message) + "\n";
    SCOPED_TRACE(told);
    EXPECT_GE(listSteps, 6) << "the hand never reached the control's drop-down list";
    EXPECT_GE(spinSteps, 4) << "the hand never reached the size's up-down control";
    EXPECT_GE(entries, 2u) << "the list offers nothing to choose";
    EXPECT_EQ(seen.count, 0) << "the drop-down list or the up-down control took the author's input";
    EXPECT_FALSE(modifiedSeen);
    // Every page written, and no material changed: none was saved over.
    EXPECT_EQ(batch.Pages(), batch.outputs.size());
    for (std::size_t i = 0; i < batch.sources.size(); ++i) {
        EXPECT_TRUE(FileBytes(batch.sources[i]) == before[i]) << batch.sources[i] << " was saved over";
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
