// The answer form's dialogs as windows on the screen, opened through the form's buttons: the
// comment settings stay behind the composition and detail dialogs they open, and the numbers
// of the click areas are drawn over every area's hatching. Each case runs the program once, in
// a process of its own.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/answer_form_gui_test_support.h"
#include "forms/bitmap_scroll_view.h"
#include "forms/comment_compose_dialog.h"
#include "forms/comment_detail_dialog.h"
#include "forms/comment_setting_dialog.h"
#include "forms/form_gui_test_support.h"
#include "forms/point_area_dialog.h"
#include "forms/question_anser_form.h"
#include "path/path_codec.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/screen_snapshot.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::Press;
using testing::ProgramRun;
using testing::ShowItemForm;

/// Answers the answer form's dialogs with the test's scripts; message boxes with OK.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }
    std::function<int(CPointAreaDlg&)> areas;
    std::function<int(CCommentSettingDlg&)> comments;
    std::function<int(wxDialog&)> sub;
    std::vector<std::string> messages;
    /// The comment settings shown on the screen, the script run once it shows.
    bool showSettings = false;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_OK;
        }
        if (auto* d = dynamic_cast<CPointAreaDlg*>(dialog)) {
            // Drawn on the screen: the script runs once the dialog shows, and ends it.
            if (!areas) return wxID_CANCEL;
            d->CallAfter([this, d] { d->EndModal(areas(*d)); });
            return wxID_NONE;
        }
        if (auto* d = dynamic_cast<CCommentSettingDlg*>(dialog)) {
            if (!showSettings || !comments) return comments ? comments(*d) : wxID_CANCEL;
            d->CallAfter([this, d] { d->EndModal(comments(*d)); });
            return wxID_NONE;
        }
        return sub ? sub(*dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

/// A question with a choice answer of two candidates, its comments on; and a question with a
/// figure and a click answer of two areas.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_ANSWER, 2, ""},
};
constexpr int CHOICE = 2, CLICK = 5;

void WriteMaterial(const fs::path& document, const fs::path& figure) {
    testing::WriteDocumentWithNodes(document, kMaterial, [&](CKXAuthorDoc& doc) {
        AnswerRecord choice;
        doc.GetAnswerRecord(0, choice);
        choice.AnswerKind = ANSWER_CHOICE;
        choice.CandidateCount = 2;
        choice.CandidateText[0][0] = "a";
        choice.CandidateText[1][0] = "b";
        choice.Correct[0] = 1;
        choice.CommentsEnabled = 1;
        doc.SetAnswerRecord(0, choice);
        ImageRecord image;
        doc.GetImageRecord(0, image);
        image.Path = PathText(figure);
        doc.SetImageRecord(0, image);
    });
}

/// The program on a material of kMaterial with a JPEG figure; work runs once it shows.
int RunOnMaterial(ProgramRun& run, const std::function<void(ObservedApp&)>& work) {
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "windows.kxa";
    const fs::path figure = run.documents / "figure.jpg";
    fs::copy_file(fs::path(KX_PROGRAM_DIR) / "g871.jpg", figure);
    WriteMaterial(document, figure);
    return run.Start({document.string()}, work);
}

/// The comment composition dialog's answer: one テキスト element added, then OK.
int ComposeOneTextElement(wxDialog& sub) {
    auto* compose = dynamic_cast<CCommentComposeDlg*>(&sub);
    if (compose == nullptr) return wxID_CANCEL;
    compose->Kinds()->SetSelection(COMMENT_ELEMENT_TEXT);
    wxCommandEvent select(wxEVT_LISTBOX, compose->Kinds()->GetId());
    select.SetEventObject(compose->Kinds());
    compose->Kinds()->GetEventHandler()->ProcessEvent(select);
    Press(*compose->Button(CCommentComposeDlg::IDC_ADD));
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(compose->FindWindow(wxID_OK));
    compose->GetEventHandler()->ProcessEvent(ok);
    return wxID_OK;
}

