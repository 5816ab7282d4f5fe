// The main window of the authoring program.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/cool_menu_manager.h"
#include "shell/form_keys_place.h"
#include "shell/format_toolbar.h"

class wxSplitterWindow;
class wxStaticBitmap;
class wxToolBar;

namespace kx {

class CKXAuthorApp;
class CClipboardWatch;
class CKXAuthorDoc;
class CLeftView;
class CUnderView;
class KXMessageEvent;
class StatusAlertBar;

/// The main window: the menus and three toolbars of the resources, two splitters holding the
/// teaching-material tree, the property form of the selected item and the live preview, and a
/// status bar of seven panes. It swaps the property form on every WM_KX_SHOW_ITEM_FORM, relays
/// the private messages between the forms, the tree and the preview, runs the frame timers,
/// enables and marks the commands, and keeps its placement and pane sizes in the profile when
/// it closes (the defaults when Shift is held). Construction fails (IsOk() false) when the
/// menus and toolbars cannot be read.
class CMainFrame : public wxFrame {
public:
    CMainFrame(CKXAuthorApp& app, CKXAuthorDoc& doc);
    ~CMainFrame() override;

    /// False when a part of the window could not be made.
    [[nodiscard]] bool IsOk() const { return m_bCreated; }
    /// Whether the window has the size it was made with (the kept one) on the screen, or is
    /// maximised or minimised: a window just shown is mapped at its natural size first.
    [[nodiscard]] bool HasItsKeptSize() const;
    /// Whether the window stands where it was made to stand as well: at its kept size, and at its
    /// kept position once the window manager has let it go there (or its few seconds of being
    /// put back have passed), or maximised or minimised.
    [[nodiscard]] bool StandsAtItsKeptPlace() const;

    /// For every new or opened document: the views take it up and the caption shows its title.
    void OnInitialUpdate();
    /// The document's views are updated with hint.
    void UpdateAllViews(int hint);
    /// The File menu shows the application's recent files.
    void ShowRecentFiles();
    /// The caption "<document title> - Kexomind Author"; with activate the form pane becomes the
    /// active pane.
    void UpdateTitle(bool activate);
    /// Pane 0 of the status bar shows the idle prompt (idle) or nothing; the alert goes.
    void ResetStatusText(bool idle);
    /// Pane 0 of the status bar shows text.
    void SetStatusPaneText(std::string_view text);
    /// (Re)starts timer id; it fires every milliseconds until it is killed.
    void StartTimer(int id, int milliseconds);
    void KillTimer(int id);
    /// True while timer id runs.
    [[nodiscard]] bool IsTimerRunning(int id) const;
    /// Paints text highlighted over pane 0 of the status bar, beeping first when beep is set;
    /// the next status text replaces it.
    void DrawStatusAlert(std::string_view text, bool beep);
    /// The alert shown now; empty when none.
    [[nodiscard]] std::string GetStatusAlertText() const;
    /// The text of status pane i (CP932).
    [[nodiscard]] std::string GetStatusPaneText(int pane) const;

    /// The panes: the tree, the property form now shown (may be an empty pane), the preview.
    [[nodiscard]] CLeftView* GetLeftView() const { return m_pLeftView; }
    [[nodiscard]] wxWindow* GetFormView() const { return m_pFormView; }
    /// Whether the form asked for before the window first showed still waits for its pane.
    [[nodiscard]] bool AwaitsItsForm() const { return m_formAfterShow.has_value(); }
    /// Where the keys are in the main window: the pane that has them and, in the form, the
    /// control with its caret.
    struct KeysPlace {
        enum class Pane { Tree, Form, Preview } pane = Pane::Tree;
        std::optional<FormKeysPlace> inForm;
    };
    /// The keys' place, noted before a command whose windows hold the main window (its controls
    /// then lose the keys).
    [[nodiscard]] KeysPlace NoteKeysPlace();
    /// After such a command: the keys go back to their place (the form's control, with its
    /// caret), which takes them as the window becomes active again, without bringing the window
    /// forward; a control of the window that has them meanwhile keeps them.
    void GiveKeysBack(const KeysPlace& place);
    [[nodiscard]] CUnderView* GetUnderView() const { return m_pUnderView; }
    /// The pane that takes the commands first: the tree or the form.
    [[nodiscard]] wxWindow* GetActivePane() const { return m_pActivePane; }
    /// The container kind of the last form swap.
    [[nodiscard]] int GetContainerKind() const { return m_nContainerKind; }
    /// The height of the upper row and the width of the tree pane.
    [[nodiscard]] int GetUpperRowHeight() const;
    [[nodiscard]] int GetTreePaneWidth() const;
    /// Whether the main window allows a command now, as its menus and toolbars show it.
    [[nodiscard]] bool IsItemCommandEnabled(int command) const;
    /// The format toolbar's style and size combos and colour sample.
    [[nodiscard]] const CFormatToolBar& GetFormatControls() const { return m_formatControls; }

