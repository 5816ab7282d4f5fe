// The recovery copies of materials that an earlier end kept, offered to the author at start.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <optional>

#include "docfile/recovery_copies.h"

class wxWindow;

namespace kx {

/// Asks the author about each recovery copy no running program holds, the newest first: 開く
/// (the copy is held and given back, and no more are asked about), 破棄 (the copy is deleted)
/// or 後で (it stays, and the next start asks again). Nothing when there is none to open.
[[nodiscard]] std::optional<HeldRecoveryCopy> AskAboutRecoveryCopies(wxWindow* parent);

/// The question about one copy (the index-th of count).
[[nodiscard]] wxString RecoveryCopyQuestion(const RecoveryCopy& copy, std::size_t index, std::size_t count);

}  // namespace kx
