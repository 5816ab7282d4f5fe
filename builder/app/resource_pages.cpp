/*
 * Lists the package's resources in two check-box lists, SCOs and assets, and shows the one picked
 * on a property page. Selecting a row asks the document's loader for that resource, whose records
 * come back through the main window. Check marks belong to the program: the lists undo a mark on a
 * row the user has not picked unless m_bTreeNotify or m_bListNotify is 0, so code that sets marks
 * must run while a query holds one of them at 0. The list pages also share out the column widths,
 * until the user drags a border.
 */
#include "resource_pages.h"

#include <wx/app.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

#include "bitmap_push_button.h"
#include "builder_texts.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"
#include "kxsb_wx_app.h"
#include "private_message_target.h"
#include "property_pages.h"
#include "text/cp932_compare.h"

namespace kx::sb {
namespace {

/// The longest label passed to the reader's resource query (its buffer of 64 bytes).
constexpr std::size_t LABEL_SIZE = 63;

/// The room a column gives its text beside the text itself.
constexpr int CELL_BORDER = 8;

/// The width a column needs to show its title whole: the title with the header's margins on both
/// sides and the column's border.
int TitleWidth(const wxListCtrl& list, const wxString& title) {
    // A title 50 wide with a header margin of 10 needs 50 + 20 + 8 = 78.
    return list.GetTextExtent(title).GetWidth() +
           2 * wxRendererNative::Get().GetHeaderButtonMargin(const_cast<wxListCtrl*>(&list)) + CELL_BORDER;
}

/// The width column c needs to show text whole in a row. The first column holds the check box
/// too, with its margins and the row's indent.
int CellWidth(const wxListCtrl& list, int c, const wxString& text) {
    constexpr int CHECK_BOX_ROOM = 2 * 5 + 4;
    const int box = wxRendererNative::Get().GetCheckBoxSize(const_cast<wxListCtrl*>(&list)).GetWidth();
    // With a check box 16 wide, a text of 60 needs 60 + 8 + 16 + 14 = 98 in the first column and
    // 68 in the others.
    return list.GetTextExtent(text).GetWidth() + CELL_BORDER + (c == 0 ? box + CHECK_BOX_ROOM : 0);
}

/// Letters compare without case; the second byte of a two-byte character is never a letter.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length is tested first, so that a text shorter than the prefix fails and the comparison
    // gets two pieces of equal length. An empty prefix matches any text.
    return prefix.size() <= text.size() && EqualIgnoringCaseCp932(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// ---- The list -----------------------------------------------------------------------------------

CResourceListCtrl::CResourceListCtrl(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : wxListCtrl(parent, IDC_RESOURCE_LIST, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES),
      m_pApp(&app),
      m_pDoc(&doc) {
    EnableCheckBoxes(true);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CResourceListCtrl::OnItemChanged, this);
    // Both events go to one handler, which tells them apart by the event type.
    Bind(wxEVT_LIST_ITEM_CHECKED, &CResourceListCtrl::OnCheckChanging, this);
    Bind(wxEVT_LIST_ITEM_UNCHECKED, &CResourceListCtrl::OnCheckChanging, this);
}

void CResourceListCtrl::OnItemChanged(wxListEvent&) {
    // The event's own row is not used: the list allows a single selection, so the first selected
    // row is the one wanted.
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return;
    const std::string label = CutCp932(FromWxText(GetItemText(row)), LABEL_SIZE);
    // The reader sends the resource element and its children back into the pane while it runs.
    m_pApp->m_bListNotify = 0;
    static_cast<void>(m_pDoc->m_manifestLoader.GetResource("resource", "identifier", label, MainWindowOf(this),
                                                            WM_KXSB_SHOW_RESOURCE));
    m_pApp->m_bListNotify = 1;
}

// The event comes after the mark has changed, so refusing means setting it back. A mark stays when
// a query is running or when its row is selected or focused; ticking row 5 while row 2 has both
// the selection and the focus is undone.
void CResourceListCtrl::OnCheckChanging(wxListEvent& event) {
    if (m_bReverting) return;
    const long row = event.GetIndex();
    const bool queryRunning = m_pApp->m_bTreeNotify == 0 || m_pApp->m_bListNotify == 0;
    if (queryRunning || row < 0 || GetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED) != 0) return;
    // Only the program sets the marks of rows the user has not picked: the mark goes back.
    m_bReverting = true;
    // CheckItem raises the opposite event, which enters this handler again; m_bReverting makes
    // that inner call return at once. A row just checked gets false here, one just unchecked gets
    // true.
    CheckItem(row, event.GetEventType() != wxEVT_LIST_ITEM_CHECKED);
    m_bReverting = false;
    ++m_nRefused;
    wxBell();
}

// ---- List pages -----------------------------------------------------------------------------------

CResourceListPage::CResourceListPage(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc,
                                     const char8_t* caption, int listNumber)
    : wxPanel(parent, wxID_ANY), m_caption(Wx(caption)) {
    m_list = new CResourceListCtrl(this, app, doc);
    m_list->SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    // A double click brings up the property page of this list's side.
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this, listNumber](wxListEvent&) {
        if (PrivateMessageTarget* main = MainWindowOf(this)) {
            // The list number goes out as wParam: 0 from the SCO page, 1 from the asset page.
            main->OnPrivateMessage(WM_KXSB_SHOW_RESOURCE_PAGE, static_cast<std::uintptr_t>(listNumber), 0);
        }
    });
    // The columns share the list's width as it changes, until the user drags a column's border.
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the list do its own work for the new size as well.
        event.Skip();
        if (m_bColumnsDragged || m_list->GetClientSize().GetWidth() <= 0) return;
        SetupColumns();
    });
    m_list->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        event.Skip();
        // Nothing here clears this again, so from now on neither a new size, a wide row nor an
        // emptied list moves the columns.
        m_bColumnsDragged = true;
    });
}

