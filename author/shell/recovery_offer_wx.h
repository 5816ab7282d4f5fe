// The recovery copies of materials (and of parts files whose export was cut off) that an earlier
// end kept, offered to the author at start.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "docfile/recovery_copies.h"

class wxWindow;

namespace kx {

/// Asks the author about each recovery copy no running program holds, the newest first: 開く
/// (the copy is held and given back, and no more are asked about), 破棄 (the copy is deleted)
/// or 後で (it stays, and the next start asks again). The copy of a parts file whose export was
/// cut off is offered as such: 書き戻す writes it into its parts file (told where that fails, the
/// copy kept), and the questions go on. Nothing when there is none to open.
/// beforeAsking runs once, before the first question (none when nothing is asked); where it
/// answers false (the window the questions stand over went), nothing is asked.
[[nodiscard]] std::optional<HeldRecoveryCopy> AskAboutRecoveryCopies(wxWindow* parent,
                                                                     const std::function<bool()>& beforeAsking = {});

/// The question about one copy (the index-th of count).
[[nodiscard]] wxString RecoveryCopyQuestion(const RecoveryCopy& copy, std::size_t index, std::size_t count);

}  // namespace kx
