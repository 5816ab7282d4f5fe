/*
 * Answers the document's requests with wx windows: message boxes, questions, the save dialog,
 * messages to the main window, and system state such as keys and colours. The question methods
 * meet in AskWithStyle, which builds the box and turns the pressed button into an answer. Texts
 * come in as CP932 and are converted on the way to a window, except where a method takes UTF-8.
 * The main window is held by a weak reference, so it is tested before each call made on it.
 */
#include "shell/wx_document_host.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "gui/program_dialogs.h"
#include "gui/file_dialog_folder.h"
#include "gui/added_extension_check.h"
#include "path/path_codec.h"
#include "shell/cp932_checks_wx.h"
#include "shell/file_overwrite_dlg.h"
#include "shell/kx_message_event.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

// None maps to wxICON_NONE rather than 0, because a message dialog given no icon style picks one
// by its buttons, such as a question mark for Yes and No.
long IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return wxICON_INFORMATION;
        case MessageIcon::Exclamation: return wxICON_EXCLAMATION;
        case MessageIcon::Error: return wxICON_ERROR;
        case MessageIcon::Question: return wxICON_QUESTION;
        case MessageIcon::None: break;
    }
    return wxICON_NONE;
}

}  // namespace

wxWindow* WxDocumentHost::BoxOwner() const {
    // The dialog the author is in where a command of one tells or asks, the main window else.
    wxWindow* const blocked = CProgramDialogs::WindowAQuestionBlocks();
    return blocked != nullptr ? blocked : frame_.get();
}

void WxDocumentHost::ShowMessage(std::string_view text, MessageIcon icon) {
    wxMessageDialog dialog(BoxOwner(), ToWx(text), AppTitle(), wxOK | IconStyle(icon));
    dialog.ShowModal();
}

AskAnswer WxDocumentHost::Ask(std::string_view text, MessageIcon icon, AskButtons buttons) {
    return AskWithStyle(ToWx(text), icon, buttons, 0);
}

// wxNO_DEFAULT makes No the button that Enter presses, so a hasty key does not agree. The style
// has a meaning only beside wxYES_NO, which is why the buttons are fixed here.
AskAnswer WxDocumentHost::AskDefaultNo(std::string_view text, MessageIcon icon) {
    return AskWithStyle(ToWx(text), icon, AskButtons::YesNo, wxNO_DEFAULT);
}

// The text skips the CP932 conversion of the other questions, so characters without a CP932 form
// reach the box unchanged.
AskAnswer WxDocumentHost::AskDefaultNoUtf8(std::string_view utf8, MessageIcon icon) {
    return AskWithStyle(wxString::FromUTF8(utf8.data(), utf8.size()), icon, AskButtons::YesNo, wxNO_DEFAULT);
}

bool WxDocumentHost::OpenInBrowser(std::string_view path, bool bDefaultAction) {
    // The program hands the file over as one argument; no shell reads it.
    const wxFileName file(wxString::FromUTF8(NativePath(path).string()));
    if (bDefaultAction) return wxLaunchDefaultApplication(file.GetFullPath());
    // The browser takes an address, so the path is turned into a file URL, with its special
    // characters escaped. The result tells only whether the launch succeeded, not whether the page
    // was shown.
    return wxLaunchDefaultBrowser(wxFileSystem::FileNameToURL(file));
}

AskAnswer WxDocumentHost::AskWithStyle(const wxString& text, MessageIcon icon, AskButtons buttons,
                                       long extraStyle) {
    long style = IconStyle(icon) | extraStyle;
    switch (buttons) {
        case AskButtons::OkCancel: style |= wxOK | wxCANCEL; break;
        case AskButtons::YesNo: style |= wxYES_NO; break;
        case AskButtons::YesNoCancel: style |= wxYES_NO | wxCANCEL; break;
    }
    // Its buttons are given Japanese labels as it opens, as every message box's are.
    wxMessageDialog dialog(BoxOwner(), text, AppTitle(), style);
    switch (dialog.ShowModal()) {
        case wxID_OK: return AskAnswer::Ok;
        case wxID_YES: return AskAnswer::Yes;
        case wxID_NO: return AskAnswer::No;
        default: break;
    }
    // Cancel, Escape and closing the box end here. A caller that offered only Yes and No gets No,
    // as it has no case for Cancel; with OkCancel or YesNoCancel the answer is Cancel.
    return buttons == AskButtons::YesNo ? AskAnswer::No : AskAnswer::Cancel;
}

