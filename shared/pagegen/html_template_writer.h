// The sectioned template renderer: the page template's sections, placeholder replacement, the
// small writing operations every page block uses, and the encodings of answer data on a page.
#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pagegen/click_area_entry.h"
#include "pagegen/html_text_format.h"
#include "pagegen/material_settings_info.h"
#include "pagegen/page_head_info.h"
#include "pagegen/page_sink.h"
#include "pagegen/preview_picture.h"
#include "pagegen/template_sections.h"
#include "pagegen/template_text_file.h"
#include "pagegen/text_block_info.h"

namespace kx {

struct DbHeaderText;

/// Added to a candidate number (with its position) by HideNumber and taken off by RevealNumber.
/// The page scripts of the templates use the same value.
inline constexpr int ANSWER_VALUE_OFFSET = 11;
/// The same for HideNumberInRandomDigits and RevealNumberInRandomDigits.
inline constexpr int ANSWER_VALUE_OFFSET3 = 29;

/// Renders pages from a sectioned template for one target browser: one object per page writer.
/// Construction loads the 95 sections of the template file; a missing or unreadable template
/// leaves sections empty and says nothing (the program's start-up check warns about it). Writing
/// operations append to the open page and return true; a failure throws PageFileError, after
/// which the page is abandoned (its output closed, the writer no longer open), so the next page
/// can be written with the same writer.
///
/// Texts are CP932 bytes and are written unchanged; pages use CR LF line ends.
class CHtmlTemplateWriter {
public:
    /// A writer without template and output, for the encoding operations only: all sections
    /// empty, no output path, browser index 0. It can never open a page.
    CHtmlTemplateWriter();
    /// A writer for the page file outputPath (CP932 path text, not created here) that loads its
    /// sections from the template file templateFileName in the program's folder.
    CHtmlTemplateWriter(std::string outputPath, std::string_view templateFileName);
    /// The same with the template looked up in templateFolder instead of the program's folder.
    CHtmlTemplateWriter(std::string outputPath, std::string_view templateFileName,
                        const std::filesystem::path& templateFolder);
    ~CHtmlTemplateWriter();
    CHtmlTemplateWriter(const CHtmlTemplateWriter&) = delete;
    CHtmlTemplateWriter& operator=(const CHtmlTemplateWriter&) = delete;

    // ---- State ---------------------------------------------------------------------------

    /// TargetBrowser of the pages written (0 Internet Explorer, 1 Netscape); 0 at construction.
    /// Every creator that writes pages sets it right after construction.
    [[nodiscard]] int GetBrowser() const { return m_nBrowser; }
    void SetBrowser(int browser) { m_nBrowser = browser; }
    /// Whether the pages written are the preview inside the program, whose pictures (figures,
    /// sound pictures, click answer figures) are named as PreviewPictureOf finds them; false at
    /// construction, and the pages of every other output name the sources they are given.
    void SetPreviewPictures(bool preview) { m_bPreviewPictures = preview; }

    /// The page file this writer creates.
    [[nodiscard]] const std::string& GetOutputPath() const { return m_strOutputPath; }
    /// True between opening and closing a page.
    [[nodiscard]] bool IsOpen() const { return m_bOpen; }

    /// The lines of one template section (empty when the template lacks it).
    [[nodiscard]] const TextList& Section(TemplateSection section) const {
        return m_sections[static_cast<std::size_t>(section)];
    }

    /// Sends the pages to sink instead of the output file (the output path is still required to
    /// open a page). Used to write pages into memory.
    void SetSink(std::unique_ptr<PageSink> sink) { m_sink = std::move(sink); }

    // The page state that the page frame keeps from opening a page to closing it.
    /// The page title last given when a page was opened.
    [[nodiscard]] const std::string& GetTitle() const { return m_strTitle; }
    /// True when the open page has a page transition effect.
    [[nodiscard]] bool HasEffect() const { return m_bEffect; }
    /// True when the open page is a scripted page with answer buttons.
    [[nodiscard]] bool IsScripted() const { return m_bScripted; }

