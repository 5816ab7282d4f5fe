// The pages of the resource pane: the SCO and asset lists with their check marks, and the
// property pages of a selected SCO or asset with the preview of its files.
#pragma once

#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <string>
#include <initializer_list>
#include <utility>
#include <vector>

#include "node_records.h"

namespace kx {
class CKXSBuilderApp;
class CKXSBuilderDoc;
}  // namespace kx

namespace kx::sb {

class CBitmapPushButton;

/// The list of a resource list page: a report with check boxes, single selection. A check mark
/// the user clicks on a row that is neither selected nor focused is refused with a beep while no
/// manifest query runs; the program's own marks (set during its queries) go through. Selecting a
/// row asks the manifest reader for that resource, which the pane then shows.
class CResourceListCtrl final : public wxListCtrl {
public:
    CResourceListCtrl(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
    /// The number of refused check-mark changes (each one beeped).
    [[nodiscard]] int RefusedChecks() const { return m_nRefused; }

private:
    void OnItemChanged(wxListEvent& event);
    void OnCheckChanging(wxListEvent& event);

    CKXSBuilderApp* m_pApp;
    CKXSBuilderDoc* m_pDoc;
    bool m_bReverting = false;
    int m_nRefused = 0;
};

/// A page holding one resource list (control 1017). Rows are only appended; the first column is
/// the row's label (the resource identifier).
class CResourceListPage : public wxPanel {
public:
    CResourceListPage(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc, const char8_t* caption,
                      int listNumber);
    [[nodiscard]] const wxString& Caption() const { return m_caption; }
    [[nodiscard]] CResourceListCtrl* List() const { return m_list; }

    /// Appends the resource's row. TRUE.
    virtual bool AddResource(const ResourceRecord& record) = 0;
    /// Appends a row: texts[0] the label, the others its columns.
    void AddRow(const std::vector<std::string>& texts);
    /// Checks the first row (searched from the first, wrapping) whose label begins with
    /// identifier, ignoring case; its row, or -1 (also for an empty identifier).
    int FindAndCheck(const std::string& identifier);
    void UncheckAll();
    void ClearSelection();
    void DeleteAll();

protected:
    /// The columns of the list, their widths parts of the list's width; called again whenever the
    /// list's width changes, until the user drags a column's border.
    virtual void SetupColumns() = 0;
    /// Appends the columns (titles and widths), or gives the existing ones these widths. A column
    /// narrower than its title (or, but for the widest column, than its rows' texts) is widened to
    /// show it whole; the widest column gives up the room.
    void SetColumns(std::initializer_list<std::pair<const char8_t*, int>> columns);

private:
    wxString m_caption;
    CResourceListCtrl* m_list;
    bool m_bColumnsDragged = false;
    /// The width each column needs for the widest text of its rows.
    std::vector<int> m_cellWidths;
};

/// The SCO list: identifier, entry point, number of files, number of dependencies. A double click
/// brings up the SCO property page.
class CScoPage final : public CResourceListPage {
public:
    CScoPage(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
    bool AddResource(const ResourceRecord& record) override;

protected:
    void SetupColumns() override;
};

/// The asset list: identifier, first file ("..." when there are more), number of files. A double
/// click brings up the asset property page.
class CAssetPage final : public CResourceListPage {
public:
    CAssetPage(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
    bool AddResource(const ResourceRecord& record) override;

protected:
    void SetupColumns() override;
};

/// The properties of a SCO or an asset: read-only fields, the sorted file list whose selected
/// file the preview button opens, and (for a SCO) its dependencies.
class CResourcePropertyPage : public wxPanel {
public:
    CResourcePropertyPage(wxWindow* parent, bool sco);
    virtual bool ShowResource(const ResourceRecord& record) = 0;
    /// Empties the fields and lists; the preview button follows.
    void Clear();
    [[nodiscard]] std::string FieldText(int id) const;
    [[nodiscard]] std::vector<std::string> ListTexts(int id) const;
    [[nodiscard]] CBitmapPushButton* PreviewButton() const { return m_preview; }

protected:
    wxTextCtrl* Field(int id) const;
    wxListBox* List(int id) const;
    /// The file's path inside the package: the file href, after the base for an asset.
    [[nodiscard]] virtual std::string PackagePathOf(const std::string& href) const = 0;
    /// The preview button is enabled exactly while a file is selected.
    void UpdatePreviewButton();

private:
    void OnPreview(wxCommandEvent& event);

    CBitmapPushButton* m_preview = nullptr;
};

class CScoPropertyPage final : public CResourcePropertyPage {
public:
    explicit CScoPropertyPage(wxWindow* parent);
    bool ShowResource(const ResourceRecord& record) override;

protected:
    std::string PackagePathOf(const std::string& href) const override { return href; }
};

class CAssetPropertyPage final : public CResourcePropertyPage {
public:
    explicit CAssetPropertyPage(wxWindow* parent);
    bool ShowResource(const ResourceRecord& record) override;

protected:
    std::string PackagePathOf(const std::string& href) const override;
};

}  // namespace kx::sb
