// The answer form's settings dialogs in the running program, driven through their own controls
// from the form's buttons: the correct orders of an order-choice answer, the combinations of a
// matching answer (at most ten), the click areas drawn on the question's JPEG figure, and a
// candidate's comment put together in the comment dialogs. The material is then written as a Web
// page, which the browser check beside this test answers (ctest: answer_dialogs_page_browser).
// A damaged or non-JPEG figure gives its message, never a crash.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include <algorithm>
#include <chrono>

#include "forms/answer_form_gui_test_support.h"
#include "gui/event_pump.h"
#include "forms/bitmap_scroll_view.h"
#include "forms/comment_compose_dialog.h"
#include "forms/comment_detail_dialog.h"
#include "forms/comment_setting_dialog.h"
#include "forms/form_gui_test_support.h"
#include "forms/matching_dialog.h"
#include "forms/order_choice_dialog.h"
#include "forms/point_area_dialog.h"
#include "forms/question_anser_form.h"
#include "pagegen/hostile_jpeg_test_support.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/screen_pixels_test_support.h"
#include "shell/screen_snapshot.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ChooseAnswerKind;
using testing::Click;
using testing::MakeProgramFolder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::Press;
using testing::ProgramRun;
using testing::RunMenuCommand;
using testing::ScriptedFileChoice;
using testing::ShowItemForm;
using testing::Type;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
std::string J(const char8_t* text) { return Cp932Literal(text); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }

/// Answers every modal dialog: message boxes are noted (UTF-8) and answered Yes or OK; the
/// answer dialogs run the test's script for their kind, whose answer closes them; any other
/// dialog (the output confirmation) is noted by its caption and answered Yes.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    std::vector<std::string> messages;
    std::function<int(COrderChoiceDlg&)> order;
    std::function<int(CMatchingDlg&)> matching;
    std::function<int(CPointAreaDlg&)> areas;
    std::function<int(CCommentSettingDlg&)> comments;
    std::function<int(CCommentComposeDlg&)> compose;
    std::function<int(CCommentDetailDlg&)> details;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            return (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
        }
        if (auto* d = dynamic_cast<COrderChoiceDlg*>(dialog)) return order ? order(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CMatchingDlg*>(dialog)) return matching ? matching(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CPointAreaDlg*>(dialog)) return areas ? areas(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CCommentSettingDlg*>(dialog)) return comments ? comments(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CCommentComposeDlg*>(dialog)) return compose ? compose(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CCommentDetailDlg*>(dialog)) return details ? details(*d) : wxID_CANCEL;
        messages.push_back("(" + Utf8(dialog->GetTitle()) + ")");
        return wxID_YES;  // the output confirmation
    }
    void Exit(wxDialog*) override {}
};

/// The dialog's OK pressed: its result, 0 when it refused to close.
int PressOk(wxDialog& dialog) {
    dialog.SetReturnCode(0);
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    event.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.GetEventHandler()->ProcessEvent(event);
    return dialog.GetReturnCode();
}

void Choose(wxChoice& list, int index) {
    list.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(index);
    list.GetEventHandler()->ProcessEvent(event);
}

void SelectRows(wxListBox& list, const std::vector<int>& rows) {
    list.DeselectAll();
    for (const int row : rows) list.SetSelection(row);
    wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(rows.empty() ? -1 : rows.back());
    list.GetEventHandler()->ProcessEvent(event);
}

void PressRadio(wxRadioButton& radio) {
    radio.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
    event.SetEventObject(&radio);
    radio.GetEventHandler()->ProcessEvent(event);
}

void Focus(wxWindow& window) {
    wxFocusEvent event(wxEVT_SET_FOCUS, window.GetId());
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

/// A drag with the left button in the view, in its client coordinates.
std::vector<std::string> Items(const wxListBox& list) {
    std::vector<std::string> items;
    for (unsigned i = 0; i < list.GetCount(); ++i) items.push_back(Utf8(list.GetString(i)));
    return items;
}

AnswerRecord StoredAnswer(CKXAuthorDoc& doc, int index) {
    AnswerRecord record;
    doc.GetAnswerRecord(std::next(doc.m_items.begin(), index)->RecordIndex, record);
    return record;
}

/// Four questions of 10 points each: an order-choice answer of three seasons, a matching answer
/// of four countries and their capitals, a click answer over a figure, and a choice answer of
/// three planets whose second is right.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""},  {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""},
    {ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""},   {ITEM_ANSWER, 2, ""},   {ITEM_QUESTION, 1, ""},
    {ITEM_ANSWER, 2, ""},
};
constexpr int ORDER = 2, MATCHING = 4, CLICK = 7, CHOICE = 9;

