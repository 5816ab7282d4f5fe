// How the programs' dialogs open: where, and with which buttons.
#pragma once

#include <functional>
#include <memory>

class wxTopLevelWindow;
class wxWindow;

namespace kx {

/// While it lives, every modal dialog of the program opens centred on the main window (on the
/// screen while there is none): the dialogs that wx draws as they are shown, the toolkit's own
/// (message boxes, file and colour choosers) as they come on the screen; a message box that
/// stands over the window it blocks (a dialog, or the main window) is centred on that one by the
/// toolkit (see ShowBoxOverItsOwner). A message box that
/// names no buttons of its own gets Japanese ones, whatever the desktop's language. The access
/// keys of a dialog's labels take the keys to the controls the labels name.
/// Each program's application object holds one; mainWindow gives its main window (or null).
class CProgramDialogs {
public:
    explicit CProgramDialogs(std::function<wxWindow*()> mainWindow);
    ~CProgramDialogs();
    CProgramDialogs(const CProgramDialogs&) = delete;
    CProgramDialogs& operator=(const CProgramDialogs&) = delete;

    /// Puts window, one that shows without ShowModal (a progress window), where the modal
    /// dialogs open: centred on the main window of the program's CProgramDialogs (on the screen
    /// while there is none), with the size it will show at. Called before the window shows.
    static void PlaceOnMainWindow(wxTopLevelWindow& window);
    /// The main window of the program's CProgramDialogs; null while there is none.
    [[nodiscard]] static wxWindow* MainWindow();
    /// The window a question the program asks now blocks, to be the parent of its message box:
    /// the innermost of the program's modal dialogs on the screen (the one the command was given
    /// in, or whose work asks), else the main window; null while there is neither.
    [[nodiscard]] static wxWindow* WindowAQuestionBlocks();

private:
    class Hook;
    std::unique_ptr<Hook> m_hook;
};

}  // namespace kx