    // ---- Opening and closing the output --------------------------------------------------

    /// Creates the output anew (an existing page is replaced only when the page is completed)
    /// and marks the writer open. PageFileError AccessDenied when a page is already open or the
    /// writer has no output path (nothing happens then); CreateFailed when the output cannot be
    /// created (the writer stays closed).
    void CreateOutputFile();
    /// Completes the page and marks the writer closed. PageFileError AccessDenied when no page is
    /// open; WriteFailed when the page cannot be completed (the writer is closed all the same
    /// and an existing page file is left as it was).
    void CloseOutputFile();

    /// Drops the open page, if any: its output is discarded (an existing page file stays as it
    /// was) and the writer closed. Write failures do this themselves.
    void AbandonPage() noexcept;

    // ---- Text expansion (no output) ------------------------------------------------------

    /// line with each name of names replaced by the value of the same index, in list order.
    /// Only the template text is searched: a value inserted for one name is never searched for
    /// that name or the names after it. Where a name is the beginning of another, the one given
    /// first takes the template text it matches ("%VALUE" given alone turns "%VALUE1" into the
    /// value followed by "1"), so callers give the longer name first. A name without a value at
    /// its index, and an empty name, are not replaced. With bNewlinesToBr every CR LF of the
    /// result, values included, becomes "<br>" afterwards. A value put in inside a
    /// double-quoted attribute of a tag of the template has its double quotes written as
    /// "&quot;"; other values go in as they are. The lists are not changed.
    [[nodiscard]] static std::string ReplacePlaceholders(std::string_view line, const TextList& names,
                                                         const TextList& values, bool bNewlinesToBr);
    /// Each line of the section through ReplacePlaceholders, followed by CR LF when
    /// bCrLfAfterLine (that CR LF is not turned into "<br>"), concatenated.
    [[nodiscard]] static std::string ExpandSection(const TextList& lines, const TextList& names,
                                                   const TextList& values, bool bNewlinesToBr,
                                                   bool bCrLfAfterLine);
    /// The section expanded with the one placeholder whose value is
    /// FormatStyledText(text, bBr, format, align, script), CR LF to "<br>" on, no line ends.
    [[nodiscard]] static std::string ExpandSectionWithText(const TextList& lines,
                                                           std::string_view placeholder,
                                                           std::string_view text, bool bBr,
                                                           const HtmlTextFormat* format, int align,
                                                           int script);

    /// text wrapped in the tags of its style: the alignment <div> (align 1 left, 2 centre,
    /// 3 right), <sup>/<sub> (effect 1, 2), <b>, <i>, <u> and a <font> with colour and size from
    /// the format, then "<br>" when bBr. A format whose heading is above 3 gives an empty text;
    /// a null format means no format tags.
    [[nodiscard]] static std::string FormatStyledText(std::string_view text, bool bBr,
                                                      const HtmlTextFormat* format, int align,
                                                      int effect);
    /// FormatStyledText's text appended to out.
    static void AppendStyledText(std::string& out, std::string_view text, bool bBr,
                                 const HtmlTextFormat* format, int align, int effect);
    /// text with white space cut at both ends, then every run from "<" to the next ">" removed
    /// (a "<" with no ">" after it is removed alone); white space the removal leaves at the ends
    /// stays.
    [[nodiscard]] static std::string StripTags(std::string_view text);

    // ---- Writing operations --------------------------------------------------------------
    // Each appends to the open page and returns true; a count n of 0 or less writes nothing.
    // They do not test the open flag themselves: writing without an open page fails.

