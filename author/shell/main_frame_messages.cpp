// The main window's private messages and commands: the form swap, the status panes, the
// reports, the relays to the tree, the pane activation and the command states.
#include <wx/splitter.h>

#include <optional>
#include <utility>

#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/chase_focus_form_view.h"
#include "gui/gtk_calls.h"
#include "gui/label_access_keys.h"
#include "shell/command_enabling.h"
#include "shell/command_ids.h"
#include "shell/error_report_window.h"
#include "shell/find_report_window.h"
#include "shell/form_keys_place.h"
#include "shell/frame_texts.h"
#include "shell/handled_commands.h"
#include "shell/item_forms.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/under_view.h"
#include "shell/window_focus.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int STATUS_PANE_POSITION = 3;
constexpr int STATUS_PANE_SCORE = 4;

/// The commands of the range 32772-32828 that belong to the document, not to the tree.
bool IsDocumentCommandInTreeRange(int id) {
    return id == ID_VIEW_PREVIEW || id == ID_VIEW_AUTO_PREVIEW || id == ID_OPTIONS_FTP_PATH ||
           id == ID_FILE_SAVE_AS_WEB_FTP || id == ID_FILE_SAVE_AS_P2P;
}

/// A command handed to one window alone, without going on to its parents.
bool SendCommandTo(wxWindow* window, int command) {
    if (window == nullptr) return false;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEventLocally(event);
}

bool IsWithin(const wxObject* object, const wxWindow* pane) {
    for (const wxWindow* w = wxDynamicCast(object, wxWindow); w != nullptr; w = w->GetParent()) {
        if (w == pane) return true;
    }
    return false;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_CLOSE(CMainFrame::OnClose)
    EVT_TIMER(wxID_ANY, CMainFrame::OnTimer)
    EVT_IDLE(CMainFrame::OnIdle)
    EVT_DROP_FILES(CMainFrame::OnDropFiles)
    EVT_CHILD_FOCUS(CMainFrame::OnChildFocus)
    EVT_UPDATE_UI_RANGE(ID_FILE_SAVE_AS_WEB, ID_HELP, CMainFrame::OnUpdateCommand)
    EVT_KX_MESSAGE(WM_KX_SHOW_ITEM_FORM, CMainFrame::ShowItemForm)
    EVT_KX_MESSAGE(WM_KX_SHOW_ERROR_REPORT, CMainFrame::ShowErrorReport)
    EVT_KX_MESSAGE(WM_KX_SHOW_FIND_REPORT, CMainFrame::ShowFindReport)
    EVT_KX_MESSAGE(WM_KX_SHOW_ITEM_POSITION, CMainFrame::ShowItemPosition)
    EVT_KX_MESSAGE(WM_KX_SCORE_TOTAL_CHANGED, CMainFrame::ShowScoreTotal)
    EVT_KX_MESSAGE(WM_KX_SHOW_BROWSER, CMainFrame::OnShowBrowser)
    EVT_KX_MESSAGE(WM_KX_SELECT_PREV_ITEM, CMainFrame::OnSelectNeighbourItem)
    EVT_KX_MESSAGE(WM_KX_SELECT_NEXT_ITEM, CMainFrame::OnSelectNeighbourItem)
    EVT_KX_MESSAGE(WM_KX_SELECT_ITEM, CMainFrame::OnSelectItem)
    EVT_KX_MESSAGE(WM_KX_ITEM_TITLE_CHANGED, CMainFrame::OnRelayToTree)
    EVT_KX_MESSAGE(WM_KX_SET_ITEM_IMAGE, CMainFrame::OnRelayToTree)
    EVT_MENU(ID_KX_WHEEL_PANE, CMainFrame::OnWheelPane)
    EVT_MENU(ID_KX_ACTIVATE_TREE, CMainFrame::OnActivateTree)
    EVT_MENU(ID_EDIT_PROPERTY_FORM, CMainFrame::OnEditPropertyForm)
    EVT_MENU(ID_KX_CLOSE_JUMP, CMainFrame::OnCloseJump)
    EVT_MENU(ID_EDIT_PROPERTY_JUMP, CMainFrame::OnEditPropertyJump)
    EVT_MENU(ID_KX_RESELECT_ITEM, CMainFrame::OnRelayCommandToTree)
    EVT_MENU(ID_KX_PASTE_PARTS, CMainFrame::OnRelayCommandToTree)
    EVT_MENU(ID_KX_REFRESH_LABEL, CMainFrame::OnRelayCommandToTree)
    EVT_MENU(ID_RELOAD_ROOT_FORM, CMainFrame::OnReloadForms)
    EVT_MENU(ID_RELOAD_FORM, CMainFrame::OnReloadForms)
    EVT_MENU_RANGE(ID_ANSWER_COPY_CANDIDATES, ID_ANSWER_CANDIDATES_TO_COMMENTS, CMainFrame::OnAnswerCommand)
    EVT_MENU_RANGE(ID_TREE_COMMAND_FIRST, ID_TREE_COMMAND_LAST, CMainFrame::OnTreeCommand)
    EVT_MENU_RANGE(ID_TREE_RENAME, ID_TREE_AUTO_NAME, CMainFrame::OnTreeCommand)
    EVT_MENU_RANGE(ID_TREE_EXPAND_UNITS, ID_TREE_EXPAND_QUESTIONS, CMainFrame::OnTreeCommand)
wxEND_EVENT_TABLE()

// ---- Command routing and states -----------------------------------------------------------------

bool CMainFrame::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && m_pActivePane != nullptr &&
        !IsWithin(event.GetEventObject(), m_pActivePane) &&
        m_pActivePane->GetEventHandler()->ProcessEventLocally(event)) {
        return true;
    }
    // A command of the material's items (挿入's, the tree's edits) chosen while the form has the
    // keys acts on the item selected, as the menu that offers it says: the form does not take it.
    if (type == wxEVT_MENU && m_pLeftView != nullptr && m_pActivePane != m_pLeftView &&
        !IsWithin(event.GetEventObject(), m_pLeftView) && m_pLeftView->GetEventHandler()->ProcessEventLocally(event)) {
        return true;
    }
    return wxFrame::TryBefore(event);
}

