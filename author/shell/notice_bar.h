// A word to the author that needs no answer (typed characters that became '?', a recovery copy
// that cannot be kept): shown at once in a bar of the window that holds its subject, the
// toolkit's info bar, which takes no keys and has no access key, and standing until the author
// closes it or the next word replaces it. The keys stay where the author types, and no control
// moves under the author's hand: in a dialog the bar lies below the buttons, the dialog growing
// downward by it. A long text scrolls within a bar of bounded height.
#pragma once

#include <wx/infobar.h>

#include "shell/cp932_checks_wx.h"

#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// The bar of a window's notices (hidden while it tells nothing). The main window's lies below its
/// panes (made with them), another window's at its top, a dialog's at its bottom; when the dialog ends with OK (the text told of is kept) what its
/// bar shows still passes to the window under the dialog; a dialog cancelled takes it away with
/// it.
class NoticeBar : public wxInfoBar {
public:
    explicit NoticeBar(wxWindow* parent);

    /// Shows text with icon (wxICON_INFORMATION, wxICON_WARNING) in place of what the bar shows.
    void Tell(const wxString& text, int icon);
    /// Shows which characters became '?' (chars) or the character code page 932 holds for them
    /// (changed) in a text the program keeps, in field of item (either may be empty): with those
    /// the bar shows still, when it shows that already.
    void TellCharsReplaced(std::u32string_view chars, const wxString& field = {}, const wxString& item = {},
                           std::u32string_view changed = {});

    void Dismiss() override;

    /// No stop of Tab and Shift+Tab: the keys go round the window's own controls as before the
    /// notice came (in the main window, the tree and the form). The author closes it with a click.
    [[nodiscard]] bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    /// As high as the text needs, wrapped to the width of the window (as narrow as the toolkit
    /// lets it be): a long text never widens the window.
    [[nodiscard]] wxSize DoGetBestSize() const override;

private:
    /// Passes what the bar shows to the window under the dialog that holds it.
    void PassOn();
    /// Shows text, the places of the characters told kept.
    void ShowText(const wxString& text, int icon);
    /// A dialog grows by the bar below its controls, or shrinks back as the bar goes.
    void FitDialogToTheBar();

    wxString m_text;
    int m_icon = 0;
    std::vector<ReplacedChars> m_places;  ///< the characters that became '?' or another, when the bar tells of them
    int m_grownBy = 0;                    ///< the height the bar added to its dialog
};

/// The notice bar of the window that holds where (its top-level window; a dialog that has gone
/// stands for the window under it; none: the program's main window), made there the first time;
/// nullptr when there is no window to hold it.
[[nodiscard]] NoticeBar* NoticeBarFor(wxWindow* where);

/// Tells text in the notice bar of the window that holds where.
void TellNotice(wxWindow* where, const wxString& text, int icon);

}  // namespace kx
