/*
 * Fills fixed-size CP932 fields; bytes behind the terminator keep their old contents, and a field
 * of size 0 is left untouched.
 */
#include "lom_metadata.h"

#include <cstring>

#include "text/cp932.h"

namespace kx {

void CopyToFixedField(char* field, std::size_t fieldSize, std::string_view text) {
    if (fieldSize == 0) return;
    text = text.substr(0, text.find('\0'));
    const std::size_t n = Cp932PrefixLength(text, fieldSize - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace kx
