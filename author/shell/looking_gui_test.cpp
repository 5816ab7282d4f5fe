// Looking at a material changes nothing: walking the whole tree with the keyboard, with F7 and
// F8 and with mouse clicks, and opening and cancelling each settings dialog of the answer form,
// leave every record as the file holds it and the document unmodified; saving then writes the
// records as they were opened. And the form of the item selected when a material was saved is
// filled as soon as the material opens, and what is typed there is saved.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <cstdint>

#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"
#include "document/recording_document_host.h"
#include "forms/answer_form_gui_test_support.h"
#include "forms/answer_form_rules.h"
#include "forms/chase_focus_form_view.h"
#include "forms/comment_compose_dialog.h"
#include "forms/comment_detail_dialog.h"
#include "forms/comment_setting_dialog.h"
#include "forms/form_gui_test_support.h"
#include "forms/question_anser_form.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::PressIn;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::Settle;
using testing::WaitUntil;

// ---- The material ----------------------------------------------------------------------------

/// Every item kind, with a unit and questions to leave for the items after them: a unit holding
/// an HTML fragment and a question with one item of each kind in it; a question scored per
/// answer whose answer keeps points and a factor on a row not marked correct; a question whose
/// hyperlink answer takes its score from an output file while the question keeps a score, with
/// an HTML fragment after the answer.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "Part"},  {ITEM_HTML, 2, ""},      {ITEM_QUESTION, 2, ""}, {ITEM_COMMENT, 3, ""},
    {ITEM_SENTENCE, 3, ""},  {ITEM_IMAGE, 3, ""},     {ITEM_ANSWER, 3, ""},   {ITEM_ANIMATION, 3, ""},
    {ITEM_SOUND, 3, ""},     {ITEM_HINT, 3, ""},      {ITEM_LINE, 3, ""},     {ITEM_HORIZON, 3, ""},
    {ITEM_LINK, 3, ""},      {ITEM_CONTROL, 3, ""},   {ITEM_KXAFILE, 3, ""},  {ITEM_QUESTION, 1, ""},
    {ITEM_ANSWER, 2, ""},    {ITEM_QUESTION, 1, ""},  {ITEM_ANSWER, 2, ""},   {ITEM_HTML, 2, ""},
};
constexpr int ITEM_COUNT = 21;  // the material's own entry and the nodes above
constexpr int FIRST_ANSWER = 7;

/// A text format other than the defaults; n gives each item its own, so that one item's format
/// taken by another shows.
FontStyle Font(int n) {
    return FontStyle{.Heading = n % 4,
                     .FontSize = 1 + n % 7,
                     .Bold = n % 2,
                     .Italic = (n + 1) % 2,
                     .Underline = 1,
                     .ColorSpecified = 1,
                     .Color = 0x102030 * (n + 1)};
}
int Align(int n) { return 1 + n % 3; }
int LineBreak(int n) { return n % 2; }

template <class R>
R& RecordOf(CKXAuthorDoc& doc, int index) {
    return doc.m_records.Of<R>()[static_cast<std::size_t>(std::next(doc.m_items.begin(), index)->RecordIndex)];
}

