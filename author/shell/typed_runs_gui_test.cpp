// Keys typed as one run at a typist's pace, from the moment the command is given, with no wait
// for the program between them, in the running program under a virtual display with a window
// manager, on a material whose page takes a while to load: each key acts on what the author sees
// at that key. The tree's edit keys act on the item selected, in their order, while pages load;
// a Tab after an arrow key or a click on a row lands in the new item's form, and a word the input
// method converts after it arrives there whole, under ibus and uim; a word
// about the text takes none of the letters typed on; a name whose edit ends as a question of the
// save takes the focus is in the file saved. Each case runs the program once, in a process of its
// own.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "constants/kx_constants.h"
#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "gui/input_method_test_support.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FluentTypist;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::RowPoint;
using testing::Settle;
using testing::TreeTakesKeysAt;
using testing::WaitUntil;
using testing::WITH_CONTROL;

constexpr unsigned long KEY_DELETE = 0xffff;
constexpr int kComments = 800;

/// The text of comment number (from 1): its number first, about 12 KB in all.
std::string CommentText(int number) {
    std::string text = "Comment " + std::to_string(number) + ":";
    while (text.size() < 12000) text += " The quick brown fox jumps over the lazy dog.";
    return text;
}

/// Writes a material of kComments comments after the Root, each with its CommentText: a page of
/// some 10 MB, which takes most of a second to load on a quiet machine.
fs::path WriteComments(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, std::vector<testing::NodeSpec>(kComments, {ITEM_COMMENT, 1, ""}),
                                    [](CKXAuthorDoc& doc) {
                                        doc.m_items.front().Expanded = 1;  // Down from the Root goes to 解説1
                                        for (int i = 0; i < kComments; ++i) {
                                            CommentRecord comment;
                                            doc.GetCommentRecord(i, comment);
                                            comment.Text = CommentText(i + 1);
                                            doc.SetCommentRecord(i, comment);
                                        }
                                    });
    return path;
}

/// The texts of the material's comments, in the tree's order.
std::vector<std::string> CommentTexts(CKXAuthorDoc& doc) {
    std::vector<std::string> texts;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind != ITEM_COMMENT) continue;
        CommentRecord comment;
        doc.GetCommentRecord(node.RecordIndex, comment);
        texts.push_back(comment.Text);
    }
    return texts;
}

/// The first words of text, which tell a comment of CommentText.
std::string Head(const std::string& text) { return text.substr(0, text.find(':')); }

/// The heads of the comments, in the tree's order.
std::vector<std::string> CommentHeads(CKXAuthorDoc& doc) {
    std::vector<std::string> heads;
    for (const std::string& text : CommentTexts(doc)) heads.push_back(Head(text));
    return heads;
}

/// What after holds that before did not: the part between the two texts' common start and
/// their common end.
std::string Gained(const std::string& before, const std::string& after) {
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    std::size_t end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
        ++end;
    }
    return after.size() < before.size() ? "" : after.substr(start, after.size() - start - end);
}

