// Edit > "貼り付け(&I)クリップボード": a picture on the clipboard becomes a figure item (it wins
// over HTML), HTML a new HTML item.
#include <wx/dataobj.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/kx_author_app.h"
#include "shell/clipboard_html.h"
#include "shell/clipboard_questions.h"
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

/// The clipboard's HTML bytes as the program's text, the copying program's fragment only.
std::string ClipboardHtmlText(std::string bytes) {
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

/// Tells the author that the clipboard's owner gave no answer within the bound, so that nothing
/// was pasted.
void TellClipboardOwnerSilent(CKXAuthorApp& app) {
    app.MessageBoxText(Cp932Literal(u8"クリップボードの内容を貼り付けできませんでした。\n\n"
                                    u8"クリップボードに内容をコピーしたプログラムが応答しません。"));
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

// The clipboard's owner is another program that may never answer (a hung one): each of its
// answers is waited for at most CLIPBOARD_ANSWER_BOUND, while the windows are held.
void CMainFrame::OnEditPasteClipboard(wxCommandEvent&) {
    std::vector<wxDataFormat> formats;
    if (WaitForClipboardFormats(formats) == OwnerReply::Silent) {
        TellClipboardOwnerSilent(*m_pApp);
        return;
    }
    if (const std::optional<wxDataFormat> picture = FirstOffered(formats, ClipboardPictureFormats())) {
        if (!PasteClipboardPicture(*this, *picture)) TellClipboardOwnerSilent(*m_pApp);
        return;
    }
    if (!FirstOffered(formats, {HtmlClipboardFormat()})) {
        m_pApp->MessageBoxText(Cp932Literal(u8"クリップボードの内容が貼り付けできない形式です。\n\n"
                                            u8"文字列はプロパティ ページのテキスト ボックスで貼り付けてください。\n"
                                            u8"マウス右ボタンで表示されるメニューから[貼り付け]を選択します。"));
        return;
    }
    std::string bytes;
    const OwnerReply reply = WaitForClipboardData(HtmlClipboardFormat(), bytes);
    if (reply == OwnerReply::Silent) {
        TellClipboardOwnerSilent(*m_pApp);
        return;
    }
    if (reply == OwnerReply::Refused) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"HTML の貼り付けに失敗しました。"), MessageIcon::None);
        return;
    }
    m_pApp->SetPasteHtml(ClipboardHtmlText(std::move(bytes)));
    SendCommandToTree(ID_INSERT_HTML);
    m_pApp->SetPasteHtml({});
}

}  // namespace kx
