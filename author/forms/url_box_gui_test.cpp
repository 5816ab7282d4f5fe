// The URL boxes that offer the start of a Web address, driven with the mouse and the keys at
// the virtual display as the author uses them: a click into the empty box of a hyperlink answer
// and into the box of a new link item, then the address typed; a second click that puts the
// caret inside the start, then an address pasted; a middle click pasting the text selected
// elsewhere into the empty box. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "forms/form_gui_test_support.h"
#include "forms/link_form.h"
#include "forms/question_anser_form.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FocusIn;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ShowItemForm;
using testing::WaitUntil;

/// Two questions with a hyperlink answer each, a question with a new link item and a third
/// question with a hyperlink answer.
const std::vector<testing::NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""},
    {ITEM_QUESTION, 1, ""}, {ITEM_LINK, 2, ""},   {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""},
};
constexpr int FIRST_ANSWER = 2, SECOND_ANSWER = 4, LINK = 6, THIRD_ANSWER = 8;  // the material is item 0

template <class Record>
Record Stored(CKXAuthorDoc& doc, int index, void (CKXAuthorDoc::*get)(int, Record&) const) {
    Record record;
    (doc.*get)(std::next(doc.m_items.begin(), index)->RecordIndex, record);
    return record;
}

std::string Text(const wxTextCtrl& edit) { return edit.GetValue().utf8_string(); }

/// Scrolls the form pane that holds edit until edit is in view, as the author does.
void ScrollIntoView(wxTextCtrl& edit) {
    wxScrolledWindow* pane = nullptr;
    for (wxWindow* w = edit.GetParent(); w != nullptr && pane == nullptr; w = w->GetParent()) {
        pane = dynamic_cast<wxScrolledWindow*>(w);
    }
    if (pane == nullptr) return;
    const auto inView = [&] { return pane->GetScreenRect().Contains(edit.GetScreenRect()); };
    if (inView()) return;
    int unitX = 0, unitY = 0, startX = 0, startY = 0;
    pane->GetScrollPixelsPerUnit(&unitX, &unitY);
    pane->GetViewStart(&startX, &startY);
    if (unitY <= 0) return;
    const int top = edit.GetScreenPosition().y - pane->GetScreenPosition().y + startY * unitY;
    pane->Scroll(-1, std::max(0, (top - pane->GetClientSize().GetHeight() / 2) / unitY));
    WaitUntil(inView, std::chrono::seconds(5));
}

/// A click with button at fraction of edit's width (on its text, inside the start of a URL it
/// shows), once the pointer is there.
void ClickAt(wxTextCtrl& edit, double fraction, int button = wxMOUSE_BTN_LEFT) {
    ScrollIntoView(edit);
    const wxRect rect = edit.GetScreenRect();
    const wxPoint at(rect.GetLeft() + static_cast<int>(rect.GetWidth() * fraction), rect.GetTop() + rect.GetHeight() / 2);
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
    mouse.MouseClick(button);
}

/// Selects item index of the tree and returns its form once it is up and the preview has
/// followed (null: another form).
template <class Form>
Form* Show(ObservedApp& app, int index) {
    CMainFrame& frame = *app.GetMainFrame();
    ShowItemForm<Form>(app, index);
    testing::Settle(frame);
    WaitUntil([&] { return dynamic_cast<Form*>(frame.GetFormView()) != nullptr; }, std::chrono::seconds(10));
    return dynamic_cast<Form*>(frame.GetFormView());
}

/// Whether edit holds text within the limit, its last key handled.
bool Shows(const wxTextCtrl& edit, const std::string& text) {
    return WaitUntil([&] { return Text(edit) == text; }, std::chrono::seconds(10));
}

