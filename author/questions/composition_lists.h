// The two lists of a question's composition, shared by the question composition dialog and
// the new-document wizard's composition page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/list_keys.h"

class wxButton;
class wxListBox;
class wxSizer;
class wxWindow;

namespace kx {

class CKXAuthorApp;

/// The item list (1142) of the kinds a question may hold, the composition (1148) and the
/// buttons Add (1143), Up (1146), Down (1147), Delete (1144) and Delete all (1145), made in
/// parent and added to sizer. The buttons start as the resource has them (Add, Up, Down and
/// Delete disabled, Delete all enabled) whatever the lists hold. onEmptied(bool) is called when
/// the composition becomes empty (true) or gets rows again (false). A double click or Space on
/// the item list adds its row; Return there adds nothing and presses the window's default button
/// or not, as listsReturn says, which then also holds for the composition whatever its rows.
class CCompositionLists {
public:
    CCompositionLists(wxWindow* parent, wxSizer* sizer, const CKXAuthorApp& app, int browser,
                      std::function<void(bool)> onEmptied,
                      ReturnInList listsReturn = ReturnInList::PressesNothing);

    /// The composition's rows, in order.
    [[nodiscard]] std::vector<std::string> Rows() const;

    [[nodiscard]] wxListBox* GetItemList() const { return m_itemList; }
    [[nodiscard]] wxListBox* GetComposition() const { return m_composition; }
    [[nodiscard]] wxButton* GetAddButton() const { return m_add; }
    [[nodiscard]] wxButton* GetUpButton() const { return m_up; }
    [[nodiscard]] wxButton* GetDownButton() const { return m_down; }
    [[nodiscard]] wxButton* GetDeleteButton() const { return m_delete; }
    [[nodiscard]] wxButton* GetDeleteAllButton() const { return m_deleteAll; }

    void OnAddItems();
    void OnDblClkItemList();
    void OnSelChangeItemList();
    void OnSelChangeComposition();
    void OnDeleteItems();
    void OnDeleteAll();
    void OnMoveUp();
    void OnMoveDown();

private:
    [[nodiscard]] std::vector<std::string> ItemRows() const;
    void SetRows(const std::vector<std::string>& rows);

    wxListBox* m_itemList = nullptr;
    wxListBox* m_composition = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_deleteAll = nullptr;
    std::function<void(bool)> m_onEmptied;
};

}  // namespace kx
