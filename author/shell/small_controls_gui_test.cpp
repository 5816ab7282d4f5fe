// The small shared controls in a window of their own under a virtual display: the digit and
// decimal edits, the image button, the notifying check list and the progress dialog.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/image.h>

#include <memory>

#include "document/kx_message_ids.h"
#include "gui/gui_test_support.h"
#include "shell/image_button.h"
#include "shell/notify_check_list_box.h"
#include "shell/number_edit.h"
#include "shell/progress_dlg.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// True when the edit let the typed character through to the text control.
bool Passes(wxTextCtrl& edit, int key, wxChar unicode, bool ctrl = false) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key;
    event.m_uniChar = unicode;
    event.SetControlDown(ctrl);
    event.SetEventObject(&edit);
    event.ResumePropagation(0);
    edit.GetEventHandler()->ProcessEvent(event);
    return event.GetSkipped();
}

TEST(SmallControls, DigitAndDecimalEditsFilterTypedCharacters) {
    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "edits");
    auto* digits = new CNumberEdit(frame.get(), 1001);
    auto* decimal = new CDecimalEdit(frame.get(), 1002);
    EXPECT_TRUE(Passes(*digits, '7', '7'));
    EXPECT_FALSE(Passes(*digits, '.', '.'));
    EXPECT_FALSE(Passes(*digits, '-', '-'));
    EXPECT_TRUE(Passes(*decimal, '.', '.'));
    EXPECT_TRUE(Passes(*decimal, '.', '.'));  // a second point too
    EXPECT_FALSE(Passes(*decimal, 'a', 'a'));
    EXPECT_TRUE(Passes(*digits, WXK_BACK, WXK_BACK));
    EXPECT_TRUE(Passes(*digits, 'V', 'v', true));  // Ctrl+V pastes anything
    EXPECT_FALSE(Passes(*digits, 0x05, 0x05));     // another control character
    EXPECT_TRUE(Passes(*digits, WXK_TAB, WXK_TAB));  // the dialog moves on
    // Text set by the program is not filtered.
    digits->ChangeValue("-1.5");
    EXPECT_EQ(digits->GetValue(), "-1.5");
}

/// A strip of four 17 x 16 pictures, each of one colour, on magenta.
wxBitmap MakeStrip() {
    wxImage strip(68, 16);
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
    for (int i = 0; i < 4; ++i) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 17; ++x) {
                const bool edge = x == 0 || y == 0;
                strip.SetRGB(i * 17 + x, y, edge ? 255 : colours[i][0], edge ? 0 : colours[i][1],
                             edge ? 255 : colours[i][2]);
            }
        }
    }
    return wxBitmap(strip);
}

wxColour CentreOf(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(8, 8), image.GetGreen(8, 8), image.GetBlue(8, 8));
}

TEST(SmallControls, ImageButtonShowsOnePictureForEachState) {
    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "button");
    auto* button = new CImageButton(frame.get(), 1122);
    EXPECT_FALSE(button->CreateImageList(wxBitmap(20, 16), 17, wxColour(255, 0, 255)));  // too narrow
    ASSERT_TRUE(button->CreateImageList(MakeStrip(), 17, wxColour(255, 0, 255)));
    EXPECT_EQ(button->GetBitmapLabel().GetWidth(), 17);
    EXPECT_EQ(CentreOf(button->GetBitmapLabel()), wxColour(255, 0, 0));
    EXPECT_EQ(CentreOf(button->GetBitmapFocus()), wxColour(0, 255, 0));
    EXPECT_EQ(CentreOf(button->GetBitmapPressed()), wxColour(0, 0, 255));
    EXPECT_EQ(CentreOf(button->GetBitmapDisabled()), wxColour(128, 128, 128));
    EXPECT_TRUE(button->GetBitmapLabel().GetMask() != nullptr) << "magenta is transparent";
    EXPECT_FALSE(button->CreateImageList(4711, 17, wxColour(255, 0, 255)));  // no such resource
}

/// The parent of the check list, counting the commands it receives.
class CheckListParent : public wxFrame {
public:
    CheckListParent() : wxFrame(nullptr, wxID_ANY, "checks") {
        Bind(wxEVT_MENU, [this](wxCommandEvent&) { ++notices; }, ID_CHECKLIST_CHANGED);
    }
    int notices = 0;
};

TEST(SmallControls, CheckListTellsItsParentAfterEveryClickAndKey) {
    auto* parent = new CheckListParent;
    auto* list = new CNotifyCheckListBox(parent, 1200);
    list->Append("a");
    list->Append("b");
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_DOWN;
    key.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(parent->notices, 0) << "the notice is posted, not sent";
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(click);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(parent->notices, 2);
    parent->Destroy();
}

TEST(SmallControls, ProgressDialogShowsItsRangeAndCaption) {
    CProgressDlg dialog;
    dialog.m_nMax = 12;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetTitle(), WxLiteral(u8"DB 教材の保存中..."));
    EXPECT_EQ(dialog.m_progress->GetRange(), 12);
    EXPECT_EQ(dialog.m_progress->GetId(), 1280);
    dialog.SetPos(5);
    EXPECT_EQ(dialog.GetPos(), 5);
    dialog.SetPos(20);  // held within the range
    EXPECT_EQ(dialog.GetPos(), 12);
    dialog.Destroy();

    CProgressDlg check;
    check.m_nMax = 6 * 3;
    check.m_strTitle = WxLiteral(u8"一括チェック中...");
    ASSERT_TRUE(check.Create());
    EXPECT_EQ(check.GetTitle(), WxLiteral(u8"一括チェック中..."));
    check.SetPos(check.GetPos() + 6);
    EXPECT_EQ(check.GetPos(), 6);
    check.Destroy();
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