bool CMainFrame::IsItemCommandEnabled(int command) const {
    return kx::IsItemCommandEnabled(*m_pApp, m_nContainerKind, command);
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    const bool handled = IsHandledCommand(id);
    CommandContext context;
    context.containerKind = m_nContainerKind;
    context.pasteProbed = m_bPasteProbed != 0;
    if (handled) context.probeClipboard = [this] { return ClipboardHoldsPasteableContent(); };
    context.noNeighbourItem = [this](bool next) {
        return SendKXMessage(*m_pLeftView->GetEventHandler(),
                             next ? WM_KX_SELECT_NEXT_ITEM : WM_KX_SELECT_PREV_ITEM, 1, 0) == 1;
    };
    const std::optional<CommandState> state = QueryCommandState(id, *m_pApp, context);
    if (context.pasteProbed) m_bPasteProbed = 1;

    bool enabled = true;
    if (state) {
        enabled = state->enabled;
    } else if (const std::optional<bool> byDocument = m_pDoc->QueryCommandEnabled(id)) {
        enabled = *byDocument;
    }
    // A command that no window handles yet stays disabled.
    event.Enable(enabled && handled);
    if (state && state->checked) event.Check(*state->checked);
    if (state && state->radio) event.Check(*state->radio);
}

// ---- The property form ---------------------------------------------------------------------------

void CMainFrame::ShowItemForm(KXMessageEvent& event) {
    // The form is the selected item's, and so is the place in the tree its commands are judged
    // by, whoever asks for the form (a selection, a rename, a save that moved its pictures).
    m_nContainerKind = m_pLeftView->ContainerKindOf(m_pLeftView->FindNode(m_pLeftView->GetSelection()));
    const int dialogId = static_cast<int>(event.GetWParam());
    // The first form waits for the window: the form of the material's root holds some fifty
    // controls, and the window first shows without waiting for them.
    if (!IsShown() && IsItemFormId(dialogId)) {
        m_formAfterShow = dialogId;
        event.SetResult(0);
        return;
    }
    m_formAfterShow.reset();
    event.SetResult(PutItemForm(dialogId) ? 0 : 1);
}

