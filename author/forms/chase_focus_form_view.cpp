/*
 * Gives a form for one document item its common behaviour: taking text from edits, passing format
 * state and commands to the main window, and scrolling. BeginInitialUpdate picks the item and
 * raises m_bUpdating, which marks changes made by the program so that they are not taken for the
 * author's. Stored edits lead to a preview update, either at once or scheduled. Tag commands are
 * relayed to the control that has, or last had, the focus, so OnChildFocus has to keep that
 * control up to date.
 */
#include "forms/chase_focus_form_view.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/form_command_ids.h"
#include "forms/form_rules.h"
#include "gui/gtk_calls.h"
#include "shell/command_ids.h"
#include "shell/cp932_checks_wx.h"
#include "shell/held_text_filter.h"
#include "shell/kx_message_event.h"
#include "shell/tree_layout.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

// One wheel event moves the form this far, whatever the size of its rotation.
constexpr int WHEEL_SCROLL_PIXELS = 45;
// With one pixel to the unit, GetViewStart and Scroll work in pixels; ChaseFocus and OnMouseWheel
// add pixels to them and depend on it.
constexpr int SCROLL_UNIT = 1;

// A window counts as within itself.
bool IsWithin(const wxWindow* window, const wxWindow* ancestor) {
    for (const wxWindow* w = window; w != nullptr; w = w->GetParent()) {
        if (w == ancestor) return true;
    }
    return false;
}

/// The page-navigation menu of a right click on a form.
wxMenu* MakePropertyPageMenu() {
    // The caller owns the menu and has to delete it. wxWidgets takes the text after the tab
    // character as the shortcut.
    auto* menu = new wxMenu;
    menu->Append(ID_EDIT_PROPERTY_RECENT, WxLiteral(u8"直前のプロパティ ページ(&X)\tCtrl+Tab"));
    menu->AppendSeparator();
    menu->Append(ID_EDIT_PROPERTY_PREV, WxLiteral(u8"前のプロパティ ページ(&B)\tF7"));
    menu->Append(ID_EDIT_PROPERTY_NEXT, WxLiteral(u8"次のプロパティ ページ(&N)\tF8"));
    menu->AppendSeparator();
    menu->Append(ID_EDIT_PROPERTY_FIRST, WxLiteral(u8"先頭のプロパティ ページ(&T)"));
    menu->Append(ID_EDIT_PROPERTY_LAST, WxLiteral(u8"最後のプロパティ ページ(&L)"));
    menu->AppendSeparator();
    menu->Append(ID_EDIT_PROPERTY_JUMP, WxLiteral(u8"指定のプロパティ ページ(&J)...\tCtrl+J"));
    return menu;
}

}  // namespace

wxPoint ContextMenuPoint(const wxWindow& control, wxPoint requested) {
    const wxSize screen = wxGetDisplaySize();
    // A menu asked for from the keyboard carries wxDefaultPosition. It then opens at the control's
    // lower left corner, as it does for a point off the screen.
    if (requested == wxDefaultPosition || requested.x < 0 || requested.y < 0 || requested.x > screen.GetWidth() ||
        requested.y > screen.GetHeight()) {
        const wxRect rect = control.GetScreenRect();
        return wxPoint(rect.GetLeft(), rect.GetBottom());
    }
    return requested;
}

wxWindow* OwningForm(wxWindow* window) {
    // The search begins at the parent, so a form passed in is not its own owner; the result is
    // null outside any form.
    for (wxWindow* w = window->GetParent(); w != nullptr; w = w->GetParent()) {
        if (dynamic_cast<CChaseFocusFormView*>(w) != nullptr) return w;
    }
    return nullptr;
}

