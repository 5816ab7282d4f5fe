/*
 * Edits the document's record of one embedded control. Each change is made on a freshly read
 * record and stored at once, so the widgets are only a view and no stale copy can overwrite
 * another change. Choosing a control sets the class id; the initialisation then takes over its
 * parameters and natural size and locks the choice, after which values and file marks can be
 * changed. List entry i stands for parameter slot i, and combo entry i pairs with m_comboIds[i],
 * so these orders must stay in step. The overrides at the end let the media base class work on
 * this record's size, local flag and format.
 */
#include "forms/control_form.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>

#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/picture_refusal.h"
#include "forms/control_form_rules.h"
#include "forms/control_property_dlg.h"
#include "forms/parameter_change_dlg.h"
#include "shell/notify_check_list_box.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// No media file is sized on this form: the browse state of the base stays unused.
std::string s_unusedBrowseFolder;
const MediaBrowseSpec kNoBrowse{};

}  // namespace

// The local box and the size group belong to the media base; this form places them in its own
// layout and words their tool tips for a control. The empty file arguments go with SizedFilePath,
// which returns no path.
CControlForm::CControlForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CMediaFormView(parent, IDD, doc, ITEM_CONTROL, 0, 0, wxString(), u8"", kNoBrowse, s_unusedBrowseFolder) {
    const int gap = DluWidth(4);
    m_control = new wxChoice(this, IDC_CONTROL);
    m_control->SetMinSize(wxSize(DluWidth(160), -1));
    m_initProperties = new wxButton(this, IDC_INIT_PROPERTIES, WxLiteral(u8"プロパティの初期設定(&E)..."));
    // Extended selection allows several parameters to be picked, so that one new value or one
    // dropped file can go into all of them.
    m_listParams = new CNotifyCheckListBox(this, IDC_PARAMETERS, wxLB_EXTENDED | wxLB_HSCROLL | wxLB_NEEDED_SB);
    m_listParams->SetMinSize(wxSize(DluWidth(200), DluHeight(80)));
    m_changeParameter = new wxButton(this, IDC_CHANGE_PARAMETER, WxLiteral(u8"パラメータの変更(&N)..."));
    // Disabled until a control is chosen, respectively parameters are selected.
    m_initProperties->Enable(false);
    m_changeParameter->Enable(false);

    wxStaticBoxSizer* propertyGroup = MakeIdGroup(wxID_ANY, WxLiteral(u8"プロパティ(&P)"));
    propertyGroup->Add(m_listParams, 1, wxEXPAND | wxALL, gap);
    auto* propertyRow = new wxBoxSizer(wxHORIZONTAL);
    propertyRow->Add(m_local, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    propertyRow->AddStretchSpacer();
    propertyRow->Add(m_changeParameter, 0, wxALIGN_CENTER_VERTICAL);
    propertyGroup->Add(propertyRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    wxStaticBoxSizer* sizeGroup = MakeIdGroup(wxID_ANY, WxLiteral(u8"サイズ"));
    sizeGroup->Add(SizeGroupControls());

    auto* controlRow = new wxBoxSizer(wxHORIZONTAL);
    controlRow->Add(m_control, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    controlRow->Add(m_initProperties, 0, wxALIGN_CENTER_VERTICAL);
    wxSizer* group = MakeGroup(WxLiteral(u8"コントロール(&C)"));
    group->Add(controlRow, 0, wxEXPAND | wxALL, gap);
    group->Add(propertyGroup, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(sizeGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);

    m_control->SetToolTip(WxLiteral(u8"コントロールを選択してください。"));
    m_initProperties->SetToolTip(
        WxLiteral(u8"コントロールのプロパティを初期設定するダイアログ ボックスを表示します。"));
    m_listParams->SetToolTip(WxLiteral(u8"プロパティのパラメータを変更する項目を選択してください。/ "
                                       u8"ソースファイルとして指定する項目をチェックしてください。"));
    m_changeParameter->SetToolTip(WxLiteral(u8"プロパティのパラメータを変更するダイアログ ボックスを表示します。"));
    m_local->SetToolTip(WxLiteral(u8"チェックするとファイルをHTML出力先へコピーしません。"));
    SizeGivenCheck()->SetToolTip(WxLiteral(u8"チェックするとコントロールを指定サイズで表示します。"));
    KeepAspectCheck()->SetToolTip(WxLiteral(u8"チェックするとコントロールの縦横の比率を保持します。"));
    PixelsRadio()->SetToolTip(WxLiteral(u8"コントロールのサイズをピクセル単位で指定します。"));
    PercentRadio()->SetToolTip(WxLiteral(u8"コントロールのサイズをパーセントで指定します。"));
    WidthPxEdit()->SetToolTip(WxLiteral(u8"この位置にコントロールの幅をピクセル単位で入力してください。"));
    HeightPxEdit()->SetToolTip(WxLiteral(u8"この位置にコントロールの高さをピクセル単位で入力してください。"));
    WidthPercentEdit()->SetToolTip(WxLiteral(u8"この位置にコントロールの幅をパーセントで入力してください。"));
    HeightPercentEdit()->SetToolTip(WxLiteral(u8"この位置にコントロールの高さをパーセントで入力してください。"));

    m_control->Bind(wxEVT_CHOICE, &CControlForm::OnSelChangeControl, this);
    m_control->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { m_bDropDownOpen = 1; });
    m_control->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { m_bDropDownOpen = 0; });
    m_initProperties->Bind(wxEVT_BUTTON, &CControlForm::OnInitProperties, this);
    m_listParams->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeParams(); });
    // The selection is taken first, so the change button is in the right state even when
    // OnChangeParameter returns without opening its dialog.
    m_listParams->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        OnSelChangeParams();
        OnChangeParameter();
    });
    // The list tells of every click and key; a check toggled any other way is taken as well.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCheckListChanged(); }, static_cast<int>(ID_CHECKLIST_CHANGED));
    // One toggle may be reported by both routes. The second report does no harm, because
    // OnCheckListChanged compares with the stored record and finds nothing new.
    m_listParams->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { OnCheckListChanged(); });
    m_changeParameter->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeParameter(); });
}

