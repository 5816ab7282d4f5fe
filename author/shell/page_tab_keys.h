// Tab and Shift+Tab out of the preview's page: one step, as everywhere else in the window.
#pragma once

class wxWebView;

namespace kx {

/// Keeps the keys that leave the page of browser (WebKitGTK's) at Tab or Shift+Tab to one step.
/// At the key that runs past the page's last (or first) field or link the page gives the keys
/// to the window's next control itself, and then leaves the same key to the window as one it did
/// not take, which moved them a step further: Shift+Tab from the page skipped the form's last
/// control, Tab the tree. The page's own move is made as that key's (so that the form keeps the
/// control it brings the keys to in view), and the key the page leaves to the window then moves
/// nothing. A page that leaves its key without moving the keys itself leaves the move to the
/// window, as before. While it lives; a browser of another engine is left as it is.
class CPageTabKeys {
public:
    explicit CPageTabKeys(wxWebView& browser);
    ~CPageTabKeys();
    CPageTabKeys(const CPageTabKeys&) = delete;
    CPageTabKeys& operator=(const CPageTabKeys&) = delete;

private:
    static int OnPageKey(void* view, void* event, void* self);
    static int OnWindowFocus(void* window, int direction, void* self);
    static void OnWindowMove(void* window, int direction, void* self);
    /// Whether the keys of the window are in the page.
    [[nodiscard]] bool KeysInPage() const;
    /// Replaces the event kept in slot by event (null: none).
    static void Keep(void*& slot, void* event);

    void* m_view = nullptr;
    void* m_window = nullptr;
    /// The last Tab the page was given (a copy of the toolkit's event); null for none.
    void* m_pageTab = nullptr;
    /// The last Tab at which the page moved the keys away itself, until the page gives it back
    /// to the window (also after keys typed since); null for none.
    void* m_movedTab = nullptr;
    /// True while the page's own move is made as its key's.
    bool m_moving = false;
    unsigned long m_pageKeyHandler = 0;
    unsigned long m_windowFocusHandler = 0;
    unsigned long m_windowMoveHandler = 0;
};

}  // namespace kx
