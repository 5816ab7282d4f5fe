// The file overwrite question under a virtual display, raised by real Web saves into folders
// that already hold the material's figures: the question shows the existing file's folder,
// name, size and time above the new file's size and time, and each answer is obeyed for the
// file asked about and the files after it. A file that another material's page in the folder
// uses is asked about naming that page and the name the new file gets instead. The answers are
// given by the dialog's own buttons and by Escape. A link in place of a figure is shown as a
// link. The file choice is scripted (a native file dialog cannot be answered at a virtual
// display).
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/figure_pages_gui_test_support.h"
#include "shell/file_overwrite_dlg.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScriptedFileChoice;
using testing::TinyGif;
using testing::WaitUntil;
using testing::WriteBytes;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// The bytes of a small file; a large one (the 5 GB file kept) only tells its size.
std::string ReadFile(const fs::path& path) {
    if (const std::uintmax_t size = fs::file_size(path); size > 4096) return "(" + std::to_string(size) + " bytes)";
    return testing::ReadBytes(path);
}

/// Sets the last change of path to the local time given.
void SetLocalTime(const fs::path& path, int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

/// What one overwrite question showed.
struct Shown {
    std::string folder, exists, existingSize, existingTime, newSize, newTime;
    bool icons = false;
    std::string otherPage;
    std::string link;
    std::vector<std::string> buttons;  ///< the labels from left to right
    std::string focused;               ///< the label of the button with the focus as it was shown
};

/// The answer to one question: a button of the dialog pressed, Escape, or Return pressed on the
/// keyboard for whatever button has the focus.
struct Answer {
    int button;  ///< wxID_NONE: Escape; wxID_ANY: Return
};

/// text without its blanks and line breaks: the dialog breaks its lines at blanks to fit them
/// to its width.
std::string Unwrapped(std::string text) {
    std::erase(text, '\n');
    std::erase(text, ' ');
    return text;
}

/// The labels of the dialog's buttons, from left to right.
std::vector<std::string> ButtonsLeftToRight(wxWindow& dialog) {
    std::vector<wxButton*> buttons;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* button = wxDynamicCast(child, wxButton)) buttons.push_back(button);
    }
    std::sort(buttons.begin(), buttons.end(),
              [](wxButton* a, wxButton* b) { return a->GetScreenPosition().x < b->GetScreenPosition().x; });
    std::vector<std::string> labels;
    for (wxButton* button : buttons) labels.push_back(button->GetLabel().utf8_string());
    return labels;
}

/// Answers the output dialogs with Yes and OK, and each overwrite question with the next
/// answer, given through the question's own buttons (or Escape) while it is shown.
class OverwriteAnswers : public MessageRecorder {
public:
    std::deque<Answer> answers;
    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override {
        auto* question = dynamic_cast<CFileOverwriteDlg*>(dialog);
        if (question == nullptr) return MessageRecorder::Enter(dialog);
        shown.push_back({question->GetFolderText().utf8_string(), question->GetExistsText().utf8_string(),
                         question->GetExistingSizeText().utf8_string(),
                         question->GetExistingTimeText().utf8_string(), question->GetNewSizeText().utf8_string(),
                         question->GetNewTimeText().utf8_string(),
                         question->GetFileIcon(true)->GetBitmap().IsOk() &&
                             question->GetFileIcon(false)->GetBitmap().IsOk(),
                         question->GetOtherPageText().utf8_string(), question->GetLinkText().utf8_string(), {}, {}});
        const Answer answer = answers.empty() ? Answer{wxID_CANCEL} : answers.front();
        if (!answers.empty()) answers.pop_front();
        question->CallAfter([this, question, answer] {
            Shown& seen = shown.back();
            testing::WaitUntil([&] { return question->IsActive() && wxWindow::FindFocus() != nullptr; },
                               std::chrono::seconds(5));
            // Read where the author sees them: before the question stands on the screen its
            // buttons may all stand at one place yet.
            testing::WaitUntil([&] { return ToolkitWindowLaidOutAtShownSize(question->GetHandle()); },
                               std::chrono::seconds(5));
            seen.buttons = ButtonsLeftToRight(*question);
            // Without a window manager the X server may leave a second question unactivated; its
            // focus is then the button it will take the keys to once activated, its default.
            wxWindow* focus = question->IsActive() ? wxWindow::FindFocus() : question->GetDefaultItem();
            if (auto* focused = wxDynamicCast(focus, wxButton)) seen.focused = focused->GetLabel().utf8_string();
            if (answer.button == wxID_ANY) {
                wxUIActionSimulator().Char(WXK_RETURN);
                testing::WaitUntil([&] { return !question->IsModal(); }, std::chrono::seconds(5));
                if (question->IsModal()) question->EndModal(wxID_CANCEL);
                return;
            }
            if (answer.button == wxID_NONE) {
                wxKeyEvent escape(wxEVT_CHAR_HOOK);
                escape.m_keyCode = WXK_ESCAPE;
                escape.SetEventObject(question);
                question->ProcessWindowEvent(escape);
                return;
            }
            auto* button = wxDynamicCast(question->FindWindow(answer.button), wxButton);
            if (button == nullptr) return;
            wxCommandEvent click(wxEVT_BUTTON, answer.button);
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        });
        return wxID_NONE;  // shown for real, answered by its buttons
    }
};

