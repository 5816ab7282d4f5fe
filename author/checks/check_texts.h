// The texts of the checks before output: the line formats of the error list and the messages
// of every rule. Each "%d" and "%s" is filled in order by FormatReportText. CP932 bytes,
// converted once from the UTF-8 literals here.
#pragma once

#include <string>

#include "text/cp932.h"

namespace kx {

// ---- Line formats -------------------------------------------------------------------------
// An item line: the routine's word, the item's 1-based tree position, the number of items and
// the message. A "+" line is about one item found by a whole-material check, a "*" line about
// the whole material.

inline const std::string CHECK_LINE_ROOT = Cp932Literal(u8"教材(ページ: %d/%d): %s");
// ItemReportLines supplies position and item count, the caller the message and the bound. With 30
// questions sharing 20 points the line ends in "(30以上)", at least 30.
inline const std::string CHECK_LINE_ROOT_AT_LEAST = Cp932Literal(u8"教材(ページ: %d/%d): %s(%d以上)");
// Takes the same arguments as the line above, but the bound is an upper limit; CheckRootItem
// passes 9999.
inline const std::string CHECK_LINE_ROOT_AT_MOST = Cp932Literal(u8"教材(ページ: %d/%d): %s(%d以下)");
// FIND_LINE_QUESTION is a reference to this string, so a change to its wording or placeholders
// also changes the lines of the text search. CHECK_LINE_ROOT is shared in the same way.
inline const std::string CHECK_LINE_QUESTION = Cp932Literal(u8"問題(ページ: %d/%d): %s");
inline const std::string CHECK_LINE_ANSWER = Cp932Literal(u8"解答(ページ: %d/%d): %s");
inline const std::string CHECK_LINE_ANSWER_AT_LEAST = Cp932Literal(u8"解答(ページ: %d/%d): %s(%d以上)");
// The last two texts join without a separator, because the RANGE_DETAIL texts bring their own
// parentheses.
inline const std::string CHECK_LINE_ANSWER_DETAIL = Cp932Literal(u8"解答(ページ: %d/%d): %s%s");
// The third argument is the number itself, since the message is already part of the format.
inline const std::string CHECK_LINE_ORDER_INCOMPLETE =
    Cp932Literal(u8"解答(ページ: %d/%d): 順番選択の正解 %d が設定できていません。");
inline const std::string CHECK_LINE_GROUP_EMPTY =
    Cp932Literal(u8"解答(ページ: %d/%d): グループ %d に解答候補文字列が一つもありません。");
inline const std::string CHECK_LINE_IMAGE = Cp932Literal(u8"画像(ページ: %d/%d): %s");
inline const std::string CHECK_LINE_ANIMATION = Cp932Literal(u8"動画(ページ: %d/%d): %s");
inline const std::string CHECK_LINE_SOUND = Cp932Literal(u8"音声(ページ: %d/%d): %s");
// After the position come the browser's name and then the name of the answer format. Both places
// are "%s", so swapped arguments would still be filled in and give a wrong sentence.
inline const std::string CHECK_LINE_ANSWER_BROWSER = Cp932Literal(
    u8"解答(ページ: %d/%d): ターゲット ブラウザ '%s' の解答形式に '%s' は適用できません。");
// Only the browser's name follows the position; the item kind is fixed in the text.
inline const std::string CHECK_LINE_CONTROL_BROWSER = Cp932Literal(
    u8"コントロール(ページ: %d/%d): ターゲット ブラウザ '%s' の教材項目に 'コントロール' は挿入できません。");
// The kind's name comes before the position, so the arguments are name, position, count and
// message. A figure is called 図 in these lines but 画像 in its item lines.
inline const std::string CHECK_LINE_FOUND_ITEM = Cp932Literal(u8"+%s(ページ: %d/%d): %s");
// The fifth argument is the file name without its folder, such as PIC.gif for B/PIC.gif.
inline const std::string CHECK_LINE_FOUND_FILE = Cp932Literal(u8"+%s(ページ: %d/%d): %s(ファイル: %s)");
inline const std::string CHECK_LINE_FOUND_ANSWER_FILE =
    Cp932Literal(u8"+%s(ページ: %d/%d): %s(解答ファイル: %s)");
// The position is fixed at 1 because the line belongs to the Root. The arguments are just the
// kind's name and the item count; a position passed as well would land in the place of the count.
inline const std::string CHECK_LINE_ZERO_SCORE_TOTAL =
    Cp932Literal(u8"*%s(ページ: 1/%d): 教材全体で配点合計が0点になっています。");
// Takes the kind's name, the item count and the limit: 100 items and a limit of 900 give "1/100"
// and "最大900個".
inline const std::string CHECK_LINE_TOO_MANY_CORRECT =
    Cp932Literal(u8"*%s(ページ: 1/%d): 教材全体で正解の数が多過ぎます。（最大%d個）");

// ---- The material (Root) ------------------------------------------------------------------

inline const std::string MSG_CHECK_NO_MATERIAL_NAME = Cp932Literal(u8"教材名がありません。");
inline const std::string MSG_CHECK_NO_TIME_LIMIT = Cp932Literal(u8"制限時間がありません。");
inline const std::string MSG_CHECK_BAD_BACKGROUND_IMAGE = Cp932Literal(u8"背景画像のパスが不正です。");
inline const std::string MSG_CHECK_NO_PAGE_EFFECT_TIME =
    Cp932Literal(u8"ページ エフェクト時間がありません。");
// Added when border score 1 is lower than border score 2; equal scores pass.
inline const std::string MSG_CHECK_BORDER_SCORES_REVERSED =
    Cp932Literal(u8"境界点１より境界点２の方が大きくなっています。");
// Goes with CHECK_LINE_ROOT_AT_LEAST, whose bound is the number of questions, that is one point
// for each.
inline const std::string MSG_CHECK_TOTAL_SCORE_TOO_SMALL = Cp932Literal(u8"合計得点が小さ過ぎます。");
inline const std::string MSG_CHECK_TOTAL_SCORE_TOO_LARGE = Cp932Literal(u8"合計得点が大き過ぎます。");
inline const std::string MSG_CHECK_NO_NEXT_MATERIAL =
    Cp932Literal(u8"次の教材へリンクするが有効なのに HTML 教材の指定がありません。");
// Tested on the same field as the message above: that one is for a blank entry, this one for a
// path that IsSharedPath refuses.
inline const std::string MSG_CHECK_LOCAL_NEXT_MATERIAL =
    Cp932Literal(u8"次に表示する HTML 教材にローカルパスが指定されています。");
inline const std::string MSG_CHECK_NO_MATERIAL_ID = Cp932Literal(u8"教材 ID がありません。");
// P2P and database checks refuse the same setting, RepeatControl, but each has its own text so
// that the line names the kind of output.
inline const std::string MSG_CHECK_P2P_REPEAT_CONTROL =
    Cp932Literal(u8"P2P 教材に境界点１未満のときの制御は設定できません。");
inline const std::string MSG_CHECK_NO_USER_PREFIX = Cp932Literal(
    u8"'許可するユーザー名の先頭文字列を指定する'が有効なのに先頭文字列の入力がありません。");
inline const std::string MSG_CHECK_DB_REPEAT_CONTROL =
    Cp932Literal(u8"DB 教材に境界点１未満のときの制御は設定できません。");
inline const std::string MSG_CHECK_DB_STANDARD_SCORM =
    Cp932Literal(u8"DB 教材に SCORM 機能の '標準' は適用できません。");

// ---- Questions and media --------------------------------------------------------------------

inline const std::string MSG_CHECK_NO_QUESTION_SCORE = Cp932Literal(u8"問題に得点がありません。");
inline const std::string MSG_CHECK_REPEAT_WITH_ANSWER_SCORES =
    Cp932Literal(u8"境界点１未満の制御が有効なとき解答単位の得点割当はできません。");
inline const std::string MSG_CHECK_BAD_IMAGE_FILE = Cp932Literal(u8"画像ファイルのパスが不正です。");
// Figures and movies share the two size messages; the line format tells which medium is meant.
inline const std::string MSG_CHECK_NO_WIDTH = Cp932Literal(u8"幅がありません。");
inline const std::string MSG_CHECK_NO_HEIGHT = Cp932Literal(u8"高さがありません。");
// The text advises switching the size setting off. Entering the file's own pixel size clears the
// line too, since CheckImageItem compares the numbers.
inline const std::string MSG_CHECK_CLICK_IMAGE_RESIZED = Cp932Literal(
    u8"クリック解答にしている図のサイズを変更しています。[サイズを指定する]を無効にしてください。");
inline const std::string MSG_CHECK_BAD_MOVIE_FILE = Cp932Literal(u8"動画ファイルのパスが不正です。");
inline const std::string MSG_CHECK_BAD_SOUND_FILE = Cp932Literal(u8"音声ファイルのパスが不正です。");
inline const std::string MSG_CHECK_BAD_SOUND_IMAGE =
    Cp932Literal(u8"画像ファイル（音声用）のパスが不正です。");
inline const std::string MSG_CHECK_SILENT_SOUND =
    Cp932Literal(u8"何も表示しないで状態で、自動再生しない設定になっています。");

// ---- The whole material -----------------------------------------------------------------------

inline const std::string MSG_CHECK_DUPLICATE_NAME =
    Cp932Literal(u8"同じ階層に同名のインデントまたは問題があります。");
// Upper and lower case count as the same name here: A/pic.gif and B/PIC.gif are reported.
inline const std::string MSG_CHECK_SAME_FILE_NAME =
    Cp932Literal(u8"ファイル名が同じでパスが異なるファイルがあります。");
inline const std::string MSG_CHECK_SAME_ANSWER_FILE =
    Cp932Literal(u8"ハイパーリンク形式の問題で同じ解答ファイルがあります。");

// ---- Answers ------------------------------------------------------------------------------------

inline const std::string MSG_CHECK_CANDIDATE_COUNT_TOO_SMALL =
    Cp932Literal(u8"解答候補数が小さ過ぎます。");
inline const std::string MSG_CHECK_BLANK_CANDIDATE = Cp932Literal(u8"空白の解答候補があります。");
inline const std::string MSG_CHECK_NO_CORRECT_MARK =
    Cp932Literal(u8"正解のチェックが一つもありません。");
inline const std::string MSG_CHECK_NO_ANSWER_SCORING =
    Cp932Literal(u8"解答単位の得点割当ができない解答種別です。");
inline const std::string MSG_CHECK_NO_ANSWER_SCORE = Cp932Literal(u8"解答に得点がありません。");
inline const std::string MSG_CHECK_MAX_CHARS_TOO_SMALL = Cp932Literal(u8"最大文字数が小さ過ぎます。");
// The two adjacent literals form one text, and the blank at the end of the first is the only gap
// between them.
inline const std::string MSG_CHECK_MATCH_RULES_CONFLICT = Cp932Literal(
    u8"'完全に一致したとき正解にする' と 'すべての解答候補文字列が含まれているとき正解にする' "
    u8"は同時に指定できません。");
inline const std::string MSG_CHECK_BAD_CLICK_CANDIDATE =
    Cp932Literal(u8"クリック解答の解答候補文字列に不正な文字があります。");
inline const std::string MSG_CHECK_NO_LINK_NAME = Cp932Literal(u8"ハイパーリンク名がありません。");
inline const std::string MSG_CHECK_NO_LINK_URL = Cp932Literal(u8"ハイパーリンク先URLがありません。");
inline const std::string MSG_CHECK_NO_OUTPUT_FILE = Cp932Literal(u8"出力ファイルのパスがありません。");
inline const std::string MSG_CHECK_BAD_RANGE =
    Cp932Literal(u8"数値範囲の解答候補文字列の記述に間違えがあります。");
inline const std::string MSG_CHECK_RANGES_OVERLAP = Cp932Literal(u8"数位範囲の指定が重複しています。");
inline const std::string MSG_CHECK_NO_ORDER_CONNECTIVE =
    Cp932Literal(u8"順番選択の接続句が設定できていません。");
inline const std::string MSG_CHECK_NO_MATCH_COMBO =
    Cp932Literal(u8"マッチングの正解が設定できていません。");
inline const std::string MSG_CHECK_SUBMIT_WITHOUT_SCORM =
    Cp932Literal(u8"SCORM 機能が無効なのに回答送信が選択されています。");
inline const std::string MSG_CHECK_NO_COMMENT = Cp932Literal(
    u8"解答へのコメントを有効にしていますがコメントが一つも設定されていません。");

// The details of a numeric-range candidate that does not parse, in the order they are tested.
inline const std::string RANGE_DETAIL_SHAPE =
    Cp932Literal(u8"(下限と上限の二つの数値を'-'で区切って定義してください。例.100-200)");
// Points are limited for each bound separately, so 3.14-4.12 with one in each is valid.
inline const std::string RANGE_DETAIL_LOWER_POINTS =
    Cp932Literal(u8"(下限の数値の'.'を1個以内にしてください。例.'3..14-4.12'→'3.14-4.12')");
// A minus is both sign and separator. In -200--100 the first is the sign of the lower bound, the
// second separates and the third is the sign of the upper bound, so a further one is too many.
inline const std::string RANGE_DETAIL_UPPER_MINUS =
    Cp932Literal(u8"(上限の数値の'-'を1個以内にしてください。例.'-200--100-'→'-200--100')");
inline const std::string RANGE_DETAIL_UPPER_POINTS =
    Cp932Literal(u8"(上限の数値の'.'を1個以内にしてください。例.'3.14-4..12'→'3.14-4.12')");
// For two readable numbers in the wrong order, such as 200-100. Equal bounds get the text below
// instead.
inline const std::string RANGE_DETAIL_ORDER = Cp932Literal(
    u8"('-'で区切った左側に下限を右側に上限の数値を定義してください。例.'200-100'→'100-200')");
inline const std::string RANGE_DETAIL_EQUAL =
    Cp932Literal(u8"(下限と上限には異なる数値を定義してください。例.'100-100'→'100-200')");

}  // namespace kx
