// The layout of the LOM dialog's pages: each page is a column of group boxes (one per LOM
// element, captioned with its number and name) holding labelled controls, built from a table.
#pragma once

#include <wx/arrstr.h>
#include <wx/scrolwin.h>

#include <vector>

#include "lom_vocabularies.h"

namespace kx::lomform {

enum class LomControlKind { Edit, MultiLineEdit, Choice };

/// One control of a group: its identifier on the page, the label beside it (may be empty) and,
/// for a drop-down list, its entries.
struct LomControlSpec {
    int id;
    const char8_t* label;
    LomControlKind kind;
    wxArrayString choices{};
    bool expand = true;  ///< as wide as the group (index selectors are not)
};

/// One LOM element's group box.
struct LomGroupSpec {
    const char8_t* caption;
    std::vector<LomControlSpec> controls;
};

[[nodiscard]] LomControlSpec Edit(int id, const char8_t* label = u8"");
[[nodiscard]] LomControlSpec MultiLineEdit(int id, const char8_t* label = u8"");
/// An index selector: "1" to "count" ("1*" first when starred).
[[nodiscard]] LomControlSpec Index(int id, int count, bool starred = false, const char8_t* label = u8"");
/// A vocabulary list: "--- 未選択 ---" and the vocabulary's labels.
[[nodiscard]] LomControlSpec Vocabulary(int id, const LomVocabulary& vocabulary, const char8_t* label = u8"");
/// A list of the given entries, "--- 未選択 ---" first.
[[nodiscard]] LomControlSpec Choice(int id, const std::vector<const char8_t*>& entries,
                                    const char8_t* label = u8"");

/// A page of the LOM sheet laid out from its groups; its controls are found by identifier.
class CLomPage : public wxScrolledWindow {
public:
    CLomPage(wxWindow* parent, const std::vector<LomGroupSpec>& groups);

protected:
    /// The edit or list with that identifier on this page (null when there is none).
    [[nodiscard]] wxWindow* Control(int id) const;
    void SetText(int id, const wxString& text) const;
    void Select(int id, int entry) const;
    [[nodiscard]] int Selection(int id) const;
};

/// A text of the record (code page 932, at most size bytes, NUL-terminated within) for a window.
[[nodiscard]] wxString FieldText(const char* field, std::size_t size);
template <std::size_t N>
[[nodiscard]] wxString FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

}  // namespace kx::lomform
