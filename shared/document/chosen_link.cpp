#include "document/chosen_link.h"

#include <filesystem>
#include <optional>

#include "document/doc_messages.h"
#include "path/path_codec.h"
#include "path/save_target.h"

namespace kx {

ChosenName AskAboutChosenName(DocumentHost& host, std::string_view pathText) {
    const std::optional<std::filesystem::path> away = LinkLeadingAway(NativePath(pathText));
    if (!away) return ChosenName::AsItLeads;
    return host.AskDefaultNo(FileNamedMessage(pathText, ChosenNameALinkQuestion(PathText(*away))),
                             MessageIcon::Exclamation) == AskAnswer::Yes
               ? ChosenName::ReplaceLink
               : ChosenName::Declined;
}

}  // namespace kx
