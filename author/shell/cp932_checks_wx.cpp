#include "shell/cp932_checks_wx.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <utility>

#include "gui/author_elsewhere.h"
#include "gui/command_wait.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

std::string Utf8Of(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

}  // namespace

wxString DescribeChars(std::u32string_view chars) {
    wxString out;
    for (const char32_t c : chars) {
        if (!out.empty()) out += WxLiteral(u8"、");
        out += WxLiteral(u8"「") + wxUniChar(static_cast<wxUint32>(c)) + WxLiteral(u8"」") +
               wxString::Format("(U+%04X)", static_cast<unsigned>(c));
    }
    return out;
}

wxString PathNotHeldMessage(const wxString& path, std::u32string_view chars) {
    return path + "\n\n" +
           WxLiteral(u8"このファイル名またはフォルダ名には、Kexomind Author で扱えない文字が含まれています: ") +
           DescribeChars(chars) + "\n\n" +
           WxLiteral(u8"別の文字に置き換えると別のファイルになるため、この名前では開くことも保存することもできません。"
                     u8"シフト JIS の文字だけからなる名前を指定してください。");
}

std::optional<std::string> PathTextFromWx(const wxString& path, wxWindow* parent) {
    const std::string utf8 = Utf8Of(path);
    const std::u32string missing = CharsWithoutCp932Form(utf8, true);
    if (missing.empty()) return ToCp932(utf8);
    wxMessageDialog box(parent, PathNotHeldMessage(path, missing), AppTitle(), wxOK | wxICON_EXCLAMATION);
    box.ShowModal();
    return std::nullopt;
}

TypedText TypedTextFromWx(const wxString& text) {
    const std::string utf8 = Utf8Of(text);
    return {ToCp932(utf8), CharsWithoutCp932Form(utf8, false)};
}

wxString CharsReplacedMessage(std::u32string_view chars) {
    return WxLiteral(u8"次の文字は Kexomind Author で扱えないため、「?」に置き換えました: ") + DescribeChars(chars);
}

void TellCharsReplacedAtOnce(std::u32string_view chars, wxWindow* parent) {
    wxMessageDialog box(parent, CharsReplacedMessage(chars), AppTitle(), wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

namespace {

/// The characters told once the author's typing rests, and the window the box goes over.
class CharsToTell : public wxTimer {
public:
    void Add(std::u32string_view chars, wxWindow* parent) {
        for (const char32_t c : chars) {
            if (m_chars.find(c) == std::u32string::npos) m_chars += c;
        }
        m_parent = parent;
        m_inDialog = parent != nullptr && dynamic_cast<wxDialog*>(wxGetTopLevelParent(parent)) != nullptr;
        if (!IsRunning()) StartOnce(kLookAgainMs);
    }

    void Notify() override {
        // A dialog's text told of is not kept once the dialog has gone without it (cancelled):
        // nothing is left to tell of.
        if (m_parent == nullptr && m_inDialog) {
            m_chars.clear();
            return;
        }
        wxWindow* parent = m_parent != nullptr ? m_parent.get() : wxTheApp->GetTopWindow();
        // The box's window held by a command's wait or a dialog over it, or the author away or
        // typing: looked at again a moment later. (A dialog the text was typed in is not held by
        // its own wait: the box comes over it.)
        const wxWindow* top = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
        if ((top != nullptr && HeldWindows::IsHeld(*top)) || !AuthorAtRestInTheProgram()) {
            StartOnce(kLookAgainMs);
            return;
        }
        const std::u32string chars = std::exchange(m_chars, {});
        wxMessageDialog box(parent, CharsReplacedMessage(chars), AppTitle(), wxOK | wxICON_INFORMATION);
        ShowUnaskedMessage(box);
    }

private:
    static constexpr int kLookAgainMs = 500;
    std::u32string m_chars;
    wxWeakRef<wxWindow> m_parent;
    bool m_inDialog = false;  ///< m_parent lies in a dialog
};

}  // namespace

void TellCharsReplaced(std::u32string_view chars, wxWindow* parent) {
    static CharsToTell pending;
    pending.Add(chars, parent);
}

std::string TakeTypedText(wxTextEntry& edit, wxWindow* parent) {
    const TypedText typed = TypedTextFromWx(edit.GetValue());
    if (!typed.replaced.empty()) {
        const long at = edit.GetInsertionPoint();
        edit.ChangeValue(ToWx(typed.text));
        edit.SetInsertionPoint(at);
        TellCharsReplaced(typed.replaced, parent);
    }
    return typed.text;
}

}  // namespace kx