/// Waits, reading nothing meanwhile, until typist has typed every key.
void WaitUntilTyped(FluentTypist& typist) {
    while (!typist.Done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

/// Types keys at interval as one run (the program reading them as they come) and waits until
/// the notice that comes of them shows in the main window: its text goes to told ("(no notice)"
/// when none came); the author then closes it.
void TypeAndReadTheNotice(CMainFrame& frame, const std::vector<unsigned long>& keys, unsigned interval,
                          std::vector<std::string>& told) {
    std::optional<FluentTypist> typist;
    typist.emplace(keys, interval);
    WaitUntil([&] { return typist->Done(); }, std::chrono::seconds(30));
    typist.reset();
    std::string notice;
    WaitUntil([&] {
        notice = testing::NoticeShownIn(frame);
        return !notice.empty();
    }, std::chrono::seconds(10));
    told.push_back(notice.empty() ? "(no notice)" : notice);
    if (!notice.empty()) testing::CloseNoticeIn(frame);
}

/// The names of the items after the Root in the material file at path, in the tree's order.
std::vector<std::string> ItemNamesIn(const fs::path& path) {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host);
    CKXAuthorDoc doc(app);
    std::vector<std::string> names;
    if (!ReadDocumentFile(doc, PathText(path)).Ok()) return {"(not read)"};
    for (auto node = std::next(doc.m_items.begin()); node != doc.m_items.end(); ++node) names.push_back(node->Name.str());
    return names;
}

class TypedRuns : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// In a material of 800 comments of 12 KB, with 解説1 copied before, the keys in the tree and each
// run typed at 30 and at 150 ms a key: Down and Ctrl+C, then Ctrl+V, pastes a copy of the item
// Down came to; three pastes paste three copies and three undos take them back; Down and Delete
// (the question answered yes) take out the item Down came to. (While each change's page loaded the
// edit keys were dropped without a sound: the paste gave a copy of 解説1, undos and deletes were
// lost.)
TEST_F(TypedRuns, TheTreesEditKeysActOnTheItemSelectedWhilePagesLoad) {
    const fs::path document = WriteComments(run.documents / "comments.kxa");
    testing::MessageRecorder messages;
    messages.answer = wxID_YES;
    std::vector<std::string> seen, expected;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CLeftView& tree = *frame.GetLeftView();
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        {
            FluentTypist copy({WITH_CONTROL | 'c'}, 30);
        }
        Settle(frame);
        const auto typeAndSettle = [&](const std::vector<unsigned long>& keys, unsigned interval,
                                       const std::function<bool()>& done) {
            {
                FluentTypist typist(keys, interval);
            }
            WaitUntil(done, std::chrono::seconds(30));
            Settle(frame);
        };
        int at = 3;
        for (const unsigned interval : {30u, 150u}) {
            const std::string pace = std::to_string(interval) + " ms: ";
            if (!TreeTakesKeysAt(frame, at)) return;
            // Down, Ctrl+C, and then Ctrl+V: a copy of the item below.
            std::vector<std::string> before = CommentHeads(doc);
            typeAndSettle({testing::KEY_DOWN, WITH_CONTROL | 'c'}, interval, [] { return true; });
            typeAndSettle({WITH_CONTROL | 'v'}, interval, [&] { return CommentHeads(doc).size() > before.size(); });
            std::vector<std::string> after = CommentHeads(doc);
            const std::string copied = before[static_cast<std::size_t>(at)];  // the comment of the row below
            expected.push_back(pace + "pasted a copy of " + copied);
            std::string pasted = "nothing pasted";
            if (after.size() == before.size() + 1) {
                for (std::size_t i = 0; i < after.size(); ++i) {
                    if (i >= before.size() || after[i] != before[i]) {
                        pasted = "pasted a copy of " + after[i];
                        break;
                    }
                }
            } else {
                pasted = std::to_string(after.size() - before.size()) + " pasted";
            }
            seen.push_back(pace + pasted);
            // Three pastes as one run, and three undos as one run.
            before = CommentHeads(doc);
            typeAndSettle({WITH_CONTROL | 'v', WITH_CONTROL | 'v', WITH_CONTROL | 'v'}, interval,
                          [&] { return CommentHeads(doc).size() >= before.size() + 3; });
            const std::size_t pastes = CommentHeads(doc).size() - before.size();
            typeAndSettle({WITH_CONTROL | 'z', WITH_CONTROL | 'z', WITH_CONTROL | 'z'}, interval,
                          [&] { return CommentHeads(doc) == before; });
            expected.push_back(pace + "3 pasted, all undone");
            seen.push_back(pace + std::to_string(pastes) + " pasted, " +
                           (CommentHeads(doc) == before ? "all undone"
                                                        : std::to_string(CommentHeads(doc).size() - before.size()) +
                                                              " left"));
            // Down and Delete: the item Down came to goes.
            before = CommentHeads(doc);
            const int down = SelectedIndex(tree) + 1;
            const std::string doomed = before[static_cast<std::size_t>(down - 1)];
            typeAndSettle({testing::KEY_DOWN, KEY_DELETE}, interval,
                          [&] { return CommentHeads(doc).size() < before.size(); });
            after = CommentHeads(doc);
            std::string gone = "nothing deleted";
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (i >= after.size() || after[i] != before[i]) {
                    gone = "deleted " + before[i];
                    break;
                }
            }
            expected.push_back(pace + "deleted " + doomed);
            seen.push_back(pace + gone);
            at += 10;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(seen, expected);
}

/// Down, Tab, End and "nihongo" converted with Space and committed with Return by method, typed
/// as one run at 30 and at 150 ms a key, from the Root's row to 解説1 and from 解説1 to 解説2, and
/// a click on a row with Tab, End and the word at once after it, also while the program is too
/// busy to read them as they come, with busy loops beside it (on a busy machine): in each round
/// where the selection moved, where the keys are and what the new item's text gained.
std::vector<std::string> WordsTypedIntoTheNextItemsForm(ProgramRun& run, testing::InputMethod method,
                                                        std::vector<std::string>& expected) {
    const testing::ScopedInputMethod typing(method);
    if (!typing.Ready()) return {"(no input method: " + typing.Failure() + ")"};
    const fs::path document = WriteComments(run.documents / "comments.kxa");
    testing::MessageRecorder messages;
    struct Round {
        int from;
        bool click;  // a click on the row below, not Down
        unsigned interval;
        bool busy;  // the program reads nothing while the keys are typed, as on a busy machine
    };
    const std::vector<Round> rounds = {{0, false, 30, false}, {1, false, 30, false}, {0, false, 150, false},
                                       {1, false, 150, false}, {4, true, 30, false},  {7, true, 150, false},
                                       {0, false, 30, true},  {2, false, 150, true},  {10, true, 30, true}};
    const std::string word = "日本語";
    std::vector<std::string> seen;
    const testing::BusyLoops loops(3);
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        for (const Round& round : rounds) {
            const int target = round.from + 1;
            expected.push_back(std::to_string(target) + ": " + word + " in the text, keys there");
            if (!TreeTakesKeysAt(frame, round.from)) {
                seen.push_back(std::to_string(target) + ": no keys in the tree");
                continue;
            }
            // The item's text before, which gains the word where End put the caret (the end of the
            // text view's first line).
            const std::string before =
                ToWx(CommentTexts(*app.GetDocument()).at(static_cast<std::size_t>(target - 1))).utf8_string();
            std::vector<unsigned long> keys = {testing::KEY_TAB, testing::KEY_END};
            const std::vector<unsigned long> romaji = testing::KeySymbolsOf("nihongo");
            keys.insert(keys.end(), romaji.begin(), romaji.end());
            keys.insert(keys.end(), {testing::KEY_SPACE, testing::KEY_RETURN});
            std::optional<FluentTypist> typist;
            if (round.click) {
                testing::FakeClickAt(RowPoint(tree, target));
            } else {
                keys.insert(keys.begin(), testing::KEY_DOWN);
            }
            typist.emplace(keys, round.interval);
            // The program busy meanwhile: it reads the keys all at once afterwards, as it reads
            // them on a loaded machine, with no idle time of its own between the arrow and the Tab.
            if (round.busy) WaitUntilTyped(*typist);
            wxTextCtrl* box = nullptr;
            const auto boxOf = [&] {
                const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(*frame.GetFormView());
                return boxes.empty() ? nullptr : boxes.front();
            };
            WaitUntil([&] {
                box = boxOf();
                return typist->Done() && box != nullptr && Gained(before, box->GetValue().utf8_string()) == word;
            }, std::chrono::seconds(30));
            typist.reset();
            Settle(frame);
            box = boxOf();
            std::string where = std::to_string(SelectedIndex(tree)) + ": ";
            if (box == nullptr) {
                where += "no text box";
            } else {
                const std::string gained = Gained(before, box->GetValue().utf8_string());
                where += gained == word ? word + " in the text" : "the text gained \"" + gained + "\"";
                where += testing::FocusIn(box) ? ", keys there" : ", keys elsewhere";
            }
            seen.push_back(where);
            app.GetDocument()->SetModifiedFlag(false);
        }
    });
    if (status != 0) seen.push_back("(the program ended with " + std::to_string(status) + ")");
    return seen;
}