/// Once the comment details dialog on the screen has the keys, a real click on its テキスト row;
/// false when there is no such row or the click could not be given.
bool ClickTheTextRow(CCommentDetailDlg& details) {
    testing::WaitUntil([&] { return details.IsActive(); });
    wxListBox& elements = *details.Elements();
    const int row = elements.FindString(wxString::FromUTF8(reinterpret_cast<const char*>(u8"テキスト")));
    return row != wxNOT_FOUND && testing::ClickListRow(elements, row);
}

TEST(AnswerDialogWindows, TheCommentSettingsStayBehindTheirSubDialogs) {
    ProgramRun run;
    ScriptedDialogs dialogs;
    std::vector<std::string> owners;
    dialogs.comments = [&](CCommentSettingDlg& settings) {
        // The sub-dialogs belong to the settings dialog, which the toolkit keeps under them.
        const auto note = [&](wxDialog& sub) {
            const bool owned = sub.GetParent() == &settings && testing::KeptAbove(sub) == settings.GetHandle();
            owners.push_back(sub.GetTitle().utf8_string() + (owned ? ": over the settings" : ": on its own"));
            return wxID_CANCEL;
        };
        dialogs.sub = note;
        Press(*settings.CompositionButton(0));
        // Details need a composed row: one text element, then the details dialog.
        dialogs.sub = [&](wxDialog& sub) {
            if (auto* compose = dynamic_cast<CCommentComposeDlg*>(&sub)) {
                compose->Kinds()->SetSelection(0);
                wxCommandEvent select(wxEVT_LISTBOX, compose->Kinds()->GetId());
                select.SetEventObject(compose->Kinds());
                compose->Kinds()->GetEventHandler()->ProcessEvent(select);
                Press(*compose->Button(CCommentComposeDlg::IDC_ADD));
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(compose->FindWindow(wxID_OK));
                compose->GetEventHandler()->ProcessEvent(ok);
                return wxID_OK;
            }
            return wxID_CANCEL;
        };
        Press(*settings.CompositionButton(1));
        dialogs.sub = note;
        Press(*settings.DetailsButton(1));
        return wxID_CANCEL;
    };
    const int status = RunOnMaterial(run, [&](ObservedApp& app) {
        auto* form = ShowItemForm<CQuestionAnserForm>(app, CHOICE);
        if (form == nullptr) return;
        Press(*form->CommentsButton());
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
    EXPECT_EQ(owners, (std::vector<std::string>{reinterpret_cast<const char*>(u8"コメントの構成: over the settings"),
                                                reinterpret_cast<const char*>(u8"コメントの詳細設定: over the settings")}));
}

// コメントの構成 on the screen over the comment settings, under a window manager, with real clicks
// and keys: テキスト clicked and added by Space, then Return, and Return on a row only selected.
// Return neither adds a row nor presses OK: the dialog stays open (the toolkit's list pressed the
// default button after taking Return, so the dialog closed as OK), and Cancel then leaves the
// row's comment as it was.
TEST(AnswerDialogWindows, ReturnInTheCommentCompositionsItemListAddsNothingAndLeavesItOpen) {
    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    ScriptedDialogs dialogs;
    std::vector<std::string> steps;
    std::string commentBefore, commentAfter;
    dialogs.comments = [&](CCommentSettingDlg& settings) {
        dialogs.sub = [&](wxDialog& sub) {
            auto* compose = dynamic_cast<CCommentComposeDlg*>(&sub);
            if (compose == nullptr) return wxID_CANCEL;
            compose->CallAfter([&, compose] {
                testing::WaitUntil([&] { return compose->IsActive(); });
                wxListBox& kinds = *compose->Kinds();
                const auto note = [&](const char* step) {
                    RunEventsFor(700);
                    steps.push_back(std::string(step) + ": " + std::to_string(compose->Elements()->GetCount()) +
                                    (compose->IsModal() && compose->IsShown() ? " open" : " closed"));
                };
                wxUIActionSimulator keys;
                if (testing::ClickListRow(kinds, COMMENT_ELEMENT_TEXT)) {
                    keys.Char(WXK_SPACE);
                    note("space");
                    keys.Char(WXK_RETURN);
                    note("return after space");
                }
                if (testing::ClickListRow(kinds, COMMENT_ELEMENT_LINK)) {
                    keys.Char(WXK_RETURN);
                    note("return on a selected row");
                }
                if (compose->IsModal()) compose->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        commentBefore = settings.CommentEdit(0)->GetValue().utf8_string();
        Press(*settings.CompositionButton(0));
        commentAfter = settings.CommentEdit(0)->GetValue().utf8_string();
        return wxID_CANCEL;
    };
    const int status = RunOnMaterial(run, [&](ObservedApp& app) {
        auto* form = ShowItemForm<CQuestionAnserForm>(app, CHOICE);
        if (form == nullptr) return;
        Press(*form->CommentsButton());
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(windowManager.Running());
    EXPECT_EQ(steps, (std::vector<std::string>{"space: 1 open", "return after space: 1 open",
                                                "return on a selected row: 1 open"}));
    EXPECT_EQ(commentAfter, commentBefore);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
}

// コメントの詳細設定 on the screen, under a window manager, for a row composed of a text: a real
// click on the element list's テキスト row, then Return, does what a double click does: the keys
// go to the text box and the dialog stays open (OK was pressed after the keys had moved, so the
// dialog closed as OK). Letters typed then land in the box.
TEST(AnswerDialogWindows, ReturnInTheCommentDetailsElementListGivesTheKeysToItsBoxAndPressesNoOk) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    ScriptedDialogs dialogs;
    bool clicked = false, keysInTheBox = false, openAfterReturn = false;
    std::string typed;
    dialogs.comments = [&](CCommentSettingDlg& settings) {
        dialogs.sub = &ComposeOneTextElement;
        Press(*settings.CompositionButton(1));
        dialogs.sub = [&](wxDialog& sub) {
            auto* details = dynamic_cast<CCommentDetailDlg*>(&sub);
            if (details == nullptr) return wxID_CANCEL;
            details->CallAfter([&, details] {
                clicked = ClickTheTextRow(*details);
                if (clicked) {
                    wxUIActionSimulator keys;
                    keys.Char(WXK_RETURN);
                    // The keys leave the list in either case; OK, when pressed, is pressed first.
                    testing::WaitUntil([&] {
                        return !details->IsModal() || wxWindow::FindFocus() == details->TextEdit();
                    });
                    openAfterReturn = details->IsModal() && details->IsShown();
                    keysInTheBox = wxWindow::FindFocus() == details->TextEdit();
                    if (openAfterReturn && keysInTheBox) {
                        keys.Char('x');
                        testing::WaitUntil([&] { return !details->TextEdit()->GetValue().empty(); });
                        typed = details->TextEdit()->GetValue().utf8_string();
                    }
                }
                if (details->IsModal()) details->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        Press(*settings.DetailsButton(1));
        return wxID_CANCEL;
    };
    const int status = RunOnMaterial(run, [&](ObservedApp& app) {
        auto* form = ShowItemForm<CQuestionAnserForm>(app, CHOICE);
        if (form == nullptr) return;
        Press(*form->CommentsButton());
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(clicked) << "the テキスト row was not clicked";
    EXPECT_TRUE(openAfterReturn) << "Return closed the dialog";
    EXPECT_TRUE(keysInTheBox);
    EXPECT_EQ(typed, "x");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
}

/// The centre of button on the screen.
wxPoint CentreOf(const wxWindow& button) {
    const wxRect place = button.GetScreenRect();
    return place.GetPosition() + wxSize(place.GetWidth() / 2, place.GetHeight() / 2);
}

/// "Café" pasted with Ctrl+V into the text of the comment details dialog on the screen and
/// letters typed on at once, then, 300 ms later, a click on OK or キャンセル, and the comment
/// settings dialog under it ended with OK or キャンセル: the dialog keeps '?' for the é and tells
/// it at once in its own notice bar, which takes none of the letters; a text kept by OK is told
/// in the window under the dialog (the settings, then the main window); a text cancelled is told
/// no further. (Told only once the typing had rested, the '?' of a text kept by OK at once was
/// never told: the dialog had gone and was taken for one cancelled.)
TEST(AnswerDialogWindows, ACharacterTheDetailsCannotKeepIsToldWhereTheTextIsKeptAndNotOnceCancelled) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    ScriptedDialogs dialogs;
    dialogs.showSettings = true;
    struct Case {
        int details, settings;
    };
    const std::vector<Case> cases = {{wxID_OK, wxID_OK}, {wxID_OK, wxID_CANCEL}, {wxID_CANCEL, wxID_OK}};
    const auto told = [](const std::string& notice) {
        return notice.find("(U+00E9)") != std::string::npos ? std::string("told") : "not told";
    };
    const auto name = [](int answer) { return std::string(answer == wxID_OK ? "OK" : "Cancel"); };
    std::vector<std::string> seen, expected;
    std::string kept;
    std::string step;
    const int status = RunOnMaterial(run, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, CHOICE);
        if (form == nullptr) return;
        for (const Case& c : cases) {
            step = name(c.details) + ", " + name(c.settings) + ": ";
            dialogs.comments = [&](CCommentSettingDlg& settings) {
                testing::WaitUntil([&] { return settings.IsActive(); });
                dialogs.sub = &ComposeOneTextElement;
                Press(*settings.CompositionButton(1));
                dialogs.sub = [&](wxDialog& sub) {
                    auto* details = dynamic_cast<CCommentDetailDlg*>(&sub);
                    if (details == nullptr) return wxID_CANCEL;
                    details->CallAfter([&, details] {
                        if (!ClickTheTextRow(*details) ||
                            !testing::WaitUntil([&] { return details->TextEdit()->IsEnabled(); })) {
                            step += "no text box; ";
                            details->EndModal(wxID_CANCEL);
                            return;
                        }
                        if (wxTheClipboard->Open()) {
                            wxTheClipboard->SetData(
                                new wxTextDataObject(wxString::FromUTF8(reinterpret_cast<const char*>(u8"Café"))));
                            wxTheClipboard->Close();
                        }
                        details->TextEdit()->SetFocus();
                        testing::WaitUntil([&] { return wxWindow::FindFocus() == details->TextEdit(); });
                        details->TextEdit()->ChangeValue("");
                        {
                            // Pasted, and letters typed on at once: the dialog's notice takes none.
                            std::optional<testing::FluentTypist> typist;
                            typist.emplace(std::vector<unsigned long>{testing::WITH_CONTROL | 'v', 'x', 'y'}, 30);
                            testing::WaitUntil([&] { return typist->Done() && details->TextEdit()->GetValue() == "Caf?xy"; });
                        }
                        kept = details->TextEdit()->GetValue().utf8_string();
                        // The author's hand goes to the button.
                        RunEventsFor(300);
                        step += "details " + told(testing::NoticeShownIn(*details)) + "; ";
                        testing::FakeClickAt(CentreOf(*details->FindWindow(c.details)));
                    });
                    return wxID_NONE;
                };
                Press(*settings.DetailsButton(1));
                step += "settings " + told(testing::NoticeShownIn(settings)) + "; ";
                return c.settings;
            };
            Press(*form->CommentsButton());
            testing::Settle(frame);
            const std::string notice = testing::NoticeShownIn(frame);
            step += "main window " + told(notice);
            seen.push_back(step);
            if (!notice.empty()) testing::CloseNoticeIn(frame);
            app.GetDocument()->SetModifiedFlag(false);
        }
    });
    expected = {"OK, OK: details told; settings told; main window told",
                "OK, Cancel: details told; settings told; main window not told",
                "Cancel, OK: details told; settings not told; main window not told"};
    EXPECT_EQ(status, 0);
    EXPECT_EQ(kept, "Caf?xy");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
}

/// The pixels of the screen in rect, as the display shows them; empty when it cannot be read.
std::vector<unsigned char> ScreenPixels(const wxRect& rect) {
    RgbPicture screen;
    if (ReadScreen(screen) != ScreenReading::Read) return {};
    std::vector<unsigned char> pixels;
    for (int y = rect.y; y < rect.GetBottom() + 1; ++y) {
        for (int x = rect.x; x < rect.GetRight() + 1; ++x) {
            if (x < 0 || y < 0 || x >= screen.Width || y >= screen.Height) return {};
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.Width) + x) * 3;
            pixels.insert(pixels.end(), screen.Pixels.begin() + static_cast<long>(at),
                          screen.Pixels.begin() + static_cast<long>(at) + 3);
        }
    }
    return pixels;
}

bool IsWhite(const std::vector<unsigned char>& pixels, std::size_t i) {
    return pixels[i * 3] > 230 && pixels[i * 3 + 1] > 230 && pixels[i * 3 + 2] > 230;
}

TEST(AnswerDialogWindows, TheAreaNumbersShowOverTheHatchingOfOtherAreas) {
    ProgramRun run;
    ScriptedDialogs dialogs;
    std::size_t whiteAlone = 0, whiteKept = 0;
    bool read = false;
    dialogs.areas = [&](CPointAreaDlg& d) {
        CBitmapScrollView* view = d.View();
        if (view == nullptr) return wxID_CANCEL;
        if (!testing::WaitUntil([&] { return d.IsShownOnScreen(); })) return wxID_CANCEL;
        RunEventsFor(300);
        // Area 1 down to the right, its number near its top-left corner.
        testing::DragMouse(*view, wxPoint(20, 20), wxPoint(50, 50));
        RunEventsFor(300);
        const wxRect label(view->ClientToScreen(wxPoint(22, 20)), wxSize(16, 18));
        const std::vector<unsigned char> alone = ScreenPixels(label);
        // Area 2 over the first one's number.
        d.AreaButton(1)->SetValue(true);
        wxCommandEvent radio(wxEVT_RADIOBUTTON, d.AreaButton(1)->GetId());
        radio.SetEventObject(d.AreaButton(1));
        d.AreaButton(1)->GetEventHandler()->ProcessEvent(radio);
        testing::DragMouse(*view, wxPoint(2, 2), wxPoint(44, 44));
        RunEventsFor(300);
        const std::vector<unsigned char> covered = ScreenPixels(label);
        read = !alone.empty() && alone.size() == covered.size();
        for (std::size_t i = 0; read && i < alone.size() / 3; ++i) {
            if (!IsWhite(alone, i)) continue;
            ++whiteAlone;
            if (IsWhite(covered, i)) ++whiteKept;
        }
        return wxID_CANCEL;
    };
    const int status = RunOnMaterial(run, [&](ObservedApp& app) {
        auto* form = ShowItemForm<CQuestionAnserForm>(app, CLICK);
        if (form == nullptr) return;
        testing::ChooseAnswerKind(*form, ANSWER_CLICK);
        testing::Type(*form->CandidateCountEdit(), "2");
        Press(*form->KindButton(AnswerKindButton::ClickAreas));
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(read) << "the screen could not be read";
    EXPECT_GT(whiteAlone, 5u);                // the white digit "1"
    EXPECT_EQ(whiteKept, whiteAlone);         // every pixel of it still white under area 2
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
