// The commands of the settings menu that keep the DB and P2P settings: "DB 教材の情報(&D)..."
// (32950) and "P2P 教材の情報(&L)..." (32904).
#pragma once

class wxEvtHandler;

namespace kx {

class CKXAuthorApp;
class SecretStore;

/// Command 32950: the DB settings dialog over the stored settings; OK stores the connection, the
/// DB folder and the transaction switch in the profile and the connection's password in secrets.
void OnDbSettings(CKXAuthorApp& app, SecretStore& secrets);
/// Command 32904: the P2P settings dialog over the stored settings; OK stores them (the folder
/// with a trailing backslash, the password in the secret store).
void OnP2PSettings(CKXAuthorApp& app);

/// Binds both commands to handler (the application, which the main window's menus reach) and
/// makes them known as handled.
void BindDbSettingsCommands(wxEvtHandler& handler, CKXAuthorApp& app, SecretStore& secrets);

}  // namespace kx
