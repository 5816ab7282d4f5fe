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
    // Where it leads is shown as the file system names it.
    return host.AskDefaultNoUtf8(LinkQuestionUtf8(pathText, CHOSEN_NAME_A_LINK_HEAD, *away), MessageIcon::Exclamation) ==
                   AskAnswer::Yes
               ? ChosenName::ReplaceLink
               : ChosenName::Declined;
}

}  // namespace kx
