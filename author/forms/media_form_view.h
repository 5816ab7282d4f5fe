// The base of the figure, movie and sound forms: the file edit of a sized medium with its browse
// button, the "ファイルはローカルに存在(&L)" box and the size group, with the rules they share.
#pragma once

#include <cstdint>
#include <string>

#include "document/media_records.h"
#include "forms/chase_focus_form_view.h"
#include "forms/media_size_rules.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxSpinButton;
class wxStaticBox;
class wxStaticBoxSizer;

namespace kx {

class CNumberEdit;

/// A media form: the sized file (the figure, the movie, the sound's picture), its natural size
/// read from the file whenever a rule needs it, and the display size in pixels or percent with
/// the aspect kept. A form made without a file edit (the control) gives its natural size itself. A path that does not fit is cut with the author told; a percentage that
/// would pass 9999 pixels is refused with its message and the old value put back; a file whose
/// size cannot be read leaves the size box disabled.
class CMediaFormView : public CChaseFocusFormView {
public:
    static constexpr int IDC_FILE_IS_LOCAL = 1065;
    static constexpr int IDC_SIZE_GIVEN = 1020;
    static constexpr int IDC_KEEP_ASPECT = 1023;
    static constexpr int IDC_UNIT_PIXELS = 1177;
    static constexpr int IDC_UNIT_PERCENT = 1178;
    static constexpr int IDC_WIDTH_PX = 1045;
    static constexpr int IDC_WIDTH_PX_SPIN = 1046;
    static constexpr int IDC_HEIGHT_PX = 1021;
    static constexpr int IDC_HEIGHT_PX_SPIN = 1022;
    static constexpr int IDC_WIDTH_PERCENT = 1048;
    static constexpr int IDC_WIDTH_PERCENT_SPIN = 1049;
    static constexpr int IDC_HEIGHT_PERCENT = 1024;
    static constexpr int IDC_HEIGHT_PERCENT_SPIN = 1025;
    static constexpr int IDC_SIZE_FRAME = 1395;
    static constexpr int IDC_WIDTH_LABEL = 1388;
    static constexpr int IDC_HEIGHT_LABEL = 1396;

    [[nodiscard]] wxTextCtrl* FileEdit() const { return m_file; }
    [[nodiscard]] wxButton* BrowseButton() const { return m_browse; }
    [[nodiscard]] wxCheckBox* LocalCheck() const { return m_local; }
    [[nodiscard]] wxCheckBox* SizeGivenCheck() const { return m_sizeGiven; }
    [[nodiscard]] wxCheckBox* KeepAspectCheck() const { return m_keepAspect; }
    [[nodiscard]] wxRadioButton* PixelsRadio() const { return m_pixels; }
    [[nodiscard]] wxRadioButton* PercentRadio() const { return m_percent; }
    [[nodiscard]] CNumberEdit* WidthPxEdit() const { return m_widthPx; }
    [[nodiscard]] CNumberEdit* HeightPxEdit() const { return m_heightPx; }
    [[nodiscard]] CNumberEdit* WidthPercentEdit() const { return m_widthPercent; }
    [[nodiscard]] CNumberEdit* HeightPercentEdit() const { return m_heightPercent; }

    /// A file chosen in the browse dialog of the sized file: its folder is where the dialog
    /// opens next time, its path goes into the file edit (whose change handler stores it).
    void TakeChosenFile(const std::string& path);

    /// The natural size of a file; (-1, -1) when it cannot be read.
    [[nodiscard]] static PixelSize GetMediaSize(const std::string& path);

protected:
    /// Makes the file edit (fileEditId) with its browse button (browseId, browseLabel), the
    /// local box and the size group; the form places them with the Make... functions below.
    /// fileEditId 0 makes no file edit and no browse button.
    CMediaFormView(wxWindow* parent, int dialogId, CKXAuthorDoc& doc, int kind, int fileEditId, int browseId,
                   const wxString& browseLabel, const char8_t* fileHint, const MediaBrowseSpec& browse,
                   std::string& browseFolder);

    /// The file edit and its browse button in one row.
    wxSizer* FileRow();
    /// The size group's controls (boxes, unit radios, the two rows of edits with spins).
    wxSizer* SizeGroupControls();
    /// A group box with an id of its own, so the form can hide it.
    wxStaticBoxSizer* MakeIdGroup(int id, const wxString& label);