// Returns a copy: a change to it counts only after StoreRecord.
ControlRecord CControlForm::GetRecord() const {
    ControlRecord record;
    Doc().GetControlRecord(RecordIndex(), record);
    return record;
}

void CControlForm::StoreRecord(const ControlRecord& record) { Doc().SetControlRecord(RecordIndex(), record); }

// All filling happens between BeginInitialUpdate and EndInitialUpdate, and a false from the first
// leaves the form as it is.
void CControlForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    m_strLongestParam.clear();
    const ControlRecord record = GetRecord();
    // A class id that is not offered leaves the combo without a selection and the button disabled
    // until the author chooses a control.
    if (FillControlCombo(record)) m_initProperties->Enable(true);
    // Once the properties are taken over, the parameters belong to this control, so another one
    // can no longer be chosen.
    if (record.Created == 1) m_control->Enable(false);
    FillParameterList(record);
    FillFileAndSize({}, record.FileIsLocal, record.Size);
    EnableSizeControls();
    SyncAlign(record.Align);
    SyncLineBreak(record.LineBreakAfter);
    EndInitialUpdate();
}

// Appends to the combo and to m_comboIds in the same pass, which makes a combo index valid for
// both. Neither is cleared here, so both are expected to be empty on entry.
bool CControlForm::FillControlCombo(const ControlRecord& record) {
    bool found = false;
    for (const ControlListEntry& entry : App().m_controlList) {
        const int i = m_control->Append(ToWx(entry.Name));
        m_comboIds.push_back(entry.Clsid);
        // Should two entries carry the same class id, the first one is selected.
        if (!found && entry.Clsid == record.ClassId) {
            m_control->SetSelection(i);
            found = true;
        }
    }
    return found;
}

// Only appends, so a refill has to clear the list first, as OnInitProperties does; otherwise entry
// numbers would no longer equal parameter slots.
void CControlForm::FillParameterList(const ControlRecord& record) {
    const int n = ParameterCount(record);
    for (int i = 0; i < n; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        const std::string text = ParameterEntryText(record.ParamNames[slot], record.ParamValues[slot]);
        m_listParams->Append(ToWx(text));
        // The length compared is that of the std::string, in bytes and not in displayed characters
        // or pixels.
        if (text.size() > m_strLongestParam.size()) m_strLongestParam = text;
        if (record.ParamIsFile[slot] == 1) m_listParams->Check(static_cast<unsigned>(i), true);
    }
}

// Sorting makes front() the lowest selected slot, which OnChangeParameter relies on for the name
// and value it offers. Indexes outside the record's fixed arrays are dropped, so callers can use
// the result as slots directly: a selection reported as 5, 2 comes back as 2, 5.
std::vector<int> CControlForm::SelectedParameters() const {
    wxArrayInt selections;
    m_listParams->GetSelections(selections);
    std::vector<int> indexes(selections.begin(), selections.end());
    std::sort(indexes.begin(), indexes.end());
    std::erase_if(indexes, [](int i) { return i < 0 || i >= CONTROL_PARAM_COUNT; });
    return indexes;
}