// The document must already have its application set, since m_app is bound through it here.
CChaseFocusFormView::CChaseFocusFormView(wxWindow* parent, int dialogId, CKXAuthorDoc& doc, int kind)
    : wxScrolledWindow(parent, dialogId, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL),
      m_doc(doc),
      m_app(*doc.m_pApp),
      m_nKind(kind),
      m_editMenuTimer(this, IDT_FORM_EDIT_MENU) {
    SetBackgroundColour(parent->GetBackgroundColour());
    SetScrollRate(SCROLL_UNIT, SCROLL_UNIT);
    for (const std::uint32_t command : {ID_FORM_FONT_CHANGED, ID_FORM_ALIGN_CHANGED, ID_FORM_LINEBREAK_CHANGED,
                                        ID_FORM_SCRIPT_CHANGED}) {
        Bind(wxEVT_MENU, &CChaseFocusFormView::OnFormatCommand, this, static_cast<int>(command));
    }
    // The binding covers a whole range of ids; OnHtmlCommand skips those in it that are not format
    // commands.
    Bind(wxEVT_MENU, &CChaseFocusFormView::OnHtmlCommand, this, ID_HTML_SIZE_1, ID_HTML_BGCOLOR);
    Bind(wxEVT_MENU, &CChaseFocusFormView::OnHtmlEdit, this, ID_HTML_EDIT);
    Bind(wxEVT_UPDATE_UI, &CChaseFocusFormView::OnUpdateEffectCommand, this, ID_HTML_RUBY);
    Bind(wxEVT_UPDATE_UI, &CChaseFocusFormView::OnUpdateEffectCommand, this, ID_HTML_MARQUEE);
    Bind(wxEVT_TIMER, &CChaseFocusFormView::OnEditMenuTimer, this, IDT_FORM_EDIT_MENU);
    Bind(wxEVT_MOUSEWHEEL, &CChaseFocusFormView::OnWheel, this);
    Bind(wxEVT_RIGHT_UP, &CChaseFocusFormView::OnRightUp, this);
    Bind(wxEVT_CHILD_FOCUS, &CChaseFocusFormView::OnChildFocus, this);
}

CChaseFocusFormView::~CChaseFocusFormView() { m_editMenuTimer.Stop(); }

void CChaseFocusFormView::OnUpdate(int hint) {
    if (hint == 1 || hint == 2) RefreshRect(wxRect(0, 0, 1, 1), false);
}

void CChaseFocusFormView::OnEditFormatted(wxWindow*) {}

bool CChaseFocusFormView::BeginInitialUpdate() {
    // Stays 1 on return, even when the result is false. Until it is set back to 0, OnFormatCommand
    // drops changes and TakeEditForPreview leaves the document's flag alone.
    m_bUpdating = 1;
    m_posItem = m_doc.m_posCurrentItem;
    return m_posItem.IsNode() && m_posItem->Kind == m_nKind;
}

// Call it only while m_posItem is a node, as BeginInitialUpdate checks; there is no test here.
int CChaseFocusFormView::RecordIndex() const { return m_posItem->RecordIndex; }

void CChaseFocusFormView::SendCommandToFrame(std::uint32_t command) const {
    m_app.Host().SendToFrame(WM_COMMAND, command, 0);
}

void CChaseFocusFormView::SendMessageToFrame(std::uint32_t message, std::uintptr_t wParam,
                                             std::intptr_t lParam) const {
    m_app.Host().SendToFrame(message, wParam, lParam);
}

// Returns the text to store, already cut to fit fieldSize, while the edit itself may go on showing
// the longer text until the queued call has run.
std::string CChaseFocusFormView::TakeEditText(wxTextCtrl& edit, std::size_t fieldSize) {
    // What came into the edit was kept to what CP932 holds as it came, at the edit's own filter
    // (KeepHeldText), and the author was told there.
    std::string text = FromWx(edit.GetValue());
    if (std::optional<std::string> cut = CutTooLongText(text, fieldSize)) {
        text = std::move(*cut);
        // The edit shows the cut text once the toolkit's change has returned: a rewrite from
        // within its insertion leaves the toolkit a position that no longer exists.
        // The author is told even where the form went meanwhile, once for the changes before the
        // program is idle again.
        if (!m_tooLongToTell.insert(&edit).second) return text;
        // The form or the edit may be destroyed before the call runs or while the message box is
        // open. The weak references turn null then, and so are tested after the box; told is just
        // a key for the set and is not dereferenced.
        const wxWeakRef<wxTextCtrl> box(&edit);
        const wxWeakRef<CChaseFocusFormView> form(this);
        CKXAuthorApp* const app = &m_app;
        wxTheApp->CallAfter([app, form, box, told = &edit, fieldSize] {
            app->MessageBoxText(TooLongTextMessage(fieldSize));
            if (form) form->m_tooLongToTell.erase(told);
            if (!form || !box) return;
            // The text is read and measured again, as it may have changed since; if it fits by
            // now, the edit is left as it is.
            if (std::optional<std::string> shown = CutTooLongText(FromWx(box->GetValue()), fieldSize)) {
                form->PutEditText(*box, *shown);
                box->SetFocus();
                box->SetInsertionPointEnd();
            }
        });
    } else {
        m_app.ResetStatusText(true);
    }
    return text;
}

void CChaseFocusFormView::PutEditText(wxTextCtrl& edit, const std::string& text) {
    // The former value is put back instead of 0, so a call made during an update does not end that
    // update early.
    const int updating = m_bUpdating;
    m_bUpdating = 1;
    edit.ChangeValue(ToWx(text));
    m_bUpdating = updating;
}

