/*
 * Checks the enabled states and marks that QueryCommandState gives, with an in-memory profile and
 * a recording host so that no window is needed. The tests build an Enabling, set fields of its app
 * and context, and read commands back through State or by calling the tested functions directly.
 * Several tests run a table of cases, with a fresh Enabling for each case to keep one case's flags
 * out of the next. The paste test instead queries one Enabling repeatedly, since it checks what
 * context.pasteProbed remembers between queries.
 */
#include "shell/command_enabling.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"
#include "shell/command_ids.h"

namespace kx {
namespace {

// One application state with the context it is queried in. As constructed, containerKind is 0,
// nothing has been probed and neither callback is set, so the clipboard counts as unreadable and
// the neighbour items as absent.
struct Enabling {
    MemoryProfile profile;
    RecordingDocumentHost host;
    // Members are initialized in declaration order, so profile and host have to stay above app,
    // whose constructor takes them.
    CKXAuthorApp app{profile, host};
    CommandContext context;

    CommandState State(int command) {
        const std::optional<CommandState> state = QueryCommandState(command, app, context);
        EXPECT_TRUE(state.has_value()) << command;
        // The fallback CommandState has enabled true, so an undecided command could pass a check
        // for enabled; the expectation above is what makes such a query fail the test.
        return state.value_or(CommandState{});
    }
};

// A page loading in the preview holds back no command of the items: each is as enabled as it is
// once the load has ended, for every kind of item. (The load disabled them all, and the tree's
// keys given meanwhile, Ctrl+C, Ctrl+V, Delete, Ctrl+Z, were dropped without a sound.)
TEST(CommandEnabling, WhileThePreviewLoadsEveryItemCommandIsAsAtAnyOtherTime) {
    // Two states set up alike, so that m_bPreviewBusy, set below on one of them, is the sole
    // difference that could explain an unequal result.
    Enabling idle, loading;
    for (Enabling* e : {&idle, &loading}) {
        // These fields hold commands back on their own account. With nothing in
        // m_copiedCandidates, for instance, ID_ANSWER_PASTE_CANDIDATES would be false on both
        // sides and the comparison would show nothing.
        e->app.m_nAlignCmd = ID_ALIGN_STANDARD;
        e->app.m_bColorSpecified = 1;
        e->app.m_bTreeClipboardFull = 1;
        e->app.m_enabledControls = {"control"};
        e->app.m_copiedCandidates[0] = "a";
        e->app.m_copiedCommentCounts[0] = 1;
        e->app.m_bCanLowerLevel = 1;
        e->context.probeClipboard = [] { return true; };
        e->context.noNeighbourItem = [](bool) { return false; };
    }
    loading.app.m_bPreviewBusy = 1;
    int enabledWhileLoading = 0;
    for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
        idle.app.m_nCurrentKind = loading.app.m_nCurrentKind = kind;
        for (const std::int32_t command : ITEM_COMMANDS) {
            SCOPED_TRACE(std::to_string(command) + " kind " + std::to_string(kind));
            // Container 2 is passed here so that the question-only insertions get as far as the
            // table. State, used below, runs with containerKind 0, where ID_INSERT_HINT and the
            // other two are disabled for both.
            EXPECT_EQ(IsItemCommandEnabled(loading.app, 2, command), IsItemCommandEnabled(idle.app, 2, command));
            const bool enabled = loading.State(command).enabled;
            EXPECT_EQ(enabled, idle.State(command).enabled);
            enabledWhileLoading += enabled ? 1 : 0;
        }
    }
    // Guards the comparisons above, which would also hold if both states disabled everything.
    EXPECT_GT(enabledWhileLoading, 0);
    // Two commands are named outright: one is decided by the table at this kind, the other by the
    // neighbour callback, whose false means that there is a next item.
    loading.app.m_nCurrentKind = ITEM_COMMENT;
    EXPECT_TRUE(loading.State(ID_EDIT_TREE_COPY).enabled);
    EXPECT_TRUE(loading.State(ID_EDIT_PROPERTY_NEXT).enabled);
}

// Two conditions must hold together. A figure with ID_ALIGN_LEFT passes the table and fails on the
// alignment; a comment with ID_ALIGN_STANDARD passes on the alignment and fails in the table.
TEST(CommandEnabling, ImageEffectsOnlyForFiguresAndMoviesWithoutAnAlignment) {
    const struct {
        int kind;
        int align;
        bool enabled;
    } cases[] = {
        {ITEM_IMAGE, ID_ALIGN_STANDARD, true},   {ITEM_ANIMATION, ID_ALIGN_STANDARD, true},
        {ITEM_IMAGE, ID_ALIGN_LEFT, false},      {ITEM_ANIMATION, ID_ALIGN_RIGHT, false},
        {ITEM_COMMENT, ID_ALIGN_STANDARD, false}, {ITEM_SOUND, ID_ALIGN_STANDARD, false},
        {ITEM_ROOT, ID_ALIGN_STANDARD, false},
    };
    for (const auto& c : cases) {
        for (const std::int32_t command : IMAGE_EFFECT_COMMANDS) {
            SCOPED_TRACE(std::to_string(command) + " kind " + std::to_string(c.kind));
            Enabling e;
            e.app.m_nCurrentKind = c.kind;
            e.app.m_nAlignCmd = c.align;
            e.app.m_nImageEffectCmd = ID_IMAGE_EFFECT_MIDDLE;
            const CommandState state = e.State(command);
            EXPECT_EQ(state.enabled, c.enabled);
            // The mark follows m_nImageEffectCmd alone, so it is expected in the disabled cases
            // too.
            EXPECT_EQ(state.radio, command == ID_IMAGE_EFFECT_MIDDLE);
        }
    }
}

TEST(CommandEnabling, StatesOfTheFramesCommands) {
    using Setup = std::function<void(Enabling&)>;
    // k is captured by value because the returned function runs later, in the loop, when the call
    // that made it is over.
    const auto kind = [](int k) { return [k](Enabling& e) { e.app.m_nCurrentKind = k; }; };
    // A case that sets no kind runs on the kind a new CKXAuthorApp starts with, and one that sets
    // no container runs on 0. Related cases separate the conditions of one command:
    // ID_INSERT_CONTROL is refused without enabled controls, allowed with one, and refused again
    // when the target browser is Netscape.
    const struct {
        const char* what;
        Setup setup;
        int command;
        bool enabled;
    } cases[] = {
        // The question-only insertions need a question around the selected item.
        {"question text beside a top-level figure", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_IMAGE; e.context.containerKind = 0; }, ID_INSERT_SENTENCE, false},
        {"hint in a unit", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_IMAGE; e.context.containerKind = 1; }, ID_INSERT_HINT, false},
        {"answer in a question", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_IMAGE; e.context.containerKind = 2; }, ID_INSERT_ANSWER, true},
        {"second answer", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_ANSWER; e.context.containerKind = 2; }, ID_INSERT_ANSWER, false},
        {"comment in a question", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_SENTENCE; e.context.containerKind = 2; }, ID_INSERT_COMMENT, true},
        {"nothing into an inserted document", kind(ITEM_KXAFILE), ID_INSERT_COMMENT, false},
        {"inserted document only at the root", kind(ITEM_UNIT), ID_INSERT_KXA_FILE, false},
        {"inserted document at the root", kind(ITEM_ROOT), ID_INSERT_KXA_FILE, true},
        {"cloze in a question", kind(ITEM_QUESTION), ID_INSERT_CLOZE_WIZARD, true},
        {"answer commands only on an answer", kind(ITEM_COMMENT), ID_ANSWER_COPY_CANDIDATES, false},
        {"answer copy", kind(ITEM_ANSWER), ID_ANSWER_COPY_COMMENTS, true},
        {"paste candidates with nothing copied", kind(ITEM_ANSWER), ID_ANSWER_PASTE_CANDIDATES, false},
        {"paste candidates", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_ANSWER; e.app.m_copiedCandidates[9] = "x"; }, ID_ANSWER_PASTE_CANDIDATES, true},
        {"paste comments", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_ANSWER; e.app.m_copiedCommentCounts[3] = 2; }, ID_ANSWER_PASTE_COMMENTS, true},
        // Database materials and Netscape materials.
        {"save of a database material", [](Enabling& e) { e.app.m_bDbMaterial = 1; }, ID_FILE_SAVE, false},
        {"save as of a database material", [](Enabling& e) { e.app.m_bDbMaterial = 1; }, ID_FILE_SAVE_AS, true},
        {"web page of a database material", [](Enabling& e) { e.app.m_bDbMaterial = 1; }, ID_FILE_SAVE_AS_WEB, false},
        {"unit into a database material", [](Enabling& e) { e.app.m_bDbMaterial = 1; }, ID_INSERT_UNIT, false},
        {"unit", kind(ITEM_UNIT), ID_INSERT_UNIT, true},
        {"P2P of a Netscape material", [](Enabling& e) { e.app.m_nTargetBrowser = BROWSER_NETSCAPE; }, ID_FILE_SAVE_AS_P2P, false},
        {"P2P settings for Netscape", [](Enabling& e) { e.app.m_nTargetBrowser = BROWSER_NETSCAPE; }, ID_OPTIONS_P2P_INFO, false},
        {"P2P batch of a database material", [](Enabling& e) { e.app.m_bDbMaterial = 1; }, ID_FILE_BATCH_SAVE_P2P, false},
        {"P2P", kind(ITEM_ROOT), ID_FILE_SAVE_AS_P2P, true},
        {"controls of a Netscape material", [](Enabling& e) { e.app.m_nTargetBrowser = BROWSER_NETSCAPE; }, ID_OPTIONS_SELECT_CONTROLS, false},
        {"controls choice on a control", kind(ITEM_CONTROL), ID_OPTIONS_SELECT_CONTROLS, false},
        {"control without enabled controls", kind(ITEM_ROOT), ID_INSERT_CONTROL, false},
        {"control", [](Enabling& e) { e.app.m_enabledControls = {"c"}; }, ID_INSERT_CONTROL, true},
        {"control into a Netscape material", [](Enabling& e) { e.app.m_enabledControls = {"c"}; e.app.m_nTargetBrowser = BROWSER_NETSCAPE; }, ID_INSERT_CONTROL, false},
        // The tree's flags.
        {"move up without the flag", kind(ITEM_COMMENT), ID_EDIT_MOVE_UP, false},
        {"move up", [](Enabling& e) { e.app.m_nCurrentKind = ITEM_COMMENT; e.app.m_bCanMoveUp = 1; }, ID_EDIT_MOVE_UP, true},
        {"move the root", [](Enabling& e) { e.app.m_bCanMoveDown = 1; }, ID_EDIT_MOVE_DOWN, false},
        {"raise a unit", [](Enabling& e) { e.app.m_bCanRaiseLevel = 1; }, ID_EDIT_LEVEL_UP, true},
        {"automatic name of a named item", [](Enabling& e) { e.app.m_bCurrentNamedByUser = 1; }, ID_TREE_AUTO_NAME, true},
        {"automatic name", kind(ITEM_UNIT), ID_TREE_AUTO_NAME, false},
        {"tree paste with an empty copy buffer", kind(ITEM_UNIT), ID_EDIT_TREE_PASTE, false},
        {"recent item", [](Enabling& e) { e.app.m_nPrevItemNo = 2; e.app.m_nCurrentItemNo = 5; }, ID_EDIT_PROPERTY_RECENT, true},
        {"recent item is this one", [](Enabling& e) { e.app.m_nPrevItemNo = 5; e.app.m_nCurrentItemNo = 5; }, ID_EDIT_PROPERTY_RECENT, false},
        // The tree's answer to the neighbour test.
        {"next item", [](Enabling& e) { e.context.noNeighbourItem = [](bool) { return false; }; }, ID_EDIT_PROPERTY_NEXT, true},
        {"next item at the last one", [](Enabling& e) { e.context.noNeighbourItem = [](bool next) { return next; }; }, ID_EDIT_PROPERTY_NEXT, false},
        {"first item from the first one", [](Enabling& e) { e.context.noNeighbourItem = [](bool next) { return !next; }; }, ID_EDIT_PROPERTY_FIRST, false},
        {"last item while the preview navigates", [](Enabling& e) { e.app.m_bPreviewBusy = 1; e.context.noNeighbourItem = [](bool) { return false; }; }, ID_EDIT_PROPERTY_LAST, true},
        // Format commands: the table, and for the colour choice the colour switch.
        {"bold on an answer", kind(ITEM_ANSWER), ID_FORMAT_BOLD, false},
        {"bold on a link", kind(ITEM_LINK), ID_FORMAT_BOLD, true},
        {"colour choice with the colour off", kind(ITEM_ROOT), ID_FORMAT_COLOR, false},
        {"colour choice", [](Enabling& e) { e.app.m_bColorSpecified = 1; }, ID_FORMAT_COLOR, true},
        {"superscript on a comment", kind(ITEM_COMMENT), ID_SCRIPT_SUPER, true},
        {"superscript on a hint", kind(ITEM_HINT), ID_SCRIPT_SUPER, false},
        {"line break on a line", kind(ITEM_LINE), ID_FORMAT_LINE_BREAK, false},
        {"alignment on a sound", kind(ITEM_SOUND), ID_ALIGN_CENTER, true},
        // Always enabled.
        {"preview in the browser", [](Enabling& e) { e.app.m_bPreviewBusy = 1; }, ID_VIEW_PREVIEW, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Enabling e;
        // The setup has to run before State, which reads app and context at the moment of the
        // query.
        c.setup(e);
        EXPECT_EQ(e.State(c.command).enabled, c.enabled);
    }
}

