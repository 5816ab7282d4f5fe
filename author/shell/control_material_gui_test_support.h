// A material that opens on the form of an embedded control, and the two controls its form's
// drop-down list offers: for the tests of what the author's hand does to that form.
#pragma once

#include <filesystem>
#include <iterator>
#include <memory>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/form_gui_test_support.h"
#include "profile/profile.h"
#include "shell/shell_test_support.h"

namespace kx::testing {

/// Offers two controls in the control form's drop-down list (the player first) from the
/// program's catalogue in program and the author's settings.
inline void OfferTwoControls(const std::filesystem::path& program) {
    WritePlayerCatalogue(program, "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
                                  "param|URL|\n"
                                  "control|{D27CDB6E-AE6D-11CF-96B8-444553540000}|Flash|550|400\n"
                                  "param|Movie||file\n");
    const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
    profile->WriteInt("Enable Control", "Count", 2);
    profile->WriteString("Enable Control", "C1", "Flash");
}

/// Writes at path a material of a question, its answer and a player control, kept with the
/// control's item selected so that it opens on the control's form. Until its properties are
/// taken over (created 0) the form's drop-down list is enabled and its size is not; after
/// (created 1) the other way round.
inline void WriteControlMaterial(const std::filesystem::path& path, std::int32_t created) {
    WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_CONTROL, 2, ""}},
                           [created](CKXAuthorDoc& doc) {
                               MakePassingQuiz(doc);
                               ControlRecord control;
                               doc.GetControlRecord(0, control);
                               EXPECT_TRUE(MakePlayerControl(control));
                               for (std::int32_t& file : control.ParamIsFile) file = 0;  // no media to copy
                               control.Created = created;
                               control.Size = {1, 200, 100, 0, 0, 1, 0};
                               doc.SetControlRecord(0, control);
                               doc.m_posCurrentItem = ItemPosition(doc.m_items, std::prev(doc.m_items.end()));
                           });
}

}  // namespace kx::testing
