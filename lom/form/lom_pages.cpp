/*
 * Lays out the General and Life Cycle pages and fills them from the lent record. Each constructor
 * builds the controls, puts the lists on their first entry and then shows entry 0 of its binder,
 * if there is one. Later choices in an index selector make the handlers fetch that entry again and
 * replace the texts that depend on the index. Data flows only from the record to the controls, so
 * the stored indexes keep their values.
 */
#include "lom_pages.h"

#include <wx/choice.h>

#include <cstring>
#include <string_view>

namespace kx::lomform {
namespace {

// These counts set both the length of the selectors and the limit applied by Slot, so they must
// not exceed the array sizes in the record.
constexpr int REPEATED_GENERAL = 10;
constexpr int CONTRIBUTIONS = 30;
constexpr int ENTITIES = 40;

/// An index taken from the record: outside 0 ... count - 1 it shows the first value.
int Slot(int index, int count) { return index >= 0 && index < count ? index : 0; }

template <std::size_t N>
int VocabularyEntry(const LomVocabulary& vocabulary, const char (&field)[N]) {
    // The search for the terminator is limited to the field's N bytes. The result is used directly
    // as a list position.
    return LomVocabularyEntry(vocabulary, std::string_view(field, strnlen(field, N)));
}

// An edit without a label right after an index selector is placed in the same row, so the order
// within each group matters.
std::vector<LomGroupSpec> GeneralGroups() {
    return {
        {u8"1.2. タイトル*", {Edit(IDC_GENERAL_TITLE)}},
        {u8"1.3. カタログ エントリ",
         {Index(IDC_GENERAL_CATALOG_INDEX, REPEATED_GENERAL), Edit(IDC_GENERAL_CATALOG, u8"1.3.1. カタログ"),
          Edit(IDC_GENERAL_ENTRY, u8"1.3.2. エントリ")}},
        {u8"1.4. 言語", {Index(IDC_GENERAL_LANGUAGE_INDEX, REPEATED_GENERAL), Edit(IDC_GENERAL_LANGUAGE)}},
        {u8"1.5. 内容説明",
         {Index(IDC_GENERAL_DESCRIPTION_INDEX, REPEATED_GENERAL, true), MultiLineEdit(IDC_GENERAL_DESCRIPTION)}},
        {u8"1.6. キーワード", {Index(IDC_GENERAL_KEYWORD_INDEX, REPEATED_GENERAL), Edit(IDC_GENERAL_KEYWORD)}},
        {u8"1.7. 対象範囲", {Index(IDC_GENERAL_COVERAGE_INDEX, REPEATED_GENERAL), Edit(IDC_GENERAL_COVERAGE)}},
        {u8"1.8. 基本構造", {Vocabulary(IDC_GENERAL_STRUCTURE, LomStructureVocabulary())}},
        {u8"1.9. アグリケーション レベル", {Vocabulary(IDC_GENERAL_AGGREGATION_LEVEL, LomAggregationLevelVocabulary())}},
    };
}

std::vector<LomGroupSpec> LifeCycleGroups() {
    return {
        {u8"2.1. バージョン", {Edit(IDC_LIFECYCLE_VERSION)}},
        {u8"2.2. 状態", {Vocabulary(IDC_LIFECYCLE_STATUS, LomStatusVocabulary())}},
        {u8"2.3. コントリビュート",
         {Index(IDC_LIFECYCLE_CONTRIBUTE_INDEX, CONTRIBUTIONS),
          Vocabulary(IDC_LIFECYCLE_ROLE, LomRoleVocabulary(), u8"2.3.1. 役割"),
          Index(IDC_LIFECYCLE_ENTITY_INDEX, ENTITIES, false, u8"2.3.2. 情報"), MultiLineEdit(IDC_LIFECYCLE_VCARD),
          Edit(IDC_LIFECYCLE_DATE, u8"2.3.3. 日付")}},
    };
}

}  // namespace

CGeneralPage::CGeneralPage(wxWindow* parent, CGeneralData* data) : CLomPage(parent, GeneralGroups()), m_pData(data) {
    for (int id : {IDC_GENERAL_CATALOG_INDEX, IDC_GENERAL_LANGUAGE_INDEX, IDC_GENERAL_DESCRIPTION_INDEX,
                   IDC_GENERAL_KEYWORD_INDEX, IDC_GENERAL_COVERAGE_INDEX}) {
        // Bound on the page, not on the list: a choice event is a command event and travels up
        // from the control through its parents.
        Bind(wxEVT_CHOICE, &CGeneralPage::OnIndexChanged, this, id);
        Select(id, 0);
    }
    Select(IDC_GENERAL_STRUCTURE, 0);
    Select(IDC_GENERAL_AGGREGATION_LEVEL, 0);
    // Without a binder or an entry the page keeps the state set above: selectors at 1, lists
    // unselected and texts empty.
    if (const LomGeneral* g = m_pData != nullptr ? m_pData->EntryAt(0) : nullptr) ShowEntry(*g);
}

void CGeneralPage::ShowEntry(const LomGeneral& g) const {
    SetText(IDC_GENERAL_TITLE, FieldText(g.title));
    // The stored index may hold any number: 9 selects the tenth value, while 57 or -3 falls back
    // to slot 0. Catalog and entry are parallel arrays that share this one index.
    const int catalog = Slot(g.catalogIndex, REPEATED_GENERAL);
    Select(IDC_GENERAL_CATALOG_INDEX, catalog);
    SetText(IDC_GENERAL_CATALOG, FieldText(g.catalog[catalog]));
    SetText(IDC_GENERAL_ENTRY, FieldText(g.entry[catalog]));
    const int language = Slot(g.languageIndex, REPEATED_GENERAL);
    Select(IDC_GENERAL_LANGUAGE_INDEX, language);
    SetText(IDC_GENERAL_LANGUAGE, FieldText(g.language[language]));
    const int description = Slot(g.descriptionIndex, REPEATED_GENERAL);
    Select(IDC_GENERAL_DESCRIPTION_INDEX, description);
    SetText(IDC_GENERAL_DESCRIPTION, FieldText(g.description[description]));
    const int keyword = Slot(g.keywordIndex, REPEATED_GENERAL);
    Select(IDC_GENERAL_KEYWORD_INDEX, keyword);
    SetText(IDC_GENERAL_KEYWORD, FieldText(g.keyword[keyword]));
    const int coverage = Slot(g.coverageIndex, REPEATED_GENERAL);
    Select(IDC_GENERAL_COVERAGE_INDEX, coverage);
    SetText(IDC_GENERAL_COVERAGE, FieldText(g.coverage[coverage]));
    Select(IDC_GENERAL_STRUCTURE, VocabularyEntry(LomStructureVocabulary(), g.structure));
    Select(IDC_GENERAL_AGGREGATION_LEVEL, VocabularyEntry(LomAggregationLevelVocabulary(), g.aggregationLevel));
}

// One handler serves all five selectors and tells them apart by the event's id. Text typed into a
// value control is overwritten by the record's text as soon as its index changes.
void CGeneralPage::OnIndexChanged(wxCommandEvent& event) {
    const LomGeneral* g = m_pData != nullptr ? m_pData->EntryAt(0) : nullptr;
    if (g == nullptr) return;
    // A list with no selection reports wxNOT_FOUND, which is negative, so Slot turns it into 0.
    const int i = Slot(Selection(event.GetId()), REPEATED_GENERAL);
    switch (event.GetId()) {
    case IDC_GENERAL_CATALOG_INDEX:
        SetText(IDC_GENERAL_CATALOG, FieldText(g->catalog[i]));
        SetText(IDC_GENERAL_ENTRY, FieldText(g->entry[i]));
        break;
    case IDC_GENERAL_LANGUAGE_INDEX: SetText(IDC_GENERAL_LANGUAGE, FieldText(g->language[i])); break;
    case IDC_GENERAL_DESCRIPTION_INDEX: SetText(IDC_GENERAL_DESCRIPTION, FieldText(g->description[i])); break;
    case IDC_GENERAL_KEYWORD_INDEX: SetText(IDC_GENERAL_KEYWORD, FieldText(g->keyword[i])); break;
    case IDC_GENERAL_COVERAGE_INDEX: SetText(IDC_GENERAL_COVERAGE, FieldText(g->coverage[i])); break;
    default: break;
    }
}

CLifeCyclePage::CLifeCyclePage(wxWindow* parent, CLifeCycleData* data)
    : CLomPage(parent, LifeCycleGroups()), m_pData(data) {
    Bind(wxEVT_CHOICE, &CLifeCyclePage::OnContributionChanged, this, IDC_LIFECYCLE_CONTRIBUTE_INDEX);
    Bind(wxEVT_CHOICE, &CLifeCyclePage::OnEntityChanged, this, IDC_LIFECYCLE_ENTITY_INDEX);
    // Gives every list a defined entry even when there is no record to show.
    for (int id : {IDC_LIFECYCLE_STATUS, IDC_LIFECYCLE_CONTRIBUTE_INDEX, IDC_LIFECYCLE_ROLE, IDC_LIFECYCLE_ENTITY_INDEX}) {
        Select(id, 0);
    }
    if (const LomLifeCycle* l = m_pData != nullptr ? m_pData->EntryAt(0) : nullptr) ShowEntry(*l);
}

void CLifeCyclePage::ShowEntry(const LomLifeCycle& l) const {
    SetText(IDC_LIFECYCLE_VERSION, FieldText(l.version));
    Select(IDC_LIFECYCLE_STATUS, VocabularyEntry(LomStatusVocabulary(), l.status));
    // The first display honours the stored entity index; a later change of contribution starts
    // again at entity 0.
    ShowContribution(l, Slot(l.contributeIndex, CONTRIBUTIONS), Slot(l.entityIndex, ENTITIES));
}

// Both n and m must already be in range, as they index the arrays unchecked; the callers pass them
// through Slot or give 0. Role and date depend on the contribution alone, the vCard on both. With
// n = 1 and m = 0 the page shows role[1], vcard[1][0] and date[1].
void CLifeCyclePage::ShowContribution(const LomLifeCycle& l, int n, int m) const {
    Select(IDC_LIFECYCLE_CONTRIBUTE_INDEX, n);
    Select(IDC_LIFECYCLE_ROLE, VocabularyEntry(LomRoleVocabulary(), l.role[n]));
    Select(IDC_LIFECYCLE_ENTITY_INDEX, m);
    SetText(IDC_LIFECYCLE_VCARD, FieldText(l.vcard[n][m]));
    SetText(IDC_LIFECYCLE_DATE, FieldText(l.date[n]));
}

void CLifeCyclePage::OnContributionChanged(wxCommandEvent&) {
    const LomLifeCycle* l = m_pData != nullptr ? m_pData->EntryAt(0) : nullptr;
    if (l == nullptr) return;
    // Selecting entity 0 here also moves the entity selector, so it cannot keep a number that
    // belonged to the previous contribution.
    ShowContribution(*l, Slot(Selection(IDC_LIFECYCLE_CONTRIBUTE_INDEX), CONTRIBUTIONS), 0);
}

void CLifeCyclePage::OnEntityChanged(wxCommandEvent&) {
    const LomLifeCycle* l = m_pData != nullptr ? m_pData->EntryAt(0) : nullptr;
    if (l == nullptr) return;
    // The event concerns the entity list only, so the contribution is read from its own selector.
    // Role and date do not depend on the entity and are left alone.
    const int n = Slot(Selection(IDC_LIFECYCLE_CONTRIBUTE_INDEX), CONTRIBUTIONS);
    const int m = Slot(Selection(IDC_LIFECYCLE_ENTITY_INDEX), ENTITIES);
    SetText(IDC_LIFECYCLE_VCARD, FieldText(l->vcard[n][m]));
}

}  // namespace kx::lomform
