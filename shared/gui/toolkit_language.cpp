#include "gui/toolkit_language.h"

#include <wx/defs.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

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

}  // namespace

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
    static_cast<void>(RelabelToolkitStockItems(labels));
}

}  // namespace kx