// Raises narrow columns to their needs and takes the difference from the widest. With widths 96,
// 267, 48, 48 and needs 70, 100, 80, 60 the last two grow by 32 and 12, and the widest drops from
// 267 to 223, so the total stays 459.
void CResourceListPage::SetColumns(std::initializer_list<std::pair<const char8_t*, int>> columns) {
    // Each column at least as wide as its title, and as its rows' texts but for the widest column,
    // which gives up what the others take.
    std::vector<int> widths, needs;
    for (const auto& [title, width] : columns) {
        widths.push_back(width);
        needs.push_back(TitleWidth(*m_list, Wx(title)));
    }
    if (widths.empty()) return;
    // Among equal widths the first counts as the widest.
    const auto widest = static_cast<std::size_t>(std::max_element(widths.begin(), widths.end()) - widths.begin());
    int taken = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        // The widest column is left at its title's need, so a long text there is cut off instead
        // of pushing the others out. Before the first row m_cellWidths is empty, hence the test of
        // its size.
        if (c != widest && c < m_cellWidths.size()) needs[c] = std::max(needs[c], m_cellWidths[c]);
        if (widths[c] < needs[c]) {
            taken += needs[c] - widths[c];
            widths[c] = needs[c];
        }
    }
    // The widest column never falls below its title, so in a very narrow list the columns together
    // can be wider than the list.
    widths[widest] = std::max(needs[widest], widths[widest] - taken);
    // The first call creates the columns and later ones only set widths, so a page must pass the
    // same columns in the same order each time.
    const bool append = m_list->GetColumnCount() == 0;
    int c = 0;
    for (const auto& [title, width] : columns) {
        if (append) {
            m_list->AppendColumn(Wx(title), wxLIST_FORMAT_LEFT, widths[static_cast<std::size_t>(c)]);
        } else {
            m_list->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
        }
        ++c;
    }
}

