#include "shell/picture_commands.h"

#include <wx/dataobj.h>
#include <wx/gdicmn.h>
#include <wx/utils.h>

#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "document/kx_author_app.h"
#include "forms/rgb_picture_wx.h"
#include "gui/busy_wait.h"
#include "path/path_codec.h"
#include "shell/capture_dlg.h"
#include "shell/clipboard_questions.h"
#include "shell/command_ids.h"
#include "shell/dib_routines.h"
#include "shell/handled_commands.h"
#include "shell/insert_hand_over.h"
#include "shell/main_frame.h"
#include "shell/scanner_dlg.h"
#include "shell/screen_snapshot.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

const char8_t* const CAPTURE_FAILED = u8"キャプチャに失敗しました。";
const char8_t* const SCAN_FAILED = u8"スキャナからイメージの取り込みに失敗しました。";
const char8_t* const SCANNER_NOT_READY = u8"スキャナの準備ができていません。";

void Tell(CMainFrame& frame, const char8_t* text, MessageIcon icon) {
    frame.m_pApp->Host().ShowMessage(Cp932Literal(text), icon);
}

/// Lets the screen show the change of the main window for 250 ms: the windows paint meanwhile,
/// and nothing else reaches the program (no close, drop, key, click, timer or posted event).
void WaitForScreen() {
    CommandWait(WaitLets::Painting).For(250);
}

/// The main window goes out of the way of what lies behind it.
void Minimise(CMainFrame& frame) {
    frame.Iconize(true);
    WaitForScreen();
}

void Restore(CMainFrame& frame) {
    frame.Iconize(false);
    WaitForScreen();
}

/// The screen as read into a bitmap; an invalid bitmap when it was not read or cannot be shown.
wxBitmap ScreenBitmap(ScreenReading reading, const RgbPicture& screen) {
    if (reading != ScreenReading::Read) return {};
    const wxImage image = RgbPictureToImage(screen);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

/// Removes a picture file that was made for a picture that did not come (failures ignored): a
/// cancelled or failed command leaves nothing behind.
void DiscardPictureFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(NativePath(path), ignored);
}

/// Cuts area out of picture and writes it as a JPEG file at path; false when it cannot.
bool WriteCutOut(const wxBitmap& picture, const AreaRect& area, const std::string& path) {
    const wxRect rect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    if (rect.IsEmpty() || !wxRect(picture.GetSize()).Contains(rect)) return false;
    const RgbPicture cut = ImageToRgbPicture(picture.GetSubBitmap(rect).ConvertToImage());
    return WriteJpegPicture(NativePath(path), cut);
}

/// The author marks the part to keep on picture (caption: title when not empty); it becomes a
/// JPEG file at path and a figure item. nullopt when the author cancelled, false when nothing
/// was written; the file at path is removed then.
std::optional<bool> CutOutAndInsert(CMainFrame& frame, const wxBitmap& picture, const std::string& path,
                                    const wxString& title) {
    CCaptureDlg dialog(nullptr, picture);
    if (!title.empty()) dialog.SetTitle(title);
    const int answer = dialog.ShowModal();
    Restore(frame);
    if (answer != wxID_OK) {
        DiscardPictureFile(path);
        return std::nullopt;
    }
    if (!WriteCutOut(picture, dialog.m_rcArea, path)) {
        DiscardPictureFile(path);
        return false;
    }
    if (!InsertFileThroughTree(frame, path, ID_INSERT_IMAGE)) DiscardPictureFile(path);
    return true;
}

}  // namespace

bool PasteClipboardPicture(CMainFrame& frame, const wxDataFormat& format) {
    std::string path;
    if (!frame.m_pApp->MakeImageFilePath(path)) return true;
    std::string bytes;
    const OwnerReply reply = WaitForClipboardData(format, bytes);
    bool written = false;
    if (reply == OwnerReply::Answered) {
        wxBusyCursor wait;
        wxBitmapDataObject data;
        if (data.SetData(format, bytes.size(), bytes.data()) && data.GetBitmap().IsOk()) {
            written = WriteJpegPicture(NativePath(path), ImageToRgbPicture(data.GetBitmap().ConvertToImage()));
        }
    }
    if (!written) {
        DiscardPictureFile(path);
        if (reply == OwnerReply::Silent) return false;
        Tell(frame, u8"イメージの貼り付けに失敗しました。", MessageIcon::None);
        return true;
    }
    if (!InsertFileThroughTree(frame, path, ID_INSERT_IMAGE)) DiscardPictureFile(path);
    return true;
}