    /// The bytes unchanged.
    bool WriteText(std::string_view bytes);
    /// Each line unchanged (no placeholder replacement), followed by CR LF when bCrLf.
    bool WriteSection(const TextList& lines, bool bCrLf);
    /// The section expanded with the one placeholder whose value is
    /// FormatStyledText(text, bBr, format, align, script), CR LF to "<br>" on, CR LF after each
    /// line; then one more CR LF.
    bool WriteSectionWithText(const TextList& lines, std::string_view placeholder,
                              std::string_view text, bool bBr, const HtmlTextFormat* format,
                              int align, int script);
    /// As WriteSectionWithText with the CR LF to "<br>" conversion off (the styled text still
    /// gets the "<br>" that bBr asks for).
    bool WriteSectionWithRawText(const TextList& lines, std::string_view placeholder,
                                 std::string_view text, bool bBr, const HtmlTextFormat* format,
                                 int align, int script);
    /// CR LF n times.
    bool WriteNewLines(int n);
    /// "<br>" n times, no line end.
    bool WriteLineBreaks(int n);
    /// The same as WriteLineBreaks.
    bool WriteLineItem(int n);
    /// "<hr>" n times, no line end.
    bool WriteHorizontalRules(int n);
    /// text followed by CR LF, n times.
    bool WriteTextLines(int n, std::string_view text);
    /// "</blockquote>" followed by CR LF, n times.
    bool EndBlockquotes(int n);
    /// "<!-- text -->", then CR LF when bCrLf.
    bool WriteHtmlComment(std::string_view text, bool bCrLf);
    /// <input id="id" type="hidden" value="value">, then CR LF when bCrLf.
    bool WriteHiddenInput(std::string_view id, std::string_view value, bool bCrLf);
    /// The lines of MONDAI_START with no line ends.
    bool WriteQuestionStart();
    /// The lines of MONDAI_END with no line ends.
    bool WriteQuestionEnd();

    // ---- Page frame ----------------------------------------------------------------------

    /// Opens a page: creates the output (see CreateOutputFile for the refusals), then writes
    /// HTML_HEADER (title without tags; for a scripted page the script element of scriptSource),
    /// BODY_START (scripts, colour, background), EFFECT_START when a scripted page has a
    /// transition, KYOUZAI_FORM_START (hidden when bHideForm) and one CR LF. Keeps the title,
    /// the effect flag and the scripted flag for EndPage.
    bool BeginPage(const PageHeadInfo& head, bool bHideForm, std::string_view scriptSource);
    /// Closes the open page: on a scripted page with bButtons the result comment (with
    /// bEndButton and bResultComment), the end button (bEndButton), the send button and the
    /// abort button (bAbortButton); then the form end, EFFECT_END (Internet Explorer with a
    /// transition), the P2P log-on block (bP2PLogon, auto-completion off when
    /// bAutoCompleteOff), the body end and the footer; then completes the page. AccessDenied
    /// when no page is open.
    bool EndPage(std::string_view sendCaption, std::string_view abortCaption,
                 std::string_view endCaption, bool bButtons, bool bAbortButton, bool bEndButton,
                 bool bResultComment, bool bP2PLogon, bool bAutoCompleteOff);
    /// What EndPage writes, without completing the page: the page stays open for a last word.
    bool WritePageEnd(std::string_view sendCaption, std::string_view abortCaption,
                      std::string_view endCaption, bool bButtons, bool bAbortButton,
                      bool bEndButton, bool bResultComment, bool bP2PLogon, bool bAutoCompleteOff);
    /// FormatStyledText(text, bBrAndCrLf, format, 0, 0), then CR LF when bBrAndCrLf. A format
    /// whose heading is above 3 is refused with PageFileError Generic; nothing is written.
    bool WriteStyledText(std::string_view text, bool bBrAndCrLf, const HtmlTextFormat* format);
    /// The opening of the clickable span of an item of the preview: a click sets the status text
    /// to "KXA_TAG#" and the item's number. No line end.
    bool BeginTagSpan(int itemNumber);
    /// "</span>", no line end.
    bool EndTagSpan();

    // ---- Material settings block ----------------------------------------------------------

    /// The run of settings sections right after the page head, from KYOUZAI_NAME to P2P_REPEAT,
    /// each written when its value asks for it (the Internet Explorer sections only for browser
    /// index 0); then one CR LF.
    bool WriteMaterialSettings(const MaterialSettingsInfo& info);
    /// title with each of \ / : * ? < > | and the double quote replaced by "x" (single-byte
    /// characters only: a two-byte character is kept whole).
    [[nodiscard]] static std::string MakeFileSafeTitle(std::string_view title);

