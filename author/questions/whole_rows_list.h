// Lists whose last row in view shows whole.
#pragma once

class wxListBox;

namespace kx {

/// Once list shows with its rows, shrinks it to the height of the whole rows that fit in it (at
/// least one), so that the last row in view is never cut in the middle; a taller list than its
/// sizer gives would hide rows below the dialog. The list keeps that height; the toolkit's
/// theme decides the rows' height, so it is read from the shown list.
void KeepWholeRows(wxListBox& list);
/// Once list shows with its rows, makes it tall enough to show every row it holds without
/// scrolling (a list of a fixed set, such as the kinds to choose from), and its window tall
/// enough to hold it: the toolkit's rows may be taller than the size the list was made with. In a
/// wizard, whose page area does not grow, the list keeps its size; there, as wherever it cannot
/// show them all, it shows whole rows as KeepWholeRows does.
void ShowAllRows(wxListBox& list);

}  // namespace kx
