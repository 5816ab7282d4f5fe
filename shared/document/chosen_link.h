// The question about a name chosen for a save in a file chooser that is a symbolic link leading
// elsewhere: asked by every save of a name the author chose (a material, parts, a Web page).
#pragma once

#include <string_view>

#include "document/document_host.h"

namespace kx {

/// What becomes of a name chosen for a save.
enum class ChosenName {
    AsItLeads,    ///< no link, or the author's own link to a name in its own folder: saved as before
    ReplaceLink,  ///< a link leading elsewhere, which the author said to replace (the file it leads to stays)
    Declined,     ///< a link leading elsewhere, which the author said to keep: nothing is saved
};

/// Asks, through host, about the name pathText (CP932 path text) chosen for a save when it is a
/// link that leads out of its folder or that another account owns (LinkLeadingAway): the file
/// named, "このファイルは '%s' へのリンクです。..." with where it leads, いいえ the default. A link the
/// save may write through, or no link, is asked nothing.
[[nodiscard]] ChosenName AskAboutChosenName(DocumentHost& host, std::string_view pathText);

}  // namespace kx
