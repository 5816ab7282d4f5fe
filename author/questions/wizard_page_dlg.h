// The frame of the two wizards and the base of their pages.
#pragma once

#include <wx/dialog.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "questions/wizard_steps.h"

class wxBoxSizer;
class wxButton;
class wxSpinButton;

namespace kx {

class CNumberEdit;

/// One page of a wizard: a child panel of the frame with the page's picture strip on the left
/// and its instruction and controls on the right (Content()). A page is made once with the
/// frame and keeps its controls' contents while it is hidden.
class CWizardPageDlg : public wxPanel {
public:
    /// The page of dialog resource id on frame; pictureId is the bitmap of its picture strip.
    CWizardPageDlg(wxWindow* frame, int id, int pictureId);

    /// Called by the frame every time it shows the page.
    virtual void OnShowWindow() {}
    /// Called by the cloze wizard's Next after it has shown the page (index: the page's step).
    virtual void OnPageShown(int index) { static_cast<void>(index); }
    /// The control the author starts on whenever the page is shown: the first control of the
    /// page that takes the keys; null on a page without one (the frame's buttons then have them).
    [[nodiscard]] virtual wxWindow* StartControl() const;
    /// Whether Return turns the page from wherever it does nothing of its own there: the frame
    /// makes its page-turning button (Next, Finish where Next is off) the default button while
    /// the page shows. A focused button still takes Return itself, and a box or list whose
    /// Return acts does that. Otherwise Return turns no page, the frame having no default button.
    [[nodiscard]] virtual bool ReturnTurnsThePage() const { return false; }

protected:
    /// The sizer of the page's own controls.
    [[nodiscard]] wxBoxSizer* Content() const { return m_content; }
    /// A static instruction text (CP932) at the top of the page.
    void AddInstruction(int id, const std::string& text);

private:
    wxBoxSizer* m_content = nullptr;
};

/// A modal wizard: its pages laid on one another (exactly one shown), Back, Next, Finish and
/// Cancel, and the step counter in the caption. Subclasses make the pages in their constructor
/// (AddPage, in step order, then ShowFirstPage) and give the checks of Back, Next and Finish.
/// The wizard ends with wxID_OK by EndWizard after Finish, with wxID_CANCEL by Cancel or by
/// closing the window; nothing is undone then.
class CWizardFrameDlg : public wxDialog {
public:
    CWizardFrameDlg(wxWindow* parent, int id, int pageCount);

    [[nodiscard]] int GetPageIndex() const { return m_steps.Index(); }
    [[nodiscard]] CWizardPageDlg* GetPage(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] wxButton* GetBackButton() const { return m_back; }
    [[nodiscard]] wxButton* GetNextButton() const { return m_next; }
    [[nodiscard]] wxButton* GetFinishButton() const { return m_finish; }

    /// Back, Next and Finish as their buttons run them.
    virtual void OnBack() { GoBack(1); }
    virtual void OnNext() { GoNext(1); }
    virtual void OnFinish() = 0;

protected:
    void AddPage(CWizardPageDlg* page);
    void ShowFirstPage();
    /// The shared parts of Back and Next: the page width steps away is shown, the buttons and
    /// the caption follow.
    void GoBack(int width);
    void GoNext(int width);
    /// The caption for the page at index.
    virtual void UpdateCaption(int index) = 0;
    /// Ends the modal run with code (or hides the wizard with it when it does not run modally).
    void EndWizard(int code);

private:
    void ShowPage(int index);
    /// Back, Next and Finish as the steps allow, and the default button as the page shown asks.
    void UpdateButtons();
    /// Gives the keys to the start control of the page shown: the page's own, else Finish on
    /// the last page, else Next.
    void FocusPageStart();

    WizardSteps m_steps;
    std::vector<CWizardPageDlg*> m_pages;
    wxBoxSizer* m_pageArea = nullptr;
    wxButton* m_back = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_finish = nullptr;
};

/// A digit edit with an up-down control beside it that sets its number within lowest..highest;
/// at most maxLength characters can be typed. Added to sizer.
CNumberEdit* AddSpinNumberEdit(wxWindow* parent, wxSizer* sizer, int editId, int spinId, int lowest,
                               int highest, int maxLength, wxSpinButton** spin = nullptr);

/// The number an edit holds (0 for an empty or unreadable edit).
[[nodiscard]] int EditNumber(const wxWindow* edit);

}  // namespace kx
