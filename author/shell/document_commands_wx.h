// The document's option, browser, preview and file-properties commands on the program's menus.
#pragma once

class wxEvtHandler;

namespace kx {

class CKXAuthorDoc;

/// Binds the commands to handler (the application, which the main window's menus reach) and
/// makes them known as handled, so their menu items and buttons are enabled.
void BindDocumentCommands(wxEvtHandler& handler, CKXAuthorDoc& doc);

}  // namespace kx