void WriteMaterial(const fs::path& document, const fs::path& figure) {
    testing::WriteDocumentWithNodes(document, kMaterial, [&](CKXAuthorDoc& doc) {
        doc.m_items.front().Name = "Dialogs";
        doc.m_items.front().NamedByUser = 1;
        for (int q = 0; q < 4; ++q) {
            QuestionRecord question;
            doc.GetQuestionRecord(q, question);
            question.Score = 10;
            doc.SetQuestionRecord(q, question);
        }
        AnswerRecord order;
        doc.GetAnswerRecord(0, order);
        order.AnswerKind = ANSWER_ORDER_CHOICE;
        order.CandidateCount = 3;
        const char8_t* seasons[] = {u8"春", u8"夏", u8"秋"};
        for (std::size_t i = 0; i < 3; ++i) order.CandidateText[i][0] = J(seasons[i]);
        order.OrderAnswerCount = 1;
        doc.SetAnswerRecord(0, order);

        AnswerRecord matching;
        doc.GetAnswerRecord(1, matching);
        matching.AnswerKind = ANSWER_MATCHING;
        matching.CandidateCount = 4;
        matching.GroupCount = 2;
        const char8_t* countries[] = {u8"日本", u8"フランス", u8"イタリア", u8"ドイツ"};
        const char8_t* capitals[] = {u8"東京", u8"パリ", u8"ローマ", u8"ベルリン"};
        for (std::size_t i = 0; i < 4; ++i) {
            matching.CandidateText[i][0] = J(countries[i]);
            matching.CandidateText[i][1] = J(capitals[i]);
        }
        doc.SetAnswerRecord(1, matching);

        ImageRecord image;
        doc.GetImageRecord(0, image);
        image.Path = PathText(figure);
        doc.SetImageRecord(0, image);

        AnswerRecord choice;
        doc.GetAnswerRecord(3, choice);
        choice.AnswerKind = ANSWER_CHOICE;
        choice.CandidateCount = 3;
        const char8_t* planets[] = {u8"火星", u8"木星", u8"金星"};
        for (std::size_t i = 0; i < 3; ++i) choice.CandidateText[i][0] = J(planets[i]);
        choice.Correct[1] = 1;
        doc.SetAnswerRecord(3, choice);
    });
}

/// The folder the page is written to for the browser check.
fs::path PagesFolder() { return fs::path(KX_ANSWER_DIALOG_PAGES_DIR); }

