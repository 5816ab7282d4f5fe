#include "shell/property_jump_dlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/sizer.h>

#include <iterator>
#include <string>

#include "checks/error_list.h"
#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "gui/gtk_calls.h"
#include "shell/kx_message_event.h"
#include "shell/report_list_window.h"
#include "shell/ui_resources.h"
#include "shell/window_focus.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr const char* JUMP_SECTION = "Property Jump";

/// The entries of the combo box and the item kind each stands for (-1: any).
const struct {
    const char8_t* text;
    int kind;
} kKinds[] = {
    {u8"すべて", -1},       {u8"インデント", ITEM_UNIT}, {u8"問題", ITEM_QUESTION}, {u8"解説", ITEM_COMMENT},
    {u8"問題文", ITEM_SENTENCE}, {u8"解答", ITEM_ANSWER}, {u8"図", ITEM_IMAGE},     {u8"動画", ITEM_ANIMATION},
    {u8"音声", ITEM_SOUND},   {u8"ヒント", ITEM_HINT},    {u8"改行", ITEM_LINE},     {u8"水平線", ITEM_HORIZON},
    {u8"HTML", ITEM_HTML},    {u8"ハイパーリンク", ITEM_LINK}, {u8"コントロール", ITEM_CONTROL},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

/// What the windows of one run of the program share: the kind chosen last and whether the last
/// step went back.
int g_nLastKindIndex = 0;
bool g_bLastBack = false;

/// The button of caption with its four pictures: caption + U (up), D (down), F (focused) and
/// X (disabled).
wxBitmapButton* MakeJumpButton(wxWindow* parent, int id, const std::string& caption) {
    auto* button = new wxBitmapButton(parent, id, LoadBitmapResource(caption + "U"));
    button->SetBitmapPressed(LoadBitmapResource(caption + "D"));
    button->SetBitmapFocus(LoadBitmapResource(caption + "F"));
    button->SetBitmapDisabled(LoadBitmapResource(caption + "X"));
    button->SetName(caption);
    return button;
}

}  // namespace

CPropertyJumpDlg::CPropertyJumpDlg(wxWindow& mainWindow, CKXAuthorApp& app)
    : wxDialog(&mainWindow, wxID_ANY, WxLiteral(u8"指定のページ"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_pMainWindow(&mainWindow),
      m_pApp(&app) {
    wxArrayString kinds;
    for (const auto& entry : kKinds) kinds.Add(WxLiteral(entry.text));
    m_wndKind = new wxComboBox(this, IDC_JUMP_KIND, kinds[0], wxDefaultPosition, wxDefaultSize, kinds,
                               wxCB_DROPDOWN | wxCB_READONLY);
    static_cast<void>(HideToolkitTextCursor(m_wndKind->GetHandle()));  // the author picks, never types
    m_wndKind->SetToolTip(WxLiteral(u8"ページを選択してください。"));
    m_btnBack = MakeJumpButton(this, IDC_JUMP_BACK, "IDB_BACK");
    m_btnNext = MakeJumpButton(this, IDC_JUMP_NEXT, "IDB_NEXT");
    auto* cancel = new wxButton(this, wxID_CANCEL, WxLiteral(u8"ｷｬﾝｾﾙ"));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_wndKind, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(m_btnBack, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    row->Add(m_btnNext, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(cancel, 0, wxALIGN_CENTER_VERTICAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(column);

    // The place of last time, brought back onto this screen when it lies well beyond it.
    const int left = app.GetProfileIntDefault(JUMP_SECTION, "Left", 0);
    const int top = app.GetProfileIntDefault(JUMP_SECTION, "Top", 0);
    const int display = wxDisplay::GetFromWindow(&mainWindow);
    const wxRect workArea = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const auto [x, y] = PlaceReportWindow(left, top, workArea.GetWidth(), workArea.GetHeight());
    Move(x, y);
    m_wndKind->SetSelection(g_nLastKindIndex >= 0 && g_nLastKindIndex < kKindCount ? g_nLastKindIndex : 0);

    m_btnBack->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(false); });
    m_btnNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(true); });
    m_wndKind->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_wndKind->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { UpdateButtons(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    SetEscapeId(wxID_CANCEL);
    // Escape is Cancel from every control of the window.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            OnCancel();
            return;
        }
        event.Skip();
    });
    // The keys need a control to go to: when the author comes to the window without one (by
    // its title bar, or after the focused button was disabled), the focus goes where a refresh
    // puts it, once the toolkit has moved its own focus.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive()) CallAfter([this] {
            if (IsActive() && !HasWorkingFocus()) FocusKeyControl();
        });
    });
    Show();
}

std::intptr_t CPropertyJumpDlg::KindFilter() const {
    const int index = m_wndKind->GetSelection();
    const int kind = index >= 0 && index < kKindCount ? kKinds[index].kind : -1;
    return kind < 0 ? std::intptr_t{0xFFFF} : (std::intptr_t{1} << 16) | kind;
}

void CPropertyJumpDlg::RefreshJump() {
    UpdateButtons();
    FocusKeyControl();
}

void CPropertyJumpDlg::FocusKeyControl() {
    // The button used last; when there is nothing to go to that way, the other one; when there
    // is nothing either way, the kind. A disabled button would leave the keys nowhere.
    wxWindow* last = g_bLastBack ? m_btnBack : m_btnNext;
    wxWindow* other = g_bLastBack ? m_btnNext : m_btnBack;
    wxWindow* target = last->IsEnabled() ? last : other->IsEnabled() ? other : static_cast<wxWindow*>(m_wndKind);
    // While the author works in the main window, the window keeps its place behind it.
    static_cast<void>(FocusWithinItsWindow(*target));
}

bool CPropertyJumpDlg::HasWorkingFocus() const {
    const wxWindow* focus = wxWindow::FindFocus();
    return focus != nullptr && focus->IsEnabled() && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == this;
}

void CPropertyJumpDlg::UpdateButtons() {
    wxEvtHandler& main = *m_pMainWindow->GetEventHandler();
    m_btnBack->Enable(SendKXMessage(main, WM_KX_SELECT_PREV_ITEM, 1, KindFilter()) != 1);
    m_btnNext->Enable(SendKXMessage(main, WM_KX_SELECT_NEXT_ITEM, 1, KindFilter()) != 1);
}

void CPropertyJumpDlg::Step(bool next) {
    const std::intptr_t answer =
        SendKXMessage(*m_pMainWindow->GetEventHandler(), next ? WM_KX_SELECT_NEXT_ITEM : WM_KX_SELECT_PREV_ITEM, 0,
                      KindFilter());
    (next ? m_btnNext : m_btnBack)->Enable(answer != 1);
    g_bLastBack = !next;
    RefreshJump();
}

void CPropertyJumpDlg::OnCancel() {
    // The main window destroys the window when the message arrives.
    PostKXMessage(*m_pMainWindow->GetEventHandler(), WM_COMMAND, ID_KX_CLOSE_JUMP, 0);
    Hide();
}

bool CPropertyJumpDlg::Destroy() {
    g_nLastKindIndex = m_wndKind->GetSelection();
    const wxPoint place = GetScreenPosition();
    m_pApp->WriteProfileIntValue(JUMP_SECTION, "Left", place.x);
    m_pApp->WriteProfileIntValue(JUMP_SECTION, "Top", place.y);
    return wxDialog::Destroy();
}

CPropertyJumpDlg* FindPropertyJumpWindow(const wxWindow& mainWindow) {
    return FindOpenReportWindow<CPropertyJumpDlg>(mainWindow);
}

}  // namespace kx