void FillMaterial(CKXAuthorDoc& doc) {
    doc.m_items.front().Name = "Every kind";
    doc.m_items.front().NamedByUser = 1;
    for (ItemNode& node : doc.m_items) node.Expanded = 1;
    int n = 0;
    for (RootRecord& r : doc.m_records.Of<RootRecord>()) {
        r.Font = Font(++n);
        r.Align = Align(n);
        r.LineBreakAfter = LineBreak(n);
    }
    for (UnitRecord& r : doc.m_records.Of<UnitRecord>()) {
        r.Font = Font(++n);
        r.Align = Align(n);
        r.LineBreakAfter = LineBreak(n);
    }
    for (QuestionRecord& r : doc.m_records.Of<QuestionRecord>()) {
        r.Font = Font(++n);
        r.Align = Align(n);
        r.LineBreakAfter = LineBreak(n);
        r.Score = 10 + n;
        r.Factor = 1.25;
    }
    auto body = [&](auto& records, const char* text) {
        for (auto& r : records) {
            r.Text = text;
            r.Font = Font(++n);
            r.Align = Align(n);
            r.LineBreakAfter = LineBreak(n);
            r.CharEffect = 1 + n % 2;
            r.Vertical = {3, 40, 50};
        }
    };
    body(doc.m_records.Of<CommentRecord>(), "Explained");
    body(doc.m_records.Of<SentenceRecord>(), "Asked");
    for (HintRecord& r : doc.m_records.Of<HintRecord>()) {
        r.Text = "Hinted";
        r.Font = Font(++n);
        r.LineBreakAfter = LineBreak(n);
    }
    for (HtmlRecord& r : doc.m_records.Of<HtmlRecord>()) {
        r.Text = "<b>fragment</b>";
        r.Font = Font(++n);
        r.Align = Align(n);
        r.LineBreakAfter = LineBreak(n);
    }
    for (LinkRecord& r : doc.m_records.Of<LinkRecord>()) {
        r.Text = "Go";
        r.Url = "http://example.com/";
        r.Font = Font(++n);
        r.Align = Align(n);
        r.LineBreakAfter = LineBreak(n);
        r.NewWindow = 1;
    }
    for (ImageRecord& r : doc.m_records.Of<ImageRecord>()) {
        r.Align = Align(++n);
        r.ImageEffect = 2;
        r.LineBreakAfter = LineBreak(n);
        r.Size = {1, 120, 80, 50, 40, 1, 1};
    }
    for (AnimationRecord& r : doc.m_records.Of<AnimationRecord>()) {
        r.Align = Align(++n);
        r.ImageEffect = 3;
        r.LineBreakAfter = LineBreak(n);
        r.PlayCount = 4;
    }
    for (SoundRecord& r : doc.m_records.Of<SoundRecord>()) {
        r.Align = Align(++n);
        r.LineBreakAfter = LineBreak(n);
        r.PlayCount = 2;
        r.Display = SOUND_DISPLAY_NONE;
    }
    for (ControlRecord& r : doc.m_records.Of<ControlRecord>()) {
        r.Align = Align(++n);
        r.LineBreakAfter = LineBreak(n);
    }
    for (LineRecord& r : doc.m_records.Of<LineRecord>()) r.Count = 3;
    for (HorizonRecord& r : doc.m_records.Of<HorizonRecord>()) r.Count = 2;

    // The question's click answer over its JPEG figure: the second of three areas marked, a
    // mark beyond the count kept from an earlier edit, comments on.
    ImageRecord& figure = RecordOf<ImageRecord>(doc, FIRST_ANSWER - 1);
    figure.Path = "figure.jpg";
    figure.ClickAnswer = 1;
    AnswerRecord& click = RecordOf<AnswerRecord>(doc, FIRST_ANSWER);
    click.AnswerKind = ANSWER_CLICK;
    click.CandidateCount = 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const int x = 10 * static_cast<int>(i);
        click.CandidateText[i][0] = std::to_string(x) + ",0," + std::to_string(x + 8) + ",8";
    }
    click.Correct[1] = 1;
    click.Correct[5] = 1;
    click.Points[1] = 7;
    click.Factor[1] = 1.5;
    click.CommentsEnabled = 1;
    click.LineBreakAfter = 1;
    // Scored per answer: the unmarked third row keeps points and a factor.
    RecordOf<QuestionRecord>(doc, 16).ScoreUnit = 1;
    AnswerRecord& perAnswer = RecordOf<AnswerRecord>(doc, 17);
    perAnswer.AnswerKind = ANSWER_CHOICE;
    perAnswer.CandidateCount = 3;
    perAnswer.Correct[0] = 1;
    perAnswer.Points[0] = 5;
    perAnswer.Factor[0] = 2.0;
    perAnswer.Points[2] = 3;
    perAnswer.Factor[2] = 1.5;
    // The score comes from an output file, yet the question keeps its own.
    AnswerRecord& link = RecordOf<AnswerRecord>(doc, 19);
    link.AnswerKind = ANSWER_HYPERLINK;
    link.LinkOutputKind = LINK_OUTPUT_SCORE;
    link.LinkUrl = "http://example.com/score";
}

// ---- Reading the file back -------------------------------------------------------------------

/// What a document file holds that the author could change: the records and the nodes.
struct Content {
    RecordStores records;
    std::vector<std::string> nodes;  ///< kind, level, expansion and the author's name of each node
};

std::vector<std::string> NodesOf(const CKXAuthorDoc& doc) {
    std::vector<std::string> nodes;
    for (const ItemNode& node : doc.m_items) {
        // A name the author never gave is the program's to number.
        nodes.push_back(std::to_string(node.Kind) + "/" + std::to_string(node.Level) + "/" +
                        std::to_string(node.Expanded) + "/" + (node.NamedByUser == 1 ? node.Name.str() : ""));
    }
    return nodes;
}

