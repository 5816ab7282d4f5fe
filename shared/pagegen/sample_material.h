// The small sample material of the golden-page tests and the browser check.
#pragma once

#include "document/kx_author_doc.h"

namespace kx {

/// The sample material's items that the tests select.
struct SampleMaterial {
    ItemPosition root;
    ItemPosition question1;
    ItemPosition sentence1;  ///< the question text of question 1
};

/// Appends to an empty document a material with a unit, two questions, an explanation,
/// question texts (one vertical), a hint, line breaks and a rule, all in Japanese, with its
/// settings fixed (time limit 1:30:05, border scores 60 and 40, right/wrong marks and results
/// shown) so that its
/// pages never change. Records not set here take the defaults of the application's format
/// state.
SampleMaterial BuildSampleMaterial(CKXAuthorDoc& doc);

}  // namespace kx
