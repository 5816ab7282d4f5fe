#include "shell/recovery_offer_wx.h"

#include <wx/datetime.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <vector>

#include "document/doc_messages.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// When the copy was written, in the local time ("2026/12/15 08:16").
wxString WrittenAt(std::filesystem::file_time_type written) {
    const auto system = std::chrono::file_clock::to_sys(written);
    const wxDateTime at(static_cast<time_t>(std::chrono::system_clock::to_time_t(system)));
    return at.Format("%Y/%m/%d %H:%M");
}

/// The question about the copy of a parts file whose export was cut off (the index-th of count).
wxString PartsFileCopyQuestion(const RecoveryCopy& copy, std::size_t index, std::size_t count) {
    wxString text = WxLiteral(u8"前回、部品ファイルの書き出しの途中でプログラムが終了しました。書き出す内容を回復用のコピーに残してあります");
    if (count > 1) text += wxString::Format(WxLiteral(u8" (%zu 個のうち %zu 個目)"), count, index + 1);
    text += WxLiteral(u8"。\n\n部品ファイル: ") + ToWx(copy.originalPath);
    text += WxLiteral(u8"\n残した日時: ") + WrittenAt(copy.written);
    text += WxLiteral(u8"\n\n部品ファイルは、初めの部分だけが新しい内容で、残りは元の内容のままになっているかもしれません。");
    if (copy.ownerNotKnown) {
        text += WxLiteral(u8"\n\nこのコピーのあるフォルダはロックを使えないファイル システムにあるため、"
                          u8"コピーを残したプログラムがまだ動いているかどうかを確かめられません。");
    }
    text += WxLiteral(u8"\n\n[書き戻す] コピーの内容を部品ファイルに書き込み、コピーを削除します。"
                      u8"\n[破棄] このコピーを削除します。"
                      u8"\n[後で] コピーを残し、次に起動したときにもう一度たずねます。");
    return text;
}

/// Writes the parts file's copy back into its file; the copy goes once it is there. A write that
/// failed is told, and the copy stays for the next start.
void RestoreParts(wxWindow* parent, HeldRecoveryCopy& held) {
    const RecoveryCopy& copy = held.Copy();
    const DocumentFileResult result = RestorePartsFile(copy.originalPath, copy.file);
    if (result.Ok()) {
        held.Remove();
        return;
    }
    // A wait the author gave up says nothing more.
    if (result.message.empty()) return;
    wxMessageDialog told(parent, ToWx(FileNamedMessage(copy.originalPath, result.message)), AppTitle(),
                         wxOK | wxICON_EXCLAMATION);
    told.ShowModal();
}

}  // namespace

wxString RecoveryCopyQuestion(const RecoveryCopy& copy, std::size_t index, std::size_t count) {
    if (copy.kind == RecoveryKind::PartsFile) return PartsFileCopyQuestion(copy, index, count);
    wxString text = WxLiteral(u8"前回、保存されないまま終了した教材を回復用のコピーに残してあります");
    if (count > 1) text += wxString::Format(WxLiteral(u8" (%zu 個のうち %zu 個目)"), count, index + 1);
    text += WxLiteral(u8"。\n\n教材: ") + ToWx(copy.name);
    text += WxLiteral(u8"\n元のファイル: ") +
            (copy.originalPath.empty() ? WxLiteral(u8"(ファイルに保存されていない教材)") : ToWx(copy.originalPath));
    text += WxLiteral(u8"\n残した日時: ") + WrittenAt(copy.written);
    if (copy.ownerNotKnown) {
        text += WxLiteral(u8"\n\nこのコピーのあるフォルダはロックを使えないファイル システムにあるため、"
                          u8"コピーを残したプログラムがまだ動いているかどうかを確かめられません。"
                          u8"動いている場合は、そちらで教材を保存してから[破棄]を選んでください。");
    }
    text += copy.originalPath.empty()
                ? WxLiteral(u8"\n\n[開く] 変更された教材として開きます。保存すると、保存先をたずねて新しいファイルに保存されます。")
                : WxLiteral(u8"\n\n[開く] 変更された教材として開きます。上書き保存すると元のファイルに保存されます。");
    if (index + 1 < count) text += WxLiteral(u8"残りのコピーについては、次に起動したときにたずねます。");
    text += WxLiteral(u8"\n[破棄] このコピーを削除します。"
                      u8"\n[後で] コピーを残し、次に起動したときにもう一度たずねます。");
    return text;
}

std::optional<HeldRecoveryCopy> AskAboutRecoveryCopies(wxWindow* parent, const std::function<bool()>& beforeAsking) {
    const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    bool asked = false;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Held while the author decides: another program starting now does not offer it too.
        std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copies[i]);
        if (!held) continue;
        if (!asked && beforeAsking && !beforeAsking()) return std::nullopt;
        asked = true;
        const bool parts = copies[i].kind == RecoveryKind::PartsFile;
        wxMessageDialog question(parent, RecoveryCopyQuestion(copies[i], i, copies.size()), AppTitle(),
                                 wxYES_NO | wxCANCEL | wxYES_DEFAULT | wxICON_QUESTION);
        question.SetYesNoCancelLabels(parts ? WxLiteral(u8"書き戻す(&R)") : WxLiteral(u8"開く(&O)"),
                                      WxLiteral(u8"破棄(&D)"), WxLiteral(u8"後で(&L)"));
        switch (question.ShowModal()) {
            case wxID_YES:
                // A parts file is written back, and the questions go on; a material is opened.
                if (!parts) return held;
                RestoreParts(parent, *held);
                break;
            case wxID_NO: held->Remove(); break;
            default: break;  // kept for the next start
        }
    }
    return std::nullopt;
}

}  // namespace kx
