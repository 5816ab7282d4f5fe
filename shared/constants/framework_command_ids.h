// The standard command numbers of the application framework, which both programs' File and Help
// menus, their event tables and the document's commands to the frame share.
//
// These values are fixed: the menu resources and the WM_COMMAND messages of the document rely on
// them. They are ints, as the toolkit's window and menu ids are.
#pragma once

namespace kx {

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
/// The recent-file entries: ID_FILE_MRU_FILE1 + 0 .. 3.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_CONTEXT_HELP = 57669;
inline constexpr int ID_HELP = 57670;
/// The focus goes to the next or the previous pane of the main window (F6 and Shift+F6).
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

}  // namespace kx