TEST(AnswerDialogs, OrdersCombinationsAreasAndCommentsSetThroughTheDialogsReachThePage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "dialogs.kxa";
    const fs::path figure = run.documents / "figure.jpg";
    fs::copy_file(fs::path(KX_PROGRAM_DIR) / "g871.jpg", figure);
    WriteMaterial(document, figure);
    const fs::path out = PagesFolder();
    fs::remove_all(out);
    fs::create_directories(out);
    ScriptedDialogs dialogs;

    // ---- The order dialog ----
    struct {
        std::vector<std::string> refusals;
        int positionsEnabled = 0;
        bool listEnabledAtOne = true, listEnabledAtTwo = false;
        std::string putBack, connectiveCut, refusedResult;
        std::string shownAfterLowering;
    } order;
    dialogs.order = [&](COrderChoiceDlg& d) {
        for (int j = 0; j < ORDER_POSITION_SLOTS; ++j) order.positionsEnabled += d.PositionList(j)->IsEnabled() ? 1 : 0;
        order.listEnabledAtOne = d.AnswerList()->IsEnabled();
        const std::size_t before = dialogs.messages.size();
        order.refusedResult = std::to_string(PressOk(d));  // nothing chosen yet
        Choose(*d.PositionList(0), 2);
        Choose(*d.PositionList(1), 0);
        Choose(*d.PositionList(2), 0);  // 春 twice
        PressOk(d);
        order.refusals.assign(dialogs.messages.begin() + static_cast<std::ptrdiff_t>(before), dialogs.messages.end());
        Choose(*d.PositionList(2), 1);  // 秋 春 夏
        Type(*d.AnswerCountEdit(), "11");
        order.putBack = Utf8(d.AnswerCountEdit()->GetValue());
        Type(*d.AnswerCountEdit(), "3");
        Choose(*d.AnswerList(), 2);
        Type(*d.AnswerCountEdit(), "2");  // the last remaining order is shown
        order.shownAfterLowering = std::to_string(d.AnswerList()->GetSelection());
        order.listEnabledAtTwo = d.AnswerList()->IsEnabled();
        for (int j = 0; j < 3; ++j) Choose(*d.PositionList(j), j);  // 春 夏 秋
        d.Connective()->SetValue(wxString::FromUTF8(U8(u8"そして次に、それからさらにその後で最後に")));
        order.connectiveCut = Utf8(d.Connective()->GetValue());
        d.Connective()->SetValue(wxString::FromUTF8(U8(u8"→")));
        PressRadio(*dynamic_cast<wxRadioButton*>(d.FindWindow(COrderChoiceDlg::IDC_VERTICAL)));
        return PressOk(d);
    };

    // ---- The matching dialog ----
    struct {
        bool thirdGroupEnabled = true, addAfterSame = true, addAtTen = true, okAtStart = true;
        std::string note;
        std::vector<std::string> rows;
        std::string firstKey;
    } match;
    dialogs.matching = [&](CMatchingDlg& d) {
        match.thirdGroupEnabled = d.GroupList(2)->IsEnabled();
        match.okAtStart = d.OkButton()->IsEnabled();
        auto add = [&](int a, int b) {
            Choose(*d.GroupList(0), a);
            Choose(*d.GroupList(1), b);
            if (d.AddButton()->IsEnabled()) Press(*d.AddButton());
        };
        add(0, 0);
        Choose(*d.GroupList(1), 0);
        match.addAfterSame = d.AddButton()->IsEnabled();
        add(1, 1);
        add(2, 2);
        add(3, 3);
        for (const auto& [a, b] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3}}) add(a, b);
        match.addAtTen = d.AddButton()->IsEnabled();
        match.note = Utf8(d.LimitNote()->GetLabel());
        while (d.Combinations()->GetCount() > 3) {  // the fourth (ドイツ) and the extra ones go
            d.Combinations()->SetSelection(3);
            wxCommandEvent select(wxEVT_LISTBOX, d.Combinations()->GetId());
            select.SetEventObject(d.Combinations());
            d.Combinations()->GetEventHandler()->ProcessEvent(select);
            Press(*d.DeleteButton());
        }
        match.rows = Items(*d.Combinations());
        match.firstKey = d.m_combinations.empty() ? "" : d.m_combinations.front();
        return PressOk(d);
    };

    // ---- The click-area dialog ----
    struct {
        bool loaded = false;
        int enabledButtons = 0;
        wxSize picture;
    } area;
    dialogs.areas = [&](CPointAreaDlg& d) -> int {
        CBitmapScrollView* view = d.View();
        if (view == nullptr) return wxID_CANCEL;
        area.loaded = !view->LoadFailed();
        area.picture = view->GetImageSize();
        for (int i = 0; i < CPointAreaDlg::MAX_AREAS; ++i) area.enabledButtons += d.AreaButton(i)->IsEnabled() ? 1 : 0;
        testing::DragMouse(*view, wxPoint(4, 4), wxPoint(28, 30));
        PressRadio(*d.AreaButton(1));
        testing::DragMouse(*view, wxPoint(36, 4), wxPoint(90, 30));  // beyond the figure's right edge: kept inside
        return PressOk(d);
    };

    // ---- The comment dialogs ----
    struct {
        std::string title, hint;
        int usableRows = 0;
        bool copyEnabled = false;
        std::vector<std::string> afterAdd, afterMoves;
        bool linkEnabled = false, breakDisablesAll = false;
        std::string offeredUrl, accentShown, accentTold;
        std::string cancelledRowZero;
    } comment;
    dialogs.comments = [&](CCommentSettingDlg& d) {
        comment.title = Utf8(d.GetTitle());
        for (int r = 0; r < ANSWER_CANDIDATE_SLOTS; ++r) comment.usableRows += d.CompositionButton(r)->IsEnabled() ? 1 : 0;
        comment.copyEnabled = d.CopyButton()->IsEnabled();
        Press(*d.DetailsButton(0));  // row 1 has no elements yet: a message
        // A composition cancelled changes nothing.
        dialogs.compose = [&](CCommentComposeDlg& c) {
            SelectRows(*c.Kinds(), {0});
            Press(*c.Button(CCommentComposeDlg::IDC_ADD));
            return wxID_CANCEL;
        };
        Press(*d.CompositionButton(0));
        comment.cancelledRowZero = Utf8(d.CommentEdit(0)->GetValue());
        dialogs.compose = [&](CCommentComposeDlg& c) {
            SelectRows(*c.Kinds(), {0, 2});  // テキスト and リンク, then a line break
            Press(*c.Button(CCommentComposeDlg::IDC_ADD_WITH_BREAK));
            comment.afterAdd = Items(*c.Elements());
            SelectRows(*c.Elements(), {1});
            Press(*c.Button(CCommentComposeDlg::IDC_UP));
            Press(*c.Button(CCommentComposeDlg::IDC_DOWN));
            comment.afterMoves = Items(*c.Elements());
            return PressOk(c);
        };
        Press(*d.CompositionButton(1));
        dialogs.details = [&](CCommentDetailDlg& c) {
            Type(*c.TextEdit(), U8(u8"よくできました\n木星は最大の惑星です"));
            SelectRows(*c.Elements(), {1});
            comment.linkEnabled = c.LinkNameEdit()->IsEnabled() && !c.TextEdit()->IsEnabled();
            Focus(*c.LinkUrlEdit());
            comment.offeredUrl = Utf8(c.LinkUrlEdit()->GetValue());
            Type(*c.LinkNameEdit(), U8(u8"Café"));  // kept as "Caf?", and the author is told
            comment.accentShown = Utf8(c.LinkNameEdit()->GetValue());
            // The '?' is told at once, beside the text: the dialog is driven here without being
            // shown, so in the window under it.
            comment.accentTold = testing::NoticeShownIn(*wxTheApp->GetTopWindow());
            Type(*c.LinkNameEdit(), U8(u8"詳しく"));
            Type(*c.LinkUrlEdit(), "https://example.com/jupiter");
            SelectRows(*c.Elements(), {2});
            comment.breakDisablesAll = !c.LinkNameEdit()->IsEnabled() && !c.TextEdit()->IsEnabled() &&
                                       !c.ImageEdit()->IsEnabled();
            return PressOk(c);
        };
        Press(*d.DetailsButton(1));
        Focus(*d.CommentEdit(1));
        comment.hint = Utf8(d.HintEdit()->GetValue());
        if (!d.FirstDisplay()->GetValue()) Click(*d.FirstDisplay());
        return PressOk(d);
    };

    std::vector<std::string> errors;
    AnswerRecord orderRecord, matchRecord, clickRecord, choiceRecord;
    std::vector<std::string> clickRows;
    bool pageWritten = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ORDER);
        if (form == nullptr) return;
        Press(*form->KindButton(AnswerKindButton::OrderSettings));
        orderRecord = StoredAnswer(doc, ORDER);

        form = ShowItemForm<CQuestionAnserForm>(app, MATCHING);
        if (form == nullptr) return;
        Press(*form->KindButton(AnswerKindButton::MatchingSettings));
        matchRecord = StoredAnswer(doc, MATCHING);

        form = ShowItemForm<CQuestionAnserForm>(app, CLICK);
        if (form == nullptr) return;
        ChooseAnswerKind(*form, ANSWER_CLICK);
        Type(*form->CandidateCountEdit(), "2");
        Press(*form->KindButton(AnswerKindButton::ClickAreas));
        for (int row = 0; row < 2; ++row) clickRows.push_back(Utf8(form->CandidateEdit(row)->GetValue()));
        Click(*form->CorrectBox(0));
        clickRecord = StoredAnswer(doc, CLICK);

        form = ShowItemForm<CQuestionAnserForm>(app, CHOICE);
        if (form == nullptr) return;
        Press(*form->CommentsOnButton());
        Press(*form->CommentsButton());
        choiceRecord = StoredAnswer(doc, CHOICE);

        RunMenuCommand(*app.GetMainFrame(), ID_FILE_SAVE);
        ScriptedFileChoice files(OutputFileChoice{PathText(out) + "/", "dialogs.htm"});
        doc.SetOutputDialogs(&files);
        RunMenuCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB);
        pageWritten = WaitUntil([&] { return fs::exists(out / "dialogs.htm"); });
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) errors.push_back(ToUtf8(entry.Text.str()));
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);

    // Orders: three lists for three candidates; refused while a position is empty, then while a
    // candidate stands twice; the count field puts 11 back; the connective keeps 31 bytes.
    EXPECT_EQ(order.positionsEnabled, 3);
    EXPECT_FALSE(order.listEnabledAtOne);
    EXPECT_TRUE(order.listEnabledAtTwo);
    EXPECT_EQ(order.refusedResult, "0");
    ASSERT_EQ(order.refusals.size(), 2u);
    EXPECT_EQ(order.refusals[0], U8(u8"正解その1に順番を指定していない項目があります。"));
    EXPECT_EQ(order.refusals[1], U8(u8"正解その1に同じ番号を指定している項目があります。"));
    EXPECT_EQ(order.putBack, "1");
    EXPECT_EQ(order.shownAfterLowering, "1");
    EXPECT_EQ(order.connectiveCut, U8(u8"そして次に、それからさらにその"));  // 15 characters, 30 bytes
    EXPECT_EQ(orderRecord.OrderAnswerCount, 2);
    EXPECT_EQ((std::vector<int>(orderRecord.OrderPositions[0].begin(), orderRecord.OrderPositions[0].begin() + 3)),
              (std::vector<int>{3, 1, 2}));
    EXPECT_EQ((std::vector<int>(orderRecord.OrderPositions[1].begin(), orderRecord.OrderPositions[1].begin() + 3)),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ToUtf8(orderRecord.OrderConnective.str()), U8(u8"→"));
    EXPECT_EQ(orderRecord.OrderVertical, 1);

    // Combinations: two groups; one alike is not added twice; at ten no more, with the message.
    EXPECT_FALSE(match.thirdGroupEnabled);
    EXPECT_FALSE(match.okAtStart);
    EXPECT_FALSE(match.addAfterSame);
    EXPECT_FALSE(match.addAtTen);
    EXPECT_EQ(match.note, U8(u8"正解の組合せは10個まで設定できます。"));
    EXPECT_EQ(match.rows, (std::vector<std::string>{U8(u8"{日本} - {東京}"), U8(u8"{フランス} - {パリ}"),
                                                    U8(u8"{イタリア} - {ローマ}")}));
    EXPECT_EQ(match.firstKey, "0000");
    EXPECT_EQ(matchRecord.MatchComboCount, 3);
    EXPECT_EQ(matchRecord.MatchCombos[1], "0101");
    EXPECT_EQ(matchRecord.MatchCombos[2], "0202");
    EXPECT_EQ(matchRecord.MatchAllCombos, 1);  // the box as the new answer has it

    // Areas: the 64 x 64 figure read; two buttons for two rows; the areas as the rows' texts.
    EXPECT_TRUE(area.loaded);
    EXPECT_EQ(area.picture, wxSize(64, 64));
    EXPECT_EQ(area.enabledButtons, 2);
    EXPECT_EQ(clickRows, (std::vector<std::string>{"4,4,28,30", "36,4,63,30"}));
    EXPECT_EQ(clickRecord.CandidateText[1][0], "36,4,63,30");

    // Comments: three usable rows of a choice answer; the composition and its details.
    EXPECT_EQ(comment.title, U8(u8"コメントの設定 - [選択形式]"));
    EXPECT_EQ(comment.usableRows, 3);
    EXPECT_TRUE(comment.copyEnabled);
    EXPECT_EQ(comment.cancelledRowZero, "");
    EXPECT_EQ(comment.afterAdd, (std::vector<std::string>{U8(u8"テキスト"), U8(u8"リンク"), U8(u8"改行")}));
    EXPECT_EQ(comment.afterMoves, comment.afterAdd);
    EXPECT_TRUE(comment.linkEnabled);
    EXPECT_EQ(comment.offeredUrl, "http://www.");
    EXPECT_EQ(comment.accentShown, "Caf?");
    EXPECT_NE(comment.accentTold.find("(U+00E9)"), std::string::npos) << comment.accentTold;
    EXPECT_TRUE(comment.breakDisablesAll);
    EXPECT_EQ(comment.hint, U8(u8"木星"));
    EXPECT_NE(std::find(dialogs.messages.begin(), dialogs.messages.end(),
                        U8(u8"'解答候補1'のコメントの構成が行われていません。\n詳細を設定する前にコメントの構成を行ってください。")),
              dialogs.messages.end());
    EXPECT_EQ(choiceRecord.CommentElementCount[0], 0);
    EXPECT_EQ(choiceRecord.CommentElementCount[1], 3);
    EXPECT_EQ(ToUtf8(choiceRecord.CommentHtml[1]),
              U8(u8"よくできました<br>木星は最大の惑星です<a href=\"https://example.com/jupiter\" "
                 u8"target=\"_blank\">詳しく</a><br>"));
    EXPECT_EQ(choiceRecord.CommentsFromFirstAnswer, 1);
    EXPECT_EQ(choiceRecord.CommentsEnabled, 1);

    for (const std::string& error : errors) ADD_FAILURE() << error;
    EXPECT_TRUE(pageWritten);
}

