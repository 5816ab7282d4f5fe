/*
 * Ties the file box, the local-file box and the size group of a media form to the record that the
 * derived form stores through the virtual Store functions. A handler reads the size fields,
 * changes one, stores them, and then has the dependent fields, the enabling or the preview follow
 * from the stored record. While m_bUpdating is set the handlers return at once, so numbers written
 * by PutNumber are not taken for the author's input. Browsed and dropped paths are put into the
 * file box with SetValue, so that OnChangeFilePath decides for them as it does for typed ones.
 */
#include "forms/media_form_view.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "gui/file_dialog_folder.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/picture_refusal.h"
#include "forms/form_rules.h"
#include "document/record_defaults.h"
#include "pagegen/media_size_probe.h"
#include "shell/cp932_checks_wx.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

// The hint, the browse specification and the folder are kept as pointer and references, so all
// three must outlive the form. The folder is written back by TakeChosenFile, so forms given the
// same string share the place where their dialogs open.
CMediaFormView::CMediaFormView(wxWindow* parent, int dialogId, CKXAuthorDoc& doc, int kind, int fileEditId,
                               int browseId, const wxString& browseLabel, const char8_t* fileHint,
                               const MediaBrowseSpec& browse, std::string& browseFolder)
    : CChaseFocusFormView(parent, dialogId, doc, kind),
      m_fileHint(fileHint),
      m_browseSpec(browse),
      m_browseFolder(browseFolder) {
    // With id 0 both pointers stay null. Such a form must not use FileRow or TakeChosenFile, and
    // needs its own NaturalSize, OnFormFileDropped and OnSizeCleared, because the versions here
    // work from the file box or its path.
    if (fileEditId != 0) {
        m_file = new wxTextCtrl(this, fileEditId);
        m_file->SetMinSize(wxSize(DluWidth(200), -1));
        m_browse = new wxButton(this, browseId, browseLabel);
        m_file->Bind(wxEVT_TEXT, &CMediaFormView::OnChangeFilePath, this);
        // Typing ends when the box loses the keyboard focus.
        m_file->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            m_bTyping = false;
            // The native edit needs the focus event for its own work, such as the caret, so it is
            // passed on.
            event.Skip();
        });
        m_browse->Bind(wxEVT_BUTTON, &CMediaFormView::OnBrowse, this);
    }
    m_local = new wxCheckBox(this, IDC_FILE_IS_LOCAL, WxLiteral(u8"ファイルはローカルに存在(&L)"));

    // The template makes the size controls disabled; the enabling rule opens them.
    m_sizeGiven = new wxCheckBox(this, IDC_SIZE_GIVEN, WxLiteral(u8"サイズを指定する(&S)"));
    m_keepAspect = new wxCheckBox(this, IDC_KEEP_ASPECT, WxLiteral(u8"縦横の比率を保持する(&M)"));
    // wxRB_GROUP starts a new radio group and the next radio button made joins it. The two must
    // stay in this order, with no other radio button created between them.
    m_pixels = new wxRadioButton(this, IDC_UNIT_PIXELS, WxLiteral(u8"ピクセル単位(&X)"), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    m_percent = new wxRadioButton(this, IDC_UNIT_PERCENT, WxLiteral(u8"パーセント指定(&P)"));
    m_widthPx = MakeSizeEdit(IDC_WIDTH_PX, IDC_WIDTH_PX_SPIN, m_widthPxSpin);
    m_heightPx = MakeSizeEdit(IDC_HEIGHT_PX, IDC_HEIGHT_PX_SPIN, m_heightPxSpin);
    m_widthPercent = MakeSizeEdit(IDC_WIDTH_PERCENT, IDC_WIDTH_PERCENT_SPIN, m_widthPercentSpin);
    m_heightPercent = MakeSizeEdit(IDC_HEIGHT_PERCENT, IDC_HEIGHT_PERCENT_SPIN, m_heightPercentSpin);
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             m_sizeGiven, m_keepAspect, m_pixels, m_percent, m_widthPx, m_heightPx, m_widthPercent, m_heightPercent,
             m_widthPxSpin, m_heightPxSpin, m_widthPercentSpin, m_heightPercentSpin}) {
        control->Enable(false);
    }

    m_local->Bind(wxEVT_CHECKBOX, &CMediaFormView::OnFileIsLocal, this);
    m_sizeGiven->Bind(wxEVT_CHECKBOX, &CMediaFormView::OnSizeGiven, this);
    m_keepAspect->Bind(wxEVT_CHECKBOX, &CMediaFormView::OnKeepAspect, this);
    m_pixels->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnUnit(0); });
    m_percent->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnUnit(1); });
    // SetValue raises wxEVT_TEXT while ChangeValue does not. A number set with SetValue therefore
    // runs through these handlers like a typed one, and PutNumber's does not.
    m_widthPx->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangePixels(SizeField::WidthPx, *m_widthPx); });
    m_heightPx->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangePixels(SizeField::HeightPx, *m_heightPx); });
    m_widthPercent->Bind(wxEVT_TEXT,
                         [this](wxCommandEvent&) { OnChangePercent(SizeField::WidthPercent, *m_widthPercent); });
    m_heightPercent->Bind(wxEVT_TEXT,
                          [this](wxCommandEvent&) { OnChangePercent(SizeField::HeightPercent, *m_heightPercent); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFormFileDropped(); }, static_cast<int>(ID_FORM_FILE_DROPPED));
    Bind(wxEVT_MENU, &CMediaFormView::OnImageEffectChanged, this, static_cast<int>(ID_FORM_VALIGN_CHANGED));
}