void CControlForm::ReplaceParameterEntry(int i, const std::string& text, bool selected) {
    const auto entry = static_cast<unsigned>(i);
    // Read before SetString and set again after it, so the mark does not depend on what the list
    // does with it when the text is replaced.
    const bool checked = m_listParams->IsChecked(entry);
    m_listParams->SetString(entry, ToWx(text));
    m_listParams->Check(entry, checked);
    // A false argument does not deselect the entry; it only leaves the selection alone.
    if (selected) m_listParams->SetSelection(i);
    // This length only grows: replacing the longest entry by a shorter one does not lower it.
    if (text.size() > m_strLongestParam.size()) m_strLongestParam = text;
}

void CControlForm::OnSelChangeControl(wxCommandEvent&) {
    // A change made while the form itself is updating is not the author's and must not be stored.
    if (m_bUpdating != 0) return;
    const int i = m_control->GetSelection();
    // No selection is reported as -1. It is tested before the cast, which would turn it into a
    // huge unsigned index.
    if (i < 0 || static_cast<std::size_t>(i) >= m_comboIds.size()) return;
    ControlRecord record = GetRecord();
    // Only the class id changes here; the record's parameters and sizes wait for the property
    // initialisation.
    record.ClassId = m_comboIds[static_cast<std::size_t>(i)];
    StoreRecord(record);
    m_initProperties->Enable(true);
    m_changeParameter->Enable(false);
    UpdatePreviewNow();
}

// Replaces all parameters with those of the chosen control. The document is written only after the
// property page has closed, so every early return leaves the record unchanged.
void CControlForm::OnInitProperties(wxCommandEvent&) {
    if (!IsFilled()) return;
    // The question comes only when the list has entries that would be lost, and No is its default
    // answer.
    if (m_listParams->GetCount() > 0 &&
        App().Host().AskDefaultNo(Cp932Literal(u8"プロパティの設定を初期化してよろしいですか?"), MessageIcon::Question) !=
            AskAnswer::Yes) {
        return;
    }
    m_changeParameter->Enable(false);
    const int i = m_control->GetSelection();
    if (i < 0 || static_cast<std::size_t>(i) >= m_comboIds.size()) return;
    const CatalogueControl* found = App().FindCatalogueControl(m_comboIds[static_cast<std::size_t>(i)]);
    if (found == nullptr) {
        // The control left the catalogue since the list was read.
        App().Host().ShowMessage(Cp932Literal(u8"コントロールのインスタンスの生成に失敗しました。"), MessageIcon::None);
        return;
    }
    // A copy instead of the pointer, so that the page and the initialisation below do not depend
    // on the catalogue staying unchanged while the modal page is open.
    const CatalogueControl control = *found;
    // The control's property page: its parameters on a grid. Closed with Cancel, the control
    // keeps its defaults; either way the initialisation takes what the control holds then.
    CControlPropertyDlg page(wxGetTopLevelParent(this), control.Name + " ", control, EditedItemName());
    const bool accepted = page.ShowModal() == wxID_OK;
    // Read after the page has closed, so the initialisation starts from the record as it is now.
    ControlRecord record = GetRecord();
    InitialiseControlRecord(record, control, accepted ? page.TakeValues() : std::vector<std::string>{});
    StoreRecord(record);

    // Cleared first because FillParameterList appends; without this the new entries would follow
    // the old ones and miss their slots.
    m_listParams->Clear();
    FillParameterList(record);
    m_control->Enable(false);
    EnableSizeControls();
    // NaturalSize reads the stored record, so this has to come after StoreRecord; earlier it would
    // use the size from before the initialisation.
    ResetSizeToNatural(NaturalSize());
    UpdatePreviewNow();
}

// Uses the filtered selection, so the button is enabled only when OnChangeParameter would find a
// slot to change.
void CControlForm::OnSelChangeParams() { m_changeParameter->Enable(!SelectedParameters().empty()); }