namespace {

// ---- Screen capture ---------------------------------------------------------------------------

void OnCapture(CMainFrame& frame) {
    Minimise(frame);
    RgbPicture picture;
    const ScreenReading reading = ReadScreen(picture);
    if (reading == ScreenReading::Cancelled) {
        Restore(frame);
        return;
    }
    const wxBitmap screen = ScreenBitmap(reading, picture);
    std::string path;
    if (!screen.IsOk() || !frame.m_pApp->MakeImageFilePath(path)) {
        Restore(frame);
        Tell(frame, CAPTURE_FAILED, MessageIcon::Error);
        return;
    }
    if (CutOutAndInsert(frame, screen, path, {}) == std::optional<bool>(false)) {
        Tell(frame, CAPTURE_FAILED, MessageIcon::Error);
    }
}

// ---- Scanner ----------------------------------------------------------------------------------

/// The scanned page of the bitmap file at path as 24-bit pixels; false when it cannot be read,
/// memory running out included.
bool LoadScannedPage(const std::filesystem::path& path, RgbPicture& page) {
    try {
        const std::optional<PackedDib> dib = LoadDibFile(path);
        return dib && ConvertDibToRgb(*dib, page);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void OnScanner(CMainFrame& frame) {
    CKXAuthorApp& app = *frame.m_pApp;
    Minimise(frame);
    bool notReady = false;
    bool failed = false;
    int answer = wxID_CANCEL;
    {
        CScannerDlg scanner(nullptr, false, app);
        answer = scanner.ShowModal();
        notReady = scanner.m_bNotReady;
        failed = scanner.m_bFailed;
    }
    if (answer != wxID_OK) {
        app.DeleteScanFile();
        Restore(frame);
        if (notReady) app.MessageBoxText(Cp932Literal(SCANNER_NOT_READY));
        // A scan that stalled or broke off is a failed one, not one the author cancelled.
        if (failed) Tell(frame, SCAN_FAILED, MessageIcon::Error);
        return;
    }
    frame.Raise();
    RgbPicture page;
    if (!LoadScannedPage(NativePath(app.GetScanFile()), page)) {
        app.DeleteScanFile();
        Restore(frame);
        Tell(frame, SCAN_FAILED, MessageIcon::Error);
        return;
    }
    if (const int percent = ScanReductionPercent(page.Width, page.Height, wxDisplayDepth()); percent > 0) {
        app.DeleteScanFile();
        Restore(frame);
        const std::string question =
            Cp932Literal(u8"スキャナから取り込んだイメージのサイズが大き過ぎます。\n取り込みのとき、サイズまたは解像度を ") +
            std::to_string(percent) +
            Cp932Literal(u8"% 小さくしてください。\n\nスキャナからイメージの取り込みをしますか?");
        if (app.Host().Ask(question, MessageIcon::Question, AskButtons::YesNo) == AskAnswer::Yes) {
            frame.GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_INSERT_SCANNER));
        }
        return;
    }
    const wxImage image = RgbPictureToImage(page);
    std::string path;
    if (!image.IsOk() || !app.MakeImageFilePath(path)) {
        app.DeleteScanFile();
        Restore(frame);
        Tell(frame, SCAN_FAILED, MessageIcon::Error);
        return;
    }
    const std::optional<bool> inserted =
        CutOutAndInsert(frame, wxBitmap(image), path, WxLiteral(u8"スキャナ - Kexomind Author"));
    app.DeleteScanFile();
    if (inserted == std::optional<bool>(false)) Tell(frame, SCAN_FAILED, MessageIcon::Error);
}

void OnScannerSource(CMainFrame& frame) {
    bool notReady = false;
    int answer = wxID_CANCEL;
    {
        CScannerDlg chooser(nullptr, true, *frame.m_pApp);
        answer = chooser.ShowModal();
        notReady = chooser.m_bNotReady;
    }
    if (answer == -1) {
        frame.m_pApp->MessageBoxText(Cp932Literal(u8"TWAIN ドライバがインストールされているか確認してください。"));
    } else if (notReady) {
        frame.m_pApp->MessageBoxText(Cp932Literal(SCANNER_NOT_READY));
    }
}

}  // namespace

void BindPictureCommands(CMainFrame& frame) {
    RegisterHandledCommands({ID_INSERT_CAPTURE, ID_INSERT_SCANNER, ID_OPTIONS_TWAIN_SOURCE});
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { OnCapture(frame); }, ID_INSERT_CAPTURE);
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { OnScanner(frame); }, ID_INSERT_SCANNER);
    frame.Bind(wxEVT_MENU, [&frame](wxCommandEvent&) { OnScannerSource(frame); }, ID_OPTIONS_TWAIN_SOURCE);
}

}  // namespace kx
