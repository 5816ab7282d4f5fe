#include "gui/toolkit_language.h"

#include <wx/defs.h>
#include <wx/msgdlg.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include <clocale>
#include <string>
#include <vector>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// The buttons the toolkit may make from its stock items in our dialogs and message boxes.
constexpr wxWindowID STOCK_BUTTONS[] = {wxID_OK,    wxID_CANCEL, wxID_YES,    wxID_NO,    wxID_APPLY,
                                        wxID_CLOSE, wxID_HELP,   wxID_ADD,    wxID_REMOVE, wxID_DELETE,
                                        wxID_OPEN,  wxID_SAVE,   wxID_SAVEAS, wxID_STOP,   wxID_CLEAR};

/// label with wx's mnemonic mark ("&C") in the toolkit's form ("_C"); a plain "_" is doubled.
std::string ToolkitMnemonics(const wxString& label) {
    std::string out;
    for (const char ch : label.utf8_string()) {
        if (ch == '_') {
            out += "__";
        } else if (ch == '&') {
            out += '_';
        } else {
            out += ch;
        }
    }
    return out;
}

/// The Japanese locale the toolkit's texts are taken from.
constexpr const char* JAPANESE_LOCALE = "ja_JP.UTF-8";

wxString Japanese(const char8_t* text) { return wxString::FromUTF8(reinterpret_cast<const char*>(text)); }

}  // namespace

void UseJapaneseLocaleWhereInstalled() {
    // Messages in Japanese need a character set that holds them: without the UTF-8 of the
    // locale's characters, the C library would give each of its own messages as question marks.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = current != nullptr ? current : "C";
    if (std::setlocale(LC_CTYPE, JAPANESE_LOCALE) == nullptr) return;
    if (std::setlocale(LC_MESSAGES, JAPANESE_LOCALE) == nullptr) std::setlocale(LC_CTYPE, before.c_str());
}

void GiveJapaneseButtons(wxMessageDialog& box) {
    // A box that names its buttons keeps them; the rest of its buttons are the toolkit's stock
    // items, whose labels are already Japanese.
    if (box.HasCustomLabels()) return;
    box.SetYesNoCancelLabels(Japanese(u8"はい(&Y)"), Japanese(u8"いいえ(&N)"), Japanese(u8"キャンセル"));
    box.SetOKLabel("OK");
    box.SetHelpLabel(Japanese(u8"ヘルプ"));
}

void UseJapaneseToolkitTexts() {
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_JAPANESE);
    wxTranslations::Set(translations);
    translations->AddStdCatalog();

    std::vector<StockButtonLabel> labels;
    for (const wxWindowID id : STOCK_BUTTONS) {
        if (const char* stock = wxGetStockGtkID(id)) {
            labels.push_back({stock, ToolkitMnemonics(wxGetStockLabel(id, wxSTOCK_FOR_BUTTON))});
        }
    }
    RelabelToolkitStockItems(labels);
}

}  // namespace kx