/// The click-area dialog opened from the form over a figure file of these contents; name
/// decides the extension; with memoryLeft, the program may claim no more memory than that from
/// the moment the dialog is asked for. Whether it opened, whether its view failed to read the
/// figure, the picture size it shows, the first row's text after a drag, and the messages.
struct FigureOutcome {
    bool opened = false, failed = false;
    wxSize picture;
    std::string row;
    std::vector<std::string> messages;
};

FigureOutcome OpenAreasOver(const std::string& name, const std::string& contents, std::size_t memoryLeft = 0) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path path = run.documents / name;
    std::ofstream(path, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
    const fs::path document = run.documents / "figure.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_ANSWER, 2, ""}},
                                    [&](CKXAuthorDoc& doc) {
                                        ImageRecord image;
                                        doc.GetImageRecord(0, image);
                                        image.Path = PathText(path);
                                        doc.SetImageRecord(0, image);
                                    });
    ScriptedDialogs dialogs;
    FigureOutcome outcome;
    dialogs.areas = [&](CPointAreaDlg& d) -> int {
        outcome.opened = true;
        if (d.View() == nullptr) return wxID_CANCEL;
        outcome.failed = d.View()->LoadFailed();
        outcome.picture = d.View()->GetImageSize();
        testing::DragMouse(*d.View(), wxPoint(10, 10), wxPoint(50, 40));
        return PressOk(d);
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        auto* form = ShowItemForm<CQuestionAnserForm>(app, 3);
        if (form == nullptr) return;
        ChooseAnswerKind(*form, ANSWER_CLICK);
        Type(*form->CandidateCountEdit(), "1");
        if (memoryLeft != 0) test::LimitDataMemory(memoryLeft);
        Press(*form->KindButton(AnswerKindButton::ClickAreas));
        outcome.row = Utf8(form->CandidateEdit(0)->GetValue());
    });
    EXPECT_EQ(status, 0);
    outcome.messages = dialogs.messages;
    return outcome;
}

