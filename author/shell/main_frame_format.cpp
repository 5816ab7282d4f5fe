// The main window's text-format commands: the format state of the application changed by the
// "書式" menu and the format toolbar and handed to the property form, and the sync commands by
// which a form that loaded its record shows that record's style on the toolbar. Showing a style
// never goes back to a form: only the author's format commands change a record.
#include <wx/colordlg.h>
#include <wx/toolbar.h>

#include <array>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/handled_commands.h"
#include "shell/kx_message_event.h"
#include "shell/main_frame.h"

namespace kx {

bool CMainFrame::SetUpFormatToolBar() {
    if (!AddFormatToolBarControls(*m_wndFormatBar, *m_pApp, m_formatControls)) return false;
    RegisterHandledCommands({ID_STYLE_STANDARD, ID_STYLE_HEADING1, ID_STYLE_HEADING2, ID_STYLE_HEADING3,
                             ID_FORMAT_BOLD, ID_FORMAT_ITALIC, ID_FORMAT_UNDERLINE, ID_FORMAT_COLOR_ON,
                             ID_FORMAT_COLOR, ID_ALIGN_STANDARD, ID_ALIGN_LEFT, ID_ALIGN_CENTER, ID_ALIGN_RIGHT,
                             ID_SCRIPT_STANDARD, ID_SCRIPT_SUPER, ID_SCRIPT_SUB, ID_IMAGE_EFFECT_STANDARD,
                             ID_IMAGE_EFFECT_TOP, ID_IMAGE_EFFECT_MIDDLE, ID_IMAGE_EFFECT_BOTTOM,
                             ID_FORMAT_LINE_BREAK});
    for (const int command : FONT_SIZE_COMMANDS) RegisterHandledCommands({command});

    Bind(wxEVT_MENU, &CMainFrame::OnHeadingCommand, this, ID_STYLE_STANDARD, ID_STYLE_HEADING3);
    Bind(wxEVT_MENU, &CMainFrame::OnFontSizeCommand, this, ID_FONT_SIZE_STANDARD, ID_FONT_SIZE_7);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleFormat, this, ID_FORMAT_BOLD, ID_FORMAT_UNDERLINE);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleFormat, this, ID_FORMAT_COLOR_ON);
    Bind(wxEVT_MENU, &CMainFrame::OnColorChoice, this, ID_FORMAT_COLOR);
    for (const int command : ALIGN_COMMANDS) Bind(wxEVT_MENU, &CMainFrame::OnAlignCommand, this, command);
    for (const int command : CHAR_EFFECT_COMMANDS) Bind(wxEVT_MENU, &CMainFrame::OnCharEffectCommand, this, command);
    for (const int command : IMAGE_EFFECT_COMMANDS) {
        Bind(wxEVT_MENU, &CMainFrame::OnImageEffectCommand, this, command);
    }
    Bind(wxEVT_MENU, &CMainFrame::OnLineBreakCommand, this, ID_FORMAT_LINE_BREAK);
    for (const std::uint32_t command : {ID_KX_SYNC_STYLE, ID_KX_SYNC_ALIGN, ID_KX_SYNC_WRAP, ID_KX_SYNC_VALIGN}) {
        Bind(wxEVT_MENU, &CMainFrame::OnSyncCommand, this, static_cast<int>(command));
    }
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateBold, this, ID_FORMAT_BOLD);

    // The combos show the current heading and size.
    ShowHeadingAndSize();
    return true;
}

void CMainFrame::SendCommandToForm(std::uint32_t command) {
    if (m_pFormView == nullptr) return;
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(command));
    event.SetEventObject(m_pFormView);
    m_pFormView->GetEventHandler()->ProcessEventLocally(event);
}

void CMainFrame::ShowHeading(int command) {
    if (command == 0) return;
    m_pApp->m_nHeadingCmd = command;
    SendKXMessage(*m_formatControls.style->GetEventHandler(), WM_KX_SELECT_STYLE, static_cast<std::uintptr_t>(command),
                  0);
}

void CMainFrame::ShowFontSize(int command) {
    if (command == 0) return;
    m_pApp->m_nFontSizeCmd = command;
    SendKXMessage(*m_formatControls.size->GetEventHandler(), WM_KX_SELECT_SIZE, static_cast<std::uintptr_t>(command),
                  0);
}

void CMainFrame::ShowHeadingAndSize() {
    ShowHeading(m_pApp->m_nHeadingCmd);
    ShowFontSize(m_pApp->m_nFontSizeCmd);
}

