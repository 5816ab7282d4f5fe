/*
 * Builds the CSV text in memory and writes it through an Archive, turning an ArchiveError on the
 * way into a message and the result 0.
 */
#include "publish/structure_csv.h"

#include "archive/archive.h"
#include "document/document_host.h"
#include "path/path_codec.h"
#include "publish/publish_texts.h"

namespace kx {

int WriteStructureCsv(const CStructureInfo& info, std::string_view path, DocumentHost& host,
                      std::string_view shownPath) {
    try {
        const std::string text = StructureCsvText(info);
        Archive file = shownPath.empty() ? Archive::CreateForWriting(NativePath(path)) : Archive::CreateInPlace(NativePath(path));
        file.WriteBytes(text.data(), text.size());
        file.Close();
        return 1;
    } catch (const ArchiveError&) {
        // The message prefers shownPath, because path may be a name the author never chose.
        host.ShowMessage(std::string(shownPath.empty() ? path : shownPath) + "\n\n" + MSG_STRUCTURE_FILE_WRITE_ERROR,
                         MessageIcon::Exclamation);
        return 0;
    }
}

}  // namespace kx