std::string FigureBytes() {
    std::ifstream in(fs::path(KX_PROGRAM_DIR) / "g871.jpg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A figure that cannot be read as a JPEG (cut short, another format inside, empty, or a small
/// file that declares 32767 x 32767 pixels, on a machine with little memory to spare): the view
/// shows the failure on a blank picture of 640 x 200 and areas can still be drawn.
/// The preview's pixels once its page is loaded and drawn: the same twice, a while apart; empty
/// when the screen cannot be read.
std::vector<unsigned char> SettledPreview(CMainFrame& frame) {
    testing::Settle(frame);
    wxWebView* browser = frame.GetUnderView()->GetBrowser();
    if (browser == nullptr || !WaitUntil([&] { return !browser->IsBusy(); })) return {};
    std::vector<unsigned char> last;
    std::vector<unsigned char> now;
    WaitUntil([&] {
        RunEventsFor(300);
        RgbPicture screen;
        if (ReadScreen(screen) != ScreenReading::Read) return true;
        now = testing::PixelsIn(screen, browser->GetScreenRect());
        const bool same = !now.empty() && now == last;
        last = now;
        return same;
    });
    return now;
}

TEST(AnswerDialogs, TheOrderDialogsOkShowsItsConnectiveInThePreviewAtOnce) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "dialogs.kxa";
    const fs::path figure = run.documents / "figure.jpg";
    fs::copy_file(fs::path(KX_PROGRAM_DIR) / "g871.jpg", figure);
    WriteMaterial(document, figure);
    ScriptedDialogs dialogs;
    // The dialog shows, and the author sets it and presses OK in it.
    dialogs.order = [&](COrderChoiceDlg& d) {
        d.CallAfter([&d] {
            for (int j = 0; j < 3; ++j) Choose(*d.PositionList(j), j);  // 春 夏 秋
            d.Connective()->SetValue(wxString::FromUTF8(U8(u8"→")));
            static_cast<void>(PressOk(d));
        });
        return wxID_NONE;
    };

    bool inPageBefore = true, inPageAfter = false, sameAsWhenBack = false, changed = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ORDER);
        if (form == nullptr) return;
        const std::vector<unsigned char> before = SettledPreview(frame);
        inPageBefore = testing::PreviewPage(app).find(J(u8"→")) != std::string::npos;
        Press(*form->KindButton(AnswerKindButton::OrderSettings));
        const std::vector<unsigned char> afterOk = SettledPreview(frame);
        inPageAfter = testing::PreviewPage(app).find(J(u8"→")) != std::string::npos;
        // Another item and back: what the page of the same record shows.
        ShowItemForm<CQuestionAnserForm>(app, MATCHING);
        static_cast<void>(SettledPreview(frame));
        ShowItemForm<CQuestionAnserForm>(app, ORDER);
        const std::vector<unsigned char> back = SettledPreview(frame);
        changed = !afterOk.empty() && afterOk != before;
        sameAsWhenBack = !afterOk.empty() && afterOk == back;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(inPageBefore);
    EXPECT_TRUE(inPageAfter);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(sameAsWhenBack);
}

