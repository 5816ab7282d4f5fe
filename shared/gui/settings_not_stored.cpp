#include "gui/settings_not_stored.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <chrono>
#include <iostream>

#include "gui/busy_wait.h"
#include "gui/gtk_calls.h"

namespace kx {
namespace {

wxString Utf8(const char8_t* text) { return wxString::FromUTF8(reinterpret_cast<const char*>(text)); }

wxString FileLine(std::string_view program) {
    return Utf8(u8"設定ファイル: ") + wxString::FromUTF8(UserProfilePath(program));
}

/// The lines of the files that keep the settings left (the program's settings file unless told).
wxString FileLines(std::string_view program, const ProfileUnstored& left) {
    if (left.files.empty()) return FileLine(program);
    wxString text;
    for (const std::string& file : left.files) {
        if (!text.empty()) text += "\n";
        text += file.empty() ? FileLine(program) : Utf8(u8"設定ファイル: ") + wxString::FromUTF8(file);
    }
    return text;
}

/// What the messages call the settings left, and their files.
wxString Kind(const ProfileUnstored& left) {
    return left.kind.empty() ? Utf8(u8"設定") : wxString::FromUTF8(left.kind);
}
wxString FilesWord(const ProfileUnstored& left) {
    return left.kind.empty() ? Utf8(u8"設定ファイル") : wxString::FromUTF8(left.kind) + Utf8(u8"のファイル");
}

/// The settings left, one a line (the first twenty, and how many more).
wxString SettingsList(const ProfileUnstored& left) {
    constexpr std::size_t kShown = 20;
    wxString text;
    for (std::size_t i = 0; i < left.settings.size() && i < kShown; ++i) text += wxString::FromUTF8(left.settings[i]) + "\n";
    if (left.settings.size() > kShown) text += Utf8(u8"ほか ") << (left.settings.size() - kShown) << Utf8(u8" 件\n");
    return text;
}

/// The message of the end's window for the settings left. Those that wait for another
/// program's lock are stored while the window is open, once the lock is free: the message says
/// so, and is told again as they are stored (see EndMessageUpdate).
wxString EndWindowText(std::string_view program, const ProfileUnstored& left) {
    if (left.settings.empty()) {
        return Utf8(u8"ほかのプログラムが設定の書き込みを終えたため、設定をすべて保存しました。\n") + FileLine(program);
    }
    if (left.cause != ProfileUnstored::Cause::LockHeld) {
        ProfileUnstored untold = left;
        untold.told = false;
        return SettingsLeftUnstoredText(program, untold);
    }
    return Utf8(u8"ほかのプログラムが") + Kind(left) + Utf8(u8"を書き込んでいるため、次の設定はまだ保存されていません。\n") +
           FileLines(program, left) +
           "\n\n" + SettingsList(left) +
           Utf8(u8"\nこのメッセージを閉じる前にそのプログラムが書き込みを終えれば、保存します。"
                u8"閉じると、保存されずに終了します。");
}

/// Keeps the end's message true while it is open: once the thread that waits for the other
/// program's lock has stored the settings (or met something else), the message says what is
/// left then.
class EndMessageUpdate final : public wxTimer {
public:
    EndMessageUpdate(PendingStore& profile, std::string_view program, wxMessageDialog& box)
        : m_profile(profile), m_program(program), m_box(box) {}

    void Notify() override {
        if (m_profile.WaitingForLock()) return;
        const ProfileUnstored left = m_profile.StorePending(std::chrono::milliseconds(0));
        // Another program may have taken the lock again meanwhile: its thread waits anew.
        if (!m_box.GetHandle() || !SetToolkitMessageBoxText(m_box.GetHandle(), EndWindowText(m_program, left).utf8_string()))
            return;
        if (left.settings.empty() || left.cause != ProfileUnstored::Cause::LockHeld) Stop();
    }

private:
    PendingStore& m_profile;
    std::string_view m_program;
    wxMessageDialog& m_box;
};

}  // namespace

wxString SettingsNotStoredText(std::string_view program, const std::string& lockFile) {
    if (!lockFile.empty()) {
        return Utf8(u8"設定のロック ファイルを開けないため、設定を保存できませんでした。\n") + FileLine(program) +
               Utf8(u8"\nロック ファイル: ") + wxString::FromUTF8(lockFile) +
               Utf8(u8"\n\nこのファイルを開けること (所有者とアクセス許可) を確かめてください。"
                    u8"次に設定を書き込むときに、もう一度保存します。");
    }
    return Utf8(u8"設定を保存できませんでした。\n") + FileLine(program) +
           Utf8(u8"\n\nフォルダに書き込めることを確かめてください。次に設定を書き込むときに、もう一度保存します。");
}

void TellSettingsNotStored(wxWindow* parent, std::string_view program, const wxString& title,
                           const std::string& lockFile) {
    wxMessageDialog box(parent, SettingsNotStoredText(program, lockFile), title, wxOK | wxICON_EXCLAMATION);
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
            text = FilesWord(left) + Utf8(u8"を読み取れないため、次の設定を保存できませんでした。\n");
            break;
        case ProfileUnstored::Cause::Failed:
            if (left.told) return {};
            text = FilesWord(left) + Utf8(u8"に書き込めないため、次の設定を保存できませんでした。\n");
            break;
        case ProfileUnstored::Cause::LockHeld:
            text = Utf8(u8"ほかのプログラムが") + Kind(left) + Utf8(u8"を書き込んでいるため、次の設定を保存できませんでした。\n");
            break;
    }
    text += FileLines(program, left) + "\n\n" + SettingsList(left);
    return text;
}

wxString SettingsNotLockedText(std::string_view program) {
    return Utf8(u8"設定ファイルのあるフォルダでは、ファイルをロックできません。\n") + FileLine(program) +
           Utf8(u8"\n\n設定はこれまでどおり保存しますが、ほかのプログラムが同時に設定を保存すると、"
                u8"一方の設定が失われることがあります。");
}

bool StoreSettingsBeforeEnd(PendingStore& profile, std::string_view program, const wxString& title, TellAtEnd tell) {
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
        return false;
    }
    wxMessageDialog box(nullptr, EndWindowText(program, left), title, wxOK | wxICON_EXCLAMATION);
    EndMessageUpdate update(profile, program, box);
    if (left.cause == ProfileUnstored::Cause::LockHeld) update.Start(100);
    box.ShowModal();
    update.Stop();
    // What the author was last told, as the settings stand now.
    return profile.StorePending(std::chrono::milliseconds(0)).settings.empty();
}

}  // namespace kx
