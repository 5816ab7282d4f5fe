// The cloze wizard "穴埋め問題ウィザード": its frame and its text page, and the command that runs
// it and builds the questions.
#pragma once

#include <filesystem>
#include <string>

#include "questions/wizard_page_dlg.h"

class wxButton;
class wxTextCtrl;

namespace kx {

class CKXAuthorApp;
class CClozeItemPage;
class CClozeAnswerPage;

/// Page 2: the running text, typed, read from a text file (the browse button or a dropped file)
/// and cut to 65,535 bytes with a message. Every change goes into the application's cloze text.
class CClozeTextPage : public CWizardPageDlg {
public:
    CClozeTextPage(wxWindow* frame, CKXAuthorApp& app);

    /// The text box: the author types or pastes the text there.
    [[nodiscard]] wxWindow* StartControl() const override;
    void OnBrowse();
    void OnDropFiles(const std::vector<std::filesystem::path>& files);
    void OnTextChanged();
    /// Reads path (a beep when nothing was read) and shows its text.
    void TakeTextFile(const std::filesystem::path& path);
    /// The text (CP932) into the edit and the application, cut with a message when too long.
    void SetText(std::string text);

    [[nodiscard]] wxTextCtrl* GetTextEdit() const { return m_editText; }
    [[nodiscard]] wxButton* GetBrowseButton() const { return m_browse; }

private:
    CKXAuthorApp* m_pApp;
    wxTextCtrl* m_editText = nullptr;
    wxButton* m_browse = nullptr;
};

/// The five pages that turn a text into cloze questions: introduction, text, blanks and answer
/// form, candidates (combo boxes only; skipped both ways with free input) and completion. The
/// wizard's data (the application's cloze members) are emptied when it is made and kept after
/// it closes. Back is refused on the blanks page while blanks exist, Next refused without text
/// or without blanks; Finish puts the blanks in text order and ends with wxID_OK.
class CClozeWizardDlg : public CWizardFrameDlg {
public:
    CClozeWizardDlg(CKXAuthorApp& app, wxWindow* parent);

    void OnBack() override;
    void OnNext() override;
    void OnFinish() override;

    [[nodiscard]] CClozeTextPage* GetTextPage() const { return m_textPage; }
    [[nodiscard]] CClozeItemPage* GetItemPage() const { return m_itemPage; }
    [[nodiscard]] CClozeAnswerPage* GetAnswerPage() const { return m_answerPage; }

protected:
    void UpdateCaption(int index) override;

private:
    CKXAuthorApp* m_pApp;
    CClozeTextPage* m_textPage = nullptr;
    CClozeItemPage* m_itemPage = nullptr;
    CClozeAnswerPage* m_answerPage = nullptr;
};

}  // namespace kx
