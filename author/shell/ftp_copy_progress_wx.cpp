#include "shell/ftp_copy_progress_wx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <chrono>
#include <climits>

#include "gui/best_size_fit.h"
#include "gui/busy_animation.h"
#include "gui/busy_wait.h"
#include "gui/program_dialogs.h"
#include "gui/wait_window_look.h"
#include "shell/wx_text.h"

namespace kx {

CFtpCopyProgressDialog::CFtpCopyProgressDialog(wxWindow* parent, const wxString& caption)
    : wxDialog(parent, wxID_ANY, caption.empty() ? WxLiteral(u8"FTP へファイルのコピー中...") : caption,
               wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    m_held.emplace(this);
    const int gap = ConvertDialogToPixels(wxSize(5, 0)).x;
    m_animation = new BusyAnimation(this, IDC_ANIMATION);
    m_progress = new wxGauge(this, IDC_PROGRESS, 1, wxDefaultPosition, ConvertDialogToPixels(wxSize(195, 9)),
                             wxGA_HORIZONTAL | wxGA_SMOOTH);
    m_status = new wxStaticText(this, IDC_STATUS, wxEmptyString, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(195, 30)), wxST_NO_AUTORESIZE);
    auto* cancel = new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル"), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(50, 14)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_animation, 0, wxALIGN_CENTER | wxALL, gap);
    sizer->Add(m_status, 0, wxLEFT | wxRIGHT, gap);
    sizer->Add(m_progress, 0, wxALL, gap);
    sizer->Add(cancel, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(sizer);
    FitControlsToBestSize(*this);
    m_animation->Start();

    // Cancel only notes the wish; the window stays until the upload ends.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_bCancelled = true; }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            m_bCancelled = true;
            event.Veto();
        } else {
            event.Skip();
        }
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_bPainted = true;
        event.Skip();
    });
    SetEscapeId(wxID_NONE);
    CProgramDialogs::PlaceOnMainWindow(*this);
    LookAsWaitWindow(*this);
}

bool CFtpCopyProgressDialog::Destroy() {
    m_held.reset();
    return wxDialog::Destroy();
}

void CFtpCopyProgressDialog::SetRange(std::uint64_t total) {
    m_nScaleShift = 0;
    while ((total >> m_nScaleShift) > static_cast<std::uint64_t>(INT_MAX)) ++m_nScaleShift;
    m_progress->SetRange(static_cast<int>(total >> m_nScaleShift));
}

void CFtpCopyProgressDialog::SetPos(std::uint64_t pos) {
    const std::uint64_t scaled = pos >> m_nScaleShift;
    const int range = m_progress->GetRange();
    m_progress->SetValue(scaled > static_cast<std::uint64_t>(range) ? range : static_cast<int>(scaled));
}

void CFtpCopyProgressDialog::SetStatusText(const wxString& text) {
    m_status->SetLabelText(text);
    m_status->Update();
}

WxFtpCopyProgress::~WxFtpCopyProgress() { Destroy(); }

void WxFtpCopyProgress::Create() {
    Destroy();
    m_bCancelled = false;
    wxWindow* parent = m_owner ? m_owner.get() : wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    auto* dialog = new CFtpCopyProgressDialog(parent, m_caption.empty() ? wxString() : ToWx(m_caption));
    m_dialog = dialog;
    // A window disabled already (under a modal dialog, as the main window under the batch
    // settings) stays so, and is not enabled again at the end either.
    m_parent = parent != nullptr && parent->IsEnabled() ? parent : nullptr;
    if (m_parent) m_parent->Disable();
    dialog->Show();
    // The window is on the screen with its text and button before the transfer asks the server
    // for anything; a window manager that never shows it holds the transfer no longer than this.
    const auto shownBy = std::chrono::steady_clock::now() + SHOW_WAIT;
    CommandWait(WaitLets::ProgramWork, dialog).Until([&] {
        return !m_dialog || (m_dialog->IsShownOnScreen() && m_dialog->WasPainted()) ||
               std::chrono::steady_clock::now() >= shownBy;
    });
}

void WxFtpCopyProgress::SetRange(std::uint64_t total) {
    if (m_dialog) m_dialog->SetRange(total);
}

void WxFtpCopyProgress::SetPos(std::uint64_t pos) {
    if (m_dialog) m_dialog->SetPos(pos);
}

void WxFtpCopyProgress::SetStatusText(std::string_view text) {
    if (m_dialog) m_dialog->SetStatusText(ToWx(text));
}

void WxFtpCopyProgress::PumpMessages(unsigned ms) { CommandWait(WaitLets::ProgramWork, m_dialog.get()).For(ms); }

void WxFtpCopyProgress::WaitUntil(const std::function<bool()>& ready) {
    // The request wakes the wait at each step and at its end: a silent server costs no work.
    CommandWait(WaitLets::ProgramWork, m_dialog.get()).UntilWoken(ready);
}

void WxFtpCopyProgress::Wake() {
    // The event loop's wait ends at once, and the wait looks at the request again.
    wxWakeUpIdle();
}

bool WxFtpCopyProgress::IsCancelled() const { return m_bCancelled || (m_dialog && m_dialog->m_bCancelled); }

void WxFtpCopyProgress::Destroy() {
    if (m_dialog) {
        m_bCancelled = m_dialog->m_bCancelled;
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
    if (m_parent) {
        m_parent->Enable();
        m_parent = nullptr;
    }
}

}  // namespace kx