bool CMainFrame::PutItemForm(int dialogId) {
    const int upper = m_wndSplitter->GetSashPosition();
    const int tree = m_wndTopSplitter->GetSashPosition();
    wxWindow* old = m_pFormView;
    const int oldId = old->GetId();
    old->SetId(dialogId);  // the new form takes the pane's id
    if (!IsItemFormId(dialogId)) return false;
    wxWindow* form = CreateItemForm(dialogId, m_wndTopSplitter, *m_pDoc);
    if (form == nullptr) {
        wxBell();
        return false;
    }
    // The same item's form made again (its texts stored anew, the tree rebuilt around it) gives
    // the keys back where they were in the old one, so that what is typed meanwhile goes on there.
    std::optional<FormKeysPlace> keys;
    const auto* before = dynamic_cast<CChaseFocusFormView*>(old);
    const auto* after = dynamic_cast<CChaseFocusFormView*>(form);
    if (oldId == dialogId && before != nullptr && after != nullptr && before->EditedItem() == after->EditedItem()) {
        keys = KeysPlaceIn(*old);
    }
    // Alt with a label's letter goes to its control (the menu bar's letters are the menus').
    LinkLabelsToTheirControls(*form);
    m_wndTopSplitter->ReplaceWindow(old, form);
    m_pFormView = form;
    if (m_pActivePane == old) m_pActivePane = nullptr;
    if (m_pWheelPane == old) m_pWheelPane = nullptr;
    old->Destroy();
    m_wndSplitter->SetSashPosition(upper);
    m_wndTopSplitter->SetSashPosition(tree);
    // A form of the same kind made again takes its place on the display now, not at the next
    // frame after the rest of the command: a click given as soon as it shows (where the form
    // looked as it does now) then reaches the control under the pointer. A form of another kind
    // waits for that frame: a click given before it, on the picture of the form that went, is
    // not given to whatever control of the new one stands there.
    if (oldId == dialogId) static_cast<void>(LayOutToolkitWindowNow(form->GetHandle()));
    if (keys && PutKeysAt(*form, *keys)) m_pActivePane = form;
    return true;
}

// ---- Status panes and reports ----------------------------------------------------------------------

void CMainFrame::ShowItemPosition(KXMessageEvent& event) {
    RefreshJumpWindow();
    const std::intptr_t l = event.GetLParam();
    if (wxStatusBar* status = GetStatusBar()) {
        status->SetStatusText(ToWx(ItemPositionText(static_cast<int>((l >> 16) & 0xFFFF), static_cast<int>(l & 0xFFFF))),
                              STATUS_PANE_POSITION);
    }
    event.SetResult(0);
}

void CMainFrame::ShowScoreTotal(KXMessageEvent& event) {
    const int total = static_cast<int>(event.GetWParam());
    const int open = static_cast<int>(event.GetLParam() & 0xFFFF);
    if (wxStatusBar* status = GetStatusBar()) status->SetStatusText(ToWx(ScoreTotalText(total, open)), STATUS_PANE_SCORE);
    if (total <= SCORE_TOTAL_LIMIT) {
        m_pApp->ResetStatusText(true);
    } else if (!m_bScoreLimitShown) {
        m_bScoreLimitShown = true;
        m_pApp->MessageBoxText(ScoreTotalLimitText());
        m_bScoreLimitShown = false;
    }
    RelayToTree(event, event.GetLParam());
    event.SetResult(0);
}

void CMainFrame::OnShowBrowser(KXMessageEvent& event) {
    SetBrowserIndicator(static_cast<int>(event.GetWParam()));
    event.SetResult(0);
}

void CMainFrame::ShowErrorReport(KXMessageEvent& event) {
    event.SetResult(0);
    const bool closeOnly = static_cast<std::int16_t>(event.GetLParam() & 0xFFFF) == REPORT_MODE_CLOSE_ONLY;
    ShowErrorReportFor(*this, *m_pApp, reinterpret_cast<CKXAuthorDoc*>(event.GetWParam()), closeOnly);
}

void CMainFrame::ShowFindReport(KXMessageEvent& event) {
    event.SetResult(0);
    const bool closeOnly = static_cast<std::int16_t>(event.GetLParam() & 0xFFFF) == REPORT_MODE_CLOSE_ONLY;
    ShowFindReportFor(*this, *m_pApp, reinterpret_cast<CKXAuthorDoc*>(event.GetWParam()), closeOnly);
}

// ---- Relays to the tree --------------------------------------------------------------------------

std::intptr_t CMainFrame::RelayToTree(KXMessageEvent& event, std::intptr_t lParam) {
    return SendKXMessage(*m_pLeftView->GetEventHandler(), event.GetMessage(), event.GetWParam(), lParam);
}

void CMainFrame::OnSelectNeighbourItem(KXMessageEvent& event) {
    event.SetResult(RelayToTree(event, event.GetLParam()));
    if (event.GetWParam() == 0) UpdateTitle(false);
}

void CMainFrame::OnSelectItem(KXMessageEvent& event) {
    event.SetResult(RelayToTree(event, 0));
    UpdateTitle(true);
}

void CMainFrame::OnRelayToTree(KXMessageEvent& event) { event.SetResult(RelayToTree(event, event.GetLParam())); }

void CMainFrame::OnRelayCommandToTree(wxCommandEvent& event) {
    if (IsWithin(event.GetEventObject(), m_pLeftView)) return;
    SendCommandTo(m_pLeftView, event.GetId());
}

void CMainFrame::OnReloadForms(wxCommandEvent& event) {
    if (IsWithin(event.GetEventObject(), m_pLeftView)) return;
    MakeActivePane(m_pLeftView);
    SendCommandTo(m_pLeftView, event.GetId());
}

