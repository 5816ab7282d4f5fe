#include "gui/settings_not_stored.h"

#include <wx/msgdlg.h>

#include "profile/profile.h"

namespace kx {
namespace {

wxString Utf8(const char8_t* text) { return wxString::FromUTF8(reinterpret_cast<const char*>(text)); }

}  // namespace

wxString SettingsNotStoredText(std::string_view program) {
    return Utf8(u8"設定を保存できませんでした。\n設定ファイル: ") + wxString::FromUTF8(UserProfilePath(program)) +
           Utf8(u8"\n\nフォルダに書き込めることを確かめてください。次に設定を書き込むときに、もう一度保存します。");
}

void TellSettingsNotStored(wxWindow* parent, std::string_view program, const wxString& title) {
    wxMessageDialog box(parent, SettingsNotStoredText(program), title, wxOK | wxICON_EXCLAMATION);
    box.ShowModal();
}

}  // namespace kx