void CMainFrame::ApplyHeading(int command) {
    ShowHeading(command);
    SendCommandToForm(ID_FORM_FONT_CHANGED);
}

void CMainFrame::ApplyFontSize(int command) {
    ShowFontSize(command);
    SendCommandToForm(ID_FORM_FONT_CHANGED);
}

void CMainFrame::RepaintColorSample() {
    m_formatControls.sample->Refresh(true);
    m_formatControls.sample->Update();
}

void CMainFrame::OnHeadingCommand(wxCommandEvent& event) { ApplyHeading(event.GetId()); }

void CMainFrame::OnFontSizeCommand(wxCommandEvent& event) { ApplyFontSize(event.GetId()); }

void CMainFrame::OnToggleFormat(wxCommandEvent& event) {
    CKXAuthorApp& app = *m_pApp;
    std::int32_t* flag = event.GetId() == ID_FORMAT_BOLD        ? &app.m_bBold
                         : event.GetId() == ID_FORMAT_ITALIC    ? &app.m_bItalic
                         : event.GetId() == ID_FORMAT_UNDERLINE ? &app.m_bUnderline
                                                                : &app.m_bColorSpecified;
    *flag = *flag != 0 ? 0 : 1;
    ApplyHeading(0);
}

void CMainFrame::OnColorChoice(wxCommandEvent&) {
    // The dialog's custom colours live as long as the program; only OK hands them back.
    static std::array<wxColour, CKXAuthorApp::CUSTOM_COLOR_COUNT> customColours;
    CKXAuthorApp& app = *m_pApp;
    for (std::size_t i = 0; i < customColours.size(); ++i) customColours[i] = ColourFromRef(app.m_customColors[i]);
    wxColourData data;
    data.SetChooseFull(false);
    data.SetColour(ColourFromRef(static_cast<std::uint32_t>(app.m_crColor)));
    for (std::size_t i = 0; i < customColours.size(); ++i) data.SetCustomColour(static_cast<int>(i), customColours[i]);
    wxColourDialog dialog(nullptr, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxColourData& chosen = dialog.GetColourData();
    for (std::size_t i = 0; i < customColours.size(); ++i) {
        customColours[i] = chosen.GetCustomColour(static_cast<int>(i));
        if (customColours[i].IsOk()) app.m_customColors[i] = RefFromColour(customColours[i]);
    }
    app.m_crColor = static_cast<std::int32_t>(RefFromColour(chosen.GetColour()));
    RepaintColorSample();
    ApplyHeading(0);
}

void CMainFrame::OnAlignCommand(wxCommandEvent& event) {
    m_pApp->m_nAlignCmd = event.GetId();
    SendCommandToForm(ID_FORM_ALIGN_CHANGED);
}

void CMainFrame::OnCharEffectCommand(wxCommandEvent& event) {
    m_pApp->m_nCharEffectCmd = event.GetId();
    SendCommandToForm(ID_FORM_SCRIPT_CHANGED);
}

void CMainFrame::OnImageEffectCommand(wxCommandEvent& event) {
    m_pApp->m_nImageEffectCmd = event.GetId();
    SendCommandToForm(ID_FORM_VALIGN_CHANGED);
}

void CMainFrame::OnLineBreakCommand(wxCommandEvent&) {
    m_pApp->m_bLineBreak = m_pApp->m_bLineBreak != 0 ? 0 : 1;
    SendCommandToForm(ID_FORM_LINEBREAK_CHANGED);
}

void CMainFrame::OnSyncCommand(wxCommandEvent& event) {
    // A form shows its record's style: the toolbar follows the format state, and no form is
    // told of it (the form that was shown before would take the new item's style).
    // Alignment, line break and character effect are shown by the update handlers of their
    // buttons from the format state.
    if (static_cast<std::uint32_t>(event.GetId()) == ID_KX_SYNC_STYLE) {
        ShowHeadingAndSize();
        RepaintColorSample();
    }
}

void CMainFrame::OnUpdateBold(wxUpdateUIEvent& event) {
    OnUpdateCommand(event);
    // The combos follow the bold command: the size combo only while the heading is standard.
    const bool enabled = event.GetEnabled();
    SendKXMessage(*m_formatControls.style->GetEventHandler(), WM_KX_ENABLE_STYLE, enabled ? 1 : 0, 0);
    SendKXMessage(*m_formatControls.size->GetEventHandler(), WM_KX_ENABLE_SIZE,
                  enabled && m_pApp->m_nHeadingCmd == ID_STYLE_STANDARD ? 1 : 0, 0);
}

}  // namespace kx
