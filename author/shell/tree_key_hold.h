// The keys and clicks the author gives the tree while a preview load keeps it disabled.
#pragma once

#include <wx/gdicmn.h>
#include <wx/treebase.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "gui/typed_ahead_keys.h"

class wxTopLevelWindow;
class wxTreeCtrl;
class wxTreeEvent;

namespace kx {

/// Holds the keys the main window gets while its tree is disabled for a preview load that began
/// with the keys in the tree, and gives them to the tree, in order, once the load has ended;
/// those after a key that moves the keys on (Tab into the form) follow it there. A disabled control loses the keys, so the toolkit's window took an arrow key pressed
/// meanwhile to move the keys into the form (its link address box, a browse button), where they
/// stayed: a quick run of arrow keys through a material whose forms and pages take long stopped
/// there. Only keys that no control of the window takes are held, and only as a person means
/// them, by the rules of every wait of the program (CTypedAheadKeys): in their order, the
/// repeats of a key held down as one press at most, none once the key is let go (so a held
/// arrow key steps on once per page and stops where it is let go), within a bound. Keys
/// with Ctrl or Alt and the function keys are the window's commands: they go on as usual and
/// the keys held before them are dropped, as they are when another window takes the keys
/// meanwhile, or when the end of the load finds the keys anywhere but in the tree. A menu that
/// opens meanwhile drops them too, but for the tree's menu: it takes the keys typed after the
/// row's right click that opened it (the click selects the row, whose page loads before the
/// menu opens); a later click ends that. Once the author has clicked a control the keys go
/// there.
/// A click on a row of the disabled tree is kept the same way, the last one alone (it drops the
/// keys held before it): once the load has ended the tree takes the keys and selects that row,
/// and a double click opens or closes it, as they do on the enabled tree.
class CTreeKeyHold {
public:
    CTreeKeyHold(wxTopLevelWindow& frame, wxTreeCtrl& tree);
    ~CTreeKeyHold();
    CTreeKeyHold(const CTreeKeyHold&) = delete;
    CTreeKeyHold& operator=(const CTreeKeyHold&) = delete;

    /// From now on, until the keys held are given or dropped, the tree's keys the window gets
    /// are held.
    void Hold();
    /// The load has ended and the tree has the keys again: the keys held go to it, one by one,
    /// once the events waiting now are handled, until one of them starts another load (the rest
    /// wait for its end). Dropped instead when the keys are then anywhere but in the tree.
    void GiveToTree();
    /// Ends the holding: the keys held are dropped.
    void Drop();
    /// A menu of the tree is on its way (a row's right click): from now on every key the window
    /// gets is held for it, whether the tree is enabled or not, until it opens.
    void HoldForMenu();
    /// The menu of HoldForMenu has closed, or never opened: in that case the keys held go to
    /// the tree once it is enabled, as they would have.
    void EndMenuHold();
    /// Whether a click on the tree waits for the end of the load.
    [[nodiscard]] bool HasClick() const { return m_click.has_value(); }

private:
    /// A copy of one of the toolkit's key events held, freed with it.
    struct FreeKeyEvent {
        void operator()(void* event) const;
    };
    using KeyEvent = std::unique_ptr<void, FreeKeyEvent>;
    class Watch;
    /// A click on a row of the disabled tree.
    struct HeldClick {
        wxTreeItemId item;
        bool twice = false;
        /// On the button that opens and closes the row.
        bool onButton = false;
    };

    /// The toolkit's look at every key event before any window has it (grabWidget: the window
    /// it goes to); nonzero when it is held or dropped.
    static int OnKey(void* grabWidget, void* event, void* data);
    int TakeKey(void* grabWidget, void* event);
    /// The window's look at each press of the left button on its way to the control under the
    /// pointer.
    static void OnWindowPress(void* gesture, int presses, double x, double y, void* data);
    void TakeClick(void* event);
    /// A click elsewhere than on the tree came while keys waited: those typed after it go to the
    /// control it gave the keys to, once it has been handled.
    void ClickElsewhere(std::uint32_t time);
    void GiveToClicked();
    void OnItemDeleted(wxTreeEvent& event);
    /// Selects the row of the click kept (and opens or closes it for a double click).
    void GiveClick();
    void Give();
    /// A menu opened: for the tree's menu on its way, the keys held that were typed after the
    /// click that opened it go to it; the others, and for any other menu all, are dropped.
    void GiveToMenu();
    void DropHeld();
    /// The hold, given whole, starts anew.
    void RestartHeld();
    [[nodiscard]] bool TreeHasKeys() const;
    /// Whether a control of the window has its keys, nothing else taking them.
    [[nodiscard]] bool WindowHasKeys() const;

    wxTopLevelWindow& m_frame;
    wxTreeCtrl& m_tree;
    void* m_window = nullptr;
    /// The toolkit's id of OnKey.
    unsigned m_snooper = 0;
    bool m_holding = false;
    /// Whether the keys are held for a menu on its way.
    bool m_forMenu = false;
    /// Whether Give is on its way.
    bool m_giving = false;
    /// The keys held.
    CTypedAheadKeys<KeyEvent> m_held;
    /// The keys down now, as the window's key events tell.
    std::vector<unsigned> m_down;
    std::optional<HeldClick> m_click;
    /// The display's time of a click elsewhere than on the tree whose keys wait for it to be
    /// handled.
    std::optional<std::uint32_t> m_clickedAt;
    /// The last press of the left button in the window that was not the second of a double click:
    /// the display's time of it and where it was on the screen.
    struct Press {
        std::uint32_t time = 0;
        wxPoint at;
    };
    std::optional<Press> m_lastPress;
    /// The display's time of the last press of any button in the window.
    std::optional<std::uint32_t> m_lastPressAt;
    /// The toolkit's watch of the window's presses that calls OnWindowPress.
    void* m_clickLook = nullptr;
    std::unique_ptr<Watch> m_watch;
};

}  // namespace kx
