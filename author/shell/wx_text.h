// Conversions between the core's CP932 texts and the wxString of the windows, and Japanese
// literals that do not depend on the process locale.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

#include "text/cp932.h"

namespace kx {

/// A CP932 text for a window.
inline wxString ToWx(std::string_view cp932) { return wxString::FromUTF8(ToUtf8(cp932)); }

/// A window's text in CP932 (a character without a CP932 form becomes '?').
inline std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return ToCp932(std::string_view(utf8.data(), utf8.length()));
}

/// A UTF-8 source literal for a window.
inline wxString WxLiteral(const char8_t* utf8) {
    return wxString::FromUTF8(reinterpret_cast<const char*>(utf8));
}

/// The title of the program ("Kexomind Author"), the caption of its message boxes.
inline wxString AppTitle() { return "Kexomind Author"; }

}  // namespace kx
