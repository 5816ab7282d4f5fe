// A default extension added after the save dialog: the author is asked before an existing file
// of that name is replaced, and only then.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/added_extension_check.h"
#include "gui/gui_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// Answers every message box with the answer set, keeping the questions.
class Answers : public wxModalDialogHook {
public:
    int answer = wxID_NO;
    std::vector<std::string> questions;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) questions.push_back(box->GetMessage().utf8_string());
        return answer;
    }
    void Exit(wxDialog*) override {}
};

TEST(AddedExtension, AnExistingFileOfTheAddedNameIsReplacedOnlyWhenTheAuthorSaysYes) {
    const fs::path folder = fs::temp_directory_path() / ("kx_added_ext_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "unit1.kxa") << "kept";
    const auto path = [&](const char* name) { return wxString::FromUTF8((folder / name).string()); };

    Answers answers;
    answers.Register();
    struct Case {
        const char* chosen;
        const char* final;
        int answer;
        bool expected;
        bool asked;
    };
    const Case cases[] = {
        {"unit1", "unit1.kxa", wxID_NO, false, true},    // typed without its extension
        {"unit1", "unit1.kxa", wxID_YES, true, true},
        {"unit2", "unit2.kxa", wxID_NO, true, false},    // nothing there yet
        {"unit1.kxa", "unit1.kxa", wxID_NO, true, false},  // the dialog asked already
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        answers.answer = c.answer;
        answers.questions.clear();
        EXPECT_EQ(MayReplaceWithAddedExtension(path(c.chosen), path(c.final), nullptr), c.expected);
        ASSERT_EQ(answers.questions.size(), c.asked ? 1U : 0U);
        if (c.asked) {
            EXPECT_EQ(answers.questions[0], std::string(c.final) + reinterpret_cast<const char*>(
                                                                      u8" は既に存在します。\n上書きしますか?"));
        }
    }
    answers.Unregister();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
