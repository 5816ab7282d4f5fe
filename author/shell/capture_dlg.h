// The capture dialog: the screen snapshot or the scanned page over the whole screen, on which the
// author draws the rectangle to keep; its origin and size are shown while it is drawn.
#pragma once

#include <wx/dialog.h>

#include "document/app_state_types.h"

class wxButton;
class wxStaticText;

namespace kx {

class CCaptureScrollView;

class CCaptureDlg : public wxDialog {
public:
    enum { IDC_SELECT_ALL = 3, IDC_CLEAR_SELECTION = 4, IDC_VIEW = 101, IDC_STATUS = 1159 };

    /// picture: what the author cuts from. The caption is "キャプチャ - Kexomind Author" unless
    /// SetTitle gives another before ShowModal.
    CCaptureDlg(wxWindow* parent, const wxBitmap& picture);

    /// The view is made at the first call; wxID_OK with m_rcArea set, or wxID_CANCEL.
    int ShowModal() override;

    /// The chosen rectangle in picture pixels, valid after wxID_OK.
    AreaRect m_rcArea;

    [[nodiscard]] CCaptureScrollView* View() const { return m_pView; }
    [[nodiscard]] wxButton* Button(int id) const;
    [[nodiscard]] wxString StatusText() const;

private:
    void OnInitDialog();
    void OnAreaChanged(const AreaRect& area);
    void OnOk();

    wxBitmap m_picture;
    CCaptureScrollView* m_pView = nullptr;
    wxWindow* m_placeholder = nullptr;
    wxStaticText* m_status = nullptr;
};

}  // namespace kx
