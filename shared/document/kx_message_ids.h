// The numeric ids by which the windows and the document of KXAuthor talk to each other:
// private window messages, private commands, the class library's commands the document uses,
// and timer ids.
//
// These values are fixed: other windows, stored settings and the GUI's event tables use them
// directly. Do not renumber them; add new ids with new values only.
#pragma once

#include <cstdint>

#include "constants/framework_command_ids.h"

namespace kx {

// ---- Window messages ---------------------------------------------------------------------

/// The command message: wParam carries the command id, lParam 0.
inline constexpr std::uint32_t WM_COMMAND = 0x0111;

/// Private messages of the authoring program (0x8200 + n).
inline constexpr std::uint32_t WM_KX_CAPTURE_AREA = 0x8200;
inline constexpr std::uint32_t WM_KX_SHOW_ERROR_REPORT = 0x8201;  ///< wParam document, lParam mode
inline constexpr std::uint32_t WM_KX_SELECT_PREV_ITEM = 0x8202;
inline constexpr std::uint32_t WM_KX_SELECT_NEXT_ITEM = 0x8204;
inline constexpr std::uint32_t WM_KX_SELECT_ITEM = 0x8206;
inline constexpr std::uint32_t WM_KX_ITEM_TITLE_CHANGED = 0x8207;
inline constexpr std::uint32_t WM_KX_SET_ITEM_IMAGE = 0x8208;
inline constexpr std::uint32_t WM_KX_SHOW_ITEM_POSITION = 0x8209;
inline constexpr std::uint32_t WM_KX_SCORE_TOTAL_CHANGED = 0x820A;
inline constexpr std::uint32_t WM_KX_SHOW_ITEM_FORM = 0x820B;  ///< wParam form dialog id (of the selected item)
inline constexpr std::uint32_t WM_KX_SELECT_STYLE = 0x820C;
inline constexpr std::uint32_t WM_KX_ENABLE_STYLE = 0x820D;
inline constexpr std::uint32_t WM_KX_SELECT_SIZE = 0x820E;
inline constexpr std::uint32_t WM_KX_ENABLE_SIZE = 0x820F;
inline constexpr std::uint32_t WM_KX_CLOSE_ABOUT = 0x8210;
inline constexpr std::uint32_t WM_RESET_EDIT_NUMBER = 0x8211;
inline constexpr std::uint32_t WM_RESET_EDIT_DECIMAL = 0x8212;
inline constexpr std::uint32_t WM_KX_SHOW_FIND_REPORT = 0x8215;  ///< wParam document, lParam mode
inline constexpr std::uint32_t WM_TAG_EDIT_MENU = 0x8216;
inline constexpr std::uint32_t WM_WIZARD_PAGE_SHOWN = 0x8217;
inline constexpr std::uint32_t WM_KX_TREE_CONTEXT_MENU = 0x8218;
inline constexpr std::uint32_t WM_KX_SHOW_BROWSER = 0x8219;

/// Messages private to the image views (WM_USER + 100).
inline constexpr std::uint32_t WM_TRACK_AREA = 0x464;
/// The value of the system's set-icon message, which the capture view sends to its dialog as
/// its own notice: wParam 1 an area is marked, 0 none. (0x8213 and 0x8214 carry nothing.)
inline constexpr std::uint32_t WM_SETICON = 0x0080;

/// lParam of WM_KX_SHOW_ERROR_REPORT and WM_KX_SHOW_FIND_REPORT: only close the window.
inline constexpr std::intptr_t REPORT_MODE_CLOSE_ONLY = 1;
/// lParam of the same messages: close the window and show the current list.
inline constexpr std::intptr_t REPORT_MODE_SHOW = 0;

// ---- Private commands (sent or posted as WM_COMMAND) -----------------------------------

inline constexpr std::uint32_t ID_KX_WHEEL_PANE = 114;
inline constexpr std::uint32_t ID_KX_UPDATE_PREVIEW = 123;
inline constexpr std::uint32_t ID_KX_ACTIVATE_TREE = 127;
inline constexpr std::uint32_t ID_KX_CLOSE_JUMP = 129;
inline constexpr std::uint32_t ID_KX_RESELECT_ITEM = 132;
inline constexpr std::uint32_t ID_FORM_FILE_DROPPED = 151;
inline constexpr std::uint32_t ID_KX_SYNC_STYLE = 153;
inline constexpr std::uint32_t ID_FORM_ALIGN_CHANGED = 154;
inline constexpr std::uint32_t ID_KX_SYNC_ALIGN = 155;
inline constexpr std::uint32_t ID_FORM_LINEBREAK_CHANGED = 156;
inline constexpr std::uint32_t ID_KX_SYNC_WRAP = 157;
inline constexpr std::uint32_t ID_CHECKLIST_CHANGED = 167;
inline constexpr std::uint32_t ID_FORM_SCRIPT_CHANGED = 168;
inline constexpr std::uint32_t ID_KX_SYNC_VALIGN = 169;
inline constexpr std::uint32_t ID_FORM_VALIGN_CHANGED = 172;
inline constexpr std::uint32_t ID_KX_PASTE_PARTS = 176;
inline constexpr std::uint32_t ID_KX_IMPORT_DROPPED_PARTS = 177;
inline constexpr std::uint32_t ID_KX_SCAN_START = 179;
inline constexpr std::uint32_t ID_KX_SCAN_SELECT_SOURCE = 182;
inline constexpr std::uint32_t ID_RELOAD_ROOT_FORM = 183;
inline constexpr std::uint32_t ID_KX_DB_DIALOG_INIT = 184;
inline constexpr std::uint32_t ID_RELOAD_FORM = 185;
inline constexpr std::uint32_t ID_KX_SCORM_FRAME_INIT = 187;
inline constexpr std::uint32_t ID_KX_PREVIEW_DONE = 188;
inline constexpr std::uint32_t ID_KX_PREVIEW_BUSY = 189;
inline constexpr std::uint32_t ID_KX_REFRESH_LABEL = 192;
inline constexpr std::uint32_t ID_TREE_SELECT_LAST = 33283;
inline constexpr std::uint32_t ID_TREE_SELECT_FIRST = 33285;
inline constexpr std::uint32_t ID_FORM_FONT_CHANGED = 33292;

/// The main window's menu command that switches the automatic preview, which the batch save
/// and the DB open also send.
inline constexpr int ID_VIEW_AUTO_PREVIEW = 32790;

// The commands of the class library that the document sends (ID_FILE_NEW .. ID_FILE_SAVE_AS)
// are in constants/framework_command_ids.h.

// ---- Timers ------------------------------------------------------------------------------

inline constexpr int TIMER_STATUS_ALERT = 104;
inline constexpr int TIMER_AUTO_PREVIEW = 122;
inline constexpr int TIMER_AUTO_PREVIEW_MS = 500;
inline constexpr int TIMER_FTP_ONLINE = 130;
inline constexpr int TIMER_FTP_ONLINE_MS = 500;
inline constexpr int TIMER_TREE_DRAG_SCROLL = 175;
inline constexpr int TIMER_TREE_DRAG_SCROLL_MS = 200;
inline constexpr int TIMER_FORM_CONTEXT_MENU = 181;
inline constexpr int TIMER_FORM_CONTEXT_MENU_MS = 100;
inline constexpr int TIMER_PREVIEW_WAIT = 190;
inline constexpr int TIMER_PREVIEW_WAIT_MS = 15000;
/// The splash window's own timer.
inline constexpr int TIMER_SPLASH = 1;
inline constexpr int TIMER_SPLASH_MS = 2000;

// ---- Ids used only as control or placeholder ids ---------------------------------------------

inline constexpr int IDC_STYLE_COMBO = 101;           ///< heading combo of the format toolbar
inline constexpr int IDC_FONT_SIZE_COMBO = 32877;     ///< font-size combo of the format toolbar
inline constexpr int IDC_COLOR_SEPARATOR = 152;       ///< separator under the colour sample
inline constexpr int ID_COLOR_PLACEHOLDER = 32870;    ///< toolbar button that becomes it
inline constexpr int IDC_COLOR_SAMPLE = 0xFFFF;       ///< the colour sample
inline constexpr int IDC_JUMP_BACK = 1119;            ///< Property Jump: back button
inline constexpr int IDC_JUMP_NEXT = 1120;            ///< Property Jump: next button
inline constexpr int IDC_JUMP_KIND = 1136;            ///< Property Jump: kind combo

// ---- Menu commands whose enabled state the document decides (the main window's menus use the
// same ids) ----------------------------------------------------------------------------------

inline constexpr int ID_EDIT_TREE_UNDO = 32822;
inline constexpr int ID_EDIT_TREE_REDO = 32823;
inline constexpr int ID_TREE_EXPAND_ALL = 32830;
inline constexpr int ID_TREE_EXPAND_UNITS = 32840;
inline constexpr int ID_TREE_EXPAND_QUESTIONS = 32841;
inline constexpr int ID_EDIT_PROPERTY_JUMP = 32844;
inline constexpr int ID_EDIT_TREE_FIND = 32900;

}  // namespace kx
