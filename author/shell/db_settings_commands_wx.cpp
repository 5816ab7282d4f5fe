/*
 * Runs the two settings dialogs and stores what they return. Each command reads the stored values
 * and password first, hands them to the dialog before ShowModal, and stores nothing unless the
 * dialog ends with wxID_OK. A password that could not be read is reported to the dialog separately
 * from an empty one, so that OK can leave the stored one alone.
 */
#include "shell/db_settings_commands_wx.h"

#include <wx/event.h>

#include <optional>
#include <string>
#include <vector>

#include "database/db_settings.h"
#include "document/kx_author_app.h"
#include "shell/command_ids.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/dialog_layout_wx.h"
#include "shell/handled_commands.h"

namespace kx {

void OnDbSettings(CKXAuthorApp& app, SecretStore& secrets) {
    std::vector<std::string> values;
    app.GetDBSettings(values);
    DbSettings settings(app, secrets);
    std::optional<std::string> password = settings.GetPassword();
    CDbSettingsDialog dialog;
    if (password) {
        dialog.SetValues(values, std::move(*password));
        WipeText(*password);
    } else {
        dialog.SetValues(values, std::string());
        dialog.SetPasswordUnknown();
    }
    if (dialog.ShowModal() != wxID_OK) return;
    // Without a new choice in the connection dialog m_chosenConnection is empty, so a change of
    // the folder alone takes the second branch, which passes no password on.
    if (dialog.m_chosenConnection && !dialog.m_bPasswordKept) {
        settings.Save(*dialog.m_chosenConnection, dialog.m_strPassword, dialog.m_strFolder, dialog.m_bUseTransaction != 0);
    } else {  // the stored password stays (with the stored connection, or one chosen without it)
        settings.SaveValues(dialog.m_strConnection, dialog.m_strFolder, dialog.m_bUseTransaction != 0);
    }
}

void OnP2PSettings(CKXAuthorApp& app) {
    std::vector<std::string> values;
    app.GetP2PSettings(values, false);
    std::optional<std::string> password = app.ReadPassword("P2P", "Password");
    CP2PSettingsDialog dialog;
    if (password) {
        // Entry 2 is the password's place, so GetP2PSettings must have left at least three
        // entries.
        values[2] = std::move(*password);
        WipeText(*password);
    } else {
        dialog.SetPasswordUnknown();
    }
    dialog.SetValues(values, app.GetP2PShareFolder());
    // SetValues has copied the entries into the dialog, so this copy has served its purpose.
    WipeText(values[2]);
    if (dialog.ShowModal() != wxID_OK) return;
    // A kept password goes as nullopt, which differs from the empty string an emptied box gives
    // when the stored password was readable.
    SaveP2PSettings(app, {.computer = dialog.m_strComputer,
                          .user = dialog.m_strUser,
                          .password = dialog.m_bPasswordKept ? std::nullopt
                                                             : std::optional<std::string>(dialog.m_strPassword),
                          .folder = dialog.m_strFolder,
                          .engine = dialog.m_nEngine});
}

// The handlers hold references, so app and secrets must outlive the bindings in handler.
void BindDbSettingsCommands(wxEvtHandler& handler, CKXAuthorApp& app, SecretStore& secrets) {
    handler.Bind(wxEVT_MENU, [&app, &secrets](wxCommandEvent&) { OnDbSettings(app, secrets); }, ID_OPTIONS_DB_INFO);
    handler.Bind(wxEVT_MENU, [&app](wxCommandEvent&) { OnP2PSettings(app); }, ID_OPTIONS_P2P_INFO);
    RegisterHandledCommands({ID_OPTIONS_DB_INFO, ID_OPTIONS_P2P_INFO});
}

}  // namespace kx
