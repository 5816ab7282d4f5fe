/*
 * Connects the menu ids of the option, preview and file-properties commands to the document and
 * registers each id as handled, so binding and registration stay together.
 */
#include "shell/document_commands_wx.h"

#include <wx/event.h>

#include "document/kx_author_doc.h"
#include "shell/command_ids.h"
#include "shell/file_properties_dialog.h"
#include "shell/handled_commands.h"

namespace kx {

void BindDocumentCommands(wxEvtHandler& handler, CKXAuthorDoc& doc) {
    using Command = void (CKXAuthorDoc::*)();
    const struct {
        int id;
        Command command;
    } commands[] = {
        {ID_OPTIONS_BROWSER_IE, &CKXAuthorDoc::OnOptionsBrowserIe},
        {ID_OPTIONS_BROWSER_NN, &CKXAuthorDoc::OnOptionsBrowserNn},
        {ID_OPTIONS_CHECK_LOCAL_FILES, &CKXAuthorDoc::OnOptionsCheckLocalFiles},
        {ID_OPTIONS_WEB_SAFE_COLORS, &CKXAuthorDoc::OnOptionsWebSafeColors},
        {ID_VIEW_PREVIEW, &CKXAuthorDoc::OnViewPreview},
        {ID_VIEW_AUTO_PREVIEW, &CKXAuthorDoc::OnViewAutoPreview},
        {ID_VIEW_PLAY_SOUND, &CKXAuthorDoc::OnViewPlaySound},
        {ID_VIEW_FIT_TO_TREE, &CKXAuthorDoc::OnViewFitToTree},
    };
    for (const auto& entry : commands) {
        // The handler runs long after this function's table is gone, so it keeps its own copy of
        // the member pointer. The document is held by reference and has to outlive the bindings.
        const Command command = entry.command;
        handler.Bind(wxEVT_MENU, [&doc, command](wxCommandEvent&) { (doc.*command)(); }, entry.id);
        RegisterHandledCommands({entry.id});
    }
    handler.Bind(wxEVT_MENU, [&doc](wxCommandEvent&) { OnFileProperties(doc, nullptr); }, ID_FILE_PROPERTIES);
    RegisterHandledCommands({ID_FILE_PROPERTIES});
}

}  // namespace kx
