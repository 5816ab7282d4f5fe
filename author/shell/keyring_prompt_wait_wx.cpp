#include "shell/keyring_prompt_wait_wx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/busy_wait.h"
#include "gui/wait_window_look.h"
#include "shell/dialog_layout_wx.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// The wait's own window: the message and Cancel. It is not modal: the wait holds the other
/// windows itself. Its close box and Escape cancel as its button does.
class KeyringPromptWaitWindow : public wxDialog {
public:
    explicit KeyringPromptWaitWindow(bool& cancelled)
        : wxDialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, "KXAuthor", wxDefaultPosition,
                   wxDefaultSize, wxCAPTION | wxCLOSE_BOX, KEYRING_PROMPT_WAIT_WINDOW) {
        const int margin = ConvertDialogToPixels(wxSize(DIALOG_MARGIN, 0)).x;
        auto* content = new wxBoxSizer(wxVERTICAL);
        content->Add(new wxStaticText(this, wxID_ANY,
                                      WxLiteral(u8"デスクトップがキーリングのパスワードを求めています。\n"
                                                u8"表示された画面でキーリングのパスワードを入力してください。\n"
                                                u8"[キャンセル] で入力の画面を閉じ、パスワードを使わずに続けます。")),
                     0, wxALL, margin);
        wxButton* cancel = DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル"));
        content->Add(cancel, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, margin);
        SetSizerAndFit(content);
        CentreOnParent();
        LookAsWaitWindow(*this);
        Bind(wxEVT_BUTTON, [&cancelled](wxCommandEvent&) { cancelled = true; }, wxID_CANCEL);
        Bind(wxEVT_CLOSE_WINDOW, [&cancelled](wxCloseEvent& event) {
            cancelled = true;
            if (event.CanVeto()) event.Veto();  // the wait ends and closes the window itself
        });
    }
};

}  // namespace

bool WaitForKeyringPrompt(const std::function<bool()>& promptOver) {
    bool cancelled = false;
    KeyringPromptWaitWindow window(cancelled);
    window.Show();
    {
        CommandWait wait(WaitLets::Painting, &window);
        wait.Until([&] { return cancelled || promptOver(); });
    }
    window.Hide();
    return !cancelled;
}

}  // namespace kx