void CChaseFocusFormView::StoreItemTitle(const std::string& title) {
    // The undo step comes before the change, so that it can hold the old title.
    m_doc.PushUndo(false);
    ItemNode node;
    // The whole node is read and written back, so that its other fields keep their values when the
    // name changes.
    m_doc.GetItemNode(m_posItem, node);
    node.Name = title;
    m_doc.SetItemNode(m_posItem, node);
    SendMessageToFrame(WM_KX_ITEM_TITLE_CHANGED, 0, 0);
    SchedulePreview();
}

void CChaseFocusFormView::TakeEditForPreview() {
    // The preview that a fresh material skips when it marks the material modified is the one of
    // its opening, never the one of an edit.
    if (m_bUpdating == 0) m_doc.m_bSkipModifiedOnce = 0;
}

void CChaseFocusFormView::UpdatePreviewNow() {
    TakeEditForPreview();
    m_doc.UpdateOutput("", true, false, false, false, false);
}

void CChaseFocusFormView::SchedulePreview() {
    TakeEditForPreview();
    m_doc.SchedulePreviewUpdate();
}

// ---- The format state ------------------------------------------------------------------------------

void CChaseFocusFormView::SyncFont(const FontStyle& font) {
    // The state goes to the application first, because the command carries no value. The other
    // Sync methods keep this order.
    PushFontToApp(font, m_app);
    SendCommandToFrame(ID_KX_SYNC_STYLE);
}

void CChaseFocusFormView::SyncAlign(std::int32_t align) {
    PushAlignToApp(align, m_app);
    SendCommandToFrame(ID_KX_SYNC_ALIGN);
}

void CChaseFocusFormView::SyncLineBreak(std::int32_t lineBreakAfter) {
    PushLineBreakToApp(lineBreakAfter, m_app);
    SendCommandToFrame(ID_KX_SYNC_WRAP);
}

void CChaseFocusFormView::SyncCharEffect(std::int32_t charEffect) {
    PushCharEffectToApp(charEffect, m_app);
    SendCommandToFrame(ID_KX_SYNC_VALIGN);
}

// The base form stores nothing. False makes OnFormatCommand skip the event, so that other handlers
// can still take it.
bool CChaseFocusFormView::StoreFormatChange(FormatChange) { return false; }

void CChaseFocusFormView::OnFormatCommand(wxCommandEvent& event) {
    const std::optional<FormatChange> change = FormatChangeOf(event.GetId());
    if (!change) {
        event.Skip();
        return;
    }
    // Returns without Skip, so a format command that arrives during an update ends here.
    if (m_bUpdating != 0) return;
    if (StoreFormatChange(*change)) {
        UpdatePreviewNow();
    } else {
        event.Skip();
    }
}

wxSizer* CChaseFocusFormView::MakeGroup(const wxString& label) { return new wxStaticBoxSizer(wxVERTICAL, this, label); }

// ---- The tag menu's commands ----------------------------------------------------------------------

wxWindow* CChaseFocusFormView::FormatTarget() const {
    wxWindow* focus = wxWindow::FindFocus();
    // The form itself does not count as a target. With the focus there or outside the form, the
    // last focused child is used, which is null until a child has had the focus; callers check for
    // that.
    if (focus != nullptr && focus != this && IsWithin(focus, this)) return focus;
    return m_pLastFocus;
}

void CChaseFocusFormView::OnChildFocus(wxChildFocusEvent& event) {
    if (event.GetWindow() != this) {
        m_pLastFocus = event.GetWindow();
        // Tab moved the keys here, from within the form or from another pane (from the preview's
        // page as the page gives them away at its Tab, or leaves that key to the window, when it
        // may have been let go); a click or the program's own focus leaves the form where it is.
        if (ToolkitEventIsTabKey()) ChaseFocus(*event.GetWindow());
    }
    event.Skip();
}

void CChaseFocusFormView::KeepTypedTextsHeld() { KeepHeldTextInBoxesOf(*this, EditedItemName()); }

ItemNameOf CChaseFocusFormView::EditedItemName() const {
    // The name is read when the function is called, so it follows a later change of item or title.
    // The function holds this form's address and must not be called after the form is gone.
    return [this] { return m_posItem.IsNode() ? ToWx(OneLineText(m_posItem->Name.str())) : wxString(); };
}

