// The nine pages of the LOM dialog. General and Life Cycle show the lent record through their
// binders; the other seven show their elements and vocabularies without data.
#pragma once

#include "lom_data_binders.h"
#include "lom_page_layout.h"

namespace kx::lomform {

/// Control identifiers of the General page.
enum GeneralControl {
    IDC_GENERAL_TITLE = 4002,
    IDC_GENERAL_CATALOG_INDEX = 4003,
    IDC_GENERAL_CATALOG = 4004,
    IDC_GENERAL_ENTRY = 4005,
    IDC_GENERAL_LANGUAGE_INDEX = 4006,
    IDC_GENERAL_LANGUAGE = 4007,
    IDC_GENERAL_DESCRIPTION_INDEX = 4008,
    IDC_GENERAL_DESCRIPTION = 4009,
    IDC_GENERAL_KEYWORD = 4010,
    IDC_GENERAL_KEYWORD_INDEX = 4013,
    IDC_GENERAL_COVERAGE_INDEX = 4014,
    IDC_GENERAL_COVERAGE = 4015,
    IDC_GENERAL_STRUCTURE = 4018,
    IDC_GENERAL_AGGREGATION_LEVEL = 4019,
};

/// Control identifiers of the Life Cycle page.
enum LifeCycleControl {
    IDC_LIFECYCLE_VERSION = 4004,
    IDC_LIFECYCLE_STATUS = 4005,
    IDC_LIFECYCLE_CONTRIBUTE_INDEX = 4006,
    IDC_LIFECYCLE_ROLE = 4007,
    IDC_LIFECYCLE_VCARD = 4008,
    IDC_LIFECYCLE_DATE = 4009,
    IDC_LIFECYCLE_ENTITY_INDEX = 4010,
};

/// Page 1 "1. 一般*": the General entry of binder 0 (nothing shown without one).
class CGeneralPage : public CLomPage {
public:
    CGeneralPage(wxWindow* parent, CGeneralData* data);

private:
    void ShowEntry(const LomGeneral& g) const;
    void OnIndexChanged(wxCommandEvent& event);
    CGeneralData* m_pData;
};

/// Page 2 "2. ライフサイクル": the Life Cycle entry of binder 1 (nothing shown without one).
class CLifeCyclePage : public CLomPage {
public:
    CLifeCyclePage(wxWindow* parent, CLifeCycleData* data);

private:
    void ShowEntry(const LomLifeCycle& l) const;
    void ShowContribution(const LomLifeCycle& l, int n, int m) const;
    void OnContributionChanged(wxCommandEvent& event);
    void OnEntityChanged(wxCommandEvent& event);
    CLifeCycleData* m_pData;
};

/// The seven pages without data, in tab order from "3. メタメタデータ*" to "9. 分類体系".
[[nodiscard]] CLomPage* NewMetaMetadataPage(wxWindow* parent);
[[nodiscard]] CLomPage* NewTechnicalPage(wxWindow* parent);
[[nodiscard]] CLomPage* NewEducationalPage(wxWindow* parent);
[[nodiscard]] CLomPage* NewRightsPage(wxWindow* parent);
[[nodiscard]] CLomPage* NewRelationPage(wxWindow* parent);
[[nodiscard]] CLomPage* NewAnnotationPage(wxWindow* parent);
[[nodiscard]] CLomPage* NewClassificationPage(wxWindow* parent);

}  // namespace kx::lomform
