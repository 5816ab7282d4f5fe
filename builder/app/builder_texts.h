// Texts of the package builder's windows: conversions between the core's CP932 and wx, and the
// labels that only the windows use.
#pragma once

#include <wx/string.h>

#include <string_view>

#include "text/cp932.h"

namespace kx::sb {

/// A UTF-8 source literal for a window.
inline wxString Wx(const char8_t* utf8) { return wxString::FromUTF8(reinterpret_cast<const char*>(utf8)); }
/// A CP932 text for a window.
inline wxString ToWxText(std::string_view cp932) { return wxString::FromUTF8(ToUtf8(cp932)); }
/// A window's text in CP932 (a character without a CP932 form becomes '?').
inline std::string FromWxText(const wxString& text) { return ToCp932(text.utf8_string()); }

/// The program's title, the caption of its windows and boxes.
inline wxString BuilderTitle() { return "Kexomind SCORM Builder"; }
/// The file filter of packages.
inline wxString PackageWildcard() { return Wx(u8"パッケージ交換ファイル (*.zip)|*.zip"); }

}  // namespace kx::sb
