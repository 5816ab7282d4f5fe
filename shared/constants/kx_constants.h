// The constants every part of the authoring program agrees on: the item kinds, answer forms
// and target browsers, the texts that several parts must spell alike (signatures, support
// file and folder names, element-id prefixes, display names), and the integer tables that
// turn kinds, answer forms and browsers into resource ids, command ids and allowed kinds.
//
// Texts are CP932 bytes. Japanese texts are converted once from UTF-8 literals when they are
// built. All texts are inline variables of this one header, in dependency order, so they are
// built before any variable of a source file that includes this header and uses them, and
// the kind-name copies are built after the kind names they copy. Nothing writes to them.
#pragma once

#include <cstdint>
#include <string>

#include "constants/find_index.h"
#include "text/cp932.h"

namespace kx {

/// The kind of a tree item; indexes every per-kind table.
enum ItemKind : std::int32_t {
    ITEM_ROOT = 0,
    ITEM_UNIT = 1,
    ITEM_QUESTION = 2,
    ITEM_COMMENT = 3,
    ITEM_SENTENCE = 4,
    ITEM_ANSWER = 5,
    ITEM_IMAGE = 6,
    ITEM_ANIMATION = 7,
    ITEM_HINT = 8,
    ITEM_LINE = 9,
    ITEM_HORIZON = 10,
    ITEM_SOUND = 11,
    ITEM_HTML = 12,
    ITEM_LINK = 13,
    ITEM_CONTROL = 14,
    ITEM_KXAFILE = 15,
    ITEM_KIND_COUNT = 16
};

/// The form of a question's answer.
enum AnswerKind : std::int32_t {
    ANSWER_COMBOBOX = 0,
    ANSWER_CHOICE = 1,
    ANSWER_FREE_INPUT = 2,
    ANSWER_HYPERLINK = 3,
    ANSWER_CLICK = 4,
    ANSWER_NUMERIC_RANGE = 5,
    ANSWER_ORDER_CHOICE = 6,
    ANSWER_MATCHING = 7,
    ANSWER_SUBMIT = 8,
    ANSWER_KIND_COUNT = 9
};

/// The browser a material is written for.
enum TargetBrowser : std::int32_t {
    BROWSER_IE = 0,
    BROWSER_NETSCAPE = 1,
    BROWSER_COUNT = 2
};

// Document file versions: the one written, the oldest read, the oldest database page file
// read, and the older layout that can still be written.
inline constexpr std::int32_t DOC_VERSION_CURRENT = 310;
inline constexpr std::int32_t DOC_VERSION_MIN = 107;
inline constexpr std::int32_t DOC_VERSION_MIN_DB = 212;
inline constexpr std::int32_t DOC_VERSION_COMPAT = 253;

inline constexpr int DB_ENGINE_COUNT = 2;
inline constexpr int PROJECT_TYPE_COUNT = 3;

// ---- Texts, in the order they are built -------------------------------------------------

inline const std::string NUMBER_TEXT_1_00 = "1.00";
inline const std::string NUMBER_TEXT_100_00 = "100.00";
inline const std::string TEMP_FILE_PREFIX = "KXA";
inline const std::string SCORM_BUILDER_RECORD_TAG = "KXSB";
inline const std::string REGISTRY_COMPANY_KEY = "TAVRIN";
inline const std::string FTP_TEMP_FOLDER = "kxa_ftp\\";
inline const std::string PREVIEW_TEMP_FOLDER = "kxa_pre\\";
// User name of the P2P management database connection. Its password default belongs to the
// P2P settings, which keep it in the secret store; it is not a constant.
inline const std::string DEFAULT_DB_USER = "KXAUser";
inline const std::string VERSION_TEXT = "Version 3.10";
inline const std::string DOCUMENT_SIGNATURE = "KXAUTHOR";
inline const std::string PARTS_SIGNATURE = "KXAUTHOR_PARTS";
inline const std::string SCORM_BUILDER_RECORD_CODE = "30001";
inline const std::string BROWSER_CODES[BROWSER_COUNT] = {"IE", "NN"};
inline const std::string BROWSER_NAMES[BROWSER_COUNT] = {"Internet Explorer", "Netscape"};
inline const std::string PAGE_TEMPLATES[BROWSER_COUNT] = {"KXAuthorIE.htm", "KXAuthorNN.htm"};
/// The generator line in the head of every page this program writes.
inline const std::string KXAUTHOR_GENERATOR_MARK = "<meta name=\"GENERATOR\" content=\"Kexomind Author\">";
inline const std::string RUNTIME_ASP_PAGES[BROWSER_COUNT] = {"KXAuthorIE31004.asp",
                                                            "KXAuthorNN31004.asp"};
inline const std::string SOUND_ICON_FILE = "KXASound.gif";
inline const std::string SCORM_FRAME_ASP = "CBTFrame.asp";
inline const std::string SCORM_CMI_PAGE = "KXCMI_PP.htm";
inline const std::string HELP_START_PAGE = "KXAuthor.htm";
inline const std::string HELP_FILE = "help\\KXAuthor.chm";
inline const std::string MY_PICTURES_FOLDER = "My Pictures\\";
inline const std::string PICTURES_SUBFOLDER = "KXAuthor\\";
inline const std::string TEMPLATES_FOLDER = "Templates\\";
inline const std::string KXA_TEMPLATES_SUBFOLDER = "kxa\\";
inline const std::string TEMPLATES_FOLDER_2 = "Templates\\";
inline const std::string HTML_TEMPLATES_SUBFOLDER = "html\\";
inline const std::string DOCUMENTS_SUBFOLDER = "KXAuthor\\";
inline const std::string PARTS_FOLDER = "Parts\\";
inline const std::string DOCUMENTS_SUBFOLDER_2 = "KXAuthor\\";
inline const std::string BATCH_FOLDER = "Batchs\\";
inline const std::string BATCH_FOLDER_2 = "Batchs2\\";
inline const std::string BATCH_FOLDER_3 = "Batchs3\\";
inline const std::string CORRECT_MARK_IMAGE = "KXAMaru.gif";
inline const std::string WRONG_MARK_IMAGE = "KXABatu.gif";
inline const std::string SPACER_IMAGE = "supecer1815.gif";
inline const std::string SUPPORT_IMAGES[8] = {
    "rogonhed1.gif", "ige231.gif", "supecer1818.gif", "ige62.gif",
    "ige741.gif",    "Log11.gif",  "g871.jpg",        "close2.gif"};

// Element-id and element-name prefixes of generated pages. Each id prefix is nine characters
// long; a related element's id is another prefix followed by the four characters after the
// nine-character prefix of an existing id.
inline const std::string HTML_ID_PREFIX_S = "ID_KXA_S_";
inline const std::string HTML_ID_PREFIX_L = "ID_KXA_L_";
inline const std::string HTML_ID_PREFIX_M = "ID_KXA_M_";
inline const std::string HTML_NAME_PREFIX = "N_KXA_";
inline const std::string HTML_ID_PREFIX_A = "ID_KXA_A_";
inline const std::string HTML_ID_PREFIX_Q = "ID_KXA_Q_";
inline const std::string HTML_ID_PREFIX_P = "ID_KXA_P_";
inline const std::string HTML_ID_PREFIX_I = "ID_KXA_I_";
inline const std::string HTML_ID_PREFIX_H = "ID_KXA_H_";
inline const std::string HTML_ID_PREFIX_C = "ID_KXA_C_";
inline constexpr std::size_t HTML_ID_PREFIX_LENGTH = 9;

inline const std::string UI_FONT_FACE = "MS UI Gothic";

/// By the root record's project type (the parentheses are full-width).
inline const std::string PROJECT_TYPE_NAMES[PROJECT_TYPE_COUNT] = {
    Cp932Literal(u8"VE DED（自動）"), Cp932Literal(u8"VE DED（手動）"), Cp932Literal(u8"標準")};
/// By database engine: 0 Jet, 1 SQL Server/MSDE.
inline const std::string DB_ENGINE_NAMES[DB_ENGINE_COUNT] = {"Jet Engine", "SQL Server/MSDE"};
/// By database engine: the label of the folder box of the P2P settings.
inline const std::string P2P_FOLDER_LABELS[DB_ENGINE_COUNT] = {
    Cp932Literal(u8"P2P 管理データベースの格納先/添付ファイルの保存先"),
    Cp932Literal(u8"添付ファイルの保存先")};
/// By AnswerKind.
inline const std::string ANSWER_FORM_NAMES[ANSWER_KIND_COUNT] = {
    Cp932Literal(u8"コンボボックス"), Cp932Literal(u8"選択"),     Cp932Literal(u8"自由入力"),
    Cp932Literal(u8"ハイパーリンク"), Cp932Literal(u8"クリック"), Cp932Literal(u8"数値範囲"),
    Cp932Literal(u8"順番選択"),       Cp932Literal(u8"マッチング"), Cp932Literal(u8"回答送信")};
/// By ItemKind: the kind's display name.
inline const std::string ITEM_KIND_NAMES[ITEM_KIND_COUNT] = {
    Cp932Literal(u8"教材"),   Cp932Literal(u8"インデント"),     Cp932Literal(u8"問題"),
    Cp932Literal(u8"解説"),   Cp932Literal(u8"問題文"),         Cp932Literal(u8"解答"),
    Cp932Literal(u8"図"),     Cp932Literal(u8"動画"),           Cp932Literal(u8"ヒント"),
    Cp932Literal(u8"改行"),   Cp932Literal(u8"水平線"),         Cp932Literal(u8"音声"),
    Cp932Literal(u8"HTML"),   Cp932Literal(u8"ハイパーリンク"), Cp932Literal(u8"コントロール"),
    Cp932Literal(u8"KXA ファイル")};
/// By ItemKind: the help topic of the kind.
inline const std::string ITEM_HELP_PAGES[ITEM_KIND_COUNT] = {
    "Kyouzai.htm", "Unit.htm",     "Mondai.htm",    "Kaisetsu.htm",
    "MondaiBun.htm", "Kaitou.htm", "Image.htm",     "Movie.htm",
    "Hint.htm",    "Kaigyou.htm",  "Suiheisen.htm", "Sound.htm",
    "Html.htm",    "Link.htm",     "Control.htm",   "InsertKxa.htm"};

inline constexpr int QUESTION_CHILD_COUNT = 12;
/// The names of the kinds that may stand inside a question, in the order of
/// QUESTION_CHILD_KINDS (copies of the kind names).
inline const std::string QUESTION_CHILD_KIND_NAMES[QUESTION_CHILD_COUNT] = {
    ITEM_KIND_NAMES[ITEM_COMMENT], ITEM_KIND_NAMES[ITEM_SENTENCE], ITEM_KIND_NAMES[ITEM_ANSWER],
    ITEM_KIND_NAMES[ITEM_IMAGE],   ITEM_KIND_NAMES[ITEM_ANIMATION], ITEM_KIND_NAMES[ITEM_SOUND],
    ITEM_KIND_NAMES[ITEM_HINT],    ITEM_KIND_NAMES[ITEM_LINE],     ITEM_KIND_NAMES[ITEM_HORIZON],
    ITEM_KIND_NAMES[ITEM_HTML],    ITEM_KIND_NAMES[ITEM_LINK],     ITEM_KIND_NAMES[ITEM_CONTROL]};
/// The kinds of the elements of an answer comment: text, image, link, line break.
inline const std::string COMMENT_ELEMENT_KIND_NAMES[4] = {
    Cp932Literal(u8"テキスト"), Cp932Literal(u8"画像"), Cp932Literal(u8"リンク"),
    Cp932Literal(u8"改行")};

// ---- Integer tables ---------------------------------------------------------------------
// In tables of kinds, -1 marks a slot without a kind; readers skip it.

/// Answer forms with one comment for the whole answer instead of one per candidate row.
inline constexpr std::int32_t SINGLE_ENTRY_ANSWER_KINDS[5] = {
    ANSWER_FREE_INPUT, ANSWER_HYPERLINK, ANSWER_NUMERIC_RANGE, ANSWER_ORDER_CHOICE,
    ANSWER_MATCHING};
/// Answer forms that offer no answer comments.
inline constexpr std::int32_t LINK_AND_SUBMIT_ANSWER_KINDS[2] = {ANSWER_HYPERLINK,
                                                                 ANSWER_SUBMIT};
/// Answer forms whose answer texts are written as character-code lists.
inline constexpr std::int32_t TEXT_ANSWER_KINDS[3] = {ANSWER_FREE_INPUT, ANSWER_HYPERLINK,
                                                      ANSWER_NUMERIC_RANGE};
/// [browser][position in the answer-form list] -> AnswerKind.
inline constexpr std::int32_t ANSWER_KINDS_BY_BROWSER[BROWSER_COUNT][ANSWER_KIND_COUNT] = {
    {ANSWER_COMBOBOX, ANSWER_CHOICE, ANSWER_FREE_INPUT, ANSWER_HYPERLINK, ANSWER_CLICK,
     ANSWER_NUMERIC_RANGE, ANSWER_ORDER_CHOICE, ANSWER_MATCHING, ANSWER_SUBMIT},
    {ANSWER_COMBOBOX, ANSWER_CHOICE, ANSWER_FREE_INPUT, ANSWER_NUMERIC_RANGE, ANSWER_SUBMIT, -1,
     -1, -1, -1}};

// Style commands. Records store a style as a position in its table, -1 for none.
/// Standard, heading 1, 2, 3.
inline constexpr std::int32_t HEADING_COMMANDS[4] = {32849, 32850, 32851, 32852};
/// Standard, 8, 10, 12, 14, 18, 24, 36 points.
inline constexpr std::int32_t FONT_SIZE_COMMANDS[8] = {32878, 32879, 32880, 32881,
                                                       32882, 32883, 32884, 32885};
/// Standard, left, centre, right.
inline constexpr std::int32_t ALIGN_COMMANDS[4] = {32871, 32853, 32854, 32855};
/// Standard, superscript, subscript.
inline constexpr std::int32_t CHAR_EFFECT_COMMANDS[3] = {32876, 32874, 32875};
/// Standard; text beside the image at its top, middle, bottom.
inline constexpr std::int32_t IMAGE_EFFECT_COMMANDS[4] = {32886, 32887, 32888, 32889};

/// By ItemKind: bitmap resource of the tree image.
inline constexpr std::int32_t TREE_IMAGE_BITMAPS[ITEM_KIND_COUNT] = {
    132, 133, 136, 138, 139, 140, 141, 142, 143, 154, 178, 204, 232, 233, 234, 235};
/// By ItemKind: menu resource of the tree item's context menu
/// (146 root, 147 unit, 145 question, 148 any other item).
inline constexpr std::int32_t TREE_MENU_BY_KIND[ITEM_KIND_COUNT] = {
    146, 147, 145, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148};
/// By ItemKind: dialog id of the kind's property form.
inline constexpr std::int32_t FORM_IDD_BY_KIND[ITEM_KIND_COUNT] = {
    158, 161, 162, 163, 165, 168, 169, 170, 171, 172, 186, 198, 201, 202, 203, 204};
/// The kinds that own the items following them in the item list.
inline constexpr std::int32_t CONTAINER_KINDS[3] = {ITEM_ROOT, ITEM_UNIT, ITEM_QUESTION};
/// The kinds other than containers that may stand directly in the material or in a unit.
inline constexpr std::int32_t MATERIAL_LEAF_KINDS[10] = {
    ITEM_COMMENT, ITEM_IMAGE, ITEM_ANIMATION, ITEM_LINE,    ITEM_HORIZON,
    ITEM_SOUND,   ITEM_HTML,  ITEM_LINK,      ITEM_CONTROL, ITEM_KXAFILE};
/// [browser][position in QUESTION_CHILD_KIND_NAMES] -> kind allowed inside a question;
/// a Control is not allowed in a Netscape material.
inline constexpr std::int32_t QUESTION_CHILD_KINDS[BROWSER_COUNT][QUESTION_CHILD_COUNT] = {
    {ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_IMAGE, ITEM_ANIMATION, ITEM_SOUND, ITEM_HINT,
     ITEM_LINE, ITEM_HORIZON, ITEM_HTML, ITEM_LINK, ITEM_CONTROL},
    {ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_IMAGE, ITEM_ANIMATION, ITEM_SOUND, ITEM_HINT,
     ITEM_LINE, ITEM_HORIZON, ITEM_HTML, ITEM_LINK, -1}};
/// The composition of a new question when no default composition is set.
inline constexpr std::int32_t DEFAULT_QUESTION_ITEMS[4] = {ITEM_COMMENT, ITEM_SENTENCE,
                                                           ITEM_ANSWER, ITEM_LINE};
/// Cursor resources loaded at start-up, in the order of the application's cursor handles.
inline constexpr std::int32_t CURSOR_IDS[7] = {153, 152, 156, 157, 158, 159, 160};

inline constexpr int ITEM_COMMAND_COUNT = 63;
/// Commands whose enabling depends on the kind of the selected tree item.
inline constexpr std::int32_t ITEM_COMMANDS[ITEM_COMMAND_COUNT] = {
    32772, 32773, 32775, 32776, 32777, 32778, 32779, 32817, 32780, 32815, 32816, 32843, 32925,
    32896, 32783, 32784, 32785, 32786, 32828, 32824, 32825, 32849, 32850, 32851, 32852, 32878,
    32879, 32880, 32881, 32882, 32883, 32884, 32885, 32856, 32857, 32858, 32859, 32860, 32871,
    32853, 32854, 32855, 32876, 32874, 32875, 32886, 32887, 32888, 32889, 32872, 32818, 32819,
    32820, 32821, 32873, 32901, 32902, 32941, 32942, 32943, 32944, 32945, 32827};
/// [row of ITEM_COMMANDS][ItemKind]: 1 when the command is enabled while an item of that kind
/// is selected. A command missing from ITEM_COMMANDS is disabled.
/// Columns: Root, Unit, Question, Comment, Sentence, Answer, Image, Animation, Hint, Line,
/// Horizon, Sound, Html, Link, Control, KxaFile.
// clang-format off
inline constexpr std::int32_t ITEM_COMMAND_ENABLED[ITEM_COMMAND_COUNT][ITEM_KIND_COUNT] = {
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32772 insert unit
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32773 insert question
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32775 insert comment
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32776 insert question text
    {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32777 insert answer
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32778 insert image
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32779 insert movie
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32817 insert sound
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32780 insert hint
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32815 insert line break
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32816 insert horizontal rule
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32843 screen capture
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32925 scanner
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32896 paste from the clipboard
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32783 move up
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32784 move down
    {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32785 raise level
    {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32786 lower level
    {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32828 delete
    {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32824 copy
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32825 tree paste
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32849 heading standard
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32850 heading 1
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32851 heading 2
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32852 heading 3
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32878 font size standard
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32879 font size 8
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32880 font size 10
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32881 font size 12
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32882 font size 14
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32883 font size 18
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32884 font size 24
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32885 font size 36
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32856 bold
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32857 italic
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32858 underline
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32859 text colour on
    {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0},  // 32860 choose text colour
    {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0},  // 32871 align standard
    {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0},  // 32853 align left
    {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0},  // 32854 align centre
    {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0},  // 32855 align right
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32876 character effect standard
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32874 superscript
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32875 subscript
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 32886 image effect standard
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 32887 image effect top
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 32888 image effect middle
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 32889 image effect bottom
    {1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1},  // 32872 line break after
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32818 insert HTML
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32819 insert link
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32820 insert control
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32821 insert document file
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1},  // 32873 choose controls
    {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // 32901 export parts
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 32902 import parts
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32941 copy answer candidates
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32942 copy comments
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32943 paste answer candidates
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32944 paste comments
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32945 candidates to comments
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 32827 cloze wizard
};
// clang-format on

}  // namespace kx