// The spin button comes back through the reference because it has to be enabled and disabled
// together with its edit.
CNumberEdit* CMediaFormView::MakeSizeEdit(int id, int spinId, wxSpinButton*& spin) {
    auto* edit = new CNumberEdit(this, id);
    edit->SetMaxLength(MEDIA_SIZE_DIGITS);
    edit->SetMinSize(wxSize(DluWidth(28), -1));
    spin = edit->MakeSpin(this, spinId, 0, MEDIA_SIZE_MAX);
    return edit;
}

wxSizer* CMediaFormView::FileRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_file, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, DluWidth(4));
    row->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxStaticBoxSizer* CMediaFormView::MakeIdGroup(int id, const wxString& label) {
    return new wxStaticBoxSizer(new wxStaticBox(this, id, label), wxVERTICAL);
}

// The labels are created here, not in the constructor, so a second call would make a second pair
// with the same ids.
wxSizer* CMediaFormView::SizeGroupControls() {
    const int gap = DluWidth(4);
    auto* grid = new wxFlexGridSizer(3, gap, gap);
    // An empty first cell puts the two labels over the width and height columns; the first column
    // holds the unit radios.
    grid->AddSpacer(0);
    grid->Add(new wxStaticText(this, IDC_WIDTH_LABEL, WxLiteral(u8"幅(&W):")));
    grid->Add(new wxStaticText(this, IDC_HEIGHT_LABEL, WxLiteral(u8"高さ(&H):")));
    auto pair = [](wxWindow* edit, wxWindow* spin) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        return row;
    };
    grid->Add(m_pixels, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(pair(m_widthPx, m_widthPxSpin));
    grid->Add(pair(m_heightPx, m_heightPxSpin));
    grid->Add(m_percent, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(pair(m_widthPercent, m_widthPercentSpin));
    grid->Add(pair(m_heightPercent, m_heightPercentSpin));
    auto* group = new wxBoxSizer(wxVERTICAL);
    group->Add(m_sizeGiven, 0, wxALL, gap);
    group->Add(m_keepAspect, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return group;
}

PixelSize CMediaFormView::GetMediaSize(const std::string& path) { return CKXAuthorDoc::GetMediaFileSize(path); }

// An edit that already shows the number is left alone, which keeps the caret in place while the
// author types in it. The comparison is by text: "007" for 7 or an empty box for 0 is rewritten.
void CMediaFormView::PutNumber(wxTextCtrl& edit, std::int32_t value) {
    const wxString text = wxString::Format("%d", value);
    if (edit.GetValue() == text) return;
    // The earlier value is restored instead of 0, so a call made during a larger update does not
    // end that update's protection.
    const int updating = m_bUpdating;
    m_bUpdating = 1;
    edit.ChangeValue(text);
    m_bUpdating = updating;
}

// Only the controls are written, not the record, and their enabling is left to the caller, as
// PutBackFileBeforeTyping shows. Unit 0 selects pixels, any other value percent.
void CMediaFormView::FillFileAndSize(const std::string& path, std::int32_t fileIsLocal, const MediaSize& size) {
    if (m_file != nullptr) PutEditText(*m_file, path);
    m_local->SetValue(fileIsLocal != 0);
    m_sizeGiven->SetValue(size.SizeGiven != 0);
    PutNumber(*m_widthPx, size.WidthPx);
    PutNumber(*m_heightPx, size.HeightPx);
    PutNumber(*m_widthPercent, size.WidthPercent);
    PutNumber(*m_heightPercent, size.HeightPercent);
    m_keepAspect->SetValue(size.KeepAspect != 0);
    (size.SizeUnit == 0 ? m_pixels : m_percent)->SetValue(true);
    if (m_file != nullptr) UpdateFileToolTip(*m_file, path, m_fileHint);
}

void CMediaFormView::PushImageEffect(std::int32_t imageEffect) {
    App().m_nImageEffectCmd = CommandAtIndex(IMAGE_EFFECT_COMMANDS, 4, imageEffect);
}

PixelSize CMediaFormView::NaturalSize() const { return GetMediaSize(SizedFilePath()); }

SizeControlsEnabling CMediaFormView::SizeEnabling() const {
    const std::string path = SizedFilePath();
    const bool exists = CKXAuthorApp::FileExists(path);
    // The size is asked for only when the file exists; a width of -1 means it could not be read.
    const bool readable = exists && GetMediaSize(path).Width > -1;
    return SizeControlsEnablingOf(exists, readable, SizedFileShown(), GetSizeFields());
}

// Call this after the record is stored: the rule gets the path and the size fields from the
// record, not from the controls.
void CMediaFormView::EnableSizeControls() {
    const SizeControlsEnabling enabling = SizeEnabling();
    m_sizeGiven->Enable(enabling.sizeBox);
    m_keepAspect->Enable(enabling.sizeKind);
    m_pixels->Enable(enabling.sizeKind);
    m_percent->Enable(enabling.sizeKind);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_widthPx, m_heightPx, m_widthPxSpin, m_heightPxSpin}) {
        control->Enable(enabling.pixelRow);
    }
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_widthPercent, m_heightPercent, m_widthPercentSpin, m_heightPercentSpin}) {
        control->Enable(enabling.percentRow);
    }
}