TEST(AnswerDialogs, DamagedJpegFigureShowsTheFailureInTheView) {
    const std::string jpeg = FigureBytes();
    for (const auto& [name, contents] : {std::pair<std::string, std::string>{"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
                                         {"png_inside.jpg", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x')},
                                         {"empty.jpeg", ""},
                                         {"huge.jpg", test::DeclaringSides(jpeg, 32767, 32767)}}) {
        SCOPED_TRACE(name);
        const pid_t child = ::fork();  // one program per process
        if (child == 0) {
            // Little memory to spare once the program runs: a claim of gigabytes would fail.
            const FigureOutcome outcome = OpenAreasOver(name, contents, std::size_t{512} << 20);
            const bool ok = outcome.opened && outcome.failed &&
                            outcome.picture == wxSize(CBitmapScrollView::FAILED_WIDTH, CBitmapScrollView::FAILED_HEIGHT) &&
                            outcome.row == "10,10,50,40" && outcome.messages.empty();
            ::_exit(ok && !::testing::Test::HasFailure() ? 0 : 1);
        }
        int childStatus = 0;
        ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
        EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0);
    }
}

/// A figure that is no JPEG by its name: refused with the message before the dialog opens.
TEST(AnswerDialogs, NonJpegFigureIsRefusedWithItsMessage) {
    const FigureOutcome outcome = OpenAreasOver("picture.png", FigureBytes());
    EXPECT_FALSE(outcome.opened);
    EXPECT_EQ(outcome.messages, (std::vector<std::string>{U8(u8"クリック解答にできるのはJPEG形式のファイルのみです。")}));
    EXPECT_EQ(outcome.row, "");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
