// The entry points of every reader generation of earlier document versions, one family per
// source file (version_NNN_reader.cpp), each named after the first version it serves. The
// table in earlier_generations.cpp lists them by version range.
//
// A further generation adds its file, its declarations below and its row in that table. One
// whose body has the shared order (generation_body.h: the generations from 205 on) names the
// record readers in which it differs from a layout of the document file in a GenerationLayout
// and defines its two entry points with KX_EARLIER_GENERATION; one read in a single operation
// defines its load operation alone and leaves the row's body reader null.
#pragma once

#include "archive/archive.h"
#include "document/kx_author_doc.h"

namespace kx {

// Versions 305 to 309: the Root record without the browser, the Link without its window flag.
void LoadVersion305(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument305(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);

// Versions 302 to 304: as 305, and the Root also without auto completion and the name prefix.
void LoadVersion302(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument302(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);

// Versions 300 and 301: as 302, and the Root also without the rerun setting.
void LoadVersion300(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument300(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);

// Version 252: as 253, the Answer without its first match option.
void LoadVersion252(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument252(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);

// Versions 212 to 251: as 252, the Root without the repeat control, Comment and Sentence
// without vertical writing, the Answer with one comment text per candidate.
void LoadVersion212(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument212(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);

}  // namespace kx