/// Reads the document file at path outside the program and lets look see it.
void ReadDocument(const fs::path& path, const std::function<void(CKXAuthorDoc&)>& look) {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host);
    CKXAuthorDoc doc(app);
    const DocumentFileResult result = ReadDocumentFile(doc, PathText(path));
    EXPECT_TRUE(result.Ok()) << result.detail;
    look(doc);
}

Content ReadContent(const fs::path& path) {
    Content content;
    ReadDocument(path, [&](CKXAuthorDoc& doc) { content = {doc.m_records, NodesOf(doc)}; });
    return content;
}

/// The records that differ, as "kind K record I"; empty when all are equal.
template <std::size_t... Slot>
std::vector<std::string> DifferingRecords(const RecordStores& a, const RecordStores& b,
                                          std::index_sequence<Slot...> /*slots*/) {
    std::vector<std::string> differing;
    auto compare = [&]<std::size_t S>() {
        using R = typename std::tuple_element_t<S, RecordStoreTuple>::value_type;
        // An inserted document's record lives only while the document is open.
        if constexpr (!std::is_same_v<R, KxaFileRecord>) {
            const auto& x = a.Of<R>();
            const auto& y = b.Of<R>();
            for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
                if (i >= x.size() || i >= y.size() || !(x[i] == y[i])) {
                    differing.push_back("kind " + std::to_string(KIND_BY_CONTAINER_SLOT[S]) + " record " +
                                        std::to_string(i));
                }
            }
        }
    };
    (compare.template operator()<Slot>(), ...);
    return differing;
}

std::vector<std::string> DifferingRecords(const RecordStores& a, const RecordStores& b) {
    return DifferingRecords(a, b, std::make_index_sequence<ITEM_KIND_COUNT>{});
}