void CChaseFocusFormView::ChaseFocus(wxWindow& control) {
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    const wxRect client(ScreenToClient(control.GetScreenPosition()), control.GetSize());
    const wxSize size = GetClientSize();
    // Adding the scroll offset turns client positions into form positions: a control at client y
    // 30 in a view scrolled by 200 lies at 230. Left plus width gives an edge just outside the
    // control, unlike GetRight, which is the last pixel inside.
    const FormRect rect{client.GetLeft() + x, client.GetTop() + y, client.GetLeft() + x + client.GetWidth(),
                        client.GetTop() + y + client.GetHeight()};
    const FormRect visible{x, y, x + size.GetWidth(), y + size.GetHeight()};
    if (const std::optional<FormPoint> target = ChaseFocusScrollTarget(rect, visible)) {
        Scroll(std::max(0, target->x), std::max(0, target->y));
    }
}

void CChaseFocusFormView::OnHtmlCommand(wxCommandEvent& event) {
    if (!IsHtmlFormatCommand(event.GetId())) {
        event.Skip();
        return;
    }
    wxWindow* target = FormatTarget();
    if (target == nullptr) return;
    wxCommandEvent relayed(wxEVT_MENU, event.GetId());
    relayed.SetEventObject(target);
    // Handled locally, without going up to the parents; otherwise an event the control does not
    // take would come back to this handler and be relayed again.
    target->GetEventHandler()->ProcessEventLocally(relayed);
    OnEditFormatted(target);
}

void CChaseFocusFormView::OnHtmlEdit(wxCommandEvent&) {
    wxWindow* target = FormatTarget();
    if (target == nullptr) return;
    SendKXMessage(*target->GetEventHandler(), WM_TAG_EDIT_MENU, 0, 0);
    // The control gets the message first, and the context menu follows from the timer, after this
    // handler has returned.
    m_editMenuTimer.StartOnce(IDT_FORM_EDIT_MENU_MS);
}

void CChaseFocusFormView::OnEditMenuTimer(wxTimerEvent&) {
    // Looked up anew, because the focus may have moved while the timer ran.
    wxWindow* target = FormatTarget();
    if (target == nullptr) return;
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, target->GetId(), wxGetMousePosition());
    menu.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(menu);
}

void CChaseFocusFormView::OnUpdateEffectCommand(wxUpdateUIEvent& event) {
    if (m_app.m_nTargetBrowser != BROWSER_IE) {
        event.Enable(false);
    } else {
        // For this browser the command is not forced on; the decision passes to the other
        // handlers.
        event.Skip();
    }
}

// ---- Wheel and right click ------------------------------------------------------------------------

void CChaseFocusFormView::OnWheel(wxMouseEvent& event) {
    // A turn over the focused control is that control's own (a multi-line edit scrolls).
    wxWindow* focus = wxWindow::FindFocus();
    if (focus != nullptr && focus != this && focus->GetScreenRect().Contains(wxGetMousePosition())) {
        event.Skip();
        return;
    }
    if (!OnMouseWheel(event.ControlDown(), event.ShiftDown(), event.GetWheelRotation())) event.Skip();
}

bool CChaseFocusFormView::OnMouseWheel(bool ctrl, bool shift, int delta) {
    // An open drop-down leaves the wheel alone: nothing is sent to the frame, and false makes
    // OnWheel skip the event.
    if (m_bDropDownOpen != 0) return false;
    SendCommandToFrame(ID_KX_WHEEL_PANE);
    const bool forward = delta >= 0;
    // Both keys are tested before Ctrl alone, which would otherwise take this case too. A delta of
    // 0 counts as forward.
    if (ctrl && shift) {
        SendCommandToFrame(forward ? ID_EDIT_PROPERTY_FIRST : ID_EDIT_PROPERTY_LAST);
        return true;
    }
    if (ctrl) {
        SendCommandToFrame(forward ? ID_EDIT_PROPERTY_PREV : ID_EDIT_PROPERTY_NEXT);
        return true;
    }
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    if (shift) y = forward ? 0 : GetVirtualSize().GetHeight();
    if (HasScrollbar(wxVERTICAL)) y += forward ? -WHEEL_SCROLL_PIXELS : WHEEL_SCROLL_PIXELS;
    // A view at 44 turned upwards gives -1, which Scroll reads as leaving the position unchanged;
    // the limit makes it 0 and so reaches the top.
    Scroll(x, std::max(0, y));
    return true;
}

void CChaseFocusFormView::OnRightUp(wxMouseEvent& event) {
    wxMenu* menu = MakePropertyPageMenu();
    // The main window carries out the page commands.
    if (wxWindow* frame = wxGetTopLevelParent(this)) {
        // The event's point is relative to this form and has to go through screen coordinates to
        // suit the frame.
        frame->PopupMenu(menu, frame->ScreenToClient(ClientToScreen(event.GetPosition())));
    }
    // PopupMenu returns once the menu has closed and does not take ownership of it.
    delete menu;
    event.Skip();
}

}  // namespace kx
