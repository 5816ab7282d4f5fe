#include "gui/settings_not_stored.h"

#include <wx/msgdlg.h>

#include <chrono>
#include <iostream>

#include "gui/busy_wait.h"

namespace kx {
namespace {

wxString Utf8(const char8_t* text) { return wxString::FromUTF8(reinterpret_cast<const char*>(text)); }

wxString FileLine(std::string_view program) {
    return Utf8(u8"設定ファイル: ") + wxString::FromUTF8(UserProfilePath(program));
}

}  // namespace

wxString SettingsNotStoredText(std::string_view program) {
    return Utf8(u8"設定を保存できませんでした。\n") + FileLine(program) +
           Utf8(u8"\n\nフォルダに書き込めることを確かめてください。次に設定を書き込むときに、もう一度保存します。");
}

void TellSettingsNotStored(wxWindow* parent, std::string_view program, const wxString& title) {
    wxMessageDialog box(parent, SettingsNotStoredText(program), title, wxOK | wxICON_EXCLAMATION);
    box.ShowModal();
}

wxString SettingsLeftUnstoredText(std::string_view program, const ProfileUnstored& left) {
    if (left.settings.empty()) return {};
    wxString text;
    switch (left.cause) {
        // A file that could not be read, or not written, was told when a write or a read met it
        // (once for each run of failed writes): the end tells no more. One that only the store
        // after another program's lock met is told here.
        case ProfileUnstored::Cause::None: return {};
        case ProfileUnstored::Cause::FileUnread:
            if (left.told) return {};
            text = Utf8(u8"設定ファイルを読み取れないため、次の設定を保存できませんでした。\n");
            break;
        case ProfileUnstored::Cause::Failed:
            if (left.told) return {};
            text = Utf8(u8"設定ファイルに書き込めないため、次の設定を保存できませんでした。\n");
            break;
        case ProfileUnstored::Cause::LockHeld:
            text = Utf8(u8"ほかのプログラムが設定を書き込んでいるため、次の設定を保存できませんでした。\n");
            break;
    }
    text += FileLine(program) + "\n\n";
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < left.settings.size() && i < kShown; ++i) text += wxString::FromUTF8(left.settings[i]) + "\n";
    if (left.settings.size() > kShown) text += Utf8(u8"ほか ") << (left.settings.size() - kShown) << Utf8(u8" 件\n");
    return text;
}

wxString SettingsNotLockedText(std::string_view program) {
    return Utf8(u8"設定ファイルのあるフォルダでは、ファイルをロックできません。\n") + FileLine(program) +
           Utf8(u8"\n\n設定はこれまでどおり保存しますが、ほかのプログラムが同時に設定を保存すると、"
                u8"一方の設定が失われることがあります。");
}

bool StoreSettingsBeforeEnd(Profile& profile, std::string_view program, const wxString& title, TellAtEnd tell) {
    // The wait is bounded and the windows paint meanwhile; the store itself happens on the
    // profile's own thread as soon as the other program lets the lock go.
    if (profile.WaitingForLock()) {
        const auto until = std::chrono::steady_clock::now() + kProfileEndWait;
        CommandWait(WaitLets::Painting).Until([&profile, until] {
            return !profile.WaitingForLock() || std::chrono::steady_clock::now() >= until;
        });
    }
    const ProfileUnstored left = profile.StorePending(std::chrono::milliseconds(0));
    const wxString text = SettingsLeftUnstoredText(program, left);
    if (text.empty()) return left.settings.empty();
    if (tell == TellAtEnd::Stderr) {
        std::cerr << program << ": " << text.utf8_string() << '\n';
    } else {
        wxMessageDialog box(nullptr, text, title, wxOK | wxICON_EXCLAMATION);
        box.ShowModal();
    }
    return false;
}

}  // namespace kx