/// Answers every dialog with Cancel and, for the comment settings, first opens and cancels
/// their composition and detail dialogs from the dialog's own buttons.
class CancellingDialogs : public wxModalDialogHook {
public:
    CancellingDialogs() { Register(); }
    ~CancellingDialogs() override { Unregister(); }
    std::vector<std::string> opened;

protected:
    int Enter(wxDialog* dialog) override {
        opened.push_back(wxString(dialog->GetClassInfo()->GetClassName()).utf8_string());
        if (auto* settings = dynamic_cast<CCommentSettingDlg*>(dialog)) {
            testing::Press(*settings->CompositionButton(1));
            testing::Press(*settings->DetailsButton(1));
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST(Looking, WalkingTheTreeAndCancellingTheAnswerDialogsChangesNothing) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "every-kind.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, FillMaterial);
    const Content opened = ReadContent(document);
    ASSERT_EQ(opened.nodes.size(), static_cast<std::size_t>(ITEM_COUNT));
    MessageRecorder messages;

    struct Walk {
        std::string name;
        std::vector<int> reached;
        std::vector<std::string> differing;
        bool modified = false;
        std::uint64_t changes = 0;
    };
    std::vector<Walk> walks;
    std::vector<std::string> dialogsOpened, differingAfterDialogs;
    bool modifiedAfterDialogs = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        Settle(frame);
        auto look = [&](const std::string& name, const std::function<void(int)>& moveTo) {
            Walk walk{name, {}, {}, false, 0};
            const std::uint64_t changesBefore = frame.m_pDoc->ChangeCount();
            std::vector<int> path;
            for (int i = 1; i < ITEM_COUNT; ++i) path.push_back(i);
            for (int i = ITEM_COUNT - 2; i >= 0; --i) path.push_back(i);
            for (const int target : path) {
                moveTo(target);
                if (WaitUntil([&] { return SelectedIndex(tree) == target; })) walk.reached.push_back(target);
                Settle(frame);
            }
            walk.differing = DifferingRecords(opened.records, frame.m_pDoc->m_records);
            walk.modified = frame.m_pDoc->IsModified();
            walk.changes = frame.m_pDoc->ChangeCount() - changesBefore;
            walks.push_back(std::move(walk));
        };
        tree.SelectItem(tree.TreeItemFromIndex(0));
        Settle(frame);
        look("keyboard", [&](int target) { PressIn(tree, target > SelectedIndex(tree) ? WXK_DOWN : WXK_UP); });
        look("F7 and F8", [&](int target) { PressIn(tree, target > SelectedIndex(tree) ? WXK_F8 : WXK_F7); });
        look("mouse", [&](int target) { testing::ClickTreeRow(tree, target); });

        // The answer form's settings dialogs, each opened and cancelled.
        auto* form = testing::ShowItemForm<CQuestionAnserForm>(app, FIRST_ANSWER);
        Settle(frame);
        if (form != nullptr) {
            CancellingDialogs dialogs;
            for (const AnswerKindButton which :
                 {AnswerKindButton::MatchingSettings, AnswerKindButton::OrderSettings, AnswerKindButton::ClickAreas}) {
                if (wxButton* button = form->KindButton(which)) testing::Press(*button);
            }
            testing::Press(*form->CommentsButton());
            if (auto* browse = dynamic_cast<wxButton*>(form->FindWindow(CQuestionAnserForm::IDC_BROWSE))) {
                testing::Press(*browse);
            }
            Settle(frame);
            dialogsOpened = dialogs.opened;
        }
        differingAfterDialogs = DifferingRecords(opened.records, frame.m_pDoc->m_records);
        modifiedAfterDialogs = frame.m_pDoc->IsModified();
        testing::RunCommand(frame, ID_FILE_SAVE);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(walks.size(), 3U);
    for (const Walk& walk : walks) {
        EXPECT_EQ(walk.reached.size(), static_cast<std::size_t>(2 * (ITEM_COUNT - 1)))
            << walk.name << " reached " << ::testing::PrintToString(walk.reached);
        EXPECT_EQ(walk.differing, std::vector<std::string>{}) << walk.name;
        EXPECT_FALSE(walk.modified) << walk.name;
        // Nor is a selection counted as a change (which a save's question would take for one).
        EXPECT_EQ(walk.changes, 0U) << walk.name;
    }
    // Matching, order, click areas, comments with their composition and details, output file.
    EXPECT_GE(dialogsOpened.size(), 7U) << ::testing::PrintToString(dialogsOpened);
    EXPECT_EQ(differingAfterDialogs, std::vector<std::string>{});
    EXPECT_FALSE(modifiedAfterDialogs);
    const Content saved = ReadContent(document);
    EXPECT_EQ(DifferingRecords(opened.records, saved.records), std::vector<std::string>{});
    EXPECT_EQ(saved.nodes, opened.nodes);
}

// ---- The form shown at the open --------------------------------------------------------------

/// One item kind: the edit of its form typed into, the text it shows from the file, and where
/// the typed text is kept.
struct OpenCase {
    const char* name;
    int kind;
    int editId;
    std::function<std::string(CKXAuthorDoc&, int index)> stored;  ///< the kept text of item index
    std::function<void(CKXAuthorDoc&, int index, const std::string&)> store;
    bool saved = true;  ///< false: the record lives only while the document is open
};

std::string NameOf(CKXAuthorDoc& doc, int index) { return std::next(doc.m_items.begin(), index)->Name.str(); }
void Rename(CKXAuthorDoc& doc, int index, const std::string& text) {
    ItemNode& node = *std::next(doc.m_items.begin(), index);
    node.Name = text;
    node.NamedByUser = 1;
}

template <class R, class Field>
OpenCase TextCase(const char* name, int kind, int editId, Field R::*field, bool saved = true) {
    return {name, kind, editId,
            [field](CKXAuthorDoc& doc, int index) { return std::string(RecordOf<R>(doc, index).*field); },
            [field](CKXAuthorDoc& doc, int index, const std::string& text) { RecordOf<R>(doc, index).*field = text; },
            saved};
}

template <class R>
OpenCase CountCase(const char* name, int kind, int editId, std::int32_t R::*field) {
    return {name, kind, editId,
            [field](CKXAuthorDoc& doc, int index) { return std::to_string(RecordOf<R>(doc, index).*field); },
            [field](CKXAuthorDoc& doc, int index, const std::string& text) {
                RecordOf<R>(doc, index).*field = std::stoi(text);
            }};
}

std::vector<OpenCase> OpenCases() {
    const OpenCase title{"Root", ITEM_ROOT, 1003, NameOf, Rename};
    std::vector<OpenCase> cases = {title};
    cases.push_back({"Unit", ITEM_UNIT, 1003, NameOf, Rename});
    cases.push_back({"Question", ITEM_QUESTION, 1003, NameOf, Rename});
    cases.push_back(TextCase<CommentRecord>("Comment", ITEM_COMMENT, 1005, &CommentRecord::Text));
    cases.push_back(TextCase<SentenceRecord>("Sentence", ITEM_SENTENCE, 1005, &SentenceRecord::Text));
    cases.push_back({"Answer", ITEM_ANSWER, ANSWER_ROW_CANDIDATE_IDS[0],
                     [](CKXAuthorDoc& doc, int index) { return RecordOf<AnswerRecord>(doc, index).CandidateText[0][0].str(); },
                     [](CKXAuthorDoc& doc, int index, const std::string& text) {
                         AnswerRecord& r = RecordOf<AnswerRecord>(doc, index);
                         r.CandidateCount = 2;
                         r.CandidateText[0][0] = text;
                     }});
    cases.push_back(TextCase<ImageRecord>("Image", ITEM_IMAGE, 1028, &ImageRecord::Path));
    cases.push_back(TextCase<AnimationRecord>("Animation", ITEM_ANIMATION, 1058, &AnimationRecord::Path));
    cases.push_back(TextCase<SoundRecord>("Sound", ITEM_SOUND, 1161, &SoundRecord::Path));
    cases.push_back(TextCase<HintRecord>("Hint", ITEM_HINT, 1060, &HintRecord::Text));
    cases.push_back(CountCase<LineRecord>("Line", ITEM_LINE, 1018, &LineRecord::Count));
    cases.push_back(CountCase<HorizonRecord>("Horizon", ITEM_HORIZON, 1018, &HorizonRecord::Count));
    cases.push_back(TextCase<HtmlRecord>("Html", ITEM_HTML, 1195, &HtmlRecord::Text));
    cases.push_back(TextCase<LinkRecord>("Link", ITEM_LINK, 1044, &LinkRecord::Text));
    cases.push_back({"Control", ITEM_CONTROL, 1045,
                     [](CKXAuthorDoc& doc, int index) { return std::to_string(RecordOf<ControlRecord>(doc, index).Size.WidthPx); },
                     [](CKXAuthorDoc& doc, int index, const std::string& text) {
                         ControlRecord& r = RecordOf<ControlRecord>(doc, index);
                         r.Size.SizeGiven = 1;
                         r.Size.WidthPx = std::stoi(text);
                     }});
    cases.push_back(TextCase<KxaFileRecord>("KxaFile", ITEM_KXAFILE, 1199, &KxaFileRecord::Path, false));
    return cases;
}

class OpenedForm : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenedForm, IsFilledAtOnceAndKeepsWhatIsTyped) {
    const OpenCase& c = GetParam();
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "selected.kxa";
    // The material: a question, the item of the kind in it (the material itself for the root).
    std::vector<NodeSpec> nodes = {{ITEM_QUESTION, 1, ""}};
    if (c.kind != ITEM_ROOT) nodes.push_back({c.kind, c.kind == ITEM_UNIT || c.kind == ITEM_QUESTION ? 1 : 2, ""});
    const int index = c.kind == ITEM_ROOT ? 0 : 2;
    const bool isCount = c.kind == ITEM_LINE || c.kind == ITEM_HORIZON || c.kind == ITEM_CONTROL;
    const std::string before = isCount ? "3" : "before";
    const std::string typed = isCount ? "7" : "typed";
    testing::WriteDocumentWithNodes(document, nodes, [&](CKXAuthorDoc& doc) {
        c.store(doc, index, before);
        doc.m_posCurrentItem = ItemPosition(doc.m_items, std::next(doc.m_items.begin(), index));
    });

    bool filled = false;
    std::string shown, keptInMemory;
    bool modified = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        Settle(frame);
        auto* form = dynamic_cast<CChaseFocusFormView*>(frame.GetFormView());
        if (form == nullptr || SelectedIndex(*frame.GetLeftView()) != index) return;
        filled = WaitUntil([&] { return form->IsFilled(); });
        auto* edit = dynamic_cast<wxTextCtrl*>(form->FindWindow(c.editId));
        if (edit == nullptr) return;
        shown = edit->GetValue().utf8_string();
        testing::Type(*edit, typed);
        Settle(frame);
        keptInMemory = c.stored(*frame.m_pDoc, index);
        modified = frame.m_pDoc->IsModified();
        testing::RunCommand(frame, ID_FILE_SAVE);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(filled);
    // An inserted document's path lives only while the document is open.
    EXPECT_EQ(shown, c.saved ? before : std::string());
    EXPECT_EQ(keptInMemory, typed);
    EXPECT_TRUE(modified);
    if (c.saved) ReadDocument(document, [&](CKXAuthorDoc& doc) { EXPECT_EQ(c.stored(doc, index), typed); });
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OpenedForm, ::testing::ValuesIn(OpenCases()),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
