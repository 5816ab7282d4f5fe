/*
 * Lets the author edit the texts stored with a material and see its item counts. OnFileProperties
 * copies the document's texts into the dialog, runs it modally and stores them back after OK
 * alone, so Cancel and the default buttons leave the document as it was. The index of a text ties
 * the parts together: it picks the edit, the control ids, the default text and the slot in
 * MaterialTexts, while the order on screen comes from TEXT_GROUPS.
 */
#include "shell/file_properties_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "document/kx_author_doc.h"
#include "gui/best_size_fit.h"
#include "shell/wx_text.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

// One row of the dialog. The digit in a button's caption follows the position on screen, not
// index: the fourth row is text 5, yet its button has &4.
struct TextGroup {
    int index;
    const char8_t* caption;
    const char8_t* button;
    const char8_t* tip;
};
/// The groups top to bottom (not in index order).
constexpr TextGroup TEXT_GROUPS[MATERIAL_TEXT_COUNT] = {
    {0, u8"インデントの接頭語(&U)", u8"初期値(&1)", u8"この位置にインデントの接頭語を入力してください。"},
    {1, u8"問題の接頭語(&Q)", u8"初期値(&2)", u8"この位置に問題の接頭語を入力してください。"},
    {2, u8"終了ボタンの名前(&S)", u8"初期値(&3)", u8"この位置に終了ボタンの名前を入力してください。"},
    {5, u8"終了ボタンの名前/問題を含まないとき(&B)", u8"初期値(&4)",
     u8"この位置に問題を含まないときの終了ボタンの名前を入力してください。"},
    {3, u8"中断ボタンの名前(&A)", u8"初期値(&5)", u8"この位置に中断ボタンの名前を入力してください。"},
    {4, u8"採点ボタンの名前(&E)", u8"初期値(&6)", u8"この位置に採点ボタンの名前を入力してください。"},
};

}  // namespace

CFilePropertiesDlg::CFilePropertiesDlg(wxWindow* parent)
    : wxDialog(parent, IDD, WxLiteral(u8"ファイルのプロパティ")) {
    // Dialog units follow the font, so the spacing grows with larger text.
    const int gap = ConvertDialogToPixels(wxSize(4, 0)).GetWidth();
    auto* texts = new wxBoxSizer(wxVERTICAL);
    // Creating the controls in screen order also makes Tab move through them from top to bottom.
    for (const TextGroup& group : TEXT_GROUPS) {
        const auto i = static_cast<std::size_t>(group.index);
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(group.caption));
        m_edits[i] = new wxTextCtrl(box->GetStaticBox(), TEXT_EDITS[i], wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(150, 0)).GetWidth(), -1));
        m_edits[i]->SetToolTip(WxLiteral(group.tip));
        KeepHeldText(*m_edits[i]);
        auto* button = new wxButton(box->GetStaticBox(), DEFAULT_BUTTONS[i], WxLiteral(group.button));
        button->SetToolTip(WxLiteral(u8"初期値にします。"));
        // i is captured by value, since the loop's own variable is gone when the button is
        // pressed.
        button->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) {
            m_edits[i]->SetValue(ToWx(DefaultMaterialText(static_cast<int>(i))));  // the document waits for OK
        });
        box->Add(m_edits[i], 1, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        box->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        texts->Add(box, 0, wxEXPAND | wxBOTTOM, gap);
    }

    auto* side = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    side->Add(ok, 0, wxEXPAND | wxBOTTOM, gap);
    side->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")), 0, wxEXPAND | wxBOTTOM, gap);
    auto* counts = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"項目数"));
    m_counts = new wxTextCtrl(counts->GetStaticBox(), IDC_ITEM_COUNTS, wxEmptyString, wxDefaultPosition,
                              ConvertDialogToPixels(wxSize(80, 140)), wxTE_MULTILINE | wxTE_READONLY);
    m_counts->SetToolTip(WxLiteral(u8"現在の項目数です。"));
    counts->Add(m_counts, 1, wxEXPAND | wxALL, gap);
    side->Add(counts, 1, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The texts take up extra width; the side column keeps its own.
    row->Add(texts, 1, wxEXPAND | wxALL, gap * 2);
    row->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, gap * 2);
    SetSizerAndFit(row);
    FitControlsToBestSize(*this);
    ok->SetDefault();  // Return in a text box presses it
}

void CFilePropertiesDlg::SetInitialTexts(const MaterialTexts& texts) {
    // ChangeValue sends no text event, unlike SetValue, so filling the edits does not look like
    // typing.
    for (std::size_t i = 0; i < texts.size(); ++i) m_edits[i]->ChangeValue(ToWx(texts[i]));
}

void CFilePropertiesDlg::SetItemCounts(const std::array<std::string, FILE_PROPERTIES_COUNT_LINES>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\r\n";
    m_counts->ChangeValue(ToWx(joined));
}

MaterialTexts CFilePropertiesDlg::GetTexts() const {
    MaterialTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = FromWx(m_edits[i]->GetValue());
    return texts;
}

void OnFileProperties(CKXAuthorDoc& doc, wxWindow* parent) {
    MaterialTexts texts;
    // Copied by position, so the document must not hold more strings than texts has room for.
    std::copy(doc.m_materialStrings.begin(), doc.m_materialStrings.end(), texts.begin());
    CFilePropertiesDlg dialog(parent);
    dialog.SetInitialTexts(texts);
    dialog.SetItemCounts(ItemCountLines(doc));
    if (dialog.ShowModal() != wxID_OK) return;
    // The modal loop has ended but the dialog still exists, so its edits can be read.
    StoreMaterialTexts(doc, dialog.GetTexts());
}

}  // namespace kx
