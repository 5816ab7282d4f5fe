// The factories of the property forms, by item kind.
#pragma once

#include "shell/item_forms.h"

namespace kx {

/// The factory of the form of kind (ItemKind); null for a kind whose form is not built yet.
[[nodiscard]] ItemFormFactory ItemFormFactoryOf(int kind);

}  // namespace kx