    // ---- Unit, question and text blocks ---------------------------------------------------
    // Each returns true; write failures throw PageFileError as every writing operation does.

    /// UNIT_NAME with the styled name, UNIT_COMMENT with the styled comment when there is one,
    /// then CR LF.
    bool WriteUnit(const UnitBlockInfo& info);
    /// MONDAI_NAME with the styled name (Netscape drops the line break of a marked question),
    /// then CR LF.
    bool WriteQuestionName(std::string_view text, bool bLineBreak, const HtmlTextFormat* format,
                           int align, bool bMark);
    /// MONDAI_TITLE with the name unchanged.
    bool WriteQuestionTitle(std::string_view text);
    /// The right/wrong mark of a question: for Internet Explorer the lines of MONDAI_SEIGO as
    /// they stand without line ends; for Netscape MONDAI_SEIGO with the number and the image
    /// source, then "<br>" when bLineBreak.
    bool WriteResultMark(int number, bool bLineBreak, std::string_view src);
    /// An explanation: MONDAI_COMMENT with the styled text, and with a vertical layout
    /// MONDAI_COMMENT_TATE around it (Internet Explorer only: Netscape pages write the text
    /// horizontally, as without a layout).
    bool WriteCommentText(std::string_view text, bool bLineBreak, const HtmlTextFormat* format,
                          int align, int script, const VerticalTextLayout* vertical);
    /// A question text, as WriteCommentText with MONDAI_STR and MONDAI_STR_TATE.
    bool WriteSentenceText(std::string_view text, bool bLineBreak, const HtmlTextFormat* format,
                           int align, int script, const VerticalTextLayout* vertical);
    /// MONDAI_HINT with the element id and the hint text unchanged; for Netscape the link calls
    /// clickHint with the id when bClickHint, else shows the text in an alert (there the text is
    /// escaped for the script's string literal). format is unused.
    bool WriteHint(std::string_view id, std::string_view hint, const HtmlTextFormat* format,
                   bool bClickHint);
    /// MONDAI_SCORE once per entry of points, back to back without line ends; the first entry
    /// carries the number of entries. className may be null.
    bool WriteScoreFields(std::string_view id, const TextList& points, const char* className);
    /// VIEW_ANCHOR with the anchor name, then CR LF.
    bool WriteViewAnchor(std::string_view name);

    // ---- Media blocks -----------------------------------------------------------------------
    // Sizes of -1 are not given; align is the alignment index (0 none, 1 left, 2 centre,
    // 3 right) whose <div> wraps the block, effect the image effect index (0 none, 1 top,
    // 2 centre, 3 bottom) given to the element as its align attribute.

    /// MONDAI_IMAGE with the source, the given sizes and the effect, in its alignment <div>;
    /// then "<br>" when bLineBreak, then CR LF.
    bool WriteImage(std::string_view src, int width, int height, bool bLineBreak, int align,
                    int effect);
    /// MONDAI_MOVIE as the image, with the play count ("infinite" for a loop of -1) on Internet
    /// Explorer pages; Netscape pages get the source and the sizes only.
    bool WriteMovie(std::string_view src, int loop, int width, int height, bool bLineBreak,
                    int align, int effect);
    /// MONDAI_MOVIE2, the movie player with its control panel, on Internet Explorer pages only
    /// (a Netscape page gets nothing): the sizes as numbers (-1 when not given, then also
    /// %AUTOSIZE -1), never started by itself, the play count (0 for a loop of -1). The effect
    /// is not used.
    bool WriteMoviePlayer(std::string_view src, int loop, int width, int height, bool bLineBreak,
                          int align, int effect);
    /// A sound: its icon (see WriteSoundIcon; the control panel and the hidden player get a
    /// hidden icon of size 0, only a shown icon or picture its sizes and its click), then
    /// MONDAI_SOUND with the player (286 x 45 with the control panel, hidden and 0 x 0
    /// otherwise), started by itself when bAutoStart, played loop times (-1 endless); then
    /// "<br>" when bLineBreak, then CR LF. number is the sound's number on the page.
    bool WriteSound(int number, std::string_view iconSrc, std::string_view soundSrc, int loop,
                    int width, int height, bool bAutoStart, bool bControlPanel, bool bHidden,
                    bool bLineBreak, int align);
    /// SOUND_IMAGE on Internet Explorer pages (nothing on Netscape pages), no line end: the icon
    /// of sound number, which plays the sound on a click when soundSrc is given and is hidden
    /// otherwise.
    bool WriteSoundIcon(int number, std::string_view iconSrc, int width, int height,
                        const char* soundSrc);