// The edited field must already be in the record, which is read again here. With a natural size of
// 640 x 480 and the aspect kept, a width of 320 gives 50 % for both percentages and a height of
// 240.
void CMediaFormView::SyncSizeFields(SizeField edited) {
    MediaSize size = GetSizeFields();
    // The qualifier is needed because the member of the same name hides the free function. On
    // false nothing is shown or stored.
    if (!kx::SyncSizeFields(size, NaturalSize(), edited, m_keepAspect->GetValue())) return;
    PutNumber(*m_widthPx, size.WidthPx);
    PutNumber(*m_heightPx, size.HeightPx);
    PutNumber(*m_widthPercent, size.WidthPercent);
    PutNumber(*m_heightPercent, size.HeightPercent);
    StoreSizeFields(size);
}

bool CMediaFormView::ResetSizeToNatural(const std::string& path) { return ResetSizeToNatural(GetMediaSize(path)); }

// The fields are stored even when the size is unknown: an unreadable file ends with 0 pixels and
// 100 %, and only the result tells the caller.
bool CMediaFormView::ResetSizeToNatural(PixelSize natural) {
    const MediaSize size = NaturalSizeFields(GetSizeFields(), natural);
    PutNumber(*m_widthPx, size.WidthPx);
    PutNumber(*m_heightPx, size.HeightPx);
    PutNumber(*m_widthPercent, 100);
    PutNumber(*m_heightPercent, 100);
    StoreSizeFields(size);
    return natural.Width != -1;
}

void CMediaFormView::UpdateFileToolTip(wxTextCtrl& edit, const std::string& path, const char8_t* hint) {
    edit.SetToolTip(ToWx(CutCp932(CKXAuthorApp::GetExistingFileName(path, Cp932Literal(hint)), 255)));
}

