// The property page of a control: its parameters on an editable grid.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "document/control_catalogue.h"
#include "shell/held_text_filter.h"

class wxPropertyGrid;

namespace kx {

/// The modal page on which the author sets a control's properties before they become the
/// parameters of its item: one row per parameter of the catalogue, in its order, each starting
/// with its default value; a parameter that names a source file has a browse button. The caption
/// is the control's name followed by a blank.
class CControlPropertyDlg : public wxDialog {
public:
    /// item names the control's item when the author is told of a value's characters.
    CControlPropertyDlg(wxWindow* parent, const std::string& caption, const CatalogueControl& control,
                        ItemNameOf item = {});

    /// The grid; row i (from 0) is named "p" followed by i.
    [[nodiscard]] wxPropertyGrid* Grid() const { return m_grid; }
    /// The value of each parameter as the grid holds it (CP932; a character code page 932
    /// cannot hold reads as '?'), in the catalogue's order.
    [[nodiscard]] std::vector<std::string> Values() const;
    /// The values to take once the page was closed with OK, in the catalogue's order (CP932).
    /// A source file's path that code page 932 cannot hold is refused with a message and the
    /// parameter keeps its default; another value is the grid's, whose editor kept '?' for such
    /// characters as they came in, the author told which, of which parameter and item
    /// (KeepHeldText).
    [[nodiscard]] std::vector<std::string> TakeValues();

private:
    wxPropertyGrid* m_grid = nullptr;
    std::size_t m_count = 0;
    std::vector<CatalogueParameter> m_parameters;
};

}  // namespace kx
