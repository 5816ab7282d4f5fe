#include "gui/settings_not_read.h"

#include "gui/command_wait.h"
#include "gui/gtk_calls.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx {
namespace {

wxString Utf8(const char8_t* text) { return wxString::FromUTF8(reinterpret_cast<const char*>(text)); }

/// "3, 7, 12" (the first 20 numbers, then how many more).
wxString LineNumbers(const std::vector<int>& lines) {
    constexpr std::size_t kShown = 20;
    wxString text;
    for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) {
        if (i > 0) text += ", ";
        text << lines[i];
    }
    if (lines.size() > kShown) text += Utf8(u8" ほか ") << (lines.size() - kShown) << Utf8(u8" 行");
    return text;
}

/// A message waiting to be told.
struct Telling {
    std::function<wxWindow*()> parent;
    wxString text;
    wxString title;
    std::function<bool()> placed;
};

std::vector<Telling>& Told() {
    static std::vector<Telling> waiting;
    return waiting;
}

/// How often a message put off by a command's wait or a window being placed looks again.
constexpr int kWaitLookMilliseconds = 200;

/// How long a message waits at most for the window it goes over to come to rest (a start on a
/// loaded machine is slow; a window manager that never answers delays the message no longer).
constexpr auto kPlacementBound = std::chrono::seconds(6);

/// Whether the window a message goes over is still being placed: shown, but not yet mapped on
/// the display, not yet where its owner says it stays (the main window at its kept size), or
/// moved or resized since the last look. A box is centred on its window as that window stands
/// when the box is shown; at start-up the main window is mapped at its natural size in the
/// screen's corner and takes its kept place and size a moment later, so a box shown at once
/// stood at the corner, over the menu. Looks for kPlacementBound at most.
bool StillBeingPlaced(const Telling& message) {
    static std::optional<std::chrono::steady_clock::time_point> firstLook;
    static wxRect lastSeen;
    wxWindow* window = message.parent ? message.parent() : nullptr;
    if (window == nullptr || !window->IsShown() || window->GetHandle() == nullptr) return false;
    const auto now = std::chrono::steady_clock::now();
    if (!firstLook) firstLook = now;
    if (now - *firstLook > kPlacementBound) return false;
    wxRect seen;
    void* handle = window->GetHandle();
    if (!ToolkitWindowMappedOnDisplay(handle) || !ToolkitWindowOnScreen(handle, seen.x, seen.y, seen.width, seen.height)) {
        return true;
    }
    if (message.placed && !message.placed()) return true;
    const bool moved = seen != lastSeen;
    lastSeen = seen;
    return moved;
}

/// Shows the waiting messages, or, while a command waits (its windows held: a batch, a transfer,
/// a modal dialog) or the window they go over is still being placed, looks again a moment later:
/// a message box shown in the middle of a wait would stop that command until the author answers
/// it. The timer is the application's, so that it fires during a wait that lets the program's
/// work run and shows nothing there.
void TellWhenNoCommandWaits() {
    static wxTimer* later = nullptr;
    const bool placing = !Told().empty() && StillBeingPlaced(Told().front());
    if (HeldWindows::AnyHeld() || placing) {
        if (later == nullptr) {
            later = new wxTimer();  // kept for the program's life: a message may come at any time
            later->Bind(wxEVT_TIMER, [](wxTimerEvent&) { TellWhenNoCommandWaits(); });
        }
        if (!later->IsRunning()) later->StartOnce(kWaitLookMilliseconds);
        return;
    }
    std::vector<Telling> messages;
    messages.swap(Told());
    for (const Telling& message : messages) {
        wxMessageDialog box(message.parent ? message.parent() : nullptr, message.text, message.title,
                            wxOK | wxICON_EXCLAMATION);
        box.ShowModal();
    }
}

}  // namespace

wxString SettingsNotReadText(std::string_view program, const ProfileReadProblems& problems) {
    const wxString file = Utf8(u8"設定ファイル: ") + wxString::FromUTF8(UserProfilePath(program));
    const wxString noPlainLogon =
        Utf8(u8"暗号化 (TLS) できない FTP サーバーには、読み取れるようになるまでログオンしません。");
    if (problems.fileUnread) {
        return Utf8(u8"設定ファイルを読み取れませんでした。\n") + file +
               Utf8(u8"\n\n既定の設定で動作します。設定はこのファイルに保存しません。") + noPlainLogon;
    }
    wxString text = problems.unreadLines.empty() ? Utf8(u8"設定ファイルに UTF-8 でない行があります。\n")
                                                 : Utf8(u8"設定ファイルに読み取れない行があります。\n");
    text += file + "\n";
    if (!problems.unreadLines.empty()) {
        text += Utf8(u8"\n読み取れなかった行: ") + LineNumbers(problems.unreadLines) +
                Utf8(u8"\nこれらの行の設定は使いません (行はそのまま残します)。") + noPlainLogon + "\n";
    }
    if (!problems.cp932Lines.empty()) {
        text += Utf8(u8"\nシフト JIS (コード ページ 932) として読んだ行: ") + LineNumbers(problems.cp932Lines) +
                Utf8(u8"\nこれらの行はそのまま残します。") + "\n";
    }
    return text;
}

void TellSettingsNotReadLater(std::function<wxWindow*()> parent, std::string_view program,
                              const ProfileReadProblems& problems, const wxString& title,
                              std::function<bool()> placed) {
    TellSettingsLater(std::move(parent), SettingsNotReadText(program, problems), title, std::move(placed));
}

void TellSettingsLater(std::function<wxWindow*()> parent, const wxString& text, const wxString& title,
                       std::function<bool()> placed) {
    if (wxTheApp == nullptr) return;
    wxTheApp->CallAfter([parent = std::move(parent), text, title, placed = std::move(placed)] {
        Told().push_back(Telling{parent, text, title, placed});
        TellWhenNoCommandWaits();
    });
}

}  // namespace kx
