// The commands of the tag menu of the text edits and the form base's timer. These values are
// fixed: the menus and the forms' event tables use them directly. Do not renumber them.
#pragma once

namespace kx {

inline constexpr int ID_HTML_EDIT = 32905;
inline constexpr int ID_HTML_SIZE_1 = 32912;  ///< sizes 1 to 7: 32912 to 32918
inline constexpr int ID_HTML_SIZE_7 = 32918;
inline constexpr int ID_HTML_BOLD = 32919;
inline constexpr int ID_HTML_ITALIC = 32920;
inline constexpr int ID_HTML_UNDERLINE = 32921;
inline constexpr int ID_HTML_COLOR = 32923;
inline constexpr int ID_HTML_PLAIN = 32924;
inline constexpr int ID_HTML_RUBY = 32927;
inline constexpr int ID_HTML_MARQUEE = 32928;
inline constexpr int ID_HTML_STRIKE = 32929;
inline constexpr int ID_HTML_SUP = 32930;
inline constexpr int ID_HTML_SUB = 32931;
inline constexpr int ID_HTML_STRONG = 32932;
inline constexpr int ID_HTML_EM = 32933;
inline constexpr int ID_HTML_SAMP = 32934;
inline constexpr int ID_HTML_DFN = 32935;
inline constexpr int ID_HTML_CITE = 32936;
inline constexpr int ID_HTML_VAR = 32937;
inline constexpr int ID_HTML_KBD = 32938;
inline constexpr int ID_HTML_CODE = 32939;
inline constexpr int ID_HTML_BGCOLOR = 32940;

/// The form's timer that opens the standard edit menu of the focused edit.
inline constexpr int IDT_FORM_EDIT_MENU = 181;
inline constexpr int IDT_FORM_EDIT_MENU_MS = 100;

/// True for the commands of the tag menu that the form relays to its focused edit.
[[nodiscard]] constexpr bool IsHtmlFormatCommand(int id) {
    return (id >= ID_HTML_SIZE_1 && id <= ID_HTML_UNDERLINE) || id == ID_HTML_COLOR || id == ID_HTML_PLAIN ||
           (id >= ID_HTML_RUBY && id <= ID_HTML_BGCOLOR);
}

}  // namespace kx
