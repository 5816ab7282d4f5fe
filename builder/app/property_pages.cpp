/*
 * Shows the node records of a selection in read-only fields. A page is built from a table of
 * names, control identifiers and labels, and ShowNode matches the names of a record against that
 * table, so one routine serves all five pages. Records add to what is already shown; Clear empties
 * the fields. The item page also passes its references on to the main window, and the metadata
 * page keeps its preview button in step with the location field.
 */
#include "property_pages.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "bitmap_push_button.h"
#include "builder_texts.h"
#include "kxsb_constants.h"
#include "private_message_target.h"

namespace kx::sb {

wxDEFINE_EVENT(EVT_KXSB_LOM_PREVIEW, wxCommandEvent);

// The cast goes across from the window class to the message interface, so it works for a top-level
// window that derives from both and gives null for others.
PrivateMessageTarget* MainWindowOf(wxWindow* window) {
    return dynamic_cast<PrivateMessageTarget*>(wxGetTopLevelParent(window));
}

// ---- The sheet ------------------------------------------------------------------------------

CKxsbPropertySheet::CKxsbPropertySheet(wxWindow* parent) : wxNotebook(parent, wxID_ANY) {}

void CKxsbPropertySheet::SetTabImages() {
    auto* images = new wxImageList(16, 13, true, 2);
    for (const char* art : {wxART_EXECUTABLE_FILE, wxART_NORMAL_FILE}) {
        images->Add(wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(16, 13)));
    }
    // The notebook takes ownership of the pictures here, and they must be in place before a tab
    // refers to one by index.
    AssignImageList(images);
    if (GetPageCount() > 0) SetPageImage(0, 0);
    // Tab 3 exists only on a sheet with at least four pages; a shorter sheet is left without the
    // second picture.
    if (GetPageCount() > 3) SetPageImage(3, 1);
}

void CKxsbPropertySheet::ActivatePage(int n) {
    // Selecting the page already in front is skipped, and an n outside the pages, such as -1, does
    // nothing.
    if (n >= 0 && static_cast<std::size_t>(n) < GetPageCount() && n != GetSelection()) SetSelection(n);
}

// ---- Field pages ------------------------------------------------------------------------------