class UrlBoxes : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    [[nodiscard]] fs::path WriteMaterial() const {
        const fs::path document = run.documents / "links.kxa";
        testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
            for (int record = 0; record < 3; ++record) {
                AnswerRecord answer;
                doc.GetAnswerRecord(record, answer);
                answer.AnswerKind = ANSWER_HYPERLINK;
                doc.SetAnswerRecord(record, answer);
            }
            // As a new link item has it.
            LinkRecord link;
            doc.GetLinkRecord(0, link);
            link.Url = LINK_URL_PRESET;
            doc.SetLinkRecord(0, link);
        });
        return document;
    }

    testing::ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_F(UrlBoxes, TheStartOfAUrlNeverMixesWithTheAddressTypedOrPasted) {
    const fs::path document = WriteMaterial();
    testing::MessageRecorder messages;
    const std::string typed = "https://example.org/capital";
    const std::string pasted = "https://example.org/pasted";
    const std::string linked = "https://example.org/link";

    const std::string selected = "example.org/middle";
    std::string offered, afterTyping, afterPasting, linkShown, afterLinkTyping, afterMiddleClick;
    long selectedFrom = -1, selectedTo = -1;
    AnswerRecord firstStored, secondStored;
    LinkRecord linkStored;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        frame.Maximize();
        frame.Raise();
        testing::WaitForPreview(frame);
        wxUIActionSimulator keys;

        // A click into the empty box of the first answer: the start is offered and selected
        // whole, wherever the click landed; the address typed then replaces it.
        auto* form = Show<CQuestionAnserForm>(app, FIRST_ANSWER);
        if (form == nullptr) return;
        wxTextCtrl& first = *form->LinkUrlEdit();
        ClickAt(first, 0.1);
        if (!WaitUntil([&] { return FocusIn(&first) && !Text(first).empty(); })) return;
        wxYield();  // the click's release too
        offered = Text(first);
        first.GetSelection(&selectedFrom, &selectedTo);
        keys.Text(typed.c_str());
        Shows(first, typed);
        afterTyping = Text(first);
        firstStored = Stored(doc, FIRST_ANSWER, &CKXAuthorDoc::GetAnswerRecord);

        // The second answer: a second click puts the caret inside the offered start, and an
        // address pasted there takes the place of the whole text.
        form = Show<CQuestionAnserForm>(app, SECOND_ANSWER);
        if (form == nullptr) return;
        wxTextCtrl& second = *form->LinkUrlEdit();
        ClickAt(second, 0.1);
        if (!WaitUntil([&] { return FocusIn(&second) && !Text(second).empty(); })) return;
        ClickAt(second, 0.1);
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(pasted)));
            wxTheClipboard->Close();
        }
        keys.Char('V', wxMOD_CONTROL);
        Shows(second, pasted);
        afterPasting = Text(second);
        secondStored = Stored(doc, SECOND_ANSWER, &CKXAuthorDoc::GetAnswerRecord);

        // A new link item holds the start: a click selects it whole for the address typed.
        auto* link = Show<CLinkForm>(app, LINK);
        if (link == nullptr) return;
        wxTextCtrl& url = *link->UrlEdit();
        linkShown = Text(url);
        ClickAt(url, 0.05);
        if (!WaitUntil([&] { return FocusIn(&url); })) return;
        wxYield();
        keys.Text(linked.c_str());
        Shows(url, linked);
        afterLinkTyping = Text(url);
        linkStored = Stored(doc, LINK, &CKXAuthorDoc::GetLinkRecord);

        // A middle click into the third answer's empty box pastes the text selected elsewhere
        // where the pointer is: no start is offered to paste it into.
        form = Show<CQuestionAnserForm>(app, THIRD_ANSWER);
        if (form == nullptr) return;
        wxTextCtrl& third = *form->LinkUrlEdit();
        wxTheClipboard->UsePrimarySelection(true);
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(selected)));
            wxTheClipboard->Close();
        }
        wxTheClipboard->UsePrimarySelection(false);
        ClickAt(third, 0.1, wxMOUSE_BTN_MIDDLE);
        WaitUntil([&] { return FocusIn(&third) && !Text(third).empty() && Text(third) != "http://www."; },
                  std::chrono::seconds(10));
        afterMiddleClick = Text(third);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(offered, "http://www.");
    EXPECT_EQ(selectedFrom, 0);
    EXPECT_EQ(selectedTo, 11);
    EXPECT_EQ(afterTyping, typed);
    EXPECT_EQ(firstStored.LinkUrl.str(), typed);
    EXPECT_EQ(afterPasting, pasted);
    EXPECT_EQ(secondStored.LinkUrl.str(), pasted);
    EXPECT_EQ(linkShown, "http://www.");
    EXPECT_EQ(afterLinkTyping, linked);
    EXPECT_EQ(linkStored.Url.str(), linked);
    EXPECT_EQ(afterMiddleClick, selected);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
