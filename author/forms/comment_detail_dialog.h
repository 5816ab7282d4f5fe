// The dialog "コメントの詳細設定": the strings of one candidate's comment elements (a text's
// text, an image's file, a link's text and target). Every change is stored in the answer record
// at once; the comment settings compose the comment after OK and undo everything on Cancel.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxButton;
class wxListBox;
class wxTextCtrl;

namespace kx {

class CKXAuthorDoc;

class CCommentDetailDlg : public wxDialog {
public:
    static constexpr int IDC_IMAGE_FILE = 1028;
    static constexpr int IDC_BROWSE = 1029;
    static constexpr int IDC_LINK_NAME = 1044;
    static constexpr int IDC_LINK_URL = 1045;
    static constexpr int IDC_ELEMENTS = 1148;
    static constexpr int IDC_TEXT = 1348;
    static constexpr int PATH_CHARS = 260;

    /// names: the row's element names (CP932) in order, at least one.
    CCommentDetailDlg(CKXAuthorDoc& doc, int row, std::vector<std::string> names, wxWindow* parent);

    [[nodiscard]] wxListBox* Elements() const { return m_elements; }
    [[nodiscard]] wxTextCtrl* TextEdit() const { return m_text; }
    [[nodiscard]] wxTextCtrl* ImageEdit() const { return m_image; }
    [[nodiscard]] wxTextCtrl* LinkNameEdit() const { return m_linkName; }
    [[nodiscard]] wxTextCtrl* LinkUrlEdit() const { return m_linkUrl; }
    [[nodiscard]] wxButton* BrowseButton() const { return m_browse; }

    /// Files dropped on the dialog: the last one becomes the selected image element's file.
    /// Whether it was taken (no other element takes a file, nor a path code page 932 cannot hold).
    bool DropFiles(const wxArrayString& paths);

private:
    /// Another element shown, unless the image element's path is refused (TakeImagePath).
    void OnSelChangeElements();
    /// The image element shown: its path, typed, pasted or dropped, is refused with the message
    /// that names its characters when code page 932 cannot hold it exactly, the keys going back
    /// to its box. Whether the dialog may go on (to OK, to another element).
    bool TakeImagePath();
    void EnableElementControls(int kind);
    void LoadElement(int kind);
    void StoreElement(int kind, const std::string& first, const std::string& second);
    /// The image file typed, dropped or chosen: stored, unless its picture does not fit the
    /// bounds of our picture reader; it is then refused with its message and the edit shows the
    /// element's file again. A path code page 932 cannot hold exactly is not stored.
    void OnChangeImage();
    [[nodiscard]] int SelectedKind() const;
    [[nodiscard]] std::string ReadSlot(int kind, bool second) const;
    void OnDoubleClick();
    void OnBrowse();

    CKXAuthorDoc* m_pDoc;
    int m_nRow;
    std::vector<std::string> m_names;
    int m_bLoading = 0;
    /// The element whose strings the boxes show (the list's selection but while it is refused).
    int m_nShownElement = -1;
    /// The author types into the picture box, which has kept the keyboard focus since the first
    /// letter; the element's picture before that letter.
    bool m_bTypingImage = false;
    std::string m_strImageBeforeTyping;
    wxListBox* m_elements = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxTextCtrl* m_image = nullptr;
    wxTextCtrl* m_linkName = nullptr;
    wxTextCtrl* m_linkUrl = nullptr;
    wxButton* m_browse = nullptr;
    std::vector<wxWindow*> m_textControls, m_imageControls, m_linkControls;

    /// The folder the image browse starts in, kept for the program run.
    static std::string s_strImageFolder;
};

}  // namespace kx