CFieldPage::CFieldPage(wxWindow* parent, const char8_t* caption, std::span<const PageField> fields)
    : wxPanel(parent, wxID_ANY), m_caption(Wx(caption)), m_fields(fields.begin(), fields.end()) {
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    // The label is created right before its edit control because, on Windows, the access key of a
    // static text moves the focus to the next control in order.
    for (const PageField& field : m_fields) {
        grid->Add(new wxStaticText(this, wxID_ANY, Wx(field.label)), 0, wxALIGN_CENTRE_VERTICAL);
        grid->Add(new wxTextCtrl(this, field.id, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1, wxEXPAND);
    }
    // The grid sits in an outer vertical box, so that a derived page can add controls below it
    // through Body().
    m_body = new wxBoxSizer(wxVERTICAL);
    m_body->Add(grid, 0, wxEXPAND | wxALL, 8);
    SetSizer(m_body);
}

bool CFieldPage::NamesField(const std::string& name) const {
    for (const PageField& field : m_fields) {
        if (field.name == name) return true;
    }
    return false;
}

// The search covers this page's own children, which lets the pages share the same identifiers. The
// result is null when the page has no such text control.
wxTextCtrl* CFieldPage::Field(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

std::string CFieldPage::FieldText(int id) const {
    const wxTextCtrl* field = Field(id);
    return field != nullptr ? field->GetValue().utf8_string() : std::string();
}

// On the item page a record named "title" fills the title field and ends there, even if it has
// attributes. A record whose name is no field has its attributes tried one by one, and those
// without a field are passed over. Fields the record does not name keep their text.
bool CFieldPage::ShowNode(const NodeRecord& record) {
    for (const PageField& field : m_fields) {
        if (field.name == record.strName) {
            // ChangeValue raises no text event, unlike SetValue. Field cannot be null here, as the
            // constructor made a control for each entry of m_fields.
            Field(field.id)->ChangeValue(ToWxText(record.strText));
            return true;
        }
    }
    for (int a = 0; a < record.nAttributes; ++a) {
        for (const PageField& field : m_fields) {
            if (field.name == record.strAttrNames[static_cast<std::size_t>(a)]) {
                Field(field.id)->ChangeValue(ToWxText(record.strAttrValues[static_cast<std::size_t>(a)]));
            }
        }
    }
    return true;
}

void CFieldPage::Clear() {
    for (const PageField& field : m_fields) Field(field.id)->ChangeValue("");
}

namespace {

constexpr PageField kManifestFields[] = {
    {"identifier", IDC_FIELD_1, u8"&1. 識別子"},
    {"version", IDC_FIELD_2, u8"&2. バージョン"},
};
constexpr PageField kOrganizationsFields[] = {
    {"default", IDC_FIELD_1, u8"&1. デフォルト"},
};
constexpr PageField kOrganizationFields[] = {
    {"identifier", IDC_FIELD_1, u8"&1. 識別子"},
    {"structure", IDC_FIELD_2, u8"&2. ストラクチャ"},
    {"title", IDC_FIELD_3, u8"&3. 題名"},
};
// The last label puts its access key on the 0, since the 1 already belongs to the first field.
constexpr PageField kItemFields[] = {
    {"identifier", IDC_FIELD_1, u8"&1. 識別子"},
    {"identifierref", IDC_FIELD_2, u8"&2. 識別子参照"},
    {"isvisible", IDC_FIELD_3, u8"&3. 表示可"},
    {"adlcp:parameters", IDC_FIELD_4, u8"&4. パラメータ"},
    {"title", IDC_FIELD_5, u8"&5. 題名"},
    {"adlcp:prerequisites", IDC_FIELD_7, u8"&7. 前提条件"},
    {"adlcp:maxtimeallowed", IDC_FIELD_8, u8"&8. 最大許容時間"},
    {"adlcp:timelimitaction", IDC_FIELD_9, u8"&9. 制限時間アクション"},
    {"adlcp:masteryscore", IDC_FIELD_10, u8"1&0. マスタリスコア－"},
};
constexpr PageField kMetadataFields[] = {
    {"schema", IDC_FIELD_1, u8"&1. スキーマ"},
    {"schemaversion", IDC_FIELD_2, u8"&2. スキーマバージョン"},
    {"adlcp:location", IDC_FIELD_3, u8"&3. ロケーション"},
};

}  // namespace

CManifestPage::CManifestPage(wxWindow* parent) : CFieldPage(parent, u8"マニフェスト", kManifestFields) {}

COrganizationsPage::COrganizationsPage(wxWindow* parent)
    : CFieldPage(parent, u8"オーガニゼーションズ", kOrganizationsFields) {}

COrganizationPage::COrganizationPage(wxWindow* parent)
    : CFieldPage(parent, u8"オーガニゼーション", kOrganizationFields) {}

CItemPage::CItemPage(wxWindow* parent) : CFieldPage(parent, u8"アイテム", kItemFields) {}

bool CItemPage::ShowNode(const NodeRecord& record) {
    CFieldPage::ShowNode(record);
    // A child element such as the title carries no reference, so it must not reset the marks the
    // item's own record has set.
    if (NamesField(record.strName)) return true;
    // Every record taken as an element with attributes refreshes the resource marks: the SCOs
    // it references (none for an item without a reference) are checked and selected.
    NodeDataArray references;
    for (int a = 0; a < record.nAttributes; ++a) {
        if (record.strAttrNames[static_cast<std::size_t>(a)] == KXSB_ATTR_IDENTIFIERREF) {
            references.push_back(record.strAttrValues[static_cast<std::size_t>(a)]);
        }
    }
    if (PrivateMessageTarget* main = MainWindowOf(this)) {
        // The references travel between the 101 and the 102 message. The array is local, so its
        // address holds only during the call.
        main->OnPrivateMessage(WM_KXSB_REFRESH_RESOURCES, 101, 0);
        main->OnPrivateMessage(WM_KXSB_REFRESH_RESOURCES, 0, reinterpret_cast<std::intptr_t>(&references));
        main->OnPrivateMessage(WM_KXSB_REFRESH_RESOURCES, 102, 0);
    }
    return true;
}

CMetadataPage::CMetadataPage(wxWindow* parent) : CFieldPage(parent, u8"メタデータ", kMetadataFields) {
    m_preview = new CBitmapPushButton(this, IDC_PREVIEW);
    m_preview->SetBitmap(BuilderButtonStrip(IDB_PREVIEW), 17, wxColour(255, 0, 255));
    m_preview->SetToolTip(Wx(u8"プレビュー(&V)"));
    // The location field starts empty, so the button starts disabled.
    m_preview->Disable();
    Body()->Add(m_preview, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    m_preview->Bind(wxEVT_BUTTON, &CMetadataPage::OnPreview, this);
}

bool CMetadataPage::ShowNode(const NodeRecord& record) {
    CFieldPage::ShowNode(record);
    // Any record may have filled the location, and ChangeValue tells nobody, so the button is
    // brought up to date by hand after each one.
    UpdatePreviewButton();
    return true;
}

void CMetadataPage::Clear() {
    CFieldPage::Clear();
    UpdatePreviewButton();
}

std::string CMetadataPage::Location() const { return FromWxText(Field(IDC_FIELD_3)->GetValue()); }

void CMetadataPage::UpdatePreviewButton() { m_preview->Enable(!Field(IDC_FIELD_3)->GetValue().empty()); }

void CMetadataPage::OnPreview(wxCommandEvent&) {
    const wxString location = Field(IDC_FIELD_3)->GetValue();
    if (location.empty()) return;
    // The program's LOM preview takes the event on its way up.
    wxCommandEvent preview(EVT_KXSB_LOM_PREVIEW, IDC_PREVIEW);
    preview.SetEventObject(this);
    preview.SetString(location);
    // Handled before this call returns, so the event can live on the stack.
    ProcessWindowEvent(preview);
}

}  // namespace kx::sb