// The word typed after Down (or a click) and Tab lands whole in the new item's text, under the
// method that reads the keys in the box and under the one that reads them ahead of the program.
// (The form put in its pane at the arrow had no place in the toolkit's order of the keys until
// the program was next idle: a Tab read before that went past it into the preview's page, and
// every letter after it was lost. Later the program stepped the conversion's keys itself, before
// the input method saw them, and the word was lost.)
TEST_F(TypedRuns, AWordTypedAtOnceAfterAnArrowOrAClickLandsWholeInTheNewItemsFormUnderUim) {
    std::vector<std::string> expected;
    const std::vector<std::string> seen = WordsTypedIntoTheNextItemsForm(run, testing::InputMethod::Uim, expected);
    EXPECT_EQ(seen, expected);
}

// The same under ibus, which reads each key ahead of every window and hands back later the keys
// it does not take. (The letters typed while the next item's form was put in place reached ibus
// while the tree still had the keys, before the Tab handed back moved them into the form, and the
// tree's own input context took them: the word lost its start (意本語, 語) or all of it.)
TEST_F(TypedRuns, AWordTypedAtOnceAfterAnArrowOrAClickLandsWholeInTheNewItemsFormUnderIbus) {
    std::vector<std::string> expected;
    const std::vector<std::string> seen = WordsTypedIntoTheNextItemsForm(run, testing::InputMethod::Ibus, expected);
    EXPECT_EQ(seen, expected);
}

