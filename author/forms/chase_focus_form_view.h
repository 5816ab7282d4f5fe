// The base of the property forms of the right-hand pane and the protocol they share.
#pragma once

#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "document/item_node.h"
#include "document/text_records.h"
#include "forms/form_rules.h"
#include "shell/held_text_filter.h"

class wxTextCtrl;

namespace kx {

class CKXAuthorApp;
class CKXAuthorDoc;

/// A property form: a scrolled pane that keeps the control Tab focuses visible, turns the mouse
/// wheel into scrolling and page navigation, shows the page-navigation menu on a right click and
/// relays the tag menu's commands to the focused edit. A form edits only the record of the item
/// that was current when it was filled. Filling only shows: it writes no record and leaves the
/// document unmodified. A form shown before the first preview of a material just opened or made
/// fills itself once that preview is written; only a form of another kind's item stays inert.
class CChaseFocusFormView : public wxScrolledWindow {
public:
    CChaseFocusFormView(wxWindow* parent, int dialogId, CKXAuthorDoc& doc, int kind);
    ~CChaseFocusFormView() override;

    /// Fills the form from the current item's record; a form that cannot be filled stays inert.
    virtual void OnInitialUpdate() = 0;
    /// After the preview page was written (hints 1 and 2): a small repaint, nothing else.
    void OnUpdate(int hint);
    /// A format command changed the text of edit (its change notification may not follow).
    virtual void OnEditFormatted(wxWindow* edit);

    /// 1 while a combo-box list of the form is open: the wheel does nothing then.
    int m_bDropDownOpen = 0;

    /// True once the form was filled and edits its item's record.
    [[nodiscard]] bool IsFilled() const { return m_bUpdating == 0; }
    /// The item whose record the form edits.
    [[nodiscard]] ItemPosition EditedItem() const { return m_posItem; }

    /// Keeps every text box of the form to what code page 932 holds as texts come into it, the
    /// author told which characters became '?' in which field of the edited item (KeepHeldText).
    void KeepTypedTextsHeld();
    /// The edited item's name as the tree shows it, asked when the author is told of a text of
    /// the item (also for the boxes of the form's dialogs).
    [[nodiscard]] ItemNameOf EditedItemName() const;

    /// Scrolls so that control, just focused by Tab, is in view (the form's rule).
    void ChaseFocus(wxWindow& control);

    /// Wheel turn of delta with the keys held (the steps of the form base); false when the wheel
    /// is left alone.
    bool OnMouseWheel(bool ctrl, bool shift, int delta);

protected:
    /// The form keeps the control that Tab focused in view by its own rule.
    bool ShouldScrollToChildOnFocus(wxWindow*) override { return false; }

    /// The first steps of filling: the current item, and whether it is this form's to fill.
    /// A form fills whenever it is shown, also before the first preview of a fresh material.
    [[nodiscard]] bool BeginInitialUpdate();
    /// The last step: the change handlers work from now on.
    void EndInitialUpdate() { m_bUpdating = 0; }

    [[nodiscard]] int RecordIndex() const;
    [[nodiscard]] CKXAuthorDoc& Doc() const { return m_doc; }
    [[nodiscard]] CKXAuthorApp& App() const { return m_app; }

    /// A command or message to the main window, sent.
    void SendCommandToFrame(std::uint32_t command) const;
    void SendMessageToFrame(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) const;

    /// The text of edit in CP932, cut back into fieldSize - 1 bytes when it does not fit; then,
    /// once the toolkit's change has returned, the author is told (string 61229) and the edit
    /// shows the cut text and has the focus.
    [[nodiscard]] std::string TakeEditText(wxTextCtrl& edit, std::size_t fieldSize);
    /// Writes text into edit without running the change handlers.
    void PutEditText(wxTextCtrl& edit, const std::string& text);

    /// The title of the edited node: one undo step of the tree, the node renamed, the tree
    /// relabelled, the preview scheduled.
    void StoreItemTitle(const std::string& title);
    /// The preview rewritten at once after an edit (a toolbar format, a check box). An edit
    /// marks the material modified, also before the first preview of a fresh material.
    void UpdatePreviewNow();
    /// The preview rewritten 500 ms after the last edit (typed texts and numbers); marks the
    /// material modified as UpdatePreviewNow does.
    void SchedulePreview();

    /// The record's style into the application's format state, each followed by its sync
    /// command to the main window.
    void SyncFont(const FontStyle& font);
    void SyncAlign(std::int32_t align);
    void SyncLineBreak(std::int32_t lineBreakAfter);
    void SyncCharEffect(std::int32_t charEffect);
    /// A format command of the main window: the form sets the fields of change in its record
    /// from the format state and stores the record; false when its record has no such field.
    virtual bool StoreFormatChange(FormatChange change);

    /// A group box around rows of controls, in dialog units.
    wxSizer* MakeGroup(const wxString& label);
    /// A dialog-unit width in pixels.
    [[nodiscard]] int DluWidth(int dlu) const { return ConvertDialogToPixels(wxSize(dlu, 0)).GetWidth(); }
    [[nodiscard]] int DluHeight(int dlu) const { return ConvertDialogToPixels(wxSize(0, dlu)).GetHeight(); }

    /// 1 from construction until the form was filled, and while the form writes its own
    /// controls; every change handler returns at once while it is set.
    int m_bUpdating = 1;
    /// The edited item, fixed when the form is filled.
    ItemPosition m_posItem;

private:
    void OnFormatCommand(wxCommandEvent& event);
    void OnHtmlCommand(wxCommandEvent& event);
    void OnHtmlEdit(wxCommandEvent& event);
    void OnUpdateEffectCommand(wxUpdateUIEvent& event);
    void OnEditMenuTimer(wxTimerEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    /// An edit: the preview it writes marks the material modified.
    void TakeEditForPreview();
    /// The control that format commands go to: the focused one, else the one focused last.
    [[nodiscard]] wxWindow* FormatTarget() const;

    CKXAuthorDoc& m_doc;
    CKXAuthorApp& m_app;
    int m_nKind;
    wxWindow* m_pLastFocus = nullptr;
    wxTimer m_editMenuTimer;
    /// The boxes whose text was cut to its field and whose author is yet to be told so: the
    /// changes of one burst (a paste over a selection, keys queued before the program is idle)
    /// tell it once.
    std::set<const wxTextCtrl*> m_tooLongToTell;
};

/// Where the context menu of control opens (screen coordinates): the point of the request, or the
/// control's lower-left corner when the keyboard asked for it (no point, or one off the screen).
[[nodiscard]] wxPoint ContextMenuPoint(const wxWindow& control, wxPoint requested);
/// The form that holds window, which takes the commands of the window's menus; null outside one.
[[nodiscard]] wxWindow* OwningForm(wxWindow* window);

/// The form of a kind made in parent and filled: the factories of the forms.
template <class Form>
wxWindow* MakeItemForm(wxWindow* parent, CKXAuthorDoc& doc) {
    auto* form = new Form(parent, doc);
    form->OnInitialUpdate();
    form->KeepTypedTextsHeld();
    return form;
}

}  // namespace kx
