// The texts of the summary that the author confirms before an output.
#pragma once

#include <string>
#include <vector>

#include "publish/output_dialogs.h"

namespace kx {

class CKXAuthorDoc;

/// The summary of the open material for an output of kind 1 (Web, FTP), 2 (P2P) or 3 (DB):
/// the material text (name, counts, scores, time limit, SCORM form, browser or database
/// engine) and the settings text (displays, repeat control, colours, button captions), one
/// "\r\n"-ended line each.
[[nodiscard]] OutputConfirmation MakeMaterialSummary(CKXAuthorDoc& doc, int kind);

/// The summary of a batch of mode 0 (FTP), 1 (local Web) or 2 (P2P): one line per output path,
/// shortened against the mode's base (the FTP site, My Documents, the P2P default folder), and
/// the settings text.
[[nodiscard]] OutputConfirmation MakeBatchSummary(CKXAuthorDoc& doc, int mode,
                                                  const std::vector<std::string>& outputs);

}  // namespace kx
