// The media of a material started from a template: they lie beside the template until the
// material is written somewhere, and then go beside it.
#pragma once

#include <string>
#include <string_view>

#include "document/kx_author_app.h"

namespace kx {

/// Where the medium at path goes when the material is written to documentPath. A file in the
/// folder of the template the material was started from (or below it) is copied to the same
/// place beside the document, and the copy's path is the answer. A file of the same bytes
/// already there is taken as it is; another file of that name is never replaced: the copy takes
/// the first free name with a number ("fig2.jpg"). Empty when the material comes from no
/// template, the file is none of its media, the document lies in the template's folder, or the
/// copy failed (the material then keeps naming the template's file).
[[nodiscard]] std::string TemplateMediumBesideDocument(const CKXAuthorApp& app,
                                                       std::string_view documentPath,
                                                       std::string_view path);

}  // namespace kx
