// Keys typed as one run at 30 ms a key, from the tree into the form of another kind that an
// arrow key shows (a question's 問題文, a 解説, a ヒント), in the running program under a virtual
// display with a window manager: Down, Tab, End and a word land at the end of the text the new
// form's box shows, also while the program reads nothing as the keys come and while eight busy
// loops load the machine beside it. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/fake_input_test_support.h"
#include "gui/gui_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::BusyLoops;
using testing::FluentTypist;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::Settle;
using testing::TreeTakesKeysAt;
using testing::WaitUntil;

/// The rows of the material: the Root, a question, and in it its 問題文, a 解説 and a ヒント,
/// each of another form.
constexpr int kQuestion = 1, kSentence = 2, kComment = 3, kHint = 4;

void WriteQuestionWithTexts(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, "Q"}, {ITEM_SENTENCE, 2, ""}, {ITEM_COMMENT, 2, ""},
                                           {ITEM_HINT, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        for (ItemNode& node : doc.m_items) node.Expanded = 1;
                                        SentenceRecord sentence;
                                        doc.GetSentenceRecord(0, sentence);
                                        sentence.Text = "The sentence";
                                        doc.SetSentenceRecord(0, sentence);
                                        CommentRecord comment;
                                        doc.GetCommentRecord(0, comment);
                                        comment.Text = "The comment";
                                        doc.SetCommentRecord(0, comment);
                                        HintRecord hint;
                                        doc.GetHintRecord(0, hint);
                                        hint.Text = "The hint";
                                        doc.SetHintRecord(0, hint);
                                    });
}

/// The text the material holds for the row at index (of WriteQuestionWithTexts).
std::string TextAt(CKXAuthorDoc& doc, int index) {
    switch (index) {
        case kSentence: {
            SentenceRecord record;
            doc.GetSentenceRecord(0, record);
            return record.Text;
        }
        case kComment: {
            CommentRecord record;
            doc.GetCommentRecord(0, record);
            return record.Text;
        }
        case kHint: {
            HintRecord record;
            doc.GetHintRecord(0, record);
            return record.Text;
        }
        default: return "(no text)";
    }
}

class NewFormKeys : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// Down, Tab, End and a word typed at 30 ms a key from a question to its 問題文, from the 問題文 to
// the 解説 and from the 解説 to the ヒント, each a form of another kind than the one before: the
// word goes at the end of the text the box shows, with the program reading nothing while the
// keys are typed (it reads them all at once afterwards, as on a busy machine) and with eight busy
// loops beside it. (The form of another kind took its place on the screen only at the next frame
// after the arrow: End read before it found a box not yet laid out and left the caret where it
// was, and the word landed at the start of the text.)
TEST_F(NewFormKeys, EndTypedAtOnceAfterTabIntoAFormOfAnotherKindGoesToTheEndOfItsText) {
    const fs::path document = run.documents / "question.kxa";
    WriteQuestionWithTexts(document);
    testing::MessageRecorder messages;
    struct Round {
        int from;
        bool programBusy;  // the program reads nothing while the keys are typed
    };
    std::vector<Round> rounds;
    for (const bool programBusy : {true, false}) {
        for (const int from : {kQuestion, kSentence, kComment}) rounds.push_back({from, programBusy});
    }
    std::vector<std::string> seen, expected;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CLeftView& tree = *frame.GetLeftView();
        ready = true;
        for (std::size_t r = 0; r < rounds.size(); ++r) {
            const Round& round = rounds[r];
            const int target = round.from + 1;
            const std::string word = "zq" + std::to_string(r) + "Jumps";
            const std::string before = TextAt(doc, target);
            const std::string pace = round.programBusy ? "program busy: " : "machine busy: ";
            expected.push_back(pace + std::to_string(target) + ": " + before + word);
            if (!TreeTakesKeysAt(frame, round.from)) {
                seen.push_back(pace + std::to_string(target) + ": no keys in the tree");
                continue;
            }
            std::vector<unsigned long> keys = {testing::KEY_DOWN, testing::KEY_TAB, testing::KEY_END};
            const std::vector<unsigned long> text = testing::KeySymbolsOf(word);
            keys.insert(keys.end(), text.begin(), text.end());
            std::optional<FluentTypist> typist;
            {
                std::optional<BusyLoops> loops;
                if (!round.programBusy) loops.emplace();
                typist.emplace(keys, 30);
                if (round.programBusy) {
                    while (!typist->Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                WaitUntil([&] { return typist->Done() && TextAt(doc, target).find(word) != std::string::npos; },
                          std::chrono::seconds(30));
            }
            typist.reset();
            Settle(frame);
            seen.push_back(pace + std::to_string(SelectedIndex(tree)) + ": " + TextAt(doc, target));
            doc.SetModifiedFlag(false);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