void CMainFrame::OnAnswerCommand(wxCommandEvent& event) {
    if (IsWithin(event.GetEventObject(), m_pFormView)) return;
    SendCommandTo(m_pFormView, event.GetId());
}

void CMainFrame::OnTreeCommand(wxCommandEvent& event) {
    if (IsDocumentCommandInTreeRange(event.GetId())) {
        event.Skip();
        return;
    }
    // A tree command (the range of the insert to delete commands, and the tree's renaming,
    // naming and expanding commands beside it) that the tree did not take while it had the focus
    // ends here: from the form or the preview, it goes on to the tree.
    if (IsWithin(event.GetEventObject(), m_pLeftView) || m_pLeftView->HasFocus()) return;
    MakeActivePane(m_pLeftView);
    wxCommandEvent* posted = new wxCommandEvent(wxEVT_MENU, event.GetId());
    posted->SetEventObject(m_pLeftView);
    m_pLeftView->GetEventHandler()->QueueEvent(posted);
}

// ---- Panes ------------------------------------------------------------------------------------------

wxWindow* CMainFrame::PaneOf(wxWindow* window) const {
    for (wxWindow* w = window; w != nullptr && w != this; w = w->GetParent()) {
        if (w == m_pLeftView || w == m_pFormView || w == m_pUnderView) return w;
    }
    return nullptr;
}

void CMainFrame::MakeActivePane(wxWindow* pane) {
    if (pane == nullptr) return;
    m_pActivePane = pane;
    GiveKeysTo(*pane);
}

void CMainFrame::GiveKeysTo(wxWindow& pane) {
    // A shown window that is not the active one stays where it is, as the author left it: the
    // window that has the keys (the Property Jump window the author steps with, another
    // program's) keeps them, an iconised window stays iconised, and the pane takes the keys when
    // the author comes back here. The toolkit's SetFocus would bring the window forward, and
    // restore it from its icon. Before the window first shows, the pane takes them as it shows.
    if (IsShown() && !IsActive()) {
        static_cast<void>(FocusWithinItsWindow(pane));
    } else {
        pane.SetFocus();
    }
}

CMainFrame::KeysPlace CMainFrame::NoteKeysPlace() {
    KeysPlace place;
    if (m_pActivePane != nullptr && m_pActivePane == m_pFormView) {
        place.pane = KeysPlace::Pane::Form;
        place.inForm = KeysPlaceIn(*m_pFormView);
    } else if (m_pActivePane != nullptr && m_pActivePane == m_pUnderView) {
        place.pane = KeysPlace::Pane::Preview;
    }
    return place;
}

void CMainFrame::GiveKeysBack(const KeysPlace& place) {
    void* kept = ToolkitFocusWidget(GetHandle());
    for (wxWindow* pane : {static_cast<wxWindow*>(m_pLeftView), m_pFormView, static_cast<wxWindow*>(m_pUnderView)}) {
        if (kept != nullptr && pane != nullptr && ToolkitWidgetWithin(kept, pane->GetHandle())) return;
    }
    switch (place.pane) {
        case KeysPlace::Pane::Form:
            if (place.inForm && PutKeysAt(*m_pFormView, *place.inForm)) {
                m_pActivePane = m_pFormView;
            } else {
                MakeActivePane(m_pFormView);
            }
            break;
        case KeysPlace::Pane::Preview: MakeActivePane(m_pUnderView); break;
        case KeysPlace::Pane::Tree: MakeActivePane(m_pLeftView); break;
    }
}

void CMainFrame::OnChildFocus(wxChildFocusEvent& event) {
    if (wxWindow* pane = PaneOf(event.GetWindow())) m_pActivePane = pane;
    event.Skip();
}

wxWindow* CMainFrame::PaneUnderCursor() const {
    const wxPoint cursor = wxGetMousePosition();
    for (wxWindow* pane : {static_cast<wxWindow*>(m_pLeftView), m_pFormView, static_cast<wxWindow*>(m_pUnderView)}) {
        if (pane != nullptr && pane->GetScreenRect().Contains(cursor)) return pane;
    }
    return nullptr;
}

void CMainFrame::OnWheelPane(wxCommandEvent&) {
    wxWindow* pane = PaneUnderCursor();
    if (pane == nullptr || pane == m_pWheelPane) return;
    wxWindow* before = m_pActivePane;
    MakeActivePane(pane);
    m_pWheelPane = before;
}

void CMainFrame::OnActivateTree(wxCommandEvent&) { MakeActivePane(m_pLeftView); }

void CMainFrame::OnEditPropertyForm(wxCommandEvent&) { MakeActivePane(m_pFormView); }

}  // namespace kx
