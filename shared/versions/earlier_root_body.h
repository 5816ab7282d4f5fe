// The Root record of the earlier generations that store it otherwise than version 253: the
// values of version 310 from the title style on, without the browser, with some groups of later
// values absent.
#pragma once

#include "archive/archive.h"
#include "document/kx_author_doc.h"

namespace kx {

/// Which of the later Root values a generation stores.
struct EarlierRootLayout {
    bool projectType;     ///< the project type, after the SCORM switch
    bool rerun;           ///< the rerun setting, after the creation time
    bool namePrefix;      ///< auto completion off, the user name prefix switch and the prefix
    bool repeatControl;   ///< what a learner below border score 1 must do
    bool answerDisplays;  ///< the four answer display settings
    // Values that only the oldest versions lack.
    bool titleSizeAndAlign = true;  ///< the title's font size and alignment
    bool nextMaterial = true;       ///< the next material with its switch, and the material id
    bool creationTime = true;       ///< the creation time, after the material id
};

/// Reads count Root bodies in layout and appends each (AppendRootRecord gives an empty material
/// id the next content id and a zero creation time the current time) unless bDrop. Values the
/// layout lacks: the browser Internet Explorer, the first project type, no rerun, auto
/// completion on, no name prefix, no repeat control, the first font size and alignment, no next
/// material, no material id and no creation time (so the append gives new ones); the answer
/// displays stay 0 for the caller to set. The background image and the next material are resolved against the file's folder.
void ReadEarlierRootRecords(CKXAuthorDoc& doc, Archive& ar, unsigned count, bool bDrop,
                            const EarlierRootLayout& layout);

/// The Root reader of a generation whose Root records have layout Layout.
template <const EarlierRootLayout& Layout>
void ReadEarlierRootRecordsIn(CKXAuthorDoc& doc, Archive& ar, unsigned count, bool bDrop) {
    ReadEarlierRootRecords(doc, ar, count, bDrop, Layout);
}

}  // namespace kx