OverwriteAnswer WxDocumentHost::AskOverwrite(const OverwriteQuestion& question) {
    return AskFileOverwrite(question, frame_.get());
}

void WxDocumentHost::PostToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // The message goes to the head of the window's handler chain, so a handler pushed onto the
    // frame sees it before the frame does.
    if (frame_) PostKXMessage(*frame_->GetEventHandler(), message, wParam, lParam);
}

std::intptr_t WxDocumentHost::SendToFrame(std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
    return frame_ ? SendKXMessage(*frame_->GetEventHandler(), message, wParam, lParam) : 0;
}

void WxDocumentHost::StartTimer(int id, int milliseconds) {
    if (frame_) frame_->StartTimer(id, milliseconds);
}

void WxDocumentHost::KillTimer(int id) {
    if (frame_) frame_->KillTimer(id);
}

bool WxDocumentHost::IsShiftDown() const { return wxGetKeyState(WXK_SHIFT); }

bool WxDocumentHost::IsAltDown() const { return wxGetKeyState(WXK_ALT); }

// Packs the colour with red in the lowest byte, then green, then blue, the top byte being 0: red
// 255, green 250, blue 240 gives 0x00F0FAFF.
std::uint32_t WxDocumentHost::GetSystemWindowColor() const {
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return static_cast<std::uint32_t>(c.Red()) | (static_cast<std::uint32_t>(c.Green()) << 8) |
           (static_cast<std::uint32_t>(c.Blue()) << 16);
}

void WxDocumentHost::ResetStatusText(bool idle) {
    if (frame_) frame_->ResetStatusText(idle);
}

void WxDocumentHost::UpdateAllViews(int hint) {
    if (frame_) frame_->UpdateAllViews(hint);
}

void WxDocumentHost::InitialUpdateViews() {
    if (frame_) frame_->OnInitialUpdate();
}

void WxDocumentHost::AddToRecentFileList(std::string_view path) {
    // The list takes the path before the frame is told to show it. The two are tested apart, since
    // either can be unset without the other.
    if (app_ != nullptr) app_->AddToRecentFileList(path);
    if (frame_) frame_->ShowRecentFiles();
}

void WxDocumentHost::ShowStatusText(std::string_view text) {
    if (frame_) frame_->SetStatusPaneText(text);
}

void WxDocumentHost::Beep() { wxBell(); }

void WxDocumentHost::SetWaitCursor(bool on) {
    if (on) {
        // wx counts nested busy cursors, so each call with true needs its own call with false
        // before the normal cursor returns. The wxIsBusy test lets a surplus false pass without
        // effect, where wxEndBusyCursor would assert.
        wxBeginBusyCursor();
    } else if (wxIsBusy()) {
        wxEndBusyCursor();
    }
}

std::optional<std::string> WxDocumentHost::AskSaveFilePath(std::string_view proposedPath) {
    const std::filesystem::path proposed = NativePath(proposedPath);
    wxFileDialog dialog(frame_.get(), WxLiteral(u8"名前を付けて保存"),
                        FileDialogFolder(wxString::FromUTF8(proposed.parent_path().string())),
                        wxString::FromUTF8(proposed.filename().string()),
                        WxLiteral(u8"Kexomind Author ファイル (*.kxa)|*.kxa|すべてのファイル (*.*)|*"),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    wxFileName chosen(dialog.GetPath());
    // Filter 0 is the *.kxa entry. Under it "lesson" becomes "lesson.kxa", while "lesson.txt"
    // keeps its extension; under the all-files entry "lesson" stays as typed.
    if (chosen.GetExt().empty() && dialog.GetFilterIndex() == 0) chosen.SetExt("kxa");
    // The dialog's own overwrite prompt concerned the name it returned. Once an extension is added
    // the name may be that of another existing file, so both names are handed over for a second
    // check; a refusal counts as a cancelled dialog.
    if (!MayReplaceWithAddedExtension(dialog.GetPath(), chosen.GetFullPath(), frame_.get())) return std::nullopt;
    // A name the program cannot hold exactly is refused: it would save under another name.
    return PathTextFromWx(chosen.GetFullPath(), frame_.get());
}

}  // namespace kx