    // The sized file's fields in the form's record.
    [[nodiscard]] virtual std::string SizedFilePath() const = 0;
    [[nodiscard]] virtual MediaSize GetSizeFields() const = 0;
    /// Gets the record, sets its size fields and stores it.
    virtual void StoreSizeFields(const MediaSize& size) = 0;
    virtual void StoreSizedFilePath(const std::string& path) = 0;
    virtual void StoreFileIsLocal(std::int32_t local) = 0;
    /// The record's image effect from the format state; false for a record without one.
    virtual bool StoreImageEffect() { return false; }
    /// False while the page does not show the sized file (a sound that shows something else).
    [[nodiscard]] virtual bool SizedFileShown() const { return true; }
    /// Whether the sized file is a picture, which must fit the bounds of our picture reader
    /// (CMediaSizeProbe::PictureFits): one that does not is refused with its message.
    [[nodiscard]] virtual bool SizedFileIsPicture() const { return false; }
    /// A file dropped on the form: into the file edit, whatever its kind.
    virtual void OnFormFileDropped();
    /// The base of the percentages: the sized file's size; (-1, -1) when it cannot be read.
    [[nodiscard]] virtual PixelSize NaturalSize() const;
    /// Which size controls the enabling rule opens.
    [[nodiscard]] virtual SizeControlsEnabling SizeEnabling() const;
    /// "サイズを指定する(&S)" was cleared: the natural size comes back (when there is a file).
    virtual void OnSizeCleared();

    /// Fills the file edit, the local box and the size group from the record's fields.
    void FillFileAndSize(const std::string& path, std::int32_t fileIsLocal, const MediaSize& size);
    /// The image effect of the record into the format state (sent with the alignment).
    void PushImageEffect(std::int32_t imageEffect);

    /// The enabling rule of the size group.
    virtual void EnableSizeControls();
    /// Recomputes the fields that depend on edited and shows them.
    void SyncSizeFields(SizeField edited);
    /// The natural size in pixels at 100 % into the edits and the record; false when unknown.
    bool ResetSizeToNatural(const std::string& path);
    bool ResetSizeToNatural(PixelSize natural);
    /// The file's name as the edit's tooltip when it exists, else the hint.
    void UpdateFileToolTip(wxTextCtrl& edit, const std::string& path, const char8_t* hint);
    /// The file dialog of spec opening in folder (the form's first folder when it is empty);
    /// true with the chosen path.
    bool BrowseForFile(const MediaBrowseSpec& spec, std::string& folder, const wxString& current,
                       std::string& chosen);
    /// The control id gets value back and the focus (after a refused value).
    void ResetEditNumber(int id, std::int32_t value);
    /// Writes a number into an edit without running its handler.
    void PutNumber(wxTextCtrl& edit, std::int32_t value);

    wxTextCtrl* m_file = nullptr;
    wxButton* m_browse = nullptr;
    wxCheckBox* m_local = nullptr;

private:
    void OnChangeFilePath(wxCommandEvent& event);
    /// A picture typed into the file box that is refused: the file and size the record had when
    /// the author began typing come back whole, in the record and in the box (each letter typed
    /// before was taken as it came).
    void PutBackFileBeforeTyping();
    void OnBrowse(wxCommandEvent& event);
    void OnFileIsLocal(wxCommandEvent& event);
    void OnSizeGiven(wxCommandEvent& event);
    void OnKeepAspect(wxCommandEvent& event);
    void OnUnit(std::int32_t unit);
    void OnChangePixels(SizeField field, wxTextCtrl& edit);
    void OnChangePercent(SizeField field, wxTextCtrl& edit);
    void OnImageEffectChanged(wxCommandEvent& event);
    CNumberEdit* MakeSizeEdit(int id, int spinId, wxSpinButton*& spin);

    const char8_t* m_fileHint;
    /// The author types into the file box, which has kept the keyboard focus since the first
    /// letter; the file and size of the record before that letter.
    bool m_bTyping = false;
    std::string m_strFileBeforeTyping;
    MediaSize m_sizeBeforeTyping{};
    const MediaBrowseSpec& m_browseSpec;
    std::string& m_browseFolder;
    wxCheckBox* m_sizeGiven = nullptr;
    wxCheckBox* m_keepAspect = nullptr;
    wxRadioButton* m_pixels = nullptr;
    wxRadioButton* m_percent = nullptr;
    CNumberEdit* m_widthPx = nullptr;
    CNumberEdit* m_heightPx = nullptr;
    CNumberEdit* m_widthPercent = nullptr;
    CNumberEdit* m_heightPercent = nullptr;
    wxSpinButton* m_widthPxSpin = nullptr;
    wxSpinButton* m_heightPxSpin = nullptr;
    wxSpinButton* m_widthPercentSpin = nullptr;
    wxSpinButton* m_heightPercentSpin = nullptr;
};

}  // namespace kx
