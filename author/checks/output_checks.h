// The gate every output command (Web page, P2P material, FTP, batch, database) runs before it
// writes anything.
#pragma once

namespace kx {

class CKXAuthorDoc;

/// Runs the document's output checks (CKXAuthorDoc::CheckAllItems: the error list is refilled
/// and the main window shows it) and answers true, go on, only when no line was added. A stop
/// needs no message of the caller's own: the Error Report window tells the author.
[[nodiscard]] bool PassesOutputChecks(CKXAuthorDoc& doc, bool bP2P, bool bDb);

}  // namespace kx
