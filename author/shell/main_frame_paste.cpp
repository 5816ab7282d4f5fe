// Edit > "貼り付け(&I)クリップボード": a picture on the clipboard becomes a figure item (it wins
// over HTML), HTML a new HTML item.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/utils.h>

#include <cstring>
#include <optional>
#include <string>

#include "document/kx_author_app.h"
#include "shell/clipboard_html.h"
#include "shell/clipboard_watch.h"
#include "shell/command_ids.h"
#include "shell/handled_commands.h"
#include "shell/main_frame.h"
#include "shell/picture_commands.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The clipboard format of HTML on this desktop.
wxDataFormat HtmlClipboardFormat() { return wxDataFormat("text/html"); }

/// The HTML on the opened clipboard as the program's text, the copying program's fragment only.
std::optional<std::string> ReadClipboardHtml() {
    wxCustomDataObject data(HtmlClipboardFormat());
    if (!wxTheClipboard->GetData(data)) return std::nullopt;
    std::string bytes(static_cast<const char*>(data.GetData()), data.GetSize());
    // Some programs offer UTF-16 with its byte-order mark.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        const wxString text(bytes.data() + 2, wxMBConvUTF16LE(), bytes.size() - 2);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        bytes.assign(utf8.data(), utf8.length());
    }
    // The data is read as text: it ends at its first zero byte.
    bytes.resize(std::strlen(bytes.c_str()));
    return HtmlFragmentOf(Utf8ToLocalText(bytes));
}

}  // namespace

void CMainFrame::BindPasteCommand() {
    RegisterHandledCommands({ID_EDIT_PASTE_CLIPBOARD});
    Bind(wxEVT_MENU, &CMainFrame::OnEditPasteClipboard, this, ID_EDIT_PASTE_CLIPBOARD);
    m_clipboardWatch = std::make_unique<CClipboardWatch>(*this);
}

bool CMainFrame::ClipboardHoldsPasteableContent() const {
    return m_clipboardWatch != nullptr && m_clipboardWatch->HoldsPasteableContent();
}

void CMainFrame::OnEditPasteClipboard(wxCommandEvent&) {
    if (ClipboardHoldsPicture()) {
        PasteClipboardPicture(*this);
        return;
    }
    bool html = false;
    {
        wxClipboardLocker locker;
        if (!!locker) html = wxTheClipboard->IsSupported(HtmlClipboardFormat());
    }
    if (!html) {
        m_pApp->MessageBoxText(Cp932Literal(u8"クリップボードの内容が貼り付けできない形式です。\n\n"
                                            u8"文字列はプロパティ ページのテキスト ボックスで貼り付けてください。\n"
                                            u8"マウス右ボタンで表示されるメニューから[貼り付け]を選択します。"));
        return;
    }
    std::optional<std::string> text;
    {
        wxBusyCursor wait;
        wxClipboardLocker locker;
        if (!!locker) text = ReadClipboardHtml();
    }
    if (!text) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"HTML の貼り付けに失敗しました。"), MessageIcon::None);
        return;
    }
    m_pApp->SetPasteHtml(*text);
    SendCommandToTree(ID_INSERT_HTML);
    m_pApp->SetPasteHtml({});
}

}  // namespace kx
