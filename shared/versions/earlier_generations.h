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

struct GenerationLayout;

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
/// The record readers of versions 212 to 251, on which the older generations build.
const GenerationLayout& Layout212();

// Version 211: as 212 to 251, the Root also without the creation time. Version 210: the Root
// also without the next material and the material id. Versions 205 to 209 as 210; the parts
// files of every version below 252 are read as theirs. None of them merges a database page.
void LoadVersion211(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument211(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);
void LoadVersion210(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument210(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);
void LoadVersion205(CKXAuthorDoc& doc, Archive& ar);
void ReadDocument205(CKXAuthorDoc& doc, Archive& ar, bool bParts, bool bMerge, int nQuestionId);
/// The record readers of versions 205 to 210.
const GenerationLayout& Layout205();

// The generations read in one operation, whole documents only.
// Version 204: as 205, the Answer with the first order alone, Control values flagged as files
// kept as stored.
void LoadVersion204(CKXAuthorDoc& doc, Archive& ar);
/// The record readers of version 204.
const GenerationLayout& Layout204();
// Versions 200 to 203: as 204, the Animation without its control panel, four material strings.
void LoadVersion200(CKXAuthorDoc& doc, Archive& ar);
// Versions 107 to 199: old item kind codes, no Html, Link and Control sections, most records
// without their formatting, three material strings.
void LoadVersion107(CKXAuthorDoc& doc, Archive& ar);

}  // namespace kx