// One Enabling serves the whole test: marks are worked out anew at each query, so a field changed
// halfway shows in the queries after it.
TEST(CommandEnabling, ChecksAndRadioMarksFollowTheApplication) {
    Enabling e;
    e.app.m_bAutoPreview = 1;
    e.app.m_bPlaySound = 1;
    e.app.m_bMatchTree = 0;
    e.app.m_nDefaultBrowser = BROWSER_NETSCAPE;
    e.app.m_bWebSafeColors = 1;
    e.app.m_bLocalFileCheck = 0;
    e.app.m_nHeadingCmd = ID_STYLE_HEADING2;
    e.app.m_bLineBreak = 0;
    EXPECT_EQ(e.State(ID_VIEW_AUTO_PREVIEW).checked, true);
    EXPECT_EQ(e.State(ID_VIEW_PLAY_SOUND).checked, true);
    // An empty optional does not equal false, so this demands a mark that is present and cleared,
    // not merely a missing one.
    EXPECT_EQ(e.State(ID_VIEW_FIT_TO_TREE).checked, false);
    // Both browser commands read m_nDefaultBrowser: with BROWSER_NETSCAPE there, one is marked and
    // the other explicitly unmarked.
    EXPECT_EQ(e.State(ID_OPTIONS_BROWSER_IE).radio, false);
    EXPECT_EQ(e.State(ID_OPTIONS_BROWSER_NN).radio, true);
    EXPECT_EQ(e.State(ID_OPTIONS_WEB_SAFE_COLORS).checked, true);
    EXPECT_EQ(e.State(ID_OPTIONS_CHECK_LOCAL_FILES).checked, false);
    EXPECT_EQ(e.State(ID_STYLE_HEADING2).radio, true);
    EXPECT_EQ(e.State(ID_STYLE_STANDARD).radio, false);
    EXPECT_EQ(e.State(ID_FORMAT_LINE_BREAK).checked, false);
    // The target browser is a separate field from m_nDefaultBrowser. Once it is Netscape, the
    // sound command loses both its enabled state and its mark, although m_bPlaySound is still 1.
    e.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    const CommandState sound = e.State(ID_VIEW_PLAY_SOUND);
    EXPECT_FALSE(sound.enabled);
    EXPECT_FALSE(sound.checked.has_value());
}