    /// A heading command (0: none) becomes the current heading and is shown in the style combo;
    /// the form takes the font of the format state in any case.
    void ApplyHeading(int command);
    /// The same for a font-size command and the size combo.
    void ApplyFontSize(int command);
    /// command to the tree at once; unhandled there, it goes on to the document.
    void SendCommandToTree(int command);

    /// Gives the items of menu (a context menu) the toolbars' pictures of their commands, as
    /// the menu bar's items have them.
    void PutCommandPictures(wxMenu& menu) { m_menuManager.ConvertMenu(menu, false); }

    CKXAuthorApp* m_pApp;
    CKXAuthorDoc* m_pDoc;

    /// Writes the placement of the window and the pane sizes into the profile, as closing does.
    void SaveWindowPlacement();

protected:
    /// Commands and their update events go to the active pane first, as the class library
    /// routed them to the active view.
    bool TryBefore(wxEvent& event) override;
    /// The prompt of the highlighted menu item or pointed tool in status pane 0; when the menu
    /// closes or the pointer leaves the tool, the idle prompt again.
    void DoGiveHelp(const wxString& text, bool show) override;
    /// A context menu shown over the window (the form's) carries the commands' pictures.
    bool DoPopupMenu(wxMenu* menu, int x, int y) override;

private:
    bool CreateToolBars();
    void CreateStatusPanes();
    void CreateClient();
    void MakeActivePane(wxWindow* pane);
    /// Gives pane the keys; while another window has them (the program's or another program's),
    /// or the main window is iconised, pane takes them once the author comes back to it.
    void GiveKeysTo(wxWindow& pane);
    /// The tree or form pane that holds window; null for any other.
    [[nodiscard]] wxWindow* PaneOf(wxWindow* window) const;
    /// The pane under the mouse pointer: tree, form or preview.
    [[nodiscard]] wxWindow* PaneUnderCursor() const;
    void SetBrowserIndicator(int browser);
    void DrawOnlineIndicator();
    std::intptr_t RelayToTree(KXMessageEvent& event, std::intptr_t lParam);

    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    /// Files dropped on the window: a parts file is pasted at the tree's selection wherever it
    /// is dropped; other files on the tree by their extensions, on the form each to the form;
    /// elsewhere a beep.
    void OnDropFiles(wxDropFilesEvent& event);
    /// A parts file (".kxb") imported as dropped at the tree's selection; false for any other.
    bool ImportDroppedPartsFile(const std::string& path);
    void DropOnTree(const wxDropFilesEvent& event);
    void DropOnForm(const wxDropFilesEvent& event);

    // ---- Keys and prompts: the accelerator table, the next and previous pane, and the prompts
    //      of the menus and toolbars in status pane 0 ----
    void InstallAccelerators();
    void OnNextPane(wxCommandEvent& event);
    /// A key of the menus pressed in a control of the form that would take it for itself.
    void OnFormMenuKey(wxKeyEvent& event);

    // ---- The property-page commands: previous, next, first, last and the recent item ----
    void BindPageCommands();
    void OnPropertyPage(wxCommandEvent& event);
    void TurnPropertyPage(int command);

    // ---- Pasting HTML from the clipboard ----
    void BindPasteCommand();
    /// Whether the clipboard offered an HTML fragment or a picture when it last answered.
    [[nodiscard]] bool ClipboardHoldsPasteableContent() const;
    void OnEditPasteClipboard(wxCommandEvent& event);

    // ---- The recent-file entries of the File menu ----
    void BindRecentFileMenu();

    // ---- Help: the contents and the page of the selected item's kind ----
    void BindHelpCommands();
    void OnHelp(wxCommandEvent& event);

    // ---- Tools: the package builder ----
    void BindBuilderCommand();
    void OnStartBuilder(wxCommandEvent& event);