TEST(FileOverwrite, WebSavesOverExistingFiguresAskAndObeyTheAnswers) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path pic1 = run.documents / "pic1.gif";
    const fs::path pic2 = run.documents / "pic2.gif";
    WriteBytes(pic1, TinyGif('\x11'));
    WriteBytes(pic2, TinyGif('\x22'));
    SetLocalTime(pic1, 2002, 3, 4, 10, 20, 30);
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteQuizWithFigures(document, {pic1, pic2});

    // Three output folders, each holding the material's earlier page with both its figures:
    // pic1.gif a small old file, pic2.gif an empty file of 5 GB (sparse: it takes no room).
    const std::uintmax_t fiveGigabytes = std::uintmax_t{5} << 30;
    const std::string earlierPage = "<html><head>" + KXAUTHOR_GENERATOR_MARK +
                                    "</head><body><img src=\"pic1.gif\"><img src=\"pic2.gif\"></body></html>";
    std::vector<fs::path> outs;
    for (const char* name : {"Q&A yes-no", "all", "escape"}) {
        const fs::path out = run.root.Sub(name);
        WriteBytes(out / "quiz.htm", earlierPage);
        WriteBytes(out / "pic1.gif", "old");
        SetLocalTime(out / "pic1.gif", 2001, 2, 3, 9, 5, 7);
        WriteBytes(out / "pic2.gif", "");
        fs::resize_file(out / "pic2.gif", fiveGigabytes);
        outs.push_back(out);
    }

    OverwriteAnswers answers;
    answers.answer = wxID_YES;  // the output confirmation; the completion message takes it too
    std::vector<std::size_t> questionsPerSave;
    std::vector<bool> pagesWritten;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        const std::vector<std::vector<Answer>> rounds = {
            {{wxID_NO}, {wxID_YES}},  // keep pic1, replace pic2
            {{wxID_OK}},              // replace all: no second question
            {{wxID_NONE}},            // Escape: none of the rest either
        };
        for (std::size_t i = 0; i < outs.size(); ++i) {
            ScriptedFileChoice dialogs(OutputFileChoice{PathText(outs[i]) + "/", "quiz.htm"});
            doc.SetOutputDialogs(&dialogs);
            answers.answers.assign(rounds[i].begin(), rounds[i].end());
            const std::size_t before = answers.shown.size();
            testing::RunCommand(frame, ID_FILE_SAVE_AS_WEB);
            pagesWritten.push_back(WaitUntil([&] { return ReadFile(outs[i] / "quiz.htm") != earlierPage; }));
            questionsPerSave.push_back(answers.shown.size() - before);
            doc.SetOutputDialogs(nullptr);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pagesWritten, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(questionsPerSave, (std::vector<std::size_t>{2, 1, 1}));

    // What the first question showed: the existing small file above the new figure.
    ASSERT_GE(answers.shown.size(), 2u);
    const Shown& first = answers.shown[0];
    EXPECT_EQ(first.folder, PathText(outs[0]) + "/");
    EXPECT_EQ(first.exists, U8(u8"このフォルダには既に 'pic1.gif' ファイルが存在します。"));
    EXPECT_EQ(first.existingSize, U8(u8"3 バイト"));
    EXPECT_EQ(first.existingTime, U8(u8"更新日時: 2001/02/03、09:05:07"));
    EXPECT_EQ(first.newSize, std::to_string(TinyGif('\x11').size()) + U8(u8" バイト"));
    EXPECT_EQ(first.newTime, U8(u8"更新日時: 2002/03/04、10:20:30"));
    EXPECT_TRUE(first.icons);
    EXPECT_EQ(first.otherPage, "");  // the material's own, which no other page uses
    // The desktop's order; the material's own file is replaced unless the author says no.
    EXPECT_EQ(first.buttons, (std::vector<std::string>{U8(u8"すべていいえ"), U8(u8"いいえ(&N)"),
                                                       U8(u8"すべて上書き(&A)"), U8(u8"はい(&Y)")}));
    EXPECT_EQ(first.focused, U8(u8"はい(&Y)"));
    // The second: a file of 5 GB reads its whole size.
    EXPECT_EQ(answers.shown[1].exists, U8(u8"このフォルダには既に 'pic2.gif' ファイルが存在します。"));
    EXPECT_EQ(answers.shown[1].existingSize, U8(u8"5120.00 MB"));

    // No keeps the file, Yes and "すべて上書き" replace, Escape keeps every file after it.
    EXPECT_EQ(ReadFile(outs[0] / "pic1.gif"), "old");
    EXPECT_EQ(ReadFile(outs[0] / "pic2.gif"), TinyGif('\x22'));
    EXPECT_EQ(ReadFile(outs[1] / "pic1.gif"), TinyGif('\x11'));
    EXPECT_EQ(ReadFile(outs[1] / "pic2.gif"), TinyGif('\x22'));
    EXPECT_EQ(ReadFile(outs[2] / "pic1.gif"), "old");
    EXPECT_EQ(fs::file_size(outs[2] / "pic2.gif"), fiveGigabytes);
}

