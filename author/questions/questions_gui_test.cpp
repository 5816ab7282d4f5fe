// The question wizards in the running program under a virtual display: the new-document wizard
// from the File menu building a material of the chosen composition and number of questions, the
// question composition dialog storing the default items, and the cloze wizard turning a
// Japanese sentence with three blanks into questions, whose page is then saved as a Web page
// (scored in the browser by the check registered beside this test) and whose material asks to
// be saved when the window closes. The wizards are driven through their own buttons, lists and
// edits while their modal loop runs; message boxes are answered and recorded.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "path/path_codec.h"
#include "questions/cloze_item_pages.h"
#include "questions/cloze_wizard_dlg.h"
#include "questions/new_doc_wizard_dlg.h"
#include "questions/question_compose_dlg.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScriptedFileChoice;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
std::string Utf8Of(const wxString& text) { return text.utf8_string(); }

/// Runs script on the next dialog that is not a message box once its modal loop runs; answers
/// every other dialog with `answer` and records its message or caption (UTF-8).
class DialogDriver : public wxModalDialogHook {
public:
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }
    std::function<void(wxDialog*)> script;
    std::vector<std::string> messages;
    int answer = wxID_OK;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8Of(box->GetMessage()));
            return answer;
        }
        if (script) {
            std::function<void(wxDialog*)> run = std::move(script);
            script = nullptr;
            dialog->CallAfter([run, dialog] { run(dialog); });
            return wxID_NONE;
        }
        messages.push_back("(dialog) " + Utf8Of(dialog->GetTitle()));
        return answer;
    }
    void Exit(wxDialog*) override {}
};

/// A click on a button, as the button reports it.
void Press(wxButton* button) {
    ASSERT_TRUE(button->IsEnabled()) << Utf8Of(button->GetLabel());
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// Row i of a list chosen by the author (the list reports its new selection).
void Choose(wxListBox* list, int i) {
    list->SetSelection(wxNOT_FOUND);  // a click chooses the one row
    list->SetSelection(i);
    wxCommandEvent change(wxEVT_LISTBOX, list->GetId());
    change.SetEventObject(list);
    change.SetInt(i);
    list->GetEventHandler()->ProcessEvent(change);
}

void Tick(wxRadioButton* button) {
    button->SetValue(true);
    wxCommandEvent change(wxEVT_RADIOBUTTON, button->GetId());
    change.SetEventObject(button);
    change.SetInt(1);
    button->GetEventHandler()->ProcessEvent(change);
}

void SendMenuCommand(CMainFrame& frame, int id) { testing::RunCommand(frame, id); }

std::vector<int> Kinds(const CKXAuthorDoc& doc) {
    std::vector<int> kinds;
    for (const ItemNode& node : doc.m_items) kinds.push_back(node.Kind);
    return kinds;
}

TEST(NewDocWizard, FileMenuBuildsTheOutlinedMaterial) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<int> kinds;
    std::string lastCaption, refusal;
    bool built = false, modified = false, finishAfterBack = false;
    int score = -1, candidates = -1, answerKind = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        driver.script = [&](wxDialog* dialog) {
            auto* wizard = dynamic_cast<CNewDocWizardDlg*>(dialog);
            ASSERT_NE(wizard, nullptr);
            Press(wizard->GetNextButton());
            // The composition: the default items and a figure after them.
            CCompositionLists& lists = wizard->GetCompositionLists();
            EXPECT_EQ(lists.GetComposition()->GetCount(), 4u);
            Choose(lists.GetItemList(), 3);
            Press(lists.GetAddButton());
            Press(wizard->GetNextButton());
            // Free input with 2 candidates; typing 25 is put back to 10 first.
            CNewDocAnswerPage* answers = wizard->GetAnswerPage();
            Tick(answers->GetFormButton(2));
            answers->GetCountEdit()->SetValue("25");
            EXPECT_EQ(Utf8Of(answers->GetCountEdit()->GetValue()), "10");
            answers->GetCountEdit()->SetValue("2");
            Press(wizard->GetNextButton());
            wizard->GetScorePage()->GetScoreEdit()->SetValue("0");
            Press(wizard->GetNextButton());
            wizard->GetCountPage()->GetCountEdit()->SetValue("3");
            Press(wizard->GetNextButton());
            lastCaption = Utf8Of(wizard->GetTitle());
            // Back to the count page: Finish stays and refuses the missing score there.
            Press(wizard->GetBackButton());
            finishAfterBack = wizard->GetFinishButton()->IsEnabled();
            Press(wizard->GetFinishButton());
            if (!driver.messages.empty()) refusal = driver.messages.back();
            wizard->GetScorePage()->GetScoreEdit()->SetValue("10");
            Press(wizard->GetFinishButton());
        };
        SendMenuCommand(frame, ID_FILE_NEW_WIZARD);
        built = WaitUntil([&] { return doc.m_items.size() == 19; });
        kinds = Kinds(doc);
        modified = doc.IsModified();
        QuestionRecord question;
        if (doc.m_items.size() > 1) doc.GetQuestionRecord(std::next(doc.m_items.begin())->RecordIndex, question);
        score = question.Score;
        for (const ItemNode& node : doc.m_items) {
            if (node.Kind != ITEM_ANSWER) continue;
            AnswerRecord answer;
            doc.GetAnswerRecord(node.RecordIndex, answer);
            candidates = answer.CandidateCount;
            answerKind = answer.AnswerKind;
        }
        doc.SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lastCaption, U8(u8"新規作成ウィザード - [6/6]"));
    EXPECT_TRUE(finishAfterBack);
    EXPECT_EQ(refusal, U8(u8"問題得点が設定できていません。[4/6]"));
    ASSERT_TRUE(built);
    const std::vector<int> question = {ITEM_QUESTION, ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_LINE, ITEM_IMAGE};
    std::vector<int> expected = {ITEM_ROOT};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), question.begin(), question.end());
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(modified);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(candidates, 2);
    EXPECT_EQ(answerKind, ANSWER_FREE_INPUT);
}