// Puts one value into all selected parameters. With slots 1 and 4 selected, the dialog starts from
// the name and value of slot 1, and the value entered there goes into both.
void CControlForm::OnChangeParameter() {
    if (!IsFilled()) return;
    const std::vector<int> selected = SelectedParameters();
    if (selected.empty()) return;
    // The dialog is told how many of the selected entries are marked as files: three selected with
    // one marked gives 3 and 1.
    int files = 0;
    for (const int i : selected) {
        if (m_listParams->IsChecked(static_cast<unsigned>(i))) ++files;
    }
    ControlRecord record = GetRecord();
    const auto first = static_cast<std::size_t>(selected.front());
    CParameterChangeDlg dialog(wxGetTopLevelParent(this), App(), static_cast<int>(selected.size()), files,
                               record.ParamNames[first] + " =", record.ParamValues[first], EditedItemName());
    if (dialog.ShowModal() != wxID_OK) return;
    const std::optional<std::string> taken = dialog.TakeValue();
    if (!taken) return;  // refused with a message: the parameters keep their values
    const std::string& value = *taken;
    for (const int i : selected) {
        const auto slot = static_cast<std::size_t>(i);
        // Fetched again for each slot, so every store builds on the previous one and on anything
        // changed while the dialog was open.
        record = GetRecord();
        record.ParamValues[slot] = value;
        StoreRecord(record);
        // Passing true keeps the entries selected, so the same group can be changed again straight
        // away.
        ReplaceParameterEntry(i, ParameterEntryText(record.ParamNames[slot], value), true);
    }
    UpdatePreviewNow();
}

void CControlForm::OnCheckListChanged() {
    if (!IsFilled()) return;
    // The list tells of every click and key, also of those that only move the focus or the
    // selection: only a check mark that changed is the author's edit.
    ControlRecord record = GetRecord();
    const ControlRecord before = record;
    // The smaller of entries and slots keeps both the list and the array in range. Flags of slots
    // beyond the last entry stay as they were.
    const unsigned count = std::min(m_listParams->GetCount(), static_cast<unsigned>(CONTROL_PARAM_COUNT));
    for (unsigned i = 0; i < count; ++i) record.ParamIsFile[i] = m_listParams->IsChecked(i) ? 1 : 0;
    // Only the file marks were touched, so equal records mean that no mark changed and the
    // document is not flagged as modified.
    if (record == before) return;
    StoreRecord(record);
    Doc().SetModifiedFlag(true);
}

// The path goes only into entries that are both selected and marked as files: with 0, 2 and 3
// selected and 2 and 5 marked, just slot 2 receives it. With no such entry the drop changes
// nothing.
void CControlForm::OnFormFileDropped() {
    if (!IsFilled()) return;
    const std::string path = App().GetInsertFilePath();
    std::vector<int> files = SelectedParameters();
    std::erase_if(files, [this](int i) { return !m_listParams->IsChecked(static_cast<unsigned>(i)); });
    // A source file that is a picture must fit the bounds of our picture reader.
    if (files.empty() || !PictureFitsOrTell(App().Host(), path)) return;
    int changed = 0;
    for (const int i : files) {
        const auto slot = static_cast<std::size_t>(i);
        ControlRecord record = GetRecord();
        record.ParamValues[slot] = path;
        StoreRecord(record);
        // Keeps the entry selected and marked, so a further drop replaces the path in the same
        // parameters.
        ReplaceParameterEntry(i, ParameterEntryText(record.ParamNames[slot], path), true);
        ++changed;
    }
    if (changed > 0) UpdatePreviewNow();
}

MediaSize CControlForm::GetSizeFields() const { return GetRecord().Size; }

// Only the size is replaced; the other fields come from the record just read, so parameters stored
// earlier survive.
void CControlForm::StoreSizeFields(const MediaSize& size) {
    ControlRecord record = GetRecord();
    record.Size = size;
    StoreRecord(record);
}

void CControlForm::StoreFileIsLocal(std::int32_t local) {
    ControlRecord record = GetRecord();
    record.FileIsLocal = local;
    StoreRecord(record);
}

// The size comes from the record, where the initialisation put it, because this form has no file
// to measure.
PixelSize CControlForm::NaturalSize() const {
    const ControlRecord record = GetRecord();
    return PixelSize{record.NaturalWidth, record.NaturalHeight};
}

SizeControlsEnabling CControlForm::SizeEnabling() const {
    // The size applies once the properties were taken over, with the natural size they brought.
    const ControlRecord record = GetRecord();
    return SizeControlsEnablingOf(record.Created == 1, true, true, record.Size);
}

// Clearing the size returns to the natural size the record holds.
void CControlForm::OnSizeCleared() { ResetSizeToNatural(NaturalSize()); }

// The pointers lead into the local copy, so a change takes effect only through StoreRecord, and a
// false from ApplyFormatChange discards the copy. The first pointer is null, which leaves
// alignment and line break as the fields that can change here.
bool CControlForm::StoreFormatChange(FormatChange change) {
    ControlRecord record = GetRecord();
    if (!ApplyFormatChange(change, App(), {nullptr, &record.Align, &record.LineBreakAfter})) return false;
    StoreRecord(record);
    return true;
}

}  // namespace kx