/// Two materials whose pictures share one name, in one folder: the second's first save asks,
/// naming the page that uses the file, and Return keeps that page's file; the second
/// republished unchanged asks nothing; changed, it asks about its own file, which no other page
/// shows, as about any file it replaces, and はい replaces it. The buttons stand in the desktop's
/// order.
TEST(FileOverwrite, AFileAnotherMaterialsPageMayUseIsKeptByDefaultAndReplacedOnlyWhenTheAuthorSaysSo) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    // Two materials whose figures are two different pictures of one name.
    const fs::path aPicture = run.root.Sub("a") / "pic.gif", bPicture = run.root.Sub("b") / "pic.gif";
    WriteBytes(aPicture, TinyGif('\x11'));
    WriteBytes(bPicture, TinyGif('\x22'));
    const fs::path a = run.documents / "a.kxa", b = run.documents / "b.kxa";
    testing::WriteQuizWithFigures(a, {aPicture});
    testing::WriteQuizWithFigures(b, {bPicture});
    const fs::path out = run.root.Sub("out");

    OverwriteAnswers answers;
    answers.answer = wxID_YES;  // the output confirmation; the completion message takes it too
    std::vector<std::size_t> questions;
    std::vector<std::vector<std::string>> aFigures, bFigures;
    std::vector<std::string> picBytes, pic2Bytes;
    const int status = run.Start({a.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // Saves the open material's Web page as out/page, giving the overwrite questions the
        // answers, and notes what the folder holds then.
        const auto save = [&](const char* page, std::vector<Answer> given) {
            ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", page});
            app.GetDocument()->SetOutputDialogs(&dialogs);
            answers.answers.assign(given.begin(), given.end());
            const std::size_t before = answers.shown.size();
            testing::RunCommand(frame, ID_FILE_SAVE_AS_WEB);
            app.GetDocument()->SetOutputDialogs(nullptr);
            questions.push_back(answers.shown.size() - before);
            aFigures.push_back(testing::FigureSources(testing::ReadBytes(out / "a.htm")));
            bFigures.push_back(testing::FigureSources(testing::ReadBytes(out / "b.htm")));
            picBytes.push_back(testing::ReadBytes(out / "pic.gif"));
            pic2Bytes.push_back(testing::ReadBytes(out / "pic2.gif"));
        };
        save("a.htm", {});
        ASSERT_TRUE(app.OpenDocumentFile(PathText(b)));
        save("b.htm", {{wxID_ANY}});  // Return: a's picture stays under a's page
        save("b.htm", {});            // unchanged: nothing to ask
        WriteBytes(bPicture, TinyGif('\x33'));
        save("b.htm", {{wxID_YES}});  // the author replaces b's own file, knowing a page may use it
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(questions, (std::vector<std::size_t>{0, 1, 0, 1}));
    ASSERT_EQ(answers.shown.size(), 2u);
    EXPECT_EQ(answers.shown[0].exists, U8(u8"このフォルダには既に 'pic.gif' ファイルが存在します。"));
    EXPECT_EQ(Unwrapped(answers.shown[0].otherPage),
              Unwrapped(U8(u8"このファイルは別の教材のページ 'a.htm' が使っています。"
                           u8"上書きしない場合、このファイルは残り、新しいファイルは 'pic2.gif' として保存されます。")));
    EXPECT_EQ(answers.shown[1].exists, U8(u8"このフォルダには既に 'pic2.gif' ファイルが存在します。"));
    EXPECT_EQ(answers.shown[1].otherPage, "");  // no page of another material shows it
    for (const Shown& shown : answers.shown) {
        // The desktop's order.
        EXPECT_EQ(shown.buttons, (std::vector<std::string>{U8(u8"すべていいえ"), U8(u8"いいえ(&N)"),
                                                           U8(u8"すべて上書き(&A)"), U8(u8"はい(&Y)")}));
    }
    // The answer that keeps another page's file first in line; the material's own file is
    // replaced unless the author says no.
    EXPECT_EQ(answers.shown[0].focused, U8(u8"いいえ(&N)"));
    EXPECT_EQ(answers.shown[1].focused, U8(u8"はい(&Y)"));
    const std::vector<std::string> pic = {"pic.gif"}, pic2 = {"pic2.gif"};
    EXPECT_EQ(aFigures, (std::vector<std::vector<std::string>>{pic, pic, pic, pic}));
    EXPECT_EQ(bFigures, (std::vector<std::vector<std::string>>{{}, pic2, pic2, pic2}));
    EXPECT_EQ(picBytes, (std::vector<std::string>{TinyGif('\x11'), TinyGif('\x11'), TinyGif('\x11'), TinyGif('\x11')}));
    EXPECT_EQ(pic2Bytes, (std::vector<std::string>{"", TinyGif('\x22'), TinyGif('\x22'), TinyGif('\x33')}));
    EXPECT_FALSE(fs::exists(out / "pic3.gif"));
}

/// A link a colleague put in place of the material's figure is shown as a link: where it leads,
/// "リンク" for its size and the link's own time, under the existing file's name; はい puts the
/// figure in place of the link, and the file it led to stays as it was.
TEST(FileOverwrite, ALinkInPlaceOfAFigureIsShownAsALink) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path pic1 = run.documents / "pic1.gif";
    WriteBytes(pic1, TinyGif('\x11'));
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteQuizWithFigures(document, {pic1});
    const fs::path out = run.root.Sub("out");
    WriteBytes(out / "quiz.htm", "<html><head>" + KXAUTHOR_GENERATOR_MARK + "</head><body><img src=\"pic1.gif\"></body></html>");
    const fs::path colleagues = run.root.Sub("colleague") / "their.gif";
    WriteBytes(colleagues, "the colleague's picture, which is longer than the figure");
    fs::create_symlink(colleagues, out / "pic1.gif");
    SetLocalTime(colleagues, 2001, 2, 3, 9, 5, 7);

    OverwriteAnswers answers;
    answers.answer = wxID_YES;  // the output confirmation; the completion message takes it too
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        app.GetDocument()->SetOutputDialogs(&dialogs);
        answers.answers.assign({{wxID_YES}});
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB);
        app.GetDocument()->SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(answers.shown.size(), 1u);
    const Shown& shown = answers.shown[0];
    EXPECT_EQ(shown.exists, U8(u8"このフォルダには既に 'pic1.gif' ファイルが存在します。"));
    EXPECT_EQ(Unwrapped(shown.link), Unwrapped(U8(u8"このファイルは '") + PathText(colleagues) +
                                               U8(u8"' へのリンクです。上書きすると、リンクが新しいファイルに置き換わり、"
                                                  u8"リンク先のファイルはそのまま残ります。")));
    EXPECT_EQ(shown.existingSize, U8(u8"リンク"));
    EXPECT_NE(shown.existingTime, U8(u8"更新日時: 2001/02/03、09:05:07"));  // the link's own, not the picture's
    EXPECT_EQ(shown.focused, U8(u8"はい(&Y)"));
    EXPECT_FALSE(fs::is_symlink(out / "pic1.gif"));
    EXPECT_EQ(ReadFile(out / "pic1.gif"), TinyGif('\x11'));
    EXPECT_EQ(ReadFile(colleagues), "the colleague's picture, which is longer than the figure");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
