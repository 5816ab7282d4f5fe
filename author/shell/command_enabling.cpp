/*
 * Decides how the main window's commands are shown, from the application state and a small
 * context, without touching a window. QueryCommandState first works out the item rule for the
 * command and tries the format commands with it; what those do not claim goes to one switch, which
 * combines the item rule with flags of the material, the target browser, the copy buffers and the
 * tree. The item rule, IsItemCommandEnabled, checks the container first and then the table at the
 * selected kind. The only state written here is context.pasteProbed, after a successful look at
 * the clipboard.
 */
#include "shell/command_enabling.h"

#include <algorithm>
#include <iterator>

#include "constants/item_command_enabling.h"
#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "shell/command_ids.h"

namespace kx {
namespace {

template <std::size_t N>
bool Contains(const std::int32_t (&table)[N], int command) {
    return std::find(std::begin(table), std::end(table), command) != std::end(table);
}

CommandState Enabled(bool enabled) {
    CommandState state;
    state.enabled = enabled;
    return state;
}

// A false mark is still a mark: checked then holds false, which clears the check, whereas Enabled
// leaves checked empty and says nothing about one.
CommandState Checked(bool enabled, bool checked) {
    CommandState state = Enabled(enabled);
    state.checked = checked;
    return state;
}

CommandState Radio(bool enabled, bool on) {
    CommandState state = Enabled(enabled);
    state.radio = on;
    return state;
}

/// The format commands: their marks follow the application's text style.
std::optional<CommandState> QueryFormatCommand(int command, const CKXAuthorApp& app, bool table) {
    // In a group the command equal to the stored one gets a true mark and the others get false:
    // with m_nHeadingCmd at ID_STYLE_HEADING2, ID_STYLE_STANDARD is unmarked. The mark does not
    // depend on table, so a disabled group still shows its current choice.
    if (Contains(HEADING_COMMANDS, command)) return Radio(table, command == app.m_nHeadingCmd);
    if (Contains(FONT_SIZE_COMMANDS, command)) return Radio(table, command == app.m_nFontSizeCmd);
    if (Contains(ALIGN_COMMANDS, command)) return Radio(table, command == app.m_nAlignCmd);
    if (Contains(CHAR_EFFECT_COMMANDS, command)) return Radio(table, command == app.m_nCharEffectCmd);
    if (Contains(IMAGE_EFFECT_COMMANDS, command)) {
        // Text beside a picture needs the picture without an alignment of its own.
        return Radio(table && app.m_nAlignCmd == ID_ALIGN_STANDARD, command == app.m_nImageEffectCmd);
    }
    switch (command) {
        case ID_FORMAT_BOLD: return Checked(table, app.m_bBold != 0);
        case ID_FORMAT_ITALIC: return Checked(table, app.m_bItalic != 0);
        case ID_FORMAT_UNDERLINE: return Checked(table, app.m_bUnderline != 0);
        case ID_FORMAT_COLOR_ON: return Checked(table, app.m_bColorSpecified != 0);
        case ID_FORMAT_COLOR: return Enabled(table && app.m_bColorSpecified != 0);
        case ID_FORMAT_LINE_BREAK: return Checked(table, app.m_bLineBreak != 0);
        default: return std::nullopt;
    }
}

// One filled slot is enough, wherever it stands: text at index 9 alone makes this true.
bool AnyCopiedCandidate(const CKXAuthorApp& app) {
    return std::any_of(app.m_copiedCandidates.begin(), app.m_copiedCandidates.end(),
                       [](const std::string& text) { return !text.empty(); });
}

bool AnyCopiedComment(const CKXAuthorApp& app) {
    return std::any_of(app.m_copiedCommentCounts.begin(), app.m_copiedCommentCounts.end(),
                       [](std::int32_t count) { return count != 0; });
}

// The callback is tested first because calling an empty std::function throws.
bool NoNeighbour(CommandContext& context, bool next) {
    return !context.noNeighbourItem || context.noNeighbourItem(next);
}

}  // namespace

bool IsItemCommandEnabled(const CKXAuthorApp& app, int containerKind, int command) {
    // A page still loading in the preview holds back no command: the page follows the latest
    // state of the material, a newer load replacing the one under way.
    const bool questionOnly =
        command == ID_INSERT_SENTENCE || command == ID_INSERT_ANSWER || command == ID_INSERT_HINT;
    // Containers 0 and 1 end here for the three insertions, whatever the row of the selected kind
    // allows. In container 2 the row decides: with an answer selected, a second answer is still
    // refused.
    if (questionOnly && (containerKind == 0 || containerKind == 1)) return false;
    return IsItemCommandEnabled(command, app.m_nCurrentKind);
}

std::optional<CommandState> QueryCommandState(int command, const CKXAuthorApp& app, CommandContext& context) {
    const auto table = [&] { return IsItemCommandEnabled(app, context.containerKind, command); };
    const bool db = app.m_bDbMaterial != 0;
    const bool netscape = app.m_nTargetBrowser == BROWSER_NETSCAPE;

    // The format commands have to be tried before the switch, which has no cases for them and
    // would return nothing.
    if (std::optional<CommandState> format = QueryFormatCommand(command, app, table())) return format;

    switch (command) {
        case ID_FILE_SAVE:
        case ID_FILE_SAVE_AS_WEB:
        case ID_FILE_SAVE_AS_WEB_FTP:
        case ID_FILE_BATCH_SAVE_WEB:
        case ID_FILE_BATCH_SAVE_WEB_FTP:
            return Enabled(!db);
        case ID_FILE_SAVE_AS:
        case ID_FILE_CLOSE:
        case ID_FILE_NEW_WIZARD:
        case ID_FILE_OPEN_DB:
        case ID_FILE_SAVE_AS_DB:
        case ID_FILE_PROPERTIES:
        case ID_FILE_OPEN_TEMPLATE:
        case ID_VIEW_PREVIEW:
        case ID_OPTIONS_FTP_PATH:
        case ID_OPTIONS_QUESTION_LAYOUT:
        case ID_OPTIONS_DB_INFO:
        case ID_TOOLS_ADD_SCORM:
        case ID_TOOLS_SCORM_FRAME:
        case ID_TOOLS_START_BUILDER:
        case ID_OPTIONS_TWAIN_SOURCE:
            return Enabled(true);
        case ID_FILE_SAVE_AS_P2P:
        case ID_FILE_BATCH_SAVE_P2P:
            return Enabled(!netscape && !db);
        case ID_OPTIONS_P2P_INFO:
            return Enabled(!netscape);
        case ID_VIEW_AUTO_PREVIEW:
            return Checked(true, app.m_bAutoPreview != 0);
        case ID_VIEW_PLAY_SOUND:
            // For a Netscape material no mark is given at all, so checked stays empty rather than
            // false.
            return netscape ? Enabled(false) : Checked(true, app.m_bPlaySound != 0);
        case ID_VIEW_FIT_TO_TREE:
            return Checked(true, app.m_bMatchTree != 0);
        case ID_OPTIONS_BROWSER_IE:
            return Radio(true, app.m_nDefaultBrowser == BROWSER_IE);
        case ID_OPTIONS_BROWSER_NN:
            return Radio(true, app.m_nDefaultBrowser == BROWSER_NETSCAPE);
        case ID_OPTIONS_WEB_SAFE_COLORS:
            return Checked(true, app.m_bWebSafeColors != 0);
        case ID_OPTIONS_CHECK_LOCAL_FILES:
            return Checked(true, app.m_bLocalFileCheck != 0);
        case ID_OPTIONS_SELECT_CONTROLS:
            return Enabled(!netscape && table());
        case ID_TREE_AUTO_NAME:
            return Enabled(app.m_bCurrentNamedByUser != 0);
        case ID_INSERT_UNIT:
            return Enabled(!db && table());
        case ID_INSERT_CONTROL:
            return Enabled(!netscape && table() && !app.m_enabledControls.empty());
        case ID_INSERT_QUESTION:
        case ID_INSERT_COMMENT:
        case ID_INSERT_SENTENCE:
        case ID_INSERT_ANSWER:
        case ID_INSERT_IMAGE:
        case ID_INSERT_ANIMATION:
        case ID_INSERT_HINT:
        case ID_INSERT_LINE:
        case ID_INSERT_HORIZON:
        case ID_INSERT_SOUND:
        case ID_INSERT_HTML:
        case ID_INSERT_LINK:
        case ID_INSERT_KXA_FILE:
        case ID_INSERT_CAPTURE:
        case ID_INSERT_SCANNER:
        case ID_INSERT_CLOZE_WIZARD:
        case ID_FILE_PARTS_EXPORT:
        case ID_FILE_PARTS_IMPORT:
        case ID_ANSWER_COPY_CANDIDATES:
        case ID_ANSWER_COPY_COMMENTS:
        case ID_ANSWER_CANDIDATES_TO_COMMENTS:
            return Enabled(table());
        case ID_EDIT_MOVE_UP:
            return Enabled(table() && app.m_bCanMoveUp != 0);
        case ID_EDIT_MOVE_DOWN:
            return Enabled(table() && app.m_bCanMoveDown != 0);
        case ID_EDIT_LEVEL_UP:
            // The level commands rest on the tree's flags alone, while the two moves above need
            // the table as well.
            return Enabled(app.m_bCanRaiseLevel != 0);
        case ID_EDIT_LEVEL_DOWN:
            return Enabled(app.m_bCanLowerLevel != 0);
        case ID_EDIT_TREE_DELETE:
        case ID_EDIT_TREE_COPY:
            return Enabled(table());
        case ID_EDIT_TREE_PASTE:
            return Enabled(table() && app.m_bTreeClipboardFull != 0);
        case ID_EDIT_PASTE_CLIPBOARD: {
            bool enabled = table();
            // The table is asked first, so the clipboard is not looked at where the kind forbids
            // pasting. A failed look leaves pasteProbed false and the next query looks again;
            // after a successful one, later queries with this context skip the look, even if the
            // clipboard has been emptied since.
            if (enabled && !context.pasteProbed) {
                enabled = context.probeClipboard && context.probeClipboard();
                if (enabled) context.pasteProbed = true;
            }
            return Enabled(enabled);
        }
        case ID_ANSWER_PASTE_CANDIDATES:
            return Enabled(table() && AnyCopiedCandidate(app));
        case ID_ANSWER_PASTE_COMMENTS:
            return Enabled(table() && AnyCopiedComment(app));
        case ID_EDIT_PROPERTY_RECENT:
            return Enabled(app.m_nPrevItemNo != app.m_nCurrentItemNo);
        case ID_EDIT_PROPERTY_PREV:
            return Enabled(!NoNeighbour(context, false));
        case ID_EDIT_PROPERTY_NEXT:
            return Enabled(!NoNeighbour(context, true));
        // Without a previous item the selection is already at the first one, so both commands
        // share this test; the last item shares the test for the next.
        case ID_EDIT_PROPERTY_FIRST:
            return Enabled(!NoNeighbour(context, false));
        case ID_EDIT_PROPERTY_LAST:
            return Enabled(!NoNeighbour(context, true));
        default:
            return std::nullopt;
    }
}

}  // namespace kx