// A dead acute and e typed into a question's text (a character code page 932 cannot hold, which
// the text keeps as '?') with letters typed on at once, at 30 and at 150 ms a key: the letters
// go on into the text, and the notice in the main window that tells of the '?' names the
// character; no box comes. (A box came up at the character and took the letters typed after
// it; later, once the typing rested.)
TEST_F(TypedRuns, LettersTypedOnAfterACharacterTheProgramCannotKeepGoIntoTheText) {
    const fs::path document = run.documents / "question.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}}, [](CKXAuthorDoc& doc) {
        doc.m_items.front().Expanded = 1;
        SentenceRecord sentence;
        doc.GetSentenceRecord(0, sentence);
        sentence.Text = "Start";
        doc.SetSentenceRecord(0, sentence);
    });
    testing::DialogScript dialogs;
    std::vector<std::string> texts, told;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::ScopedDeadKeys dead;
        ready = dead.Mapped();
        for (const unsigned interval : {30u, 150u}) {
            if (!ready || !TreeTakesKeysAt(frame, 2)) {
                ready = false;
                return;
            }
            const std::string letters = "xyz" + std::to_string(interval) + "Jumps";
            std::vector<unsigned long> keys = {testing::KEY_TAB, testing::KEY_END, testing::KEY_DEAD_ACUTE, 'e'};
            const std::vector<unsigned long> text = testing::KeySymbolsOf(letters);
            keys.insert(keys.end(), text.begin(), text.end());
            TypeAndReadTheNotice(frame, keys, interval, told);
            Settle(frame);
            const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(*frame.GetFormView());
            texts.push_back(boxes.empty() ? "(no text box)" : boxes.front()->GetValue().utf8_string());
            app.GetDocument()->SetModifiedFlag(false);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(texts, (std::vector<std::string>{"Start?xyz30Jumps", "Start?xyz30Jumps?xyz150Jumps"}));
    const std::string message = "次の文字は Kexomind Author で扱えないため、「?」に置き換えました:\n問題文: 「é」(U+00E9)";
    EXPECT_EQ(told, (std::vector<std::string>{message, message}));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// A sentence's text typed with a dead acute and e (kept as '?'), the notice of it closed by a
// real click on its close button, and letters typed on at once at 30 ms a key: the letters go on
// into the text, where the keys were before the click. (The close button took the keys at the
// click and went with the bar, and the window was left with the keys nowhere: every letter typed
// after the click was lost.)
TEST_F(TypedRuns, LettersTypedOnAfterTheNoticeIsClosedByAClickGoIntoTheText) {
    const fs::path document = run.documents / "question.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}}, [](CKXAuthorDoc& doc) {
        doc.m_items.front().Expanded = 1;
        SentenceRecord sentence;
        doc.GetSentenceRecord(0, sentence);
        sentence.Text = "Start";
        doc.SetSentenceRecord(0, sentence);
    });
    testing::DialogScript dialogs;
    std::vector<std::string> told;
    std::string text = "(no text box)";
    bool ready = false, closed = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::ScopedDeadKeys dead;
        ready = dead.Mapped() && TreeTakesKeysAt(frame, 2);
        if (!ready) return;
        {
            FluentTypist typist({testing::KEY_TAB, testing::KEY_END, testing::KEY_DEAD_ACUTE, 'e'}, 30);
            WaitUntil([&] { return typist.Done() && !testing::NoticeShownIn(frame).empty(); }, std::chrono::seconds(30));
        }
        told.push_back(testing::NoticeShownIn(frame));
        closed = testing::CloseNoticeIn(frame);
        const std::string letters = "xyz Jumps";
        const auto box = [&]() -> wxTextCtrl* {
            const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(*frame.GetFormView());
            return boxes.empty() ? nullptr : boxes.front();
        };
        {
            FluentTypist typist(testing::KeySymbolsOf(letters), 30);
            WaitUntil([&] { return typist.Done() && box() != nullptr && box()->GetValue().utf8_string().ends_with(letters); },
                      std::chrono::seconds(10));
        }
        Settle(frame);
        if (wxTextCtrl* shown = box()) text = shown->GetValue().utf8_string();
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "no dead key could be made, or the tree never had the keys";
    EXPECT_EQ(told, std::vector<std::string>{"次の文字は Kexomind Author で扱えないため、「?」に置き換えました:\n問題文: 「é」(U+00E9)"});
    EXPECT_TRUE(closed);
    EXPECT_EQ(text, "Start?xyz Jumps");
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// "Café" typed into the material's name (教材名) with é by a dead key, a pause of 2.7 s as a
// typist thinking, then letters typed on at 30 ms a key: every letter after the pause goes into
// the name, the notice in the main window tells of the '?', and no box comes. (A box came once
// the author had rested 2 s, and every letter typed after the pause went into it.)
TEST_F(TypedRuns, LettersTypedOnAfterAPauseAfterACharacterTheProgramCannotKeepGoIntoTheText) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}}, [](CKXAuthorDoc& doc) {
        doc.m_items.front().Name = "Quiz";
        doc.m_items.front().NamedByUser = 1;
    });
    const std::string letters = "xyz Jumps over the lazy dog";
    std::optional<FluentTypist> after;
    // A box shown for real under the typing keeps what the author types until the typing ends.
    std::vector<std::string> boxes;
    testing::DialogScript dialogs;
    dialogs.script = [&](wxDialog& box) {
        auto* message = dynamic_cast<wxMessageDialog*>(&box);
        boxes.push_back(message != nullptr ? message->GetMessage().utf8_string() : box.GetTitle().utf8_string());
        WaitUntil([&] { return after && after->Done(); }, std::chrono::seconds(30));
        testing::AnswerOk(box);
    };
    bool ready = false;
    std::string name = "(no name box)", notice;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::ScopedDeadKeys dead;
        ready = dead.Mapped() && TreeTakesKeysAt(frame, 0);
        if (!ready) return;
        const auto nameBox = [&] { return dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003)); };
        {
            FluentTypist before({testing::KEY_TAB, testing::KEY_END, 'C', 'a', 'f', testing::KEY_DEAD_ACUTE, 'e'}, 30);
            WaitUntil([&] { return before.Done() && nameBox() != nullptr && nameBox()->GetValue() == "QuizCaf?"; },
                      std::chrono::seconds(30));
        }
        // The author rests 2.7 s and types on; the program reads the keys as they come.
        after.emplace(testing::KeySymbolsOf(letters), 30, testing::TypeWhen{testing::DisplayWindowIdOf(frame), "", 2700});
        WaitUntil([&] {
            return after->Done() && nameBox() != nullptr && nameBox()->GetValue().utf8_string().find(letters) != std::string::npos;
        }, std::chrono::seconds(30));
        after.reset();
        Settle(frame);
        if (wxTextCtrl* box = nameBox()) name = box->GetValue().utf8_string();
        notice = testing::NoticeShownIn(frame);
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "no dead key could be made, or the tree never had the keys";
    EXPECT_EQ(name, "QuizCaf?" + letters);
    EXPECT_EQ(notice, "次の文字は Kexomind Author で扱えないため、「?」に置き換えました:\nQuizCaf の 教材名: 「é」(U+00E9)");
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// An item's name typed in the tree with a dead acute and e (a character code page 932 cannot
// hold, kept as '?'), ended with Return, and Down typed on at once, at 30 and at 150 ms a key:
// the arrows go on to the tree, and the notice in the main window tells of the '?'; no box
// comes. (A box came up as the name was taken and took the arrows typed after the Return.)
TEST_F(TypedRuns, ArrowsTypedOnAfterANameTheProgramCannotKeepMoveInTheTree) {
    const fs::path document = run.documents / "units.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "One"}, {ITEM_UNIT, 1, "Two"}, {ITEM_UNIT, 1, "Three"},
                                               {ITEM_UNIT, 1, "Four"}, {ITEM_UNIT, 1, "Five"}});
    testing::DialogScript dialogs;
    std::vector<std::string> names, told;
    std::vector<int> selected;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        testing::ScopedDeadKeys dead;
        ready = dead.Mapped();
        for (const auto& [interval, row] : {std::pair{30u, 1}, std::pair{150u, 3}}) {
            if (!ready || !TreeTakesKeysAt(frame, row)) {
                ready = false;
                return;
            }
            // The author asks for the name's edit (名前の変更) and sees it open.
            testing::RunMenuCommand(tree, ID_TREE_RENAME);
            if (!WaitUntil([&] {
                    wxTextCtrl* edit = tree.GetEditControl();
                    return edit != nullptr && testing::FocusIn(edit);
                })) {
                ready = false;
                return;
            }
            const std::vector<unsigned long> keys = {testing::KEY_END, testing::KEY_DEAD_ACUTE, 'e',
                                                     testing::KEY_RETURN, testing::KEY_DOWN};
            TypeAndReadTheNotice(frame, keys, interval, told);
            Settle(frame);
            const ItemPosition named = tree.FindNode(tree.TreeItemFromIndex(row));
            names.push_back(named.IsNode() ? named->Name.str() : "(no item)");
            int at = 0;
            while (at <= 5 && tree.TreeItemFromIndex(at) != tree.GetSelection()) ++at;
            selected.push_back(at);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(names, (std::vector<std::string>{"One?", "Three?"}));
    EXPECT_EQ(selected, (std::vector<int>{2, 4}));
    const std::string message = "次の文字は Kexomind Author で扱えないため、「?」に置き換えました:\n";
    EXPECT_EQ(told, (std::vector<std::string>{message + "One の 名前: 「é」(U+00E9)", message + "Three の 名前: 「é」(U+00E9)"}));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}


