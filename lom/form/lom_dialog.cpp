/*
 * Builds the dialog as a notebook of nine pages above a row with OK and Cancel. The first two
 * pages receive their binders from the application object and read them in their constructors. The
 * other seven get only their parent and therefore show no record data.
 */
#include "lom_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "kxs_lom_form_app.h"
#include "lom_pages.h"

namespace kx::lomform {
namespace {

wxString U(const char8_t* utf8) { return wxString::FromUTF8(reinterpret_cast<const char*>(utf8)); }

}  // namespace

CKxslfPropertySheet::CKxslfPropertySheet(wxWindow* parent) : wxNotebook(parent, IDC_LOM_SHEET) {}

CLomDialog::CLomDialog(wxWindow* parent, CKXSLomFormApp& app)
    : wxDialog(parent, IDD_LOM_DIALOG, U(u8"LOM 情報"), wxDefaultPosition, wxSize(640, 620),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    m_sheet = new CKxslfPropertySheet(this);
    // Pages are children of the sheet, which destroys them with itself. The order of these calls
    // fixes both the tab order and each page's index.
    m_sheet->AddPage(new CGeneralPage(m_sheet, app.General()), U(u8"1. 一般*"), true);
    m_sheet->AddPage(new CLifeCyclePage(m_sheet, app.LifeCycle()), U(u8"2. ライフサイクル"));
    m_sheet->AddPage(NewMetaMetadataPage(m_sheet), U(u8"3. メタメタデータ*"));
    m_sheet->AddPage(NewTechnicalPage(m_sheet), U(u8"4. 技術的事項*"));
    m_sheet->AddPage(NewEducationalPage(m_sheet), U(u8"5. 教育的事項"));
    m_sheet->AddPage(NewRightsPage(m_sheet), U(u8"6. 権利*"));
    m_sheet->AddPage(NewRelationPage(m_sheet), U(u8"7. 他のオプジェクトとの関連"));
    m_sheet->AddPage(NewAnnotationPage(m_sheet), U(u8"8. 注釈"));
    m_sheet->AddPage(NewClassificationPage(m_sheet), U(u8"9. 分類体系"));

    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton(this, wxID_OK, "OK"));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, U(u8"キャンセル")));
    // Arranges the buttons in the platform's order, so it has to follow the AddButton calls.
    buttons->Realize();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_sheet, 1, wxEXPAND | wxALL, 2);
    column->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizer(column);
    CentreOnParent();
}

}  // namespace kx::lomform
