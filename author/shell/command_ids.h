// The command ids of the main window's menus, toolbars and accelerators, and their names as the
// menu and toolbar resources spell them.
//
// These values are fixed: the resources, the event tables and the stored documents' sisters
// (the private commands of document/kx_message_ids.h) rely on them. Do not renumber them; add
// new ids with new values only.
#pragma once

#include <cstdint>
#include <string_view>

#include "constants/framework_command_ids.h"
#include "document/kx_message_ids.h"

namespace kx {

// ---- File menu -------------------------------------------------------------------------------
// ID_FILE_NEW .. ID_FILE_SAVE_AS, the recent-file entries and ID_APP_EXIT are the framework's
// (constants/framework_command_ids.h).
inline constexpr int ID_FILE_NEW_WIZARD = 32842;
// Sits far from the wizard's 32842, since values here follow no menu order: look an id up by its
// constant, never by its neighbours.
inline constexpr int ID_FILE_OPEN_TEMPLATE = 32897;
// One below ID_INSERT_UNIT (32772), so a test from ID_TREE_COMMAND_FIRST upwards leaves it out.
inline constexpr int ID_FILE_SAVE_AS_WEB = 32771;
// Lies inside the numbers from ID_TREE_COMMAND_FIRST to ID_TREE_COMMAND_LAST although it is a file
// command.
inline constexpr int ID_FILE_SAVE_AS_WEB_FTP = 32813;
// Falls between the tree's paste (32825) and the cloze wizard (32827), so this file command too is
// within the tree range by number.
inline constexpr int ID_FILE_SAVE_AS_P2P = 32826;
inline constexpr int ID_FILE_BATCH_SAVE_WEB = 32955;
// The FTP batch id is one below the plain batch id (32955), while the single saves run the other
// way, 32771 and then 32813. One cannot be derived from the other by a fixed offset.
inline constexpr int ID_FILE_BATCH_SAVE_WEB_FTP = 32954;
inline constexpr int ID_FILE_BATCH_SAVE_P2P = 32957;
inline constexpr int ID_FILE_OPEN_DB = 32949;
inline constexpr int ID_FILE_SAVE_AS_DB = 32948;
inline constexpr int ID_FILE_PARTS_EXPORT = 32901;
inline constexpr int ID_FILE_PARTS_IMPORT = 32902;
inline constexpr int ID_FILE_PROPERTIES = 32846;

// ---- Edit menu and the tree --------------------------------------------------------------------
inline constexpr int ID_EDIT_TREE_COPY = 32824;
// Copy and paste are adjacent and both lie within the tree range, unlike ID_EDIT_PASTE_CLIPBOARD
// below.
inline constexpr int ID_EDIT_TREE_PASTE = 32825;
// Beyond ID_TREE_COMMAND_LAST (32896 against 32828), so a test of the tree range does not match
// it.
inline constexpr int ID_EDIT_PASTE_CLIPBOARD = 32896;
// This value is also the upper bound of the tree range, through ID_TREE_COMMAND_LAST; changing it
// would move the range's end as well.
inline constexpr int ID_EDIT_TREE_DELETE = 32828;
// The two moves and the two level changes take 32783 to 32786 without a gap, all within the tree
// range.
inline constexpr int ID_EDIT_MOVE_UP = 32783;
inline constexpr int ID_EDIT_MOVE_DOWN = 32784;
inline constexpr int ID_EDIT_LEVEL_UP = 32785;
inline constexpr int ID_EDIT_LEVEL_DOWN = 32786;
// One past ID_TREE_COMMAND_LAST, so renaming is outside the tree range despite its name;
// ID_TREE_AUTO_NAME (32831) is outside it too.
inline constexpr int ID_TREE_RENAME = 32829;
inline constexpr int ID_TREE_AUTO_NAME = 32831;
// The form's id lies in the middle of the commands that follow it: previous 32835, next 32836,
// form 32837, first 32838, last 32839. A range from previous to last therefore takes in the form
// command as well.
inline constexpr int ID_EDIT_PROPERTY_FORM = 32837;
inline constexpr int ID_EDIT_PROPERTY_PREV = 32835;
inline constexpr int ID_EDIT_PROPERTY_NEXT = 32836;
inline constexpr int ID_EDIT_PROPERTY_FIRST = 32838;
inline constexpr int ID_EDIT_PROPERTY_LAST = 32839;
// Stands apart from the run 32835 to 32839, so code that tests that run must name this id
// separately.
inline constexpr int ID_EDIT_PROPERTY_RECENT = 32947;
// The five answer commands are consecutive, 32941 to 32945, in the order given here: two copies,
// two pastes, then the transfer from candidates to comments.
inline constexpr int ID_ANSWER_COPY_CANDIDATES = 32941;
inline constexpr int ID_ANSWER_COPY_COMMENTS = 32942;
inline constexpr int ID_ANSWER_PASTE_CANDIDATES = 32943;
inline constexpr int ID_ANSWER_PASTE_COMMENTS = 32944;
inline constexpr int ID_ANSWER_CANDIDATES_TO_COMMENTS = 32945;

// ---- Insert menu: the tree's insert commands, 32772 .. 32828 as one range with the edits -----
inline constexpr int ID_INSERT_UNIT = 32772;
// The next constant skips 32774, so the position of an insert command in this list is not its
// offset from ID_INSERT_UNIT: the comment is third but has offset 3, not 2.
inline constexpr int ID_INSERT_QUESTION = 32773;
inline constexpr int ID_INSERT_COMMENT = 32775;
inline constexpr int ID_INSERT_SENTENCE = 32776;
inline constexpr int ID_INSERT_ANSWER = 32777;
inline constexpr int ID_INSERT_IMAGE = 32778;
inline constexpr int ID_INSERT_ANIMATION = 32779;
inline constexpr int ID_INSERT_HINT = 32780;
// A second run of insert commands starts here and goes on without a gap to ID_INSERT_KXA_FILE
// (32821). The numbers between the two runs include move, preview and file commands.
inline constexpr int ID_INSERT_LINE = 32815;
inline constexpr int ID_INSERT_HORIZON = 32816;
inline constexpr int ID_INSERT_SOUND = 32817;
inline constexpr int ID_INSERT_HTML = 32818;
inline constexpr int ID_INSERT_LINK = 32819;
inline constexpr int ID_INSERT_CONTROL = 32820;
inline constexpr int ID_INSERT_KXA_FILE = 32821;
inline constexpr int ID_INSERT_CLOZE_WIZARD = 32827;
// The capture and the scanner (32925) are insert commands above ID_TREE_COMMAND_LAST, so the range
// does not cover them; code that treats all inserts alike has to name these two.
inline constexpr int ID_INSERT_CAPTURE = 32843;
inline constexpr int ID_INSERT_SCANNER = 32925;
/// The tree commands that the frame hands to the tree when the tree lacks the focus.
inline constexpr int ID_TREE_COMMAND_FIRST = ID_INSERT_UNIT;
// Both bounds are commands themselves, so a range test must include both ends: 32772 <= id <=
// 32828. ID_INSERT_SENTENCE (32776) passes and ID_TREE_RENAME (32829) does not. The numbers in
// between also belong to commands of other menus: ID_VIEW_PREVIEW (32789), ID_OPTIONS_FTP_PATH
// (32791), ID_FILE_SAVE_AS_WEB_FTP (32813) and ID_FILE_SAVE_AS_P2P (32826).
inline constexpr int ID_TREE_COMMAND_LAST = ID_EDIT_TREE_DELETE;

// ---- Format menu (the command tables HEADING_COMMANDS .. IMAGE_EFFECT_COMMANDS) ---------------
inline constexpr int ID_STYLE_STANDARD = 32849;
// Heading n is ID_STYLE_STANDARD + n, so heading 3 is 32849 + 3 = 32852.
inline constexpr int ID_STYLE_HEADING1 = 32850;
inline constexpr int ID_STYLE_HEADING2 = 32851;
inline constexpr int ID_STYLE_HEADING3 = 32852;
inline constexpr int ID_FONT_SIZE_STANDARD = 32878;  ///< .. 32885, sizes 1 to 7
// Must stay equal to ID_FONT_SIZE_STANDARD + 7. Sizes 1 to 6 have no constant here: COMMAND_NAMES
// computes them from the standard id, so size 3 is 32878 + 3 = 32881.
inline constexpr int ID_FONT_SIZE_7 = 32885;
inline constexpr int ID_FORMAT_BOLD = 32856;
inline constexpr int ID_FORMAT_ITALIC = 32857;
inline constexpr int ID_FORMAT_UNDERLINE = 32858;
inline constexpr int ID_FORMAT_COLOR_ON = 32859;
inline constexpr int ID_FORMAT_COLOR = 32860;
// Unlike the standard style and font size, this one does not precede its group: left, center and
// right are 32853 to 32855. An alignment therefore cannot be computed as an offset from it.
inline constexpr int ID_ALIGN_STANDARD = 32871;
inline constexpr int ID_ALIGN_LEFT = 32853;
inline constexpr int ID_ALIGN_CENTER = 32854;
inline constexpr int ID_ALIGN_RIGHT = 32855;
// Here the standard entry comes last by value, after superscript (32874) and subscript (32875).
inline constexpr int ID_SCRIPT_STANDARD = 32876;
inline constexpr int ID_SCRIPT_SUPER = 32874;
inline constexpr int ID_SCRIPT_SUB = 32875;
// Follows ID_FONT_SIZE_7 (32885) directly, so the run of font sizes cannot grow. The three effects
// are this id plus 1 to 3.
inline constexpr int ID_IMAGE_EFFECT_STANDARD = 32886;
inline constexpr int ID_IMAGE_EFFECT_TOP = 32887;
inline constexpr int ID_IMAGE_EFFECT_MIDDLE = 32888;
inline constexpr int ID_IMAGE_EFFECT_BOTTOM = 32889;
inline constexpr int ID_FORMAT_LINE_BREAK = 32872;

// ---- Preview, options, tools and help menus ------------------------------------------------
inline constexpr int ID_VIEW_PREVIEW = 32789;
inline constexpr int ID_VIEW_PLAY_SOUND = 32845;
inline constexpr int ID_VIEW_FIT_TO_TREE = 32899;
inline constexpr int ID_OPTIONS_BROWSER_IE = 32959;
inline constexpr int ID_OPTIONS_BROWSER_NN = 32960;
inline constexpr int ID_OPTIONS_QUESTION_LAYOUT = 32898;
// An options command in the midst of the format ids, between ID_FORMAT_LINE_BREAK (32872) and
// ID_SCRIPT_SUPER (32874); a range drawn over the format menu would catch it.
inline constexpr int ID_OPTIONS_SELECT_CONTROLS = 32873;
// The highest value defined in this header. A new id must also differ from those of the two
// included headers, whose commands share COMMAND_NAMES.
inline constexpr int ID_OPTIONS_CHECK_LOCAL_FILES = 32961;
inline constexpr int ID_OPTIONS_WEB_SAFE_COLORS = 32926;
// Within the tree range by number, like ID_VIEW_PREVIEW.
inline constexpr int ID_OPTIONS_FTP_PATH = 32791;
inline constexpr int ID_OPTIONS_P2P_INFO = 32904;
inline constexpr int ID_OPTIONS_DB_INFO = 32950;
inline constexpr int ID_OPTIONS_TWAIN_SOURCE = 32946;
inline constexpr int ID_TOOLS_START_BUILDER = 32956;
inline constexpr int ID_TOOLS_ADD_SCORM = 32832;
inline constexpr int ID_TOOLS_SCORM_FRAME = 32952;
// ID_HELP, ID_CONTEXT_HELP and ID_APP_ABOUT are the framework's, and so are ID_NEXT_PANE and
// ID_PREV_PANE (F6 and Shift+F6).

/// The name of a command id as the menu and toolbar resources spell it.
struct CommandName {
    // A view that owns nothing; the entries of COMMAND_NAMES point at string literals, which last
    // as long as the program. The text has to match the resources' spelling letter for letter.
    std::string_view name;
    // Usually the constant of the same name, but ID_FONT_SIZE_1 to ID_FONT_SIZE_6 exist only as
    // names with a computed id. A constant added above gets no name until it has its own entry in
    // the table.
    int id;
};

/// Every command of the resources, so that the resources' names take the fixed ids.
inline constexpr CommandName COMMAND_NAMES[] = {
    {"ID_FILE_NEW", ID_FILE_NEW},
    {"ID_FILE_OPEN", ID_FILE_OPEN},
    {"ID_FILE_CLOSE", ID_FILE_CLOSE},
    {"ID_FILE_SAVE", ID_FILE_SAVE},
    {"ID_FILE_SAVE_AS", ID_FILE_SAVE_AS},
    {"ID_FILE_NEW_WIZARD", ID_FILE_NEW_WIZARD},
    {"ID_FILE_OPEN_TEMPLATE", ID_FILE_OPEN_TEMPLATE},
    {"ID_FILE_SAVE_AS_WEB", ID_FILE_SAVE_AS_WEB},
    {"ID_FILE_SAVE_AS_WEB_FTP", ID_FILE_SAVE_AS_WEB_FTP},
    {"ID_FILE_SAVE_AS_P2P", ID_FILE_SAVE_AS_P2P},
    {"ID_FILE_BATCH_SAVE_WEB", ID_FILE_BATCH_SAVE_WEB},
    {"ID_FILE_BATCH_SAVE_WEB_FTP", ID_FILE_BATCH_SAVE_WEB_FTP},
    {"ID_FILE_BATCH_SAVE_P2P", ID_FILE_BATCH_SAVE_P2P},
    {"ID_FILE_OPEN_DB", ID_FILE_OPEN_DB},
    {"ID_FILE_SAVE_AS_DB", ID_FILE_SAVE_AS_DB},
    {"ID_FILE_PARTS_EXPORT", ID_FILE_PARTS_EXPORT},
    {"ID_FILE_PARTS_IMPORT", ID_FILE_PARTS_IMPORT},
    {"ID_FILE_PROPERTIES", ID_FILE_PROPERTIES},
    {"ID_FILE_MRU_FILE1", ID_FILE_MRU_FILE1},
    {"ID_APP_EXIT", ID_APP_EXIT},
    {"ID_EDIT_TREE_UNDO", ID_EDIT_TREE_UNDO},
    {"ID_EDIT_TREE_REDO", ID_EDIT_TREE_REDO},
    {"ID_EDIT_TREE_COPY", ID_EDIT_TREE_COPY},
    {"ID_EDIT_TREE_PASTE", ID_EDIT_TREE_PASTE},
    {"ID_EDIT_PASTE_CLIPBOARD", ID_EDIT_PASTE_CLIPBOARD},
    {"ID_EDIT_TREE_DELETE", ID_EDIT_TREE_DELETE},
    {"ID_EDIT_MOVE_UP", ID_EDIT_MOVE_UP},
    {"ID_EDIT_MOVE_DOWN", ID_EDIT_MOVE_DOWN},
    {"ID_EDIT_LEVEL_UP", ID_EDIT_LEVEL_UP},
    {"ID_EDIT_LEVEL_DOWN", ID_EDIT_LEVEL_DOWN},
    {"ID_TREE_RENAME", ID_TREE_RENAME},
    {"ID_TREE_AUTO_NAME", ID_TREE_AUTO_NAME},
    {"ID_TREE_EXPAND_ALL", ID_TREE_EXPAND_ALL},
    {"ID_TREE_EXPAND_UNITS", ID_TREE_EXPAND_UNITS},
    {"ID_TREE_EXPAND_QUESTIONS", ID_TREE_EXPAND_QUESTIONS},
    {"ID_EDIT_TREE_FIND", ID_EDIT_TREE_FIND},
    {"ID_EDIT_PROPERTY_FORM", ID_EDIT_PROPERTY_FORM},
    {"ID_EDIT_PROPERTY_PREV", ID_EDIT_PROPERTY_PREV},
    {"ID_EDIT_PROPERTY_NEXT", ID_EDIT_PROPERTY_NEXT},
    {"ID_EDIT_PROPERTY_FIRST", ID_EDIT_PROPERTY_FIRST},
    {"ID_EDIT_PROPERTY_LAST", ID_EDIT_PROPERTY_LAST},
    {"ID_EDIT_PROPERTY_JUMP", ID_EDIT_PROPERTY_JUMP},
    {"ID_EDIT_PROPERTY_RECENT", ID_EDIT_PROPERTY_RECENT},
    {"ID_ANSWER_COPY_CANDIDATES", ID_ANSWER_COPY_CANDIDATES},
    {"ID_ANSWER_COPY_COMMENTS", ID_ANSWER_COPY_COMMENTS},
    {"ID_ANSWER_PASTE_CANDIDATES", ID_ANSWER_PASTE_CANDIDATES},
    {"ID_ANSWER_PASTE_COMMENTS", ID_ANSWER_PASTE_COMMENTS},
    {"ID_ANSWER_CANDIDATES_TO_COMMENTS", ID_ANSWER_CANDIDATES_TO_COMMENTS},
    {"ID_INSERT_UNIT", ID_INSERT_UNIT},
    {"ID_INSERT_QUESTION", ID_INSERT_QUESTION},
    {"ID_INSERT_COMMENT", ID_INSERT_COMMENT},
    {"ID_INSERT_SENTENCE", ID_INSERT_SENTENCE},
    {"ID_INSERT_ANSWER", ID_INSERT_ANSWER},
    {"ID_INSERT_IMAGE", ID_INSERT_IMAGE},
    {"ID_INSERT_ANIMATION", ID_INSERT_ANIMATION},
    {"ID_INSERT_HINT", ID_INSERT_HINT},
    {"ID_INSERT_LINE", ID_INSERT_LINE},
    {"ID_INSERT_HORIZON", ID_INSERT_HORIZON},
    {"ID_INSERT_SOUND", ID_INSERT_SOUND},
    {"ID_INSERT_HTML", ID_INSERT_HTML},
    {"ID_INSERT_LINK", ID_INSERT_LINK},
    {"ID_INSERT_CONTROL", ID_INSERT_CONTROL},
    {"ID_INSERT_KXA_FILE", ID_INSERT_KXA_FILE},
    {"ID_INSERT_CLOZE_WIZARD", ID_INSERT_CLOZE_WIZARD},
    {"ID_INSERT_CAPTURE", ID_INSERT_CAPTURE},
    {"ID_INSERT_SCANNER", ID_INSERT_SCANNER},
    {"ID_STYLE_STANDARD", ID_STYLE_STANDARD},
    {"ID_STYLE_HEADING1", ID_STYLE_HEADING1},
    {"ID_STYLE_HEADING2", ID_STYLE_HEADING2},
    {"ID_STYLE_HEADING3", ID_STYLE_HEADING3},
    {"ID_FONT_SIZE_STANDARD", ID_FONT_SIZE_STANDARD},
    {"ID_FONT_SIZE_1", ID_FONT_SIZE_STANDARD + 1},
    {"ID_FONT_SIZE_2", ID_FONT_SIZE_STANDARD + 2},
    {"ID_FONT_SIZE_3", ID_FONT_SIZE_STANDARD + 3},
    {"ID_FONT_SIZE_4", ID_FONT_SIZE_STANDARD + 4},
    {"ID_FONT_SIZE_5", ID_FONT_SIZE_STANDARD + 5},
    {"ID_FONT_SIZE_6", ID_FONT_SIZE_STANDARD + 6},
    {"ID_FONT_SIZE_7", ID_FONT_SIZE_7},
    {"ID_FORMAT_BOLD", ID_FORMAT_BOLD},
    {"ID_FORMAT_ITALIC", ID_FORMAT_ITALIC},
    {"ID_FORMAT_UNDERLINE", ID_FORMAT_UNDERLINE},
    {"ID_FORMAT_COLOR_ON", ID_FORMAT_COLOR_ON},
    {"ID_FORMAT_COLOR", ID_FORMAT_COLOR},
    {"ID_ALIGN_STANDARD", ID_ALIGN_STANDARD},
    {"ID_ALIGN_LEFT", ID_ALIGN_LEFT},
    {"ID_ALIGN_CENTER", ID_ALIGN_CENTER},
    {"ID_ALIGN_RIGHT", ID_ALIGN_RIGHT},
    {"ID_SCRIPT_STANDARD", ID_SCRIPT_STANDARD},
    {"ID_SCRIPT_SUPER", ID_SCRIPT_SUPER},
    {"ID_SCRIPT_SUB", ID_SCRIPT_SUB},
    {"ID_IMAGE_EFFECT_STANDARD", ID_IMAGE_EFFECT_STANDARD},
    {"ID_IMAGE_EFFECT_TOP", ID_IMAGE_EFFECT_TOP},
    {"ID_IMAGE_EFFECT_MIDDLE", ID_IMAGE_EFFECT_MIDDLE},
    {"ID_IMAGE_EFFECT_BOTTOM", ID_IMAGE_EFFECT_BOTTOM},
    {"ID_FORMAT_LINE_BREAK", ID_FORMAT_LINE_BREAK},
    {"ID_VIEW_PREVIEW", ID_VIEW_PREVIEW},
    {"ID_VIEW_AUTO_PREVIEW", ID_VIEW_AUTO_PREVIEW},
    {"ID_VIEW_PLAY_SOUND", ID_VIEW_PLAY_SOUND},
    {"ID_VIEW_FIT_TO_TREE", ID_VIEW_FIT_TO_TREE},
    {"ID_OPTIONS_BROWSER_IE", ID_OPTIONS_BROWSER_IE},
    {"ID_OPTIONS_BROWSER_NN", ID_OPTIONS_BROWSER_NN},
    {"ID_OPTIONS_QUESTION_LAYOUT", ID_OPTIONS_QUESTION_LAYOUT},
    {"ID_OPTIONS_SELECT_CONTROLS", ID_OPTIONS_SELECT_CONTROLS},
    {"ID_OPTIONS_CHECK_LOCAL_FILES", ID_OPTIONS_CHECK_LOCAL_FILES},
    {"ID_OPTIONS_WEB_SAFE_COLORS", ID_OPTIONS_WEB_SAFE_COLORS},
    {"ID_OPTIONS_FTP_PATH", ID_OPTIONS_FTP_PATH},
    {"ID_OPTIONS_P2P_INFO", ID_OPTIONS_P2P_INFO},
    {"ID_OPTIONS_DB_INFO", ID_OPTIONS_DB_INFO},
    {"ID_OPTIONS_TWAIN_SOURCE", ID_OPTIONS_TWAIN_SOURCE},
    {"ID_TOOLS_START_BUILDER", ID_TOOLS_START_BUILDER},
    {"ID_TOOLS_ADD_SCORM", ID_TOOLS_ADD_SCORM},
    {"ID_TOOLS_SCORM_FRAME", ID_TOOLS_SCORM_FRAME},
    {"ID_HELP", ID_HELP},
    {"ID_CONTEXT_HELP", ID_CONTEXT_HELP},
    {"ID_APP_ABOUT", ID_APP_ABOUT},
};

}  // namespace kx
