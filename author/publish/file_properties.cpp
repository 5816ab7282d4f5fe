/*
 * Turns a document's item counts into display lines, supplies the default texts, and writes edited
 * texts back into the document, notifying the main frame.
 */
#include "publish/file_properties.h"

#include <cstdio>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"

namespace kx {

std::array<std::string, FILE_PROPERTIES_COUNT_LINES> ItemCountLines(const CKXAuthorDoc& doc) {
    std::array<std::string, FILE_PROPERTIES_COUNT_LINES> lines;
    for (int kind = 0; kind < FILE_PROPERTIES_COUNT_LINES; ++kind) {
        lines[static_cast<std::size_t>(kind)] = ITEM_KIND_NAMES[kind] + ": " + std::to_string(doc.CountItemsOfKind(kind));
    }
    return lines;
}

const std::string& DefaultMaterialText(int index) {
    // Built on the first call and kept, so the returned reference stays valid; at() throws for an
    // index out of range.
    static const std::array<std::string, CKXAuthorDoc::MATERIAL_STRING_COUNT> defaults =
        CKXAuthorDoc::DefaultMaterialStrings();
    return defaults.at(static_cast<std::size_t>(index));
}

void StoreMaterialTexts(CKXAuthorDoc& doc, const MaterialTexts& texts) {
    bool changed = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Compared before the overwrite below, after which both sides would be equal.
        changed = changed || doc.m_materialStrings[i] != texts[i];
        doc.m_materialStrings[i] = texts[i];
    }
    // Sent after the loop, so a handler finds all the new texts in place.
    doc.m_pApp->Host().SendToFrame(WM_COMMAND, ID_KX_RESELECT_ITEM, 0);
    // OK on the texts as they were changes nothing.
    if (changed) doc.SetModifiedFlag(true);
}

}  // namespace kx