void CResourceListPage::AddRow(const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    // The first text creates the row, and the others can be set only once it exists. Rows are
    // appended, so they stand in the order they arrive.
    const long row = m_list->InsertItem(m_list->GetItemCount(), ToWxText(texts[0]));
    for (std::size_t c = 1; c < texts.size(); ++c) m_list->SetItem(row, static_cast<int>(c), ToWxText(texts[c]));
    // A text wider than its column widens it (while the columns follow the list's width).
    bool wider = false;
    if (m_cellWidths.size() < texts.size()) m_cellWidths.resize(texts.size(), 0);
    for (std::size_t c = 0; c < texts.size(); ++c) {
        const int need = CellWidth(*m_list, static_cast<int>(c), ToWxText(texts[c]));
        // m_cellWidths keeps the largest need seen per column, so a short text arriving later does
        // not narrow it.
        if (need > m_cellWidths[c]) {
            m_cellWidths[c] = need;
            wider = wider || (static_cast<int>(c) < m_list->GetColumnCount() && need > m_list->GetColumnWidth(static_cast<int>(c)));
        }
    }
    if (wider && !m_bColumnsDragged) SetupColumns();
}

// Checks the first row whose first column begins with identifier, ignoring case, and returns its
// index, or -1 for none. "res" would check a row named "RES_1".
int CResourceListPage::FindAndCheck(const std::string& identifier) {
    // An empty identifier would match the first row, whatever it holds.
    if (identifier.empty()) return -1;
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        if (StartsWithNoCase(FromWxText(m_list->GetItemText(row)), identifier)) {
            // This raises the checked event, so it lasts on an unpicked row only while a query
            // flag is 0.
            m_list->CheckItem(row, true);
            return static_cast<int>(row);
        }
    }
    return -1;
}

void CResourceListPage::UncheckAll() {
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        // Rows without a mark are skipped, and the unchecked events of the others pass
        // OnCheckChanging under the same condition as in FindAndCheck.
        if (m_list->IsItemChecked(row)) m_list->CheckItem(row, false);
    }
}

void CResourceListPage::ClearSelection() {
    // The search starts at -1 to include row 0, then goes on behind the row just cleared.
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
}

void CResourceListPage::DeleteAll() {
    m_list->DeleteAllItems();
    // The widths measured from the old rows must go too, or the columns would stay as wide as
    // texts no longer shown.
    m_cellWidths.clear();
    if (!m_bColumnsDragged) SetupColumns();
}

namespace {

/// The width the columns share: the list's, or a pane's usual width while it has none yet.
int ListWidth(const wxListCtrl& list) {
    const int w = list.GetClientSize().GetWidth();
    return w > 0 ? w : 480;
}

/// The second column gives up room for a scroll bar.
int ScrollRoom(int w) {
    // The metric is -1 on a platform that does not have it.
    int s = wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_X);
    if (s < 0) s = 16;
    // An arrow width of 17 gives 22 in a list 480 wide, and 0 in a list no wider than the arrow.
    return s < w ? s + 5 : 0;
}

}  // namespace