TEST(QuestionCompose, OptionsCommandStoresTheCompositionAndTheSwitches) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<int> defaults;
    int saveDetails = -1, initialCount = -1;
    std::string correctedCount;
    int itemRows = 0, itemRowsInView = 0;
    bool itemListInDialog = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        driver.script = [&](wxDialog* dialog) {
            auto* compose = dynamic_cast<CQuestionComposeDlg*>(dialog);
            ASSERT_NE(compose, nullptr);
            CCompositionLists& lists = compose->GetLists();
            // Every kind of the item list is in view, none scrolled away, and the dialog holds it.
            wxListBox* items = lists.GetItemList();
            WaitUntil([&] { return items->GetCountPerPage() >= static_cast<int>(items->GetCount()); });
            itemRows = static_cast<int>(items->GetCount());
            itemRowsInView = items->GetCountPerPage();
            itemListInDialog = compose->GetClientRect().Contains(items->GetRect());
            // The answer goes to the top, the line break (the last row) away.
            Choose(lists.GetComposition(), 2);
            Press(lists.GetUpButton());
            Press(lists.GetUpButton());
            EXPECT_FALSE(lists.GetUpButton()->IsEnabled());
            Choose(lists.GetComposition(), 3);
            Press(lists.GetDeleteButton());
            compose->GetCheck(1320)->SetValue(true);
            compose->GetCountEdit()->SetValue("12");
            Press(dynamic_cast<wxButton*>(compose->FindWindow(wxID_OK)));
            correctedCount = Utf8Of(compose->GetCountEdit()->GetValue());
            compose->GetCountEdit()->SetValue("0");
            Press(dynamic_cast<wxButton*>(compose->FindWindow(wxID_OK)));
        };
        SendMenuCommand(frame, ID_OPTIONS_QUESTION_LAYOUT);
        CKXAuthorApp& state = *app.GetAppState();
        for (int i = 0; i < state.m_nDefaultItemCount; ++i) defaults.push_back(state.m_defaultItemKinds[i]);
        RootRecord root;
        doc.GetRootRecord(doc.m_items.front().RecordIndex, root);
        saveDetails = root.SaveAnswerDetails;
        initialCount = state.GetDefaultInitialCount();
        doc.SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(itemRows, 12);
    EXPECT_GE(itemRowsInView, itemRows);
    EXPECT_TRUE(itemListInDialog);
    EXPECT_EQ(correctedCount, "10");
    EXPECT_EQ(defaults, (std::vector<int>{ITEM_ANSWER, ITEM_COMMENT, ITEM_SENTENCE}));
    EXPECT_EQ(saveDetails, 1);
    EXPECT_EQ(initialCount, 1);  // no answer without a candidate
}

/// The folder the cloze material's page is written to, for the browser check after this test.
fs::path ClozePageFolder() {
    const char* folder = std::getenv("KX_CLOZE_PAGE_DIR");
    return folder != nullptr ? fs::path(folder) : fs::temp_directory_path() / "kx_cloze_page";
}

/// Marks characters start..end of the blanks page's text and adds them once the page shows it.
void AddBlank(CClozeItemPage* page, int start, int end, const std::string& label) {
    page->GetTextEdit()->SetSelection(start, end);
    ASSERT_TRUE(WaitUntil([&] { return Utf8Of(page->GetRangeLabel()->GetLabel()) == label; })) << label;
    Press(page->GetAddButton());
}

/// The candidates page: the word of row `row` gets the candidate text.
void AddCandidate(CClozeAnswerPage* page, int row, const char8_t* text) {
    Choose(page->GetCorrectList(), row);
    page->GetCandidateEdit()->SetValue(WxLiteral(text));
    Press(page->GetButton(1323));
}

