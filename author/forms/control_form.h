// The property form of an embedded control: the control, its parameters and its size.
#pragma once

#include <string>
#include <vector>

#include "document/media_records.h"
#include "forms/media_form_view.h"

class wxChoice;

namespace kx {

class CNotifyCheckListBox;

/// The control form (dialog 203). The author picks one of the offered controls (1200), runs the
/// property initialisation (1039), which shows the control's parameters on an editable grid and
/// takes them over with the control's natural size (the choice is fixed from then on), changes
/// values of selected parameters (1040, a double click), marks the parameters whose value names a
/// source file (the check marks of list 1236; a dropped file goes into the marked, selected
/// ones), and sets the local box and the size group of the media forms, with the natural size
/// from the record. Each entry of the combo keeps its control's class id: a choice never takes
/// another control, whatever happened to the application's list since the form was filled.
class CControlForm : public CMediaFormView {
public:
    static constexpr int IDD = 203;
    static constexpr int IDC_CONTROL = 1200;
    static constexpr int IDC_INIT_PROPERTIES = 1039;
    static constexpr int IDC_PARAMETERS = 1236;
    static constexpr int IDC_CHANGE_PARAMETER = 1040;

    CControlForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] wxChoice* ControlChoice() const { return m_control; }
    [[nodiscard]] wxButton* InitPropertiesButton() const { return m_initProperties; }
    [[nodiscard]] CNotifyCheckListBox* ParameterList() const { return m_listParams; }
    [[nodiscard]] wxButton* ChangeParameterButton() const { return m_changeParameter; }

private:
    /// The offered controls into the combo, the record's control selected; false when the
    /// record's class id is not among them.
    bool FillControlCombo(const ControlRecord& record);
    void FillParameterList(const ControlRecord& record);
    /// Entry i gets text, keeping its check mark and taking selected.
    void ReplaceParameterEntry(int i, const std::string& text, bool selected);
    [[nodiscard]] std::vector<int> SelectedParameters() const;

    void OnSelChangeControl(wxCommandEvent& event);
    void OnInitProperties(wxCommandEvent& event);
    void OnSelChangeParams();
    void OnChangeParameter();
    void OnCheckListChanged();
    void OnFormFileDropped() override;

    [[nodiscard]] ControlRecord GetRecord() const;
    void StoreRecord(const ControlRecord& record);
    [[nodiscard]] std::string SizedFilePath() const override { return {}; }
    [[nodiscard]] MediaSize GetSizeFields() const override;
    void StoreSizeFields(const MediaSize& size) override;
    void StoreSizedFilePath(const std::string&) override {}
    void StoreFileIsLocal(std::int32_t local) override;
    [[nodiscard]] PixelSize NaturalSize() const override;
    [[nodiscard]] SizeControlsEnabling SizeEnabling() const override;
    void OnSizeCleared() override;
    bool StoreFormatChange(FormatChange change) override;

    wxChoice* m_control = nullptr;
    wxButton* m_initProperties = nullptr;
    CNotifyCheckListBox* m_listParams = nullptr;
    wxButton* m_changeParameter = nullptr;
    /// The class id of each combo entry, in the combo's order.
    std::vector<ControlClassId> m_comboIds;
    /// The longest entry text put into the list since the form was filled.
    std::string m_strLongestParam;
};

}  // namespace kx