CScoPage::CScoPage(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CResourceListPage(parent, app, doc, u8"SCO", 0) {
    // Called here because the base constructor cannot reach the override of a class that is not
    // built yet.
    SetupColumns();
}

void CScoPage::SetupColumns() {
    const int w = ListWidth(*List());
    // The shares are 2, 6, 1 and 1 tenths. Division drops fractions, so a width of 485 gives 97,
    // 291, 48 and 48 before the scroll room is taken off, one less than the whole.
    SetColumns({{u8"識別子", 2 * w / 10},
                {u8"エントリポイント", 6 * w / 10 - ScrollRoom(w)},
                {u8"ファイル数", w / 10},
                {u8"参照数", w / 10}});
}

bool CScoPage::AddResource(const ResourceRecord& record) {
    // The texts must follow the order of the columns in SetupColumns.
    AddRow({record.strIdentifier, record.strHref, std::to_string(record.nFiles), std::to_string(record.nDependencies)});
    return true;
}

CAssetPage::CAssetPage(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CResourceListPage(parent, app, doc, u8"アセット", 1) {
    SetupColumns();
}

void CAssetPage::SetupColumns() {
    const int w = ListWidth(*List());
    // With three columns the file count gets the two tenths that the SCO list splits between its
    // two counts.
    SetColumns({{u8"識別子", 2 * w / 10}, {u8"ファイル[1]", 6 * w / 10 - ScrollRoom(w)}, {u8"ファイル数", 2 * w / 10}});
}

bool CAssetPage::AddResource(const ResourceRecord& record) {
    // The array entry is read only when the record counts at least one file. Three files starting
    // with "a.htm" show as "a.htm..." with the count 3, and a single one shows without the dots.
    const std::string first = record.nFiles > 0 ? record.strFiles[0] : std::string();
    AddRow({record.strIdentifier, first + (record.nFiles > 1 ? "..." : ""), std::to_string(record.nFiles)});
    return true;
}

// ---- Property pages -------------------------------------------------------------------------------

CResourcePropertyPage::CResourcePropertyPage(wxWindow* parent, bool sco) : wxPanel(parent, wxID_ANY) {
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    // The labels keep their natural width and the controls take the rest.
    grid->AddGrowableCol(1);
    auto label = [&](const char8_t* text) {
        grid->Add(new wxStaticText(this, wxID_ANY, Wx(text)), 0, wxALIGN_TOP | wxTOP, 4);
    };
    auto field = [&](int id, const char8_t* text) {
        label(text);
        grid->Add(new wxTextCtrl(this, id, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY), 1, wxEXPAND);
    };
    field(IDC_FIELD_1, u8"&1. 識別子");
    field(IDC_FIELD_2, sco ? u8"&2. エントリポイント" : u8"&2. 基底 URI ");
    label(u8"&3. ファイル");
    auto* files = new wxBoxSizer(wxHORIZONTAL);
    // The list sorts its entries, so a position in it is not an index into the record's files;
    // OnPreview therefore reads the entry's text.
    files->Add(new wxListBox(this, IDC_FILES, wxDefaultPosition, wxSize(-1, 60), 0, nullptr, wxLB_SINGLE | wxLB_SORT),
               1, wxEXPAND);
    m_preview = new CBitmapPushButton(this, IDC_PREVIEW);
    m_preview->SetBitmap(BuilderButtonStrip(IDB_PREVIEW), 17, wxColour(255, 0, 255));
    m_preview->SetToolTip(Wx(u8"プレビュー(&V)"));
    m_preview->Disable();
    files->Add(m_preview, 0, wxLEFT | wxALIGN_TOP, 4);
    grid->Add(files, 1, wxEXPAND);
    // An asset page has no dependency list, so List(IDC_DEPENDENCIES) gives null there.
    if (sco) {
        label(u8"&4. 依存関係");
        grid->Add(new wxListBox(this, IDC_DEPENDENCIES, wxDefaultPosition, wxSize(-1, 60), 0, nullptr,
                                wxLB_SINGLE | wxLB_SORT),
                  1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    // The list is looked up by its identifier, so this has to come after it was created above.
    List(IDC_FILES)->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdatePreviewButton(); });
    m_preview->Bind(wxEVT_BUTTON, &CResourcePropertyPage::OnPreview, this);
}

wxTextCtrl* CResourcePropertyPage::Field(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }
wxListBox* CResourcePropertyPage::List(int id) const { return dynamic_cast<wxListBox*>(FindWindow(id)); }

std::string CResourcePropertyPage::FieldText(int id) const {
    const wxTextCtrl* field = Field(id);
    return field != nullptr ? field->GetValue().utf8_string() : std::string();
}

// Gives the entries in the order shown, which is sorted, and an empty vector when the page has no
// such list.
std::vector<std::string> CResourcePropertyPage::ListTexts(int id) const {
    std::vector<std::string> texts;
    if (const wxListBox* list = List(id)) {
        for (unsigned i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetString(i).utf8_string());
    }
    return texts;
}

void CResourcePropertyPage::Clear() {
    // Both kinds of page have these two fields, so they need no null test, unlike the lists below.
    for (int id : {IDC_FIELD_1, IDC_FIELD_2}) Field(id)->ChangeValue("");
    for (int id : {IDC_FILES, IDC_DEPENDENCIES}) {
        if (wxListBox* list = List(id)) list->Clear();
    }
    // Emptying the list raises no selection event, so the button is updated by hand.
    UpdatePreviewButton();
}

void CResourcePropertyPage::UpdatePreviewButton() { m_preview->Enable(List(IDC_FILES)->GetSelection() != wxNOT_FOUND); }

void CResourcePropertyPage::OnPreview(wxCommandEvent&) {
    const int selected = List(IDC_FILES)->GetSelection();
    // Without a selection there is no entry to read, and GetString must not be asked for one.
    if (selected == wxNOT_FOUND) return;
    const std::string href = FromWxText(List(IDC_FILES)->GetString(static_cast<unsigned>(selected)));
    // The cast gives null when the running application is of another class, and then nothing is
    // opened.
    if (auto* program = dynamic_cast<KXSBuilderWxApp*>(wxTheApp)) {
        // The path comes from PackagePathOf, which the asset page answers with its base in front,
        // while the plain href goes along as the second argument.
        static_cast<void>(program->OpenManifestFile(PackagePathOf(href), href));
    }
}

namespace {

void Fill(wxListBox& list, int n, const std::array<std::string, ResourceRecord::MAX_ENTRIES>& texts) {
    list.Clear();
    // The loop stops at the array's size as well, so a count above MAX_ENTRIES cannot read past
    // its end.
    for (int i = 0; i < n && i < ResourceRecord::MAX_ENTRIES; ++i) list.Append(ToWxText(texts[static_cast<std::size_t>(i)]));
}

}  // namespace

CScoPropertyPage::CScoPropertyPage(wxWindow* parent) : CResourcePropertyPage(parent, true) {}

// Replaces what the page showed before, so it needs no Clear first.
bool CScoPropertyPage::ShowResource(const ResourceRecord& record) {
    Field(IDC_FIELD_1)->ChangeValue(ToWxText(record.strIdentifier));
    Field(IDC_FIELD_2)->ChangeValue(ToWxText(record.strHref));
    Fill(*List(IDC_FILES), record.nFiles, record.strFiles);
    Fill(*List(IDC_DEPENDENCIES), record.nDependencies, record.strDependencies);
    // Refilling the file list dropped its selection, so the button goes off until a file is
    // picked.
    UpdatePreviewButton();
    return true;
}

CAssetPropertyPage::CAssetPropertyPage(wxWindow* parent) : CResourcePropertyPage(parent, false) {}

bool CAssetPropertyPage::ShowResource(const ResourceRecord& record) {
    Field(IDC_FIELD_1)->ChangeValue(ToWxText(record.strIdentifier));
    // The second field holds the base here, where the SCO page shows the href, and PackagePathOf
    // reads it back from the field.
    Field(IDC_FIELD_2)->ChangeValue(ToWxText(record.strBase));
    Fill(*List(IDC_FILES), record.nFiles, record.strFiles);
    UpdatePreviewButton();
    return true;
}

std::string CAssetPropertyPage::PackagePathOf(const std::string& href) const {
    // The two are joined as they stand: "unit1/" and "a.htm" give "unit1/a.htm". No separator is
    // put in, so the base has to end with its own, and an empty base leaves href unchanged.
    return FromWxText(Field(IDC_FIELD_2)->GetValue()) + href;
}

}  // namespace kx::sb