void CMediaFormView::OnChangeFilePath(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // What counts from here on is the path as it fits the record, which can be shorter than the
    // text that was entered.
    const std::string path = TakeEditText(*m_file, RECORD_PATH_SIZE);
    // Letters typed one by one are taken as they come; the record before the first of them is
    // what a refusal puts back.
    const bool typed = wxWindow::FindFocus() == m_file && IsTypingStep(SizedFilePath(), path);
    // Any change that is not a typing step ends the run, so the next letter typed takes a new
    // snapshot.
    if (!typed) {
        m_bTyping = false;
    } else if (!m_bTyping) {
        // The snapshot is taken at the first letter only. The size belongs to it because each
        // accepted letter stores a path that mostly names no file yet, which resets the size
        // fields further down.
        m_bTyping = true;
        m_strFileBeforeTyping = SizedFilePath();
        m_sizeBeforeTyping = GetSizeFields();
    }
    // The check stands before the record is touched, so a refused path is never stored.
    if (SizedFileIsPicture() && !PictureFitsOrTell(App().Host(), path)) {
        // Refused whichever way it came (chosen, dropped, typed): the record keeps its file, and
        // the edit shows it again once this change has run its course. Typed, the record took
        // the letters before the last one: it gets back the file it had before the typing.
        if (typed) {
            m_bTyping = false;
            CallAfter(&CMediaFormView::PutBackFileBeforeTyping);
        } else {
            // The record was not changed on this way, so its path is simply shown again.
            CallAfter([this] { PutEditText(*m_file, SizedFilePath()); });
        }
        return;
    }
    // The path goes in first because EnableSizeControls looks up the file through the record.
    StoreSizedFilePath(path);
    const bool readable = GetMediaSize(path).Width != -1;
    // SetValue on a check box raises no event, so OnSizeGiven does not run and the flag has to be
    // stored here.
    m_sizeGiven->SetValue(readable);
    MediaSize size = GetSizeFields();
    size.SizeGiven = readable ? 1 : 0;
    StoreSizeFields(size);
    EnableSizeControls();
    ResetSizeToNatural(path);
    UpdateFileToolTip(*m_file, path, m_fileHint);
    // Text changes schedule the preview, whereas the clicks that affect it refresh it at once.
    SchedulePreview();
}

void CMediaFormView::PutBackFileBeforeTyping() {
    // When the refused text was the first step of the run, the record still holds the old file and
    // nothing is stored.
    if (SizedFilePath() != m_strFileBeforeTyping || !(GetSizeFields() == m_sizeBeforeTyping)) {
        StoreSizedFilePath(m_strFileBeforeTyping);
        StoreSizeFields(m_sizeBeforeTyping);
        SchedulePreview();
    }
    // The box still shows the refused text, so it is filled in either case. The local flag is not
    // part of the snapshot and keeps its present state.
    FillFileAndSize(m_strFileBeforeTyping, m_local->GetValue() ? 1 : 0, m_sizeBeforeTyping);
    EnableSizeControls();
}

