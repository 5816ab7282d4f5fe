// The new and open steps of the one document, as the shell runs them at start-up and for the
// new and open commands.
#pragma once

#include <string>
#include <string_view>

namespace kx {

class CKXAuthorDoc;

/// Empties the document and builds a new material in it: the new-document wizard's outline
/// when one is pending, else the empty material. The document then has no path and is not
/// modified. False when the material could not be built.
bool NewDocument(CKXAuthorDoc& doc);

/// Reads the document file at path (absolute CP932 path text) into the document. On success the
/// document takes the path, is not modified and the path heads the recent-file list; on failure
/// the reader's message is shown and the answer is false.
bool OpenDocument(CKXAuthorDoc& doc, const std::string& path);

/// The title of the document for captions: its file name, or "無題" before it has a file.
[[nodiscard]] std::string DocumentTitle(const CKXAuthorDoc& doc);

}  // namespace kx
