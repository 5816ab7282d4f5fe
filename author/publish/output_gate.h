// The steps every output of the material takes before it writes: the SCORM questions of a Web
// output, then the pre-checks, the output checks and the summary.
#pragma once

namespace kx {

class CKXAuthorDoc;

/// The SCORM questions of a Web output (locally or by FTP): with the SCORM functions on, the
/// score-total and answer-detail questions; with them off, whether to go on without them.
/// False when the author stopped.
[[nodiscard]] bool ConfirmScormOutput(CKXAuthorDoc& doc);

/// The gate of a Web, FTP or P2P output: the question for a material without questions, the
/// old-document and captured-picture warnings, the output checks (their errors shown in the
/// Error Report window) and the summary of kind 1 (Web, FTP) or 2 (P2P, with bP2P). True when
/// the output may be written; a false has already told the author why.
[[nodiscard]] bool PassesOutputGate(CKXAuthorDoc& doc, bool bP2P);

}  // namespace kx
