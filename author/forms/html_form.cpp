/*
 * Shows one HTML record of the document in two text edits and writes changes back to it. A chosen
 * template and a dropped file both end in OpenHtmlFile, which puts the path into its edit and lets
 * OnChangeFilePath store it, load the file's body and pass that on through OnChangeHtmlText.
 * Editing in another program goes out through a temporary file and comes back through LoadHtmlText
 * and OnChangeHtmlText as well. Each store reads the whole record afresh, changes its own fields
 * and writes it back, so the other fields survive. Handlers of edits and buttons do nothing while
 * m_bUpdating is nonzero.
 */
#include "forms/html_form.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/mimetype.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "gui/file_dialog_folder.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "shell/cp932_checks_wx.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The tooltip of the path edit while it names no existing file.
const char8_t* const PATH_TIP = u8"HTML テンプレート";
/// The editor is given this long to open the file before the author is asked.
constexpr unsigned long EDITOR_START_WAIT_MS = 3000;

wxString NativeText(std::string_view pathText) { return wxString::FromUTF8(NativePath(pathText).string()); }

std::optional<std::string> ChooseTemplateWithDialog(const HtmlTemplateRequest& request) {
    wxFileDialog dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, ToWx(request.title),
                        FileDialogFolder(NativeText(request.initialFolder)), ToWx(GetFileName(request.fileName, false)),
                        FileDialogWildcard(request.filter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return PathTextFromWx(dialog.GetPath(), dialog.GetParent());
}

/// The desktop's command for HTML files: its edit verb when it has one, else its open verb.
std::string FindHtmlEditCommand() {
    const std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension("htm"));
    if (!type) return {};
    // The text "%1" stands in for a file name, so the expanded command keeps it where the file
    // belongs and EditCommandArguments can find it there.
    const wxFileType::MessageParameters marker("%1", "text/html");
    wxString command = type->GetExpandedCommand("edit", marker);
    if (command.empty()) command = type->GetExpandedCommand("open", marker);
    return FromWx(command);
}

bool StartProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> utf8;
    // argv below points into these strings, so all conversions finish first: a later push_back
    // could reallocate the vector and leave earlier c_str pointers dangling.
    for (const std::string& argument : arguments) utf8.push_back(ToUtf8(argument));
    std::vector<const char*> argv;
    for (const std::string& argument : utf8) argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC) > 0;
}

}  // namespace

// Empty until the template button is first used; OnSelectTemplate then fills it with the
// application's folder and, after a choice, with the chosen file's folder.
std::string CHtmlForm::s_strTemplateFolder;
CHtmlForm::TemplateChooser CHtmlForm::s_chooseTemplate;
CHtmlForm::EditCommandFinder CHtmlForm::s_findEditCommand;
CHtmlForm::ProgramStarter CHtmlForm::s_startProgram;

// The raw member pointers own nothing: wxWidgets deletes child windows with their parent, and
// SetSizer hands the form the whole tree of sizers.
CHtmlForm::CHtmlForm(wxWindow* parent, CKXAuthorDoc& doc) : CChaseFocusFormView(parent, IDD, doc, ITEM_HTML) {
    m_select = new wxButton(this, IDC_SELECT_TEMPLATE, WxLiteral(u8"テンプレートの選択(&R)..."));
    m_select->SetToolTip(WxLiteral(u8"HTML テンプレートを選択するダイアログ ボックスを表示します。"));
    m_path = new wxTextCtrl(this, IDC_FILE_PATH, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_path->SetToolTip(WxLiteral(PATH_TIP));
    m_text = new wxTextCtrl(this, IDC_HTML_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_DONTWRAP | wxVSCROLL | wxHSCROLL);
    m_text->SetMinSize(wxSize(DluWidth(220), DluHeight(120)));
    m_text->SetToolTip(WxLiteral(u8"必要に応じて HTML の内容を修正してください。"));
    m_editAssociated = new wxButton(this, IDC_EDIT_ASSOCIATED, WxLiteral(u8"関連付けで編集(&E)..."));
    m_editAssociated->SetToolTip(WxLiteral(u8"HTML ファイルに関連付けされているプログラムを起動します。"));

    const int gap = DluWidth(4);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(m_select, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    fileRow->Add(m_path, 1, wxALIGN_CENTER_VERTICAL);
    wxSizer* group = MakeGroup("HTML");
    group->Add(fileRow, 0, wxEXPAND | wxALL, gap);
    group->Add(m_text, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    group->Add(m_editAssociated, 0, wxALIGN_RIGHT | wxALL, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 1, wxEXPAND | wxALL, DluWidth(7));
    SetSizer(top);

    // The path edit is read-only: the form itself puts paths into it and stores them.
    m_text->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeHtmlText(); });
    m_select->Bind(wxEVT_BUTTON, &CHtmlForm::OnSelectTemplate, this);
    m_editAssociated->Bind(wxEVT_BUTTON, &CHtmlForm::OnEditAssociated, this);
    Bind(wxEVT_MENU, &CHtmlForm::OnFormFileDropped, this, static_cast<int>(ID_FORM_FILE_DROPPED));
}

// Once BeginInitialUpdate has answered true, the method must run on to EndInitialUpdate, so a new
// early return between the two would break the pair.
void CHtmlForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    HtmlRecord record;
    Doc().GetHtmlRecord(RecordIndex(), record);
    PutEditText(*m_path, record.Path.str());
    PutEditText(*m_text, record.Text);
    SyncFont(record.Font);
    SyncAlign(record.Align);
    SyncLineBreak(record.LineBreakAfter);
    UpdateFileToolTip(m_path, record.Path.str(), Cp932Literal(PATH_TIP));
    EndInitialUpdate();
}