    // ---- HTML, link and control blocks ------------------------------------------------------

    /// MONDAI_HTML with the fragment, wrapped in its style: the fragment keeps its own line
    /// ends. Then one more CR LF.
    bool WriteHtml(std::string_view text, bool bLineBreak, const HtmlTextFormat* format, int align);
    /// MONDAI_LINK with the address, the styled text and the target "_blank" (newWindow 1) or
    /// "_self"; then CR LF.
    bool WriteLink(std::string_view url, std::string_view text, bool bLineBreak,
                   const HtmlTextFormat* format, int align, int newWindow);
    /// MONDAI_CONTROL on Internet Explorer pages (nothing on Netscape pages) with the class id
    /// text, the pixel size and the parameter lines joined by CR LF; then "<br>" when
    /// bLineBreak, then CR LF. text and align have no effect.
    bool WriteControl(std::string_view clsidText, std::string_view text, int width, int height,
                      const TextList& paramLines, bool bLineBreak, int align);

    // ---- Answer blocks ----------------------------------------------------------------------
    // Class names, file names and perfect classes may be null (none).

    /// The answer key: MONDAI_ANSWER once per value, back to back without line ends, with the
    /// answer's A id, the value, its Q id sd and the position sn of its first hidden value. The
    /// first row also carries the number of values and the class values (attributes on
    /// Internet Explorer pages, hidden inputs named id + "L", "C", "D" on Netscape pages) and
    /// the output file name. No values: nothing.
    bool WriteAnswerKey(std::string_view id, const TextList& values, std::string_view sd, int sn,
                        const char* className, const char* fileName, const char* perfectClass);
    /// The comments of an answer: without className ANSWER_COMMENT once per comment with its
    /// id, its text, whether it shows from the first answer on and its byte length; with
    /// className (the answer shows no comments) ANSWER_COMMENT2 once per id with that class on
    /// Internet Explorer pages, nothing on Netscape pages. One CR LF after the last row.
    bool WriteAnswerComment(const TextList& ids, const TextList& comments, const char* className,
                            bool bFirstDisplay);
    /// A selection list: ANSWER_COMBO_START with the id, ANSWER_COMBO_DATA once per candidate
    /// text (kept as it is, line ends too), ANSWER_COMBO_END; then "<br>" when bLineBreak.
    bool WriteComboAnswer(std::string_view id, const TextList& texts, bool bLineBreak);
    /// Radio buttons, one row of ANSWER_1SEL_DATA per candidate with its id, its marker id, the
    /// group name and its text (line ends become "<br>"), between ANSWER_1SEL_START and
    /// ANSWER_1SEL_END; then "<br>" when bLineBreak. On Netscape pages all buttons carry the
    /// first id as their name. Arrays of different sizes are refused with PageFileError
    /// Generic before anything is written.
    bool WriteSingleChoiceAnswer(const TextList& ids, const TextList& markerIds,
                                 const TextList& texts, std::string_view groupName, bool bLineBreak);
    /// Check boxes, as WriteSingleChoiceAnswer with the ANSWER_MSEL_ sections; every box keeps
    /// its own id on both browsers.
    bool WriteMultiChoiceAnswer(const TextList& ids, const TextList& markerIds,
                                const TextList& texts, std::string_view groupName, bool bLineBreak);
    /// A text box: ANSWER_INPUT_START, ANSWER_INPUT_DATA with the id, the size and the class
    /// (an attribute on Internet Explorer pages, a hidden input named id + "C" on Netscape
    /// pages), ANSWER_INPUT_END; then "<br>" when bLineBreak.
    bool WriteInputAnswer(std::string_view id, int size, bool bLineBreak, const char* className);
    /// The link of a hyperlink answer (ANSWER_LINK_ sections with the id, the address and the
    /// text) on Internet Explorer pages; nothing on Netscape pages.
    bool WriteLinkAnswer(std::string_view id, std::string_view url, std::string_view text,
                         bool bLineBreak);
    /// The text area of an answer-sending answer: ANSWER_SEND_ sections with the id, the rows
    /// and the columns; then "<br>" when bLineBreak.
    bool WriteSendAnswer(std::string_view id, int rows, int cols, bool bLineBreak);
    /// The figure of a click answer and its areas: ANSWER_RECT_START, ANSWER_RECT_IMG with the
    /// figure's id, source, number of areas, given sizes (-1: not given) and vertical alignment
    /// (the image effect index), inside the alignment <div> of paragraphAlign; then
    /// ANSWER_RECT_DATA once per area with its ids, its rectangle and, with bShowFrames, a
    /// visible frame; ANSWER_RECT_END; then "<br>" when bLineBreak. The areas run up to the
    /// first entry without an area id (Name1); none at all (or no list) is refused with
    /// PageFileError Generic before anything is written.
    bool WriteClickAreaAnswer(std::string_view imageId, std::string_view src,
                              const ClickAreaEntry* areas, int width, int height, bool bLineBreak,
                              int paragraphAlign, int verticalAlign, bool bShowFrames);
    /// The selection lists of an order answer, one per position (ids[i]), each offering every
    /// text (ANSWER_TURN_ sections; the first list carries the number of positions), joined by
    /// the connective, with "<br>" around it when bVertical; then "<br>" when bLineBreak.
    /// className may be null. Fewer ids than texts are refused with PageFileError Generic
    /// before anything is written.
    bool WriteOrderAnswer(const TextList& ids, const TextList& texts, bool bLineBreak,
                          bool bVertical, const char* className, std::string_view connective);
    /// The selection lists of a matching answer: one row of one list per group (lists[g]
    /// offers the texts of group g, at most 3 groups), or with bAllRows rows of them, numbered;
    /// the lists take the ids one after the other, the first carries the group and row counts.
    /// Groups are joined by "-", each row ends with "<br>"; "<br>" again when bLineBreak.
    /// className may be null. Fewer ids than lists are refused with PageFileError Generic
    /// before anything is written.
    bool WriteMatchAnswer(int groups, int rows, const TextList& ids,
                          std::span<const TextList> lists, bool bLineBreak, const char* className,
                          bool bAllRows);

