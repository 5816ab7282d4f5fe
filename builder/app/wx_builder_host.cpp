#include "wx_builder_host.h"

#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "builder_dialogs.h"
#include "builder_texts.h"
#include "private_message_target.h"

namespace kx::sb {

void WxBuilderHost::ShowMessage(std::string_view text, BuilderIcon icon) {
    long style = wxOK;
    if (icon == BuilderIcon::Warning) style |= wxICON_WARNING;
    if (icon == BuilderIcon::Information) style |= wxICON_INFORMATION;
    wxMessageDialog box(m_frame, ToWxText(text), BuilderTitle(), style);
    box.ShowModal();
}

SaveChangesAnswer WxBuilderHost::AskSaveChanges(std::string_view title) {
    wxMessageDialog box(m_frame, ToWxText(title) + Wx(u8" への変更を保存しますか?"), BuilderTitle(),
                        wxYES_NO | wxCANCEL | wxICON_WARNING);
    switch (box.ShowModal()) {
    case wxID_YES: return SaveChangesAnswer::Yes;
    case wxID_NO: return SaveChangesAnswer::No;
    default: return SaveChangesAnswer::Cancel;
    }
}

std::optional<std::string> WxBuilderHost::AskSavePackagePath() {
    return m_dialogs->ChooseSavePackage(m_frame, "KXSB.zip");
}

std::intptr_t WxBuilderHost::SendToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return m_target != nullptr ? m_target->OnPrivateMessage(message, wParam, lParam) : 0;
}

void WxBuilderHost::SetStatusText(std::string_view text) {
    if (m_frame != nullptr && m_frame->GetStatusBar() != nullptr) {
        m_frame->SetStatusText(ToWxText(text), 0);
        m_frame->GetStatusBar()->Update();
    }
}

void WxBuilderHost::SetWaitCursor(bool on) {
    if (on) {
        wxBeginBusyCursor();
    } else if (wxIsBusy()) {
        wxEndBusyCursor();
    }
}

}  // namespace kx::sb
