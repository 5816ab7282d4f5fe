// The material's own texts as the file properties edit them: the label prefixes of indents and
// questions, the captions of the page's buttons, and the counts of the items shown beside them.
#pragma once

#include <array>
#include <string>

namespace kx {

class CKXAuthorDoc;

/// The kinds counted: Root to Control (the inserted documents are not listed).
inline constexpr int FILE_PROPERTIES_COUNT_LINES = 15;
inline constexpr int MATERIAL_TEXT_COUNT = 6;

using MaterialTexts = std::array<std::string, MATERIAL_TEXT_COUNT>;

/// "%s: %d" with the kind's name and the number of its items, for the kinds Root to Control.
[[nodiscard]] std::array<std::string, FILE_PROPERTIES_COUNT_LINES> ItemCountLines(const CKXAuthorDoc& doc);

/// The default of text index (0 to 5) that its default button puts back.
[[nodiscard]] const std::string& DefaultMaterialText(int index);

/// The texts of an OK, as they are (empty ones too): stored in the document, the tree rebuilt
/// with the new prefixes (ID_KX_RESELECT_ITEM to the main window) and the document modified,
/// also when nothing changed.
void StoreMaterialTexts(CKXAuthorDoc& doc, const MaterialTexts& texts);

}  // namespace kx
