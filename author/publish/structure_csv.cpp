#include "publish/structure_csv.h"

#include <vector>

#include "archive/archive.h"
#include "constants/kx_constants.h"
#include "document/document_host.h"
#include "path/path_codec.h"
#include "publish/publish_texts.h"

namespace kx {
namespace {

void AddField(std::string& out, std::string_view field) {
    out += field;
    out += ',';
}

void AddPairs(std::string& out, const std::vector<std::string>& pairs) {
    AddField(out, std::to_string(pairs.size() / 2));
    for (const std::string& text : pairs) AddField(out, text);
}

}  // namespace

std::string StructureCsvText(const CStructureInfo& info) {
    std::string out;
    AddField(out, SCORM_BUILDER_RECORD_TAG);
    AddField(out, SCORM_BUILDER_RECORD_CODE);
    AddField(out, info.m_strPageFileName);
    AddField(out, info.m_strReserved);
    AddField(out, info.m_strTitle);
    AddField(out, info.m_strMasteryScore);
    AddField(out, info.m_strMaxTimeAllowed);
    AddPairs(out, info.m_supportFiles);
    AddPairs(out, info.m_mediaFiles);
    return out;
}

int WriteStructureCsv(const CStructureInfo& info, std::string_view path, DocumentHost& host) {
    try {
        const std::string text = StructureCsvText(info);
        Archive file = Archive::CreateForWriting(NativePath(path));
        file.WriteBytes(text.data(), text.size());
        file.Close();
        return 1;
    } catch (const ArchiveError&) {
        host.ShowMessage(std::string(path) + "\n\n" + MSG_STRUCTURE_FILE_WRITE_ERROR,
                         MessageIcon::Exclamation);
        return 0;
    }
}

}  // namespace kx