// An empty folder is filled in even when the dialog is then cancelled; chosen is written only when
// the result is true.
bool CMediaFormView::BrowseForFile(const MediaBrowseSpec& spec, std::string& folder, const wxString& current,
                                   std::string& chosen) {
    if (folder.empty()) {
        if (spec.startsInPictures) {
            App().GetMyPicturesFolder(folder);
        } else {
            App().GetMyDocumentsFolder(folder);
        }
    }
    // An open dialog takes the file with its own extension: the default extension only
    // completes names typed without one, which an existing file never needs.
    wxFileDialog dialog(wxGetTopLevelParent(this), ToWx(spec.title), FileDialogFolder(ToWx(folder)), FileDialogName(current), ToWx(spec.filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this);
    // A path that cannot be turned into record text counts like a cancelled dialog.
    if (!path) return false;
    chosen = *path;
    return true;
}

void CMediaFormView::OnBrowse(wxCommandEvent&) {
    std::string chosen;
    if (BrowseForFile(m_browseSpec, m_browseFolder, m_file->GetValue(), chosen)) TakeChosenFile(chosen);
}

void CMediaFormView::TakeChosenFile(const std::string& path) {
    // The folder is remembered before the file is checked, so it stays even if the picture is
    // refused. SetValue then runs OnChangeFilePath before it returns.
    m_browseFolder = CKXAuthorApp::GetFolderPart(path);
    m_file->SetValue(ToWx(path));
}

void CMediaFormView::OnFormFileDropped() { m_file->SetValue(ToWx(App().GetInsertFilePath())); }

void CMediaFormView::OnFileIsLocal(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    StoreFileIsLocal(m_local->GetValue() ? 1 : 0);
    Doc().SetModifiedFlag(true);
}

void CMediaFormView::OnSizeGiven(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    MediaSize size = GetSizeFields();
    size.SizeGiven = m_sizeGiven->GetValue() ? 1 : 0;
    StoreSizeFields(size);
    EnableSizeControls();
    // The flag is stored before this call, because resetting the size reads the fields again and
    // would otherwise store the old flag.
    if (size.SizeGiven == 0) OnSizeCleared();
    UpdatePreviewNow();
}

// With an empty file box the numbers stay as they are.
void CMediaFormView::OnSizeCleared() {
    if (!m_file->GetValue().empty()) ResetSizeToNatural(FromWx(m_file->GetValue()));
}

void CMediaFormView::OnKeepAspect(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    MediaSize size = GetSizeFields();
    size.KeepAspect = m_keepAspect->GetValue() ? 1 : 0;
    StoreSizeFields(size);
    // Releasing the aspect changes no number, so there is nothing to recompute or preview.
    if (size.KeepAspect == 0) return;
    // The width percentage is treated as the edited field, so the height follows the width.
    SyncSizeFields(SizeField::WidthPercent);
    UpdatePreviewNow();
}

void CMediaFormView::OnUnit(std::int32_t unit) {
    if (m_bUpdating != 0) return;
    MediaSize size = GetSizeFields();
    size.SizeUnit = unit;
    StoreSizeFields(size);
    // Both pairs of numbers stay in the record; the unit decides which row can be edited.
    EnableSizeControls();
}

void CMediaFormView::OnChangePixels(SizeField field, wxTextCtrl& edit) {
    if (m_bUpdating != 0) return;
    MediaSize size = GetSizeFields();
    (field == SizeField::WidthPx ? size.WidthPx : size.HeightPx) = ParseTypedNumber(FromWx(edit.GetValue()));
    // Stored before the recomputation, which starts from the record.
    StoreSizeFields(size);
    SyncSizeFields(field);
    SchedulePreview();
}

void CMediaFormView::OnChangePercent(SizeField field, wxTextCtrl& edit) {
    if (m_bUpdating != 0) return;
    const std::int32_t typed = ParseTypedNumber(FromWx(edit.GetValue()));
    MediaSize size = GetSizeFields();
    std::int32_t& percent = field == SizeField::WidthPercent ? size.WidthPercent : size.HeightPercent;
    // Taken before the typed number overwrites it, since a refusal has to bring it back.
    const std::int32_t old = percent;
    percent = typed;
    StoreSizeFields(size);
    SyncSizeFields(field);
    const PixelSize natural = NaturalSize();
    // A width of 5000 at 300 % would be 15000 pixels and is refused; 640 at 300 % is 1920 and
    // passes. By now the typed percentage is already stored, and the posted reset corrects the
    // record as well as the edit.
    if (PercentPassesSizeLimit(field == SizeField::WidthPercent ? natural.Width : natural.Height, typed)) {
        App().MessageBoxText(ImageSizeMaxMessage());
        // Put back once this change has run its course, as the posted reset does.
        CallAfter([this, id = edit.GetId(), old] { ResetEditNumber(id, old); });
    } else {
        App().ResetStatusText(true);
    }
    SchedulePreview();
}

void CMediaFormView::ResetEditNumber(int id, std::int32_t value) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) {
        // SetValue and not PutNumber: the change handler must run again so that the old value and
        // the pixels computed from it return to the record.
        edit->SetValue(wxString::Format("%d", value));
        edit->SetFocus();
    }
}

void CMediaFormView::OnImageEffectChanged(wxCommandEvent& event) {
    if (m_bUpdating != 0) return;
    if (StoreImageEffect()) {
        UpdatePreviewNow();
    } else {
        // A form without an image effect lets the command go on to other handlers.
        event.Skip();
    }
}

}  // namespace kx