    void ShowItemForm(KXMessageEvent& event);
    /// Puts the form of dialogId in the form pane; false (the pane left empty, with that id) for
    /// an id of no item form or a form that could not be made.
    bool PutItemForm(int dialogId);
    /// The form asked for before the window first showed goes in its pane, once the window has
    /// shown.
    void PutFormAwaitingShow();
    void ShowErrorReport(KXMessageEvent& event);
    void ShowFindReport(KXMessageEvent& event);
    void ShowItemPosition(KXMessageEvent& event);
    void ShowScoreTotal(KXMessageEvent& event);
    void OnShowBrowser(KXMessageEvent& event);
    void OnSelectNeighbourItem(KXMessageEvent& event);
    void OnSelectItem(KXMessageEvent& event);
    void OnRelayToTree(KXMessageEvent& event);

    void OnWheelPane(wxCommandEvent& event);
    void OnActivateTree(wxCommandEvent& event);
    void OnEditPropertyForm(wxCommandEvent& event);
    void OnCloseJump(wxCommandEvent& event);
    // ---- The Property Jump window ----
    void OnEditPropertyJump(wxCommandEvent& event);
    /// The open Property Jump window follows the tree's new selection; the focus stays where
    /// it was in the main window.
    void RefreshJumpWindow();
    void DestroyJumpWindow();
    void OnRelayCommandToTree(wxCommandEvent& event);
    void OnReloadForms(wxCommandEvent& event);
    void OnAnswerCommand(wxCommandEvent& event);
    void OnTreeCommand(wxCommandEvent& event);

    // ---- The text-format commands and the sync commands of the forms ----
    /// Binds the format and sync commands, and shows the format state on the new combos.
    bool SetUpFormatToolBar();
    /// WM_COMMAND command to the property form alone, at once.
    void SendCommandToForm(std::uint32_t command);
    void OnHeadingCommand(wxCommandEvent& event);
    void OnFontSizeCommand(wxCommandEvent& event);
    void OnToggleFormat(wxCommandEvent& event);
    void OnColorChoice(wxCommandEvent& event);
    void OnAlignCommand(wxCommandEvent& event);
    void OnCharEffectCommand(wxCommandEvent& event);
    void OnImageEffectCommand(wxCommandEvent& event);
    void OnLineBreakCommand(wxCommandEvent& event);
    void OnSyncCommand(wxCommandEvent& event);
    /// A heading or size command (0: none) becomes the current one and is shown in its combo;
    /// no form is told.
    void ShowHeading(int command);
    void ShowFontSize(int command);
    /// The combos show the format state's heading and size.
    void ShowHeadingAndSize();
    void OnUpdateBold(wxUpdateUIEvent& event);
    void RepaintColorSample();
    CFormatToolBar m_formatControls;
    CCoolMenuManager m_menuManager;

    bool m_bCreated = false;
    /// Whether the kept position was asked for again once the window showed.
    bool m_bPlaced = false;
    /// The position the window was made at, from the kept placement.
    wxPoint m_keptPosition;
    /// Until when a window shown elsewhere is put back at its kept position.
    std::chrono::steady_clock::time_point m_placeUntil;
    /// Whether the window has stood at its kept position once since it showed.
    bool m_bPlaceReached = false;
    /// Whether a window shown elsewhere is no longer put back at its kept position: it has stood
    /// there once, or its few seconds of being put back have passed.
    [[nodiscard]] bool PlaceSettled() const;
    /// The size the window was made with, from the kept placement.
    wxSize m_keptSize;
    wxSplitterWindow* m_wndSplitter = nullptr;
    wxWindow* m_pFormView = nullptr;
    int m_nContainerKind = 0;
    /// The form asked for before the window first showed, put in its pane once it has (the
    /// window comes up without waiting for it).
    std::optional<int> m_formAfterShow;
    wxWindow* m_pWheelPane = nullptr;
    int m_bPasteProbed = 0;
    /// What the clipboard offers the paste command, asked in the background.
    std::unique_ptr<CClipboardWatch> m_clipboardWatch;
    wxSplitterWindow* m_wndTopSplitter = nullptr;
    wxToolBar* m_wndMainBar = nullptr;
    wxToolBar* m_wndInsertBar = nullptr;
    wxToolBar* m_wndFormatBar = nullptr;
    CLeftView* m_pLeftView = nullptr;
    CUnderView* m_pUnderView = nullptr;
    wxWindow* m_pActivePane = nullptr;
    wxStaticBitmap* m_pOnlineIndicator = nullptr;
    bool m_bOnlineLit = false;
    /// Whether the box telling that the score total is above its limit is up; a change made while
    /// it is up (the form putting a refused score back) shows no second box over it.
    bool m_bScoreLimitShown = false;

    std::map<int, std::unique_ptr<wxTimer>> m_timers;
    StatusAlertBar* m_alert = nullptr;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace kx
