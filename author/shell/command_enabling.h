// The enabled state, check mark and radio mark of the main window's commands, decided from the
// application state without any window.
#pragma once

#include <functional>
#include <optional>

namespace kx {

class CKXAuthorApp;

/// What the main window knows beyond the application state when it decides a command.
struct CommandContext {
    /// The container kind of the last form swap: 0 top level, 1 in a unit, 2 in a question.
    int containerKind = 0;
    /// The clipboard has been seen to hold something the paste command can paste.
    bool pasteProbed = false;
    /// Looks at the clipboard: true when it holds an HTML fragment or a picture. Asked only
    /// while pasteProbed is false; none counts as a clipboard that cannot be opened.
    std::function<bool()> probeClipboard;
    /// Asks the tree whether there is no previous (next false) or next (true) item to select.
    /// None counts as no item.
    std::function<bool(bool next)> noNeighbourItem;
};

/// The state of one command in the menus and on the toolbars.
struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;  ///< a check mark to set
    std::optional<bool> radio;    ///< a radio mark to set
};

/// Whether an item command may act on the selected item: the question text, answer and hint insertions only inside a question, and otherwise the
/// command's row of the item command table at the selected kind (a command without a row is
/// disabled).
[[nodiscard]] bool IsItemCommandEnabled(const CKXAuthorApp& app, int containerKind, int command);

/// The state of a command that the main window decides, nothing for a command it does not
/// decide (the document's own commands and the rest stay as their owners leave them). A
/// successful clipboard look sets context.pasteProbed.
[[nodiscard]] std::optional<CommandState> QueryCommandState(int command, const CKXAuthorApp& app,
                                                            CommandContext& context);

}  // namespace kx