// A unit's name typed in the tree, and Ctrl+S typed on at once, while the material's file was
// saved by another program since it was opened: the question whether to save over that file takes
// the focus, the name's edit ends as it goes and renames the unit, and the author answers はい
// (Alt+Y). The file holds the new name, and the material is saved. (The save wrote the bytes it
// had made before its question, without the name, and took the material for saved: the name was
// lost at the close, which asked nothing.)
TEST_F(TypedRuns, ANameWhoseEditEndsAtTheSavesQuestionIsSaved) {
    const fs::path document = run.documents / "units.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "One"}, {ITEM_UNIT, 1, "Two"}});
    testing::DialogScript dialogs;
    std::vector<std::string> told;
    std::string named;
    bool ready = false;
    bool answered = false;
    bool modified = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        if (!TreeTakesKeysAt(frame, 1)) return;
        // Another program saves the file.
        std::ofstream(document, std::ios::app) << "saved by another program";
        testing::RunMenuCommand(tree, ID_TREE_RENAME);
        if (!WaitUntil([&] {
                wxTextCtrl* edit = tree.GetEditControl();
                return edit != nullptr && testing::FocusIn(edit);
            })) {
            return;
        }
        ready = true;
        dialogs.script = [&](wxDialog& box) {
            auto* message = dynamic_cast<wxMessageDialog*>(&box);
            told.push_back(message != nullptr ? message->GetMessage().utf8_string() : "(no message box)");
            // The author answers once the box is up with the keys.
            WaitUntil([&] {
                return gtk_window_is_active(GTK_WINDOW(box.GetHandle())) && ToolkitFocusWidget(box.GetHandle()) != nullptr;
            });
            answered = testing::FakeKeys({'y'}, true);
            if (!answered) testing::AnswerOk(box);
        };
        FluentTypist typist({testing::KEY_END, 'X', WITH_CONTROL | 's'}, 30);
        WaitUntilTyped(typist);
        WaitUntil([&] { return !told.empty(); }, std::chrono::seconds(30));
        Settle(frame);
        const ItemPosition unit = tree.FindNode(tree.TreeItemFromIndex(1));
        named = unit.IsNode() ? unit->Name.str() : "(no item)";
        modified = app.GetDocument()->IsModified();
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("ほかのプログラムで保存されています"), std::string::npos) << told[0];
    EXPECT_TRUE(answered);
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
    ASSERT_EQ(named, "OneX");
    EXPECT_FALSE(modified) << "the material was left unsaved";
    EXPECT_EQ(ItemNamesIn(document), (std::vector<std::string>{"OneX", "Two"}));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