void CHtmlForm::OnChangeFilePath() {
    if (m_bUpdating != 0) return;
    const std::string path = TakeEditText(*m_path, FILE_PATH_FIELD_SIZE);
    HtmlRecord record;
    Doc().GetHtmlRecord(RecordIndex(), record);
    record.Path = path;
    // Stored before the text is loaded because OnChangeHtmlText fetches the record again; storing
    // this local copy after it would put the old text back.
    Doc().SetHtmlRecord(RecordIndex(), record);
    LoadHtmlText(path);
    OnChangeHtmlText();
    UpdateFileToolTip(m_path, record.Path.str(), Cp932Literal(PATH_TIP));
    UpdatePreviewNow();
}

void CHtmlForm::OnChangeHtmlText() {
    if (m_bUpdating != 0) return;
    const std::string text = TakeEditText(*m_text, LONG_TEXT_FIELD_SIZE);
    HtmlRecord record;
    Doc().GetHtmlRecord(RecordIndex(), record);
    record.Text = text;
    Doc().SetHtmlRecord(RecordIndex(), record);
    SchedulePreview();
}

// Any answer but Yes leaves the edits and the record as they were; an empty text edit skips the
// question.
void CHtmlForm::OpenHtmlFile(const std::string& path) {
    if (m_bUpdating != 0) return;
    if (!m_text->IsEmpty() &&
        App().Host().Ask(ReplaceFragmentQuestion(), MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    // The path's own immediate preview is skipped: the preview is written once, below.
    App().m_bSkipNextOutput = 1;
    // OnChangeFilePath reads the path from the edit, so the edit is filled first and the path
    // passes the same size limit there.
    PutEditText(*m_path, path);
    OnChangeFilePath();
    UpdatePreviewNow();
}

// Fills the edit only; callers follow it with OnChangeHtmlText, which puts the text into the
// record.
void CHtmlForm::LoadHtmlText(const std::string& path) {
    std::string body;
    CKXAuthorDoc::ReadHtmlFileBody(path, body);
    PutEditText(*m_text, body);
}

void CHtmlForm::OnSelectTemplate(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const std::string current = FromWx(m_path->GetValue());
    if (s_strTemplateFolder.empty()) App().GetHtmlTemplateFolder(s_strTemplateFolder);
    // The conditional yields a temporary in both cases, a copy of the replacement or a wrapper of
    // the program's own dialog; the const reference keeps it alive to the end of the handler.
    const TemplateChooser& choose = s_chooseTemplate ? s_chooseTemplate : TemplateChooser(ChooseTemplateWithDialog);
    const std::optional<std::string> chosen = choose(MakeHtmlTemplateRequest(s_strTemplateFolder, current));
    if (!chosen) return;
    // Remembered before OpenHtmlFile asks its question, so the next dialog opens in this folder
    // even if the author declines the replacement.
    s_strTemplateFolder = CKXAuthorApp::GetFolderPart(*chosen);
    OpenHtmlFile(*chosen);
}

void CHtmlForm::OnFormFileDropped(wxCommandEvent&) { OpenHtmlFile(App().GetInsertFilePath()); }

bool CHtmlForm::WriteTempHtmlFile(std::string& path) {
    if (!App().CreateTempHtmlFile(path)) return false;
    const std::string text = FromWx(m_text->GetValue());
    // Binary mode writes the line ends just as the edit gives them, without translation.
    std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Checked after close because buffered bytes may be written only then; a failed open shows
    // here too.
    return !out.fail();
}

void CHtmlForm::OnEditAssociated(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    std::string temp;
    if (!WriteTempHtmlFile(temp)) {
        App().Host().Beep();
        return;
    }
    const std::string command = s_findEditCommand ? s_findEditCommand() : FindHtmlEditCommand();
    const std::optional<std::vector<std::string>> arguments = EditCommandArguments(command, temp);
    const ProgramStarter& start = s_startProgram ? s_startProgram : ProgramStarter(StartProgram);
    if (!arguments || !start(*arguments)) {
        App().Host().Beep();
        return;
    }
    wxMilliSleep(EDITOR_START_WAIT_MS);
    // The started program is not watched: the author's Yes says the editing is over.
    while (App().Host().AskDefaultNo(AssociatedEditDoneQuestion(), MessageIcon::Question) != AskAnswer::Yes) {
    }
    LoadHtmlText(temp);
    OnChangeHtmlText();
    // With an error_code, remove reports a failure here instead of throwing. The removal comes
    // last because LoadHtmlText reads the edited text from this file.
    std::error_code ignored;
    std::filesystem::remove(NativePath(temp), ignored);
}

// ApplyFormatChange works on the local record through these pointers, so a change it refuses never
// reaches the document.
bool CHtmlForm::StoreFormatChange(FormatChange change) {
    HtmlRecord record;
    Doc().GetHtmlRecord(RecordIndex(), record);
    if (!ApplyFormatChange(change, App(), {&record.Font, &record.Align, &record.LineBreakAfter})) return false;
    Doc().SetHtmlRecord(RecordIndex(), record);
    return true;
}

}  // namespace kx