    // ---- DB header text file (defined with the database output library) -------------------

    /// The twenty lines of the header text file of a DB material, each ending with CR LF; the
    /// transition line is the expanded EFFECT_START section (nothing without that section).
    bool WriteDbHeaderText(const DbHeaderText& values);

    // ---- Answer data encodings -----------------------------------------------------------
    // They use no member of the writer.

    /// The decimal values of the UTF-16 code units of CP932 text, joined by "," when bCommas
    /// ("abc" gives "97,98,99"; "あ" gives "12354"). A byte that is not CP932 counts as "?".
    [[nodiscard]] static std::string EncodeCharCodes(std::string_view text, bool bCommas);
    /// The inverse of EncodeCharCodes with commas: each comma-separated field is read as a decimal
    /// number (as atoi does) whose low 16 bits are one UTF-16 code unit; 0 gives nothing, a unit
    /// without CP932 form gives "?". A field longer than 9 characters is refused: the result is
    /// empty and *refused (when given) is set.
    [[nodiscard]] static std::string DecodeCharCodes(std::string_view codes, bool* refused = nullptr);
    /// Random decimal digits in two-digit groups with value + position + ANSWER_VALUE_OFFSET3 as
    /// a group of at least three digits at group index position (character 2 x position). The
    /// text has n groups, n = position + 30, or position + 80 when that is below 50.
    [[nodiscard]] static std::string HideNumberInRandomDigits(int value, int position);
    /// The value hidden by HideNumberInRandomDigits at position (when value + position +
    /// ANSWER_VALUE_OFFSET3 stayed below 1000).
    [[nodiscard]] static int RevealNumberInRandomDigits(std::string_view text, int position);
    /// 80 two-digit groups of random digits, the group at index position holding the last two
    /// digits of value + position + ANSWER_VALUE_OFFSET (no value group for position 80 or more).
    [[nodiscard]] static std::string HideNumber(int value, int position);
    /// The value hidden by HideNumber at position.
    [[nodiscard]] static int RevealNumber(std::string_view text, int position);

private:
    /// <input name="name" type="hidden" value="value">: how Netscape pages carry the extra
    /// values of a block.
    [[nodiscard]] static std::string NamedHiddenInput(std::string_view name, std::string_view value);
    /// name="value", or empty when value is null.
    [[nodiscard]] static std::string AttributeOrNone(std::string_view name, const char* value);
    void LoadSections(const std::filesystem::path& templatePath);
    bool WriteRepeated(int n, std::string_view piece);
    /// ExpandSection's text appended to out.
    static void AppendExpanded(std::string& out, const TextList& lines,
                               std::span<const std::string_view> names,
                               std::span<const std::string_view> values, bool bNewlinesToBr,
                               bool bCrLfAfterLine);
    /// Writes ExpandSection(section, names, values, bNewlinesToBr, bCrLfAfterLine).
    bool WriteExpanded(TemplateSection section, std::initializer_list<std::string_view> names,
                       std::initializer_list<std::string_view> values, bool bNewlinesToBr = true,
                       bool bCrLfAfterLine = true);
    bool WriteStyledSection(const TextList& lines, std::string_view placeholder,
                            std::string_view text, bool bBr, const HtmlTextFormat* format,
                            int align, int script, bool bNewlinesToBr);
    bool WriteTextBlock(TemplateSection horizontal, TemplateSection vertical, std::string_view text,
                        bool bLineBreak, const HtmlTextFormat* format, int align, int script,
                        const VerticalTextLayout* layout);
    /// The alignment opening of align (nothing for 0), section expanded (CR LF to "<br>" on, CR LF
    /// after each line), the closing "</div>" when opened, "<br>" when bLineBreak, then CR LF.
    /// The picture of src as the page names it: in the preview inside the program as
    /// PreviewPictureOf finds it, on other pages src itself without a style.
    [[nodiscard]] PreviewPicture ShownPicture(std::string_view src) const;
    /// The effect's align attribute (EffectAttribute), followed by a style attribute of the
    /// declarations when there are any.
    [[nodiscard]] static std::string AlignAndStyle(int effect, std::string_view style);
    bool WriteMediaBlock(int align, TemplateSection section,
                         std::initializer_list<std::string_view> names,
                         std::initializer_list<std::string_view> values, bool bLineBreak);
    /// START (expanded with %ID when id is given, else as it stands), then rows, then END as it
    /// stands, each with CR LF after its lines; then "<br>" when bLineBreak.
    bool WriteAnswerControl(TemplateSection start, const std::string* id, const std::string& rows,
                            TemplateSection end, bool bLineBreak);
    bool WriteChoiceAnswer(TemplateSection start, TemplateSection data, TemplateSection end,
                           bool bSharedName, const TextList& ids, const TextList& markerIds,
                           const TextList& texts, std::string_view groupName, bool bLineBreak);

    int m_nBrowser = 0;
    bool m_bPreviewPictures = false;
    std::array<TextList, TEMPLATE_SECTION_COUNT> m_sections;
    std::string m_strOutputPath;
    bool m_bOpen = false;
    std::unique_ptr<PageSink> m_sink;
    std::string m_strTitle;
    bool m_bEffect = false;
    bool m_bScripted = false;
    /// Buffers the blocks are put together in before they are written (kept for their room).
    std::string m_strScratch;
    std::string m_strValue;
};

}  // namespace kx