TEST(ClozeWizard, ThreeBlanksBecomeQuestionsThatArePublishedAndAskToBeSaved) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    {
        // New questions are worth 10 points.
        fs::create_directories(run.IniFile().parent_path());
        std::ofstream(run.IniFile()) << "[Default Item]\nInitial Point=10\n";
    }
    const fs::path out = ClozePageFolder();
    fs::remove_all(out);
    fs::create_directories(out);
    DialogDriver driver;
    driver.answer = wxID_YES;
    std::vector<int> kinds;
    std::vector<std::string> sentences, words, blanksPage, refusals, labels;
    std::vector<int> candidateCounts;
    std::string caption;
    bool pageWritten = false, asked = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        driver.script = [&](wxDialog* dialog) {
            auto* wizard = dynamic_cast<CClozeWizardDlg*>(dialog);
            ASSERT_NE(wizard, nullptr);
            Press(wizard->GetNextButton());
            Press(wizard->GetNextButton());  // no text yet: refused
            wizard->GetTextPage()->GetTextEdit()->SetValue(
                WxLiteral(u8"日本の首都は東京、アメリカの首都はワシントン、フランスの首都はパリ です。"));
            Press(wizard->GetNextButton());
            CClozeItemPage* items = wizard->GetItemPage();
            AddBlank(items, 31, 33, U8(u8"32-33 文字"));
            AddBlank(items, 6, 8, U8(u8"7-8 文字"));
            AddBlank(items, 6, 8, U8(u8"7-8 文字"));  // the same range again: refused
            AddBlank(items, 17, 22, U8(u8"18-22 文字"));
            for (unsigned i = 0; i < items->GetItemCombo()->GetCount(); ++i) {
                blanksPage.push_back(Utf8Of(items->GetItemCombo()->GetString(i)));
            }
            blanksPage.push_back(Utf8Of(items->GetCountLabel()->GetLabel()));
            Press(wizard->GetBackButton());  // refused while blanks exist
            Press(wizard->GetNextButton());
            CClozeAnswerPage* answers = wizard->GetAnswerPage();
            for (unsigned i = 0; i < answers->GetCorrectList()->GetCount(); ++i) {
                words.push_back(Utf8Of(answers->GetCorrectList()->GetString(i)));
            }
            AddCandidate(answers, 0, u8"大阪");
            AddCandidate(answers, 1, u8"ニューヨーク");
            AddCandidate(answers, 2, u8"リヨン");
            AddCandidate(answers, 2, u8"リヨン");  // refused: already there
            Press(wizard->GetNextButton());
            caption = Utf8Of(wizard->GetTitle());
            refusals = driver.messages;
            Press(wizard->GetFinishButton());
        };
        SendMenuCommand(frame, ID_INSERT_CLOZE_WIZARD);
        WaitUntil([&] { return doc.m_items.size() > 1; });
        kinds = Kinds(doc);
        // The tree's rows as the author reads them.
        for (const ItemNode& node : doc.m_items) {
            if (node.TreeItem != nullptr) {
                labels.push_back(Utf8Of(frame.GetLeftView()->GetItemText(wxTreeItemId(node.TreeItem))));
            }
        }
        for (const ItemNode& node : doc.m_items) {
            if (node.Kind == ITEM_SENTENCE) {
                SentenceRecord sentence;
                doc.GetSentenceRecord(node.RecordIndex, sentence);
                sentences.push_back(ToUtf8(sentence.Text));
            } else if (node.Kind == ITEM_ANSWER) {
                AnswerRecord answer;
                doc.GetAnswerRecord(node.RecordIndex, answer);
                candidateCounts.push_back(answer.CandidateCount);
            }
        }

        // The material as a Web page, then closing asks to keep the changes.
        ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", "cloze.htm"});
        doc.SetOutputDialogs(&dialogs);
        driver.messages.clear();
        SendMenuCommand(frame, ID_FILE_SAVE_AS_WEB);
        pageWritten = WaitUntil([&] { return fs::exists(out / "cloze.htm"); });
        doc.SetOutputDialogs(nullptr);
        driver.messages.clear();
        driver.answer = wxID_NO;
        frame.Close();
        asked = !driver.messages.empty() && driver.messages.front() == ToUtf8(doc.SaveChangesQuestion());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(blanksPage, (std::vector<std::string>{U8(u8"32-33 文字"), U8(u8"7-8 文字"), U8(u8"18-22 文字"),
                                                    U8(u8"(3 項目)")}));
    EXPECT_EQ(words, (std::vector<std::string>{U8(u8"東京"), U8(u8"ワシントン"), U8(u8"パリ")}));
    EXPECT_EQ(caption, U8(u8"穴埋め問題ウィザード - [5/5]"));
    EXPECT_EQ(refusals, (std::vector<std::string>{
                            U8(u8"文章となる文字列が空です。"), U8(u8"既に追加した穴埋め項目と重複しています。"),
                            U8(u8"穴埋め項目が3項目設定されています。\n穴埋め項目が存在すると前に戻れません。"),
                            U8(u8"既に追加した解答候補と重複しています。")}));
    EXPECT_EQ(kinds, (std::vector<int>{ITEM_ROOT, ITEM_QUESTION, ITEM_SENTENCE, ITEM_ANSWER, ITEM_SENTENCE,
                                       ITEM_QUESTION, ITEM_ANSWER, ITEM_SENTENCE, ITEM_QUESTION, ITEM_ANSWER,
                                       ITEM_SENTENCE}));
    // The sentences are HTML; the tree shows them as the page reads them, and names every
    // question, although only the first takes a name and a number on the page.
    EXPECT_EQ(sentences, (std::vector<std::string>{U8(u8"日本の首都は"), U8(u8"、アメリカの首都は"),
                                                   U8(u8"、フランスの首都は"), U8(u8"&nbsp;です。")}));
    EXPECT_EQ(labels, (std::vector<std::string>{
                          U8(u8"教材"), U8(u8"問題1"), U8(u8"問題文 (日本の首都は)"), U8(u8"解答 (コンボボックス)"),
                          U8(u8"問題文 (、アメリカの首都は)"), U8(u8"問題"), U8(u8"解答 (コンボボックス)"),
                          U8(u8"問題文 (、フランスの首都は)"), U8(u8"問題"), U8(u8"解答 (コンボボックス)"),
                          U8(u8"問題文 ( です。)")}));
    EXPECT_EQ(candidateCounts, (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(pageWritten);
    EXPECT_TRUE(asked);
}


/// Drops files on a window, as the desktop does.
void DropOn(wxWindow& target, const std::vector<fs::path>& files) {
    auto* names = new wxString[files.size()];  // the event deletes the array
    for (std::size_t i = 0; i < files.size(); ++i) names[i] = ToWx(PathText(files[i]));
    wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
    drop.SetEventObject(&target);
    target.GetEventHandler()->ProcessEvent(drop);
}

/// Writes into the pipe whenever a reader has it open, until stopped: a reader that waits on
/// the pipe gets "from the pipe" instead of waiting for ever.
class PipeWriter {
public:
    explicit PipeWriter(fs::path pipe)
        : m_thread([this, pipe = std::move(pipe)] {
              sigset_t signals;
              sigemptyset(&signals);
              sigaddset(&signals, SIGPIPE);
              pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // a reader gone is EPIPE here
              while (!m_stop) {
                  const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) {
                      static_cast<void>(!::write(fd, "from the pipe", 13));
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~PipeWriter() {
        m_stop = true;
        m_thread.join();
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// Runs the program, opens the cloze wizard from the Insert menu, lets look(wizard) work on it and
/// cancels it; the material is left unmodified for the exit. The program's exit status.
int LookIntoClozeWizard(ProgramRun& run, DialogDriver& driver, const std::function<void(CClozeWizardDlg&)>& look) {
    bool done = false;
    return run.Start({}, [&](ObservedApp& app) {
        driver.script = [&](wxDialog* dialog) {
            auto* wizard = dynamic_cast<CClozeWizardDlg*>(dialog);
            ASSERT_NE(wizard, nullptr);
            look(*wizard);
            wizard->EndModal(wxID_CANCEL);
            done = true;
        };
        SendMenuCommand(*app.GetMainFrame(), ID_INSERT_CLOZE_WIZARD);
        WaitUntil([&] { return done; });
        app.GetDocument()->SetModifiedFlag(false);
    });
}

// A pipe dropped on the text page is never read (the window does not wait on it): it counts as
// a file that cannot be read, which empties the text with a beep. A long text file is read only as far as the text can go, then
// cut with the message.
TEST(ClozeWizard, DroppedPipeIsNotReadAndALongFileIsCutAtTheLimit) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    fs::create_directories(run.documents);
    const fs::path pipe = run.documents / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path longText = run.documents / "long.txt";
    std::ofstream(longText, std::ios::binary) << std::string(100000, 'a');
    PipeWriter writer(pipe);
    DialogDriver driver;
    std::string afterPipe;
    std::size_t afterLong = 0;
    std::vector<std::string> messages;
    const int status = LookIntoClozeWizard(run, driver, [&](CClozeWizardDlg& wizard) {
        Press(wizard.GetNextButton());
        wxTextCtrl* edit = wizard.GetTextPage()->GetTextEdit();
        edit->SetValue("typed");
        DropOn(*edit, {pipe});
        afterPipe = Utf8Of(edit->GetValue());
        DropOn(*edit, {longText});
        afterLong = Utf8Of(edit->GetValue()).size();
        messages = driver.messages;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(afterPipe, "");
    EXPECT_EQ(afterLong, 65535u);
    EXPECT_EQ(messages, (std::vector<std::string>{U8(u8"文字列が長過ぎます。(65536 以下)")}));
}

/// Whether the edit shows its text wrapped inside its width: the last character lies on a
/// lower line than the first, and inside the visible width.
bool ShowsWrapped(wxTextCtrl& edit) {
    wxPoint first, last;
    const bool laidOut = WaitUntil([&] {
        first = edit.PositionToCoords(0);
        last = edit.PositionToCoords(edit.GetLastPosition());
        return last != wxDefaultPosition && last.y > first.y;
    }, std::chrono::seconds(5));
    return laidOut && last.x >= 0 && last.x < edit.GetClientSize().x;
}

/// The room between the labels of two buttons side by side (negative: they overlap).
int RoomBetweenLabels(wxButton& left, wxButton& right) {
    const auto labelEdges = [](wxButton& button) {
        const wxRect rect = button.GetRect();
        const int width = button.GetTextExtent(button.GetLabelText()).x;
        return std::pair(rect.x + (rect.width - width) / 2, rect.x + (rect.width + width) / 2);
    };
    return labelEdges(right).first - labelEdges(left).second;
}

// The cloze wizard's text wraps inside its box on both pages that show it, the text page's browse
// button has a button's size, and the five buttons of the candidates keep their labels well apart.
TEST(ClozeWizard, TheTextWrapsAndTheCandidateButtonsKeepTheirLabelsApart) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    bool textWrapped = false, blanksTextWrapped = false;
    std::vector<std::string> cramped;
    const int status = LookIntoClozeWizard(run, driver, [&](CClozeWizardDlg& wizard) {
        Press(wizard.GetNextButton());
        // The text page's browse button is a push button of the desktop's size, as high as the
        // wizard's own.
        wxButton& browseButton = *wizard.GetTextPage()->GetBrowseButton();
        const wxSize browse = browseButton.GetSize();
        const wxSize least(wxButton::GetDefaultSize(&browseButton).x, wizard.GetNextButton()->GetSize().y);
        if (browse.y < least.y || browse.x < least.x) {
            cramped.push_back("browse button " + std::to_string(browse.x) + "x" + std::to_string(browse.y) +
                              " is smaller than " + std::to_string(least.x) + "x" + std::to_string(least.y));
        }
        wxTextCtrl* edit = wizard.GetTextPage()->GetTextEdit();
        wxString text;
        for (int i = 0; i < 12; ++i) text += WxLiteral(u8"日本の首都は東京です。");
        edit->SetValue(text);
        textWrapped = ShowsWrapped(*edit);
        Press(wizard.GetNextButton());
        CClozeItemPage* items = wizard.GetItemPage();
        blanksTextWrapped = ShowsWrapped(*items->GetTextEdit());
        AddBlank(items, 6, 8, U8(u8"7-8 文字"));
        Press(wizard.GetNextButton());
        CClozeAnswerPage* answers = wizard.GetAnswerPage();
        const std::vector<int> ids = {1323, 1331, 1332, 1324, 3};
        for (std::size_t i = 0; i < ids.size(); ++i) {
            wxButton& button = *answers->GetButton(ids[i]);
            const wxRect rect = button.GetRect();
            if (rect.width < button.GetTextExtent(button.GetLabelText()).x + 16) {
                cramped.push_back(Utf8Of(button.GetLabelText()) + " is narrow");
            }
            for (std::size_t j = i + 1; j < ids.size(); ++j) {
                wxButton& other = *answers->GetButton(ids[j]);
                const wxRect otherRect = other.GetRect();
                if (rect.Intersects(otherRect)) cramped.push_back(Utf8Of(button.GetLabelText()) + " overlaps");
                const bool sideBySide = rect.y < otherRect.GetBottom() && otherRect.y < rect.GetBottom();
                if (!sideBySide) continue;
                wxButton& left = rect.x < otherRect.x ? button : other;
                wxButton& right = rect.x < otherRect.x ? other : button;
                if (RoomBetweenLabels(left, right) < 16) {
                    cramped.push_back(Utf8Of(left.GetLabelText()) + " | " + Utf8Of(right.GetLabelText()) + ": " +
                                      std::to_string(RoomBetweenLabels(left, right)) + " px");
                }
            }
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(textWrapped);
    EXPECT_TRUE(blanksTextWrapped);
    EXPECT_TRUE(cramped.empty()) << ::testing::PrintToString(cramped);
}

}  // namespace

/// The wizard's control that has the keys now, by what it is (for the messages of a failure).
std::string FocusedControl(CClozeWizardDlg& wizard) {
    wxWindow* focus = wxWindow::FindFocus();
    const std::vector<std::pair<wxWindow*, std::string>> known = {
        {wizard.GetNextButton(), "next"},
        {wizard.GetBackButton(), "back"},
        {wizard.GetFinishButton(), "finish"},
        {wizard.GetTextPage()->GetTextEdit(), "text box"},
        {wizard.GetTextPage()->GetBrowseButton(), "browse"},
        {wizard.GetItemPage()->GetTextEdit(), "blanks text"},
        {wizard.GetAnswerPage()->GetCorrectList(), "correct list"},
        {wizard.GetAnswerPage()->GetCandidateList(), "candidate list"},
        {wizard.GetAnswerPage()->GetCandidateEdit(), "candidate box"}};
    for (const auto& [window, name] : known) {
        if (focus == window) return name;
    }
    return focus == nullptr ? "nothing" : "another window (id " + std::to_string(focus->GetId()) + ")";
}

// Walked with the keys, each page of the cloze wizard starts on the control the author works
// with, whether it was reached by Next or by Back: the text box on the text page, the text to
// mark blanks in, the candidate box, and Finish on the last page. Return turns no page from a
// page's list or box (the frame's default button is a hidden, disabled OK): from the list of
// correct answers, reached with its Alt+A, it leaves the candidates page where it is.
TEST(ClozeWizard, EachPageStartsOnItsWorkingControlAndReturnTurnsNoPageFromAList) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> walk;
    std::string typedText;
    int pageAfterReturnInList = -1;
    const int status = LookIntoClozeWizard(run, driver, [&](CClozeWizardDlg& wizard) {
        wxUIActionSimulator keys;
        const auto focusAt = [&](int page, const std::string& control) {
            WaitUntil([&] { return wizard.GetPageIndex() == page && FocusedControl(wizard) == control; },
                      std::chrono::seconds(5));
            walk.push_back(std::to_string(wizard.GetPageIndex() + 1) + ": " + FocusedControl(wizard));
        };
        WaitUntil([&] { return wizard.IsActive(); });
        focusAt(0, "next");
        keys.Char(WXK_RETURN);  // the focused Next
        focusAt(1, "text box");
        keys.Text("red green blue");
        WaitUntil([&] { return wizard.GetTextPage()->GetTextEdit()->GetValue() == "red green blue"; },
                  std::chrono::seconds(5));
        typedText = Utf8Of(wizard.GetTextPage()->GetTextEdit()->GetValue());
        keys.Char('n', wxMOD_ALT);
        focusAt(2, "blanks text");
        CClozeItemPage* items = wizard.GetItemPage();
        items->GetTextEdit()->SetSelection(4, 9);
        WaitUntil([&] { return items->GetAddButton()->IsEnabled(); }, std::chrono::seconds(5));
        keys.Char('a', wxMOD_ALT);  // 追加(&A)
        WaitUntil([&] { return items->GetItemCombo()->GetCount() == 1; }, std::chrono::seconds(5));
        keys.Char('n', wxMOD_ALT);
        focusAt(3, "candidate box");
        keys.Char('a', wxMOD_ALT);  // 正解(&A): the list of the blanks' correct answers
        focusAt(3, "correct list");
        keys.Char(WXK_RETURN);
        RunEventsFor(500);
        pageAfterReturnInList = wizard.GetPageIndex();
        keys.Char('n', wxMOD_ALT);
        focusAt(4, "finish");
        keys.Char('b', wxMOD_ALT);
        focusAt(3, "candidate box");
        Press(wizard.GetBackButton());  // its letter is also 解答候補(&B)'s on this page
        focusAt(2, "blanks text");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(typedText, "red green blue");
    EXPECT_EQ(pageAfterReturnInList, 3);
    const std::vector<std::string> expected = {"1: next", "2: text box", "3: blanks text", "4: candidate box",
                                               "4: correct list", "5: finish", "4: candidate box",
                                               "3: blanks text"};
    EXPECT_EQ(walk, expected);
}

// On the candidates page "解答候補(&B)" and the frame's "< 戻る(&B)" show one letter: Alt+B takes
// the keys to the candidate box every time, from wherever they were, so that what is typed goes
// there and Return adds it on the same page. (The toolkit took turns between the two: every
// other Alt+B went to Back, typing then went nowhere and Return turned back a page.) On a page
// without that label Alt+B is Back's, as before.
TEST(ClozeWizard, AltBOnTheCandidatesPageGoesToTheCandidateBoxEveryTime) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> reached;
    std::string typed;
    int pageAfterReturn = -1, pageAfterLetterOnLastPage = -1;
    const int status = LookIntoClozeWizard(run, driver, [&](CClozeWizardDlg& wizard) {
        WaitUntil([&] { return wizard.IsActive(); });
        Press(wizard.GetNextButton());
        wizard.GetTextPage()->GetTextEdit()->SetValue("red green blue");
        Press(wizard.GetNextButton());
        CClozeItemPage* items = wizard.GetItemPage();
        AddBlank(items, 4, 9, U8(u8"5-9 文字"));
        Press(wizard.GetNextButton());
        CClozeAnswerPage* answers = wizard.GetAnswerPage();
        WaitUntil([&] { return wizard.GetPageIndex() == 3 && FocusedControl(wizard) == "candidate box"; });
        wxUIActionSimulator keys;
        for (wxWindow* start : std::vector<wxWindow*>{answers->GetCorrectList(), wizard.GetNextButton(),
                                                      answers->GetCandidateEdit(), answers->GetCorrectList(),
                                                      wizard.GetBackButton(), answers->GetCandidateList()}) {
            start->SetFocus();
            WaitUntil([&] { return wxWindow::FindFocus() == start; }, std::chrono::seconds(5));
            keys.Char('b', wxMOD_ALT);
            WaitUntil([&] { return wxWindow::FindFocus() != start; }, std::chrono::seconds(1));
            RunEventsFor(100);
            reached.push_back(std::to_string(wizard.GetPageIndex() + 1) + ": " + FocusedControl(wizard));
        }
        keys.Char('b', wxMOD_ALT);
        keys.Text("x");
        WaitUntil([&] { return answers->GetCandidateEdit()->GetValue() == "x"; }, std::chrono::seconds(5));
        typed = Utf8Of(answers->GetCandidateEdit()->GetValue());
        keys.Char(WXK_RETURN);
        RunEventsFor(500);
        pageAfterReturn = wizard.GetPageIndex();
        Press(wizard.GetNextButton());
        WaitUntil([&] { return wizard.GetPageIndex() == 4 && FocusedControl(wizard) == "finish"; });
        keys.Char('b', wxMOD_ALT);
        WaitUntil([&] { return wizard.GetPageIndex() == 3; }, std::chrono::seconds(5));
        pageAfterLetterOnLastPage = wizard.GetPageIndex();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reached, std::vector<std::string>(6, "4: candidate box"));
    EXPECT_EQ(typed, "x");
    EXPECT_EQ(pageAfterReturn, 3);
    EXPECT_EQ(pageAfterLetterOnLastPage, 3);
}

/// The rows a list shows (UTF-8).
std::vector<std::string> Rows(const wxListBox* list) {
    std::vector<std::string> rows;
    for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(Utf8Of(list->GetString(i)));
    return rows;
}

// On the candidates page the candidate box empties once Return has added its word, and when
// another blank is chosen in 正解(A), so that a word typed for one blank never goes to another
// by a later Return (the box kept it, and the next Return added it to the blank chosen then).
// Return on the empty box adds nothing and leaves the page where it is. All with real keys.
TEST(ClozeWizard, TheCandidateBoxEmptiesAfterAnAddAndWhenTheBlankChanges) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> firstRows, secondRowsAfterEmptyReturn, secondRows, firstRowsAtTheEnd;
    std::string boxAfterAdd = "?", boxAfterChoice = "?", boxAfterSecondAdd = "?";
    int pageAfterEmptyReturn = -1;
    const int status = LookIntoClozeWizard(run, driver, [&](CClozeWizardDlg& wizard) {
        WaitUntil([&] { return wizard.IsActive(); });
        Press(wizard.GetNextButton());
        wizard.GetTextPage()->GetTextEdit()->SetValue("red green blue");
        Press(wizard.GetNextButton());
        CClozeItemPage* items = wizard.GetItemPage();
        AddBlank(items, 0, 3, U8(u8"1-3 文字"));
        AddBlank(items, 10, 14, U8(u8"11-14 文字"));
        Press(wizard.GetNextButton());
        CClozeAnswerPage* answers = wizard.GetAnswerPage();
        wxListBox* correct = answers->GetCorrectList();
        wxListBox* candidates = answers->GetCandidateList();
        wxTextCtrl* box = answers->GetCandidateEdit();
        ASSERT_TRUE(WaitUntil([&] { return wizard.GetPageIndex() == 3 && FocusedControl(wizard) == "candidate box"; }));
        wxUIActionSimulator keys;
        // Typed into the box: the keys before it have been handled once the box shows it.
        const auto type = [&](const char* text) {
            keys.Text(text);
            ASSERT_TRUE(WaitUntil([&] { return box->GetValue() == text; }, std::chrono::seconds(5))) << text;
        };
        // The blank of the row that a key in the list of correct answers moves to.
        const auto chooseBlank = [&](int key, int row) {
            keys.Char('a', wxMOD_ALT);  // 正解(&A)
            ASSERT_TRUE(WaitUntil([&] { return FocusedControl(wizard) == "correct list"; }, std::chrono::seconds(5)));
            keys.Char(key);
            ASSERT_TRUE(WaitUntil([&] { return correct->GetSelection() == row; }, std::chrono::seconds(5))) << row;
            keys.Char('b', wxMOD_ALT);  // 解答候補(&B)
            ASSERT_TRUE(WaitUntil([&] { return FocusedControl(wizard) == "candidate box"; }, std::chrono::seconds(5)));
        };

        ASSERT_NO_FATAL_FAILURE(type("pink"));
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return candidates->GetCount() == 2; }, std::chrono::seconds(5)));
        firstRows = Rows(candidates);
        boxAfterAdd = Utf8Of(box->GetValue());

        ASSERT_NO_FATAL_FAILURE(type("grey"));  // typed, not added
        ASSERT_NO_FATAL_FAILURE(chooseBlank(WXK_DOWN, 1));
        boxAfterChoice = Utf8Of(box->GetValue());

        keys.Char(WXK_RETURN);
        ASSERT_NO_FATAL_FAILURE(type("navy"));
        secondRowsAfterEmptyReturn = Rows(candidates);
        pageAfterEmptyReturn = wizard.GetPageIndex();
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return candidates->GetCount() == 2; }, std::chrono::seconds(5)));
        secondRows = Rows(candidates);
        boxAfterSecondAdd = Utf8Of(box->GetValue());

        ASSERT_NO_FATAL_FAILURE(chooseBlank(WXK_UP, 0));
        firstRowsAtTheEnd = Rows(candidates);
    });
    EXPECT_EQ(status, 0);
    const std::vector<std::string> red = {"*red", "pink"};
    EXPECT_EQ(firstRows, red);
    EXPECT_EQ(boxAfterAdd, "");
    EXPECT_EQ(boxAfterChoice, "");
    EXPECT_EQ(secondRowsAfterEmptyReturn, std::vector<std::string>{"*blue"});
    EXPECT_EQ(pageAfterEmptyReturn, 3);
    EXPECT_EQ(secondRows, (std::vector<std::string>{"*blue", "navy"}));
    EXPECT_EQ(boxAfterSecondAdd, "");
    EXPECT_EQ(firstRowsAtTheEnd, red);
}

/// Clicks the wizard's Back at the display and waits for the page before; false when it did not
/// come.
bool ClickBack(CWizardFrameDlg& wizard) {
    const int page = wizard.GetPageIndex();
    const wxRect back = wizard.GetBackButton()->GetScreenRect();
    testing::FakeClickAt(back.GetPosition() + back.GetSize() / 2);
    return WaitUntil([&] { return wizard.GetPageIndex() == page - 1; }, std::chrono::seconds(5));
}

// On the composition page of the new-document wizard under a window manager, the item list's row
// the keys stand on is added once by Space, as a double click adds it, and never by Return:
// Return alone added the row, and Space then Return added it twice. Return and the keypad's
// Enter turn the page instead, as from a box (they turned none: the keys stayed on the list, and
// only Space did anything there); Back brings the keys to the list again.
TEST(NewDocWizard, SpaceOnTheItemListAddsTheRowOnceAndReturnAddsNothing) {
    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> counts;
    bool rowChosen = false;
    int page = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        bool done = false;
        driver.script = [&](wxDialog* dialog) {
            auto* wizard = dynamic_cast<CNewDocWizardDlg*>(dialog);
            ASSERT_NE(wizard, nullptr);
            WaitUntil([&] { return wizard->IsActive(); });
            Press(wizard->GetNextButton());
            CCompositionLists& lists = wizard->GetCompositionLists();
            wxListBox* items = lists.GetItemList();
            wxUIActionSimulator keys;
            items->SetFocus();
            WaitUntil([&] { return wxWindow::FindFocus() == items; }, std::chrono::seconds(5));
            // The keys on a row that may be added (the answer is in the composition already).
            keys.Char(WXK_HOME);
            for (unsigned row = 0; row < items->GetCount() && !lists.GetAddButton()->IsEnabled(); ++row) {
                WaitUntil([&] { return lists.GetAddButton()->IsEnabled(); }, std::chrono::seconds(1));
                if (!lists.GetAddButton()->IsEnabled()) keys.Char(WXK_DOWN);
            }
            rowChosen = lists.GetAddButton()->IsEnabled();
            const auto count = [&](const char* after) {
                RunEventsFor(500);
                std::string note = std::string(after) + ": " + std::to_string(lists.GetComposition()->GetCount());
                if (wizard->GetPageIndex() != 1) {
                    note += ", page " + std::to_string(wizard->GetPageIndex() + 1);
                    if (!ClickBack(*wizard) ||
                        !WaitUntil([&] { return wxWindow::FindFocus() == items; }, std::chrono::seconds(5))) {
                        note += ", not back on the list";
                    }
                }
                counts.push_back(note);
            };
            count("before");
            for (const int key : {WXK_RETURN, WXK_SPACE, WXK_RETURN, WXK_NUMPAD_ENTER}) {
                keys.Char(key);
                count(key == WXK_SPACE ? "space" : key == WXK_RETURN ? "return" : "enter");
            }
            // A double click on the row adds it once, as before.
            wxArrayInt selected;
            items->GetSelections(selected);
            for (int y = 0; !selected.empty() && y < items->GetClientSize().y; y += 2) {
                if (items->HitTest(wxPoint(10, y)) != selected[0]) continue;
                keys.MouseMove(items->ClientToScreen(wxPoint(10, y + 2)));
                RunEventsFor(200);
                keys.MouseDblClick();
                break;
            }
            count("double click");
            page = wizard->GetPageIndex();
            wizard->EndModal(wxID_CANCEL);
            done = true;
        };
        SendMenuCommand(*app.GetMainFrame(), ID_FILE_NEW_WIZARD);
        WaitUntil([&] { return done; });
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(windowManager.Running());
    EXPECT_TRUE(rowChosen);
    EXPECT_EQ(counts, (std::vector<std::string>{"before: 4", "return: 4, page 3", "space: 5", "return: 5, page 3",
                                                 "enter: 5, page 3", "double click: 6"}));
    EXPECT_EQ(page, 1);
    EXPECT_EQ(driver.messages, std::vector<std::string>{});
}

// The composition page of the new-document wizard under a window manager, with real keys: Return
// presses the focused button (>> adds the item list's row, as Space does; すべて削除 empties the
// composition) and turns the page from either list, as 次へ does, adding nothing. (Return turned no
// page there and did nothing at all in the lists.) On the answers page after it, whose controls
// ask for no page turn, Return in the count box leaves the page where it is.
TEST(NewDocWizard, ReturnOnTheCompositionPagePressesTheFocusedButtonElseTurnsThePage) {
    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> seen;
    bool rowChosen = false;
    int pageAfterReturnInCountBox = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        bool done = false;
        driver.script = [&](wxDialog* dialog) {
            auto* wizard = dynamic_cast<CNewDocWizardDlg*>(dialog);
            ASSERT_NE(wizard, nullptr);
            WaitUntil([&] { return wizard->IsActive(); });
            CCompositionLists& lists = wizard->GetCompositionLists();
            wxListBox* items = lists.GetItemList();
            // Return on the first page's Next, which has the keys there.
            testing::FakeKeys({testing::KEY_RETURN});
            ASSERT_TRUE(WaitUntil([&] { return wizard->GetPageIndex() == 1 && wxWindow::FindFocus() == items; },
                                  std::chrono::seconds(5)));
            // The keys on a row of the item list that may be added.
            constexpr unsigned long KEY_HOME = 0xff50;
            testing::FakeKeys({KEY_HOME});
            for (unsigned row = 0; row < items->GetCount() && !lists.GetAddButton()->IsEnabled(); ++row) {
                WaitUntil([&] { return lists.GetAddButton()->IsEnabled(); }, std::chrono::seconds(1));
                if (!lists.GetAddButton()->IsEnabled()) testing::FakeKeys({testing::KEY_DOWN});
            }
            rowChosen = lists.GetAddButton()->IsEnabled();
            struct Case {
                const char* what;
                wxWindow* control;
            };
            const std::vector<Case> cases = {{"item list", items},
                                             {">>", lists.GetAddButton()},
                                             {"composition", lists.GetComposition()},
                                             {"delete all", lists.GetDeleteAllButton()}};
            for (const Case& c : cases) {
                c.control->SetFocus();
                if (!WaitUntil([&] { return wxWindow::FindFocus() == c.control && wizard->IsActive(); },
                               std::chrono::seconds(5))) {
                    seen.push_back(std::string(c.what) + ": no keys there");
                    continue;
                }
                const unsigned rows = lists.GetComposition()->GetCount();
                testing::FakeKeys({testing::KEY_RETURN});
                WaitUntil([&] { return wizard->GetPageIndex() != 1 || lists.GetComposition()->GetCount() != rows; },
                          std::chrono::seconds(5));
                RunEventsFor(300);
                const int now = static_cast<int>(lists.GetComposition()->GetCount());
                seen.push_back(std::string(c.what) + ": page " + std::to_string(wizard->GetPageIndex() + 1) +
                               ", rows " + std::to_string(now - static_cast<int>(rows)));
                if (wizard->GetPageIndex() == 2) {
                    // Return in the answers page's count box turns no page.
                    CNumberEdit* count = wizard->GetAnswerPage()->GetCountEdit();
                    count->SetFocus();
                    if (WaitUntil([&] { return wxWindow::FindFocus() == count; }, std::chrono::seconds(5))) {
                        testing::FakeKeys({testing::KEY_RETURN});
                        RunEventsFor(500);
                        pageAfterReturnInCountBox = wizard->GetPageIndex();
                    }
                    if (!ClickBack(*wizard)) seen.push_back("not back on the composition page");
                }
            }
            wizard->EndModal(wxID_CANCEL);
            done = true;
        };
        SendMenuCommand(*app.GetMainFrame(), ID_FILE_NEW_WIZARD);
        WaitUntil([&] { return done; });
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(windowManager.Running());
    EXPECT_TRUE(rowChosen);
    EXPECT_EQ(seen, (std::vector<std::string>{"item list: page 3, rows 0", ">>: page 2, rows 1",
                                               "composition: page 3, rows 0", "delete all: page 2, rows -5"}));
    EXPECT_EQ(pageAfterReturnInCountBox, 2);
    EXPECT_EQ(driver.messages, std::vector<std::string>{});
}

// 問題の構成 under a window manager, with real clicks and keys: 図 clicked in the item list and
// added by Space, then Return, and Return on a row only selected. Return neither adds a row nor
// presses OK (the toolkit's list pressed the default button after taking Return, so the dialog
// closed as OK and stored the composition as every question's default); Cancel then leaves the
// defaults as they were.
TEST(QuestionCompose, ReturnInTheItemListAddsNothingAndLeavesTheDialogOpen) {
    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> steps;
    std::vector<int> defaultsBefore, defaultsAfter;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        for (int i = 0; i < state.m_nDefaultItemCount; ++i) defaultsBefore.push_back(state.m_defaultItemKinds[i]);
        driver.script = [&](wxDialog* dialog) {
            auto* compose = dynamic_cast<CQuestionComposeDlg*>(dialog);
            ASSERT_NE(compose, nullptr);
            WaitUntil([&] { return compose->IsActive(); });
            CCompositionLists& lists = compose->GetLists();
            wxListBox* items = lists.GetItemList();
            const int figure = items->FindString(WxLiteral(u8"図"));
            ASSERT_NE(figure, wxNOT_FOUND);
            wxUIActionSimulator keys;
            const auto note = [&](const char* step) {
                RunEventsFor(700);
                steps.push_back(std::string(step) + ": " + std::to_string(lists.GetComposition()->GetCount()) +
                                (compose->IsModal() && compose->IsShown() ? " open" : " closed"));
            };
            note("before");
            if (!testing::ClickListRow(*items, figure)) {
                ADD_FAILURE() << "the click did not select 図";
                return;
            }
            keys.Char(WXK_SPACE);
            note("space");
            keys.Char(WXK_RETURN);
            note("return after space");
            // Another row, clicked and only selected.
            if (testing::ClickListRow(*items, figure == 0 ? 1 : 0)) {
                keys.Char(WXK_RETURN);
                note("return on a selected row");
                keys.Char(WXK_NUMPAD_ENTER);
                note("keypad enter");
            }
            if (compose->IsModal()) compose->EndModal(wxID_CANCEL);
        };
        SendMenuCommand(frame, ID_OPTIONS_QUESTION_LAYOUT);
        for (int i = 0; i < state.m_nDefaultItemCount; ++i) defaultsAfter.push_back(state.m_defaultItemKinds[i]);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(windowManager.Running());
    EXPECT_EQ(steps, (std::vector<std::string>{"before: 4 open", "space: 5 open", "return after space: 5 open",
                                                "return on a selected row: 5 open", "keypad enter: 5 open"}));
    EXPECT_EQ(defaultsAfter, defaultsBefore);
    EXPECT_EQ(driver.messages, std::vector<std::string>{});
}

// The new-document wizard's page 3 under a window manager: "選択(&B)" and the frame's
// "< 戻る(&B)" show one letter. Alt+B chooses 選択 and takes the keys there every time, from the
// page's controls and from the frame's buttons, so that Return after it turns no page (the
// toolkit took turns between the two: the first Alt+B went to Back, and Return went back a
// page). On the composition page, where no choice shows B, Alt+B is Back's.
TEST(NewDocWizard, AltBOnTheAnswerPageChoosesTheChoiceFormEveryTime) {
    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogDriver driver;
    std::vector<std::string> reached;
    int pageAfterReturn = -1, pageAfterLetterOnPage2 = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        bool done = false;
        driver.script = [&](wxDialog* dialog) {
            auto* wizard = dynamic_cast<CNewDocWizardDlg*>(dialog);
            ASSERT_NE(wizard, nullptr);
            WaitUntil([&] { return wizard->IsActive(); });
            Press(wizard->GetNextButton());
            Press(wizard->GetNextButton());
            CNewDocAnswerPage* answers = wizard->GetAnswerPage();
            wxRadioButton* choice = answers->GetFormButton(1);
            WaitUntil([&] { return wizard->GetPageIndex() == 2 && answers->IsShownOnScreen(); });
            wxUIActionSimulator keys;
            for (wxWindow* start : std::vector<wxWindow*>{answers->GetFormButton(0), wizard->GetNextButton(),
                                                          answers->GetCountEdit(), wizard->GetBackButton(),
                                                          answers->GetFormButton(2), choice}) {
                // From elsewhere each time: another form chosen first, the keys at start.
                Tick(answers->GetFormButton(3));
                start->SetFocus();
                WaitUntil([&] { return wxWindow::FindFocus() == start; }, std::chrono::seconds(5));
                keys.Char('b', wxMOD_ALT);
                WaitUntil([&] { return wxWindow::FindFocus() == choice && choice->GetValue(); }, std::chrono::seconds(2));
                RunEventsFor(100);
                reached.push_back(std::to_string(wizard->GetPageIndex() + 1) + ": " +
                                  (wxWindow::FindFocus() == choice ? "choice" : "elsewhere") +
                                  (choice->GetValue() && answers->m_nAnswerForm == 1 ? ", chosen" : ", not chosen"));
            }
            keys.Char(WXK_RETURN);
            RunEventsFor(500);
            pageAfterReturn = wizard->GetPageIndex();
            Press(wizard->GetBackButton());
            WaitUntil([&] { return wizard->GetPageIndex() == 1; }, std::chrono::seconds(5));
            keys.Char('b', wxMOD_ALT);
            WaitUntil([&] { return wizard->GetPageIndex() == 0; }, std::chrono::seconds(5));
            pageAfterLetterOnPage2 = wizard->GetPageIndex();
            wizard->EndModal(wxID_CANCEL);
            done = true;
        };
        SendMenuCommand(*app.GetMainFrame(), ID_FILE_NEW_WIZARD);
        WaitUntil([&] { return done; });
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(windowManager.Running());
    EXPECT_EQ(reached, std::vector<std::string>(6, "3: choice, chosen"));
    EXPECT_EQ(pageAfterReturn, 2);
    EXPECT_EQ(pageAfterLetterOnPage2, 0);
    EXPECT_EQ(driver.messages, std::vector<std::string>{});
}

}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