// The tree's edit keys act where these states enable their commands and beep elsewhere: a
// question is deleted, copied and pasted over (once something was copied), an answer is neither
// deleted nor copied, and nothing is pasted from an empty tree clipboard.
TEST(CommandEnabling, TheTreesEditCommandsFollowTheKindAndTheTreeClipboard) {
    // The kind decides deleting and copying; pasting needs the kind and the copied flag. The
    // question appears with and without the flag, and only its paste result changes. The answer
    // shows that a kind closed to copying can still take a paste.
    const struct {
        int kind;
        bool copied;
        bool deleteEnabled, copyEnabled, pasteEnabled;
    } cases[] = {
        {ITEM_QUESTION, true, true, true, true},
        {ITEM_QUESTION, false, true, true, false},
        {ITEM_ANSWER, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.copied ? " copied" : " nothing copied"));
        Enabling e;
        e.app.m_nCurrentKind = c.kind;
        e.app.m_bTreeClipboardFull = c.copied ? 1 : 0;
        EXPECT_EQ(e.State(ID_EDIT_TREE_DELETE).enabled, c.deleteEnabled);
        EXPECT_EQ(e.State(ID_EDIT_TREE_COPY).enabled, c.copyEnabled);
        EXPECT_EQ(e.State(ID_EDIT_TREE_PASTE).enabled, c.pasteEnabled);
    }
}

