// The pages of the property pane: the manifest, organizations, organization, item and metadata
// pages, each a column of read-only fields filled from the node records of one selection, and the
// tabbed sheet that holds the pages of a pane.
#pragma once

#include <wx/event.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "node_records.h"

namespace kx::sb {

class CBitmapPushButton;

/// Control identifiers of the pages (shared by the resource pages).
inline constexpr int IDC_FIELD_1 = 1003;
inline constexpr int IDC_FIELD_2 = 1004;
inline constexpr int IDC_FIELD_3 = 1005;
inline constexpr int IDC_FIELD_4 = 1006;
inline constexpr int IDC_FIELD_5 = 1007;
inline constexpr int IDC_FIELD_7 = 1008;
inline constexpr int IDC_FIELD_8 = 1009;
inline constexpr int IDC_FIELD_9 = 1010;
inline constexpr int IDC_FIELD_10 = 1011;
inline constexpr int IDC_RESOURCE_LIST = 1017;
inline constexpr int IDC_FILES = 1018;
inline constexpr int IDC_DEPENDENCIES = 1020;
inline constexpr int IDC_PREVIEW = 1021;

/// The preview of the metadata page's LOM file: a command event that rises from the page to the
/// main window, its string the location (relative to the work folder), its object the page.
wxDECLARE_EVENT(EVT_KXSB_LOM_PREVIEW, wxCommandEvent);

/// One field of a page: the element or attribute name that fills it (exact comparison), its
/// edit control and the label beside it.
struct PageField {
    std::string_view name;
    int id;
    const char8_t* label;
};

/// The tabbed sheet of a pane. The resource pane's sheet shows a picture on its list tabs.
class CKxsbPropertySheet : public wxNotebook {
public:
    explicit CKxsbPropertySheet(wxWindow* parent);
    /// Gives tab 0 picture 0 and tab 3 picture 1 (the SCO and asset lists); call after the pages
    /// were added.
    void SetTabImages();
    [[nodiscard]] int ActivePage() const { return GetSelection(); }
    /// Brings page n forward (with the page-change notification, as a click on its tab does).
    void ActivatePage(int n);
};

/// A page of read-only fields. ShowNode fills the fields a record names; Clear empties them.
class CFieldPage : public wxPanel {
public:
    CFieldPage(wxWindow* parent, const char8_t* caption, std::span<const PageField> fields);
    [[nodiscard]] const wxString& Caption() const { return m_caption; }
    /// The element whose name is a field's sets that field to its text; otherwise each attribute
    /// whose name is a field's sets that field to its value. TRUE.
    virtual bool ShowNode(const NodeRecord& record);
    virtual void Clear();
    /// The text of field id (UTF-8), for the program's own look at its pages.
    [[nodiscard]] std::string FieldText(int id) const;

protected:
    /// True when the record's element name is one of the page's field names.
    [[nodiscard]] bool NamesField(const std::string& name) const;
    wxTextCtrl* Field(int id) const;
    /// The field grid, for pages that add controls below their fields.
    wxSizer* Body() const { return m_body; }

private:
    wxString m_caption;
    std::vector<PageField> m_fields;
    wxSizer* m_body;
};

/// The manifest's identifier and version.
class CManifestPage final : public CFieldPage {
public:
    explicit CManifestPage(wxWindow* parent);
};

/// The default organization.
class COrganizationsPage final : public CFieldPage {
public:
    explicit COrganizationsPage(wxWindow* parent);
};

/// An organization's identifier, structure and title.
class COrganizationPage final : public CFieldPage {
public:
    explicit COrganizationPage(wxWindow* parent);
};

/// An item's attributes and child elements. A record that is the item element (with its
/// attributes) tells the resource pane to check and select the SCOs it references.
class CItemPage final : public CFieldPage {
public:
    explicit CItemPage(wxWindow* parent);
    bool ShowNode(const NodeRecord& record) override;
};

/// The metadata of a node: schema, schema version and the location of its LOM file, with the
/// preview button, enabled exactly while a location is shown.
class CMetadataPage final : public CFieldPage {
public:
    explicit CMetadataPage(wxWindow* parent);
    bool ShowNode(const NodeRecord& record) override;
    void Clear() override;
    [[nodiscard]] CBitmapPushButton* PreviewButton() const { return m_preview; }
    /// The location shown (CP932).
    [[nodiscard]] std::string Location() const;

private:
    void UpdatePreviewButton();
    void OnPreview(wxCommandEvent& event);

    CBitmapPushButton* m_preview;
};

/// The main window's private messages as a window of a pane reaches them (null when the window
/// is not inside the builder's main window).
class PrivateMessageTarget;
[[nodiscard]] PrivateMessageTarget* MainWindowOf(wxWindow* window);

}  // namespace kx::sb
