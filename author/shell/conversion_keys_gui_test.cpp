// The keys of a conversion in the running program, typed at 30 ms a key through each of the
// desktop's input methods (ibus at its defaults, ibus reading the keys in the box, uim): romaji
// typed into a dialog's text box or the tree's name editor, converted with Space and given up
// with Escape, act on the conversion alone; Return then commits the method's text, and only the
// next Return or Tab acts on the window. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/fake_input_test_support.h"
#include "gui/input_method_test_support.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FluentTypist;
using testing::InputMethod;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedInputMethod;
using testing::ScopedWindowManager;
using testing::WaitUntil;

/// "nihongo" converted (Space) and the conversion given up (Escape): the method's kana stay in
/// the conversion, which the Return after them commits.
std::vector<unsigned long> GivenUpConversion() {
    std::vector<unsigned long> keys = testing::KeySymbolsOf("nihongo");
    keys.insert(keys.end(), {testing::KEY_SPACE, testing::KEY_ESCAPE, testing::KEY_RETURN});
    return keys;
}

/// What the method leaves of GivenUpConversion.
const std::string kKana = "にほんご";

/// Types keys at 30 ms a key as one run and waits until done() (or the bound, which only ends a
/// failure).
void TypeUntil(const std::vector<unsigned long>& keys, const std::function<bool()>& done) {
    std::optional<FluentTypist> typist;
    typist.emplace(keys, 30);
    WaitUntil([&] { return typist->Done() && done(); }, std::chrono::seconds(20));
    typist.reset();
}

/// The first text box the author can type in within window, in the order of its children.
wxTextCtrl* FirstTextBoxIn(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        auto* box = dynamic_cast<wxTextCtrl*>(child);
        if (box != nullptr && box->IsShownOnScreen() && box->IsEnabled() && box->IsEditable()) return box;
        if (wxTextCtrl* inner = FirstTextBoxIn(*child)) return inner;
    }
    return nullptr;
}

class ConversionKeys : public ::testing::TestWithParam<InputMethod> {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// ファイルのプロパティ's first text box: the conversion given up with Escape and committed with
// Return leaves the dialog standing with the method's kana in the box; the Tab after it moves
// on in the dialog. (Under the methods that read the keys in the box the dialog took the Escape
// first and closed as キャンセル, with all that was typed in it.)
TEST_P(ConversionKeys, EscapeAndReturnInAConversionActOnItAloneInADialog) {
    const ScopedInputMethod typing(GetParam());
    ASSERT_TRUE(typing.Ready()) << typing.Failure();
    const fs::path document = run.documents / "question.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}});
    testing::DialogScript dialogs;
    std::vector<std::string> seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        dialogs.script = [&](wxDialog& dialog) {
            seen.push_back(dialog.GetTitle().utf8_string());
            wxTextCtrl* box = FirstTextBoxIn(dialog);
            if (box == nullptr || !WaitUntil([&] {
                    box->SetFocus();
                    return dialog.IsActive() && testing::FocusIn(box);
                })) {
                seen.push_back("(no text box with the keys)");
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            // The letters go on after the box's text (focus selects it whole).
            box->SetInsertionPointEnd();
            const std::string before = box->GetValue().utf8_string();
            TypeUntil(GivenUpConversion(), [&] { return !dialog.IsShown() || box->GetValue().utf8_string() == before + kKana; });
            if (!dialog.IsShown()) {
                seen.push_back("closed at the conversion's keys");
                return;
            }
            const std::string after = box->GetValue().utf8_string();
            seen.push_back("standing, the box holding " + (after.rfind(before, 0) == 0 ? after.substr(before.size()) : after));
            TypeUntil({testing::KEY_TAB}, [&] { return !dialog.IsShown() || !testing::FocusIn(box); });
            seen.push_back(!dialog.IsShown() ? "closed at Tab" : testing::FocusIn(box) ? "Tab lost" : "Tab moved on");
            dialog.EndModal(wxID_CANCEL);
        };
        testing::RunMenuCommand(frame, ID_FILE_PROPERTIES);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"ファイルのプロパティ", "standing, the box holding " + kKana, "Tab moved on"}));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// The tree's name editor: the conversion given up with Escape and committed with Return leaves
// the rename going on with the method's kana; the next Return ends it with that name. (The
// Escape ended the rename, and the word was gone.)
TEST_P(ConversionKeys, EscapeAndReturnInAConversionActOnItAloneInTheNameEditor) {
    const ScopedInputMethod typing(GetParam());
    ASSERT_TRUE(typing.Ready()) << typing.Failure();
    const fs::path document = run.documents / "questions.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""}});
    testing::MessageRecorder messages;
    std::vector<std::string> seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        if (!testing::TreeTakesKeysAt(frame, 1)) {
            seen.push_back("(no keys in the tree)");
            return;
        }
        testing::RunMenuCommand(frame, ID_TREE_RENAME);
        wxTextCtrl* editor = nullptr;
        if (!WaitUntil([&] { return (editor = tree.GetEditControl()) != nullptr && testing::FocusIn(editor); })) {
            seen.push_back("(no name editor with the keys)");
            return;
        }
        TypeUntil(GivenUpConversion(), [&] { return tree.GetEditControl() == nullptr || editor->GetValue().utf8_string() == kKana; });
        if (tree.GetEditControl() == nullptr) {
            seen.push_back("rename ended at the conversion's keys");
        } else {
            seen.push_back("renaming, the editor holding " + editor->GetValue().utf8_string());
        }
        TypeUntil({testing::KEY_RETURN}, [&] { return tree.GetEditControl() == nullptr; });
        seen.push_back("named " + tree.GetItemText(tree.TreeItemFromIndex(1)).utf8_string());
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"renaming, the editor holding " + kKana, "named " + kKana}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

std::string MethodName(const ::testing::TestParamInfo<InputMethod>& info) {
    switch (info.param) {
        case InputMethod::Ibus: return "ibus";
        case InputMethod::IbusInTheBox: return "ibus_in_the_box";
        case InputMethod::Uim: return "uim";
    }
    return "other";
}

INSTANTIATE_TEST_SUITE_P(Methods, ConversionKeys,
                         ::testing::Values(InputMethod::Uim, InputMethod::IbusInTheBox, InputMethod::Ibus), MethodName);

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