// The probe counts its calls, which shows when the clipboard is consulted and when the remembered
// result is used instead.
TEST(CommandEnabling, TheClipboardIsLookedAtUntilItOnceHeldSomethingToPaste) {
    Enabling e;
    int looks = 0;
    bool holds = false;
    // Captured by reference, so changing holds between queries changes what the next look finds.
    e.context.probeClipboard = [&] {
        ++looks;
        return holds;
    };
    // A look that finds nothing is not remembered: pasteProbed stays false, which is why the next
    // query can see the new content.
    EXPECT_FALSE(e.State(ID_EDIT_PASTE_CLIPBOARD).enabled);
    holds = true;
    EXPECT_TRUE(e.State(ID_EDIT_PASTE_CLIPBOARD).enabled);
    EXPECT_TRUE(e.context.pasteProbed);
    holds = false;  // emptied later: the command stays enabled without another look
    EXPECT_TRUE(e.State(ID_EDIT_PASTE_CLIPBOARD).enabled);
    // The first query looked and found nothing, the second looked and succeeded, and the third
    // relied on pasteProbed: two looks for three queries.
    EXPECT_EQ(looks, 2);
    // pasteProbed is still true at this point, so the kind alone accounts for the refusal.
    e.app.m_nCurrentKind = ITEM_KXAFILE;  // the table still decides
    EXPECT_FALSE(e.State(ID_EDIT_PASTE_CLIPBOARD).enabled);
}

TEST(CommandEnabling, CommandsOutsideTheFramesRulesAreLeftToTheirOwners) {
    Enabling e;
    for (const int command : {ID_EDIT_TREE_UNDO, ID_EDIT_TREE_FIND, ID_TREE_EXPAND_ALL, ID_TREE_RENAME,
                              ID_FILE_NEW, ID_HELP}) {
        // QueryCommandState is called directly, since State records a failure when the result is
        // empty. Empty is not the same as disabled: a disabled state would override what the
        // command's own owner has set.
        EXPECT_FALSE(QueryCommandState(command, e.app, e.context).has_value()) << command;
    }
    // A command that has no row of the item command table is no item command.
    EXPECT_FALSE(IsItemCommandEnabled(e.app, 2, ID_TREE_RENAME));
}

}  // namespace
}  // namespace kx
