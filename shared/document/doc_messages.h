// The message texts that the document model shows, with the ids of the string table that holds
// them in the GUI.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

inline constexpr int IDS_OUT_OF_MEMORY = 61239;
inline const std::string MSG_OUT_OF_MEMORY =
    Cp932Literal(u8"メモリ不足のため処理を継続できません。");

}  // namespace kx
