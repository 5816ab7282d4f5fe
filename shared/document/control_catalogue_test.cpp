/*
 * Feeds catalogue texts to the parser and checks the controls, parameters and skipped lines it
 * reports; the later tests put catalogue files in scratch folders and load them through the
 * application. There the program's catalogue and the user's are merged into one list, optionally
 * filtered by the enabled names, and damaged lines land in the application's error list. The
 * ControlsApp fixture redirects the settings folder through an environment variable of the whole
 * process, so a test writes its catalogues after building the fixture and before loading the list.
 */
#include "document/control_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "profile/memory_profile.h"
#include "secret/memory_secret_store.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::ScratchFolder;

constexpr std::string_view kPlayerId = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";

// The expectation is not fatal: a failed parse is recorded as a test failure, and the caller still
// gets an id to go on with.
ControlClassId PlayerId() {
    ControlClassId id;
    EXPECT_TRUE(ParseClassId(kPlayerId, id));
    return id;
}

TEST(ControlCatalogue, ClassIdsReadInTheRegistryForm) {
    ControlClassId id;
    // Lower-case digits here and the upper-case kPlayerId elsewhere are both accepted. The last
    // two groups fill Data4 byte by byte in text order, while the first three are read as whole
    // numbers.
    ASSERT_TRUE(ParseClassId("{6bf52a52-394a-11d3-b153-00c04f79faa6}", id));
    EXPECT_EQ(id.Data1, 0x6BF52A52u);
    EXPECT_EQ(id.Data2, 0x394Au);
    EXPECT_EQ(id.Data3, 0x11D3u);
    EXPECT_EQ(id.Data4, (std::array<std::uint8_t, 8>{0xB1, 0x53, 0x00, 0xC0, 0x4F, 0x79, 0xFA, 0xA6}));
    // Each text breaks one rule: nothing at all, no braces, a digit short, a digit that is not
    // hexadecimal, a plus where a hyphen belongs, text after the closing brace, and a plus sign in
    // the place of a digit, which a general number reader could take for a sign.
    for (const char* bad : {"", "6BF52A52-394A-11D3-B153-00C04F79FAA6", "{6BF52A52-394A-11D3-B153-00C04F79FAA}",
                            "{6BF52A52-394A-11D3-B153-00C04F79FAAG}", "{6BF52A52+394A-11D3-B153-00C04F79FAA6}",
                            "{6BF52A52-394A-11D3-B153-00C04F79FAA6}x", "{+BF52A52-394A-11D3-B153-00C04F79FAA6}"}) {
        EXPECT_FALSE(ParseClassId(bad, id)) << bad;
    }
}

TEST(ControlCatalogue, ReadsControlsWithTheirParametersInOrder) {
    // One text mixes what the parser has to tolerate: a byte order mark, comments with and without
    // indent, an empty line, both kinds of line end, and spaces around the fields. The second
    // control has the sizes 0 and 9999, the two ends of the permitted range.
    const std::string text = std::string("\xEF\xBB\xBF# a comment\r\n\r\n") +
                             "control | " + std::string(kPlayerId) + " | Player | 245 | 240\r\n"
                             "param|URL||file\r\n"
                             "param|uiMode| full \r\n"
                             "param|volume|50|\n"
                             "  # an indented comment\n"
                             "control|{D27CDB6E-AE6D-11CF-96B8-444553540000}|" +
                             reinterpret_cast<const char*>(u8"動画 プレーヤー") + "|0|9999\n";
    const ControlCatalogue catalogue = ParseControlCatalogue(text);
    EXPECT_TRUE(catalogue.Problems.empty());
    ASSERT_EQ(catalogue.Controls.size(), 2u);
    const CatalogueControl& player = catalogue.Controls[0];
    EXPECT_EQ(player.Clsid, PlayerId());
    EXPECT_EQ(player.Name, "Player");
    EXPECT_EQ(player.Width, 245);
    EXPECT_EQ(player.Height, 240);
    // An empty value is kept, as for URL. The flag is true only where the fourth field says file;
    // leaving that field out (uiMode) or empty (volume) gives false.
    EXPECT_EQ(player.Parameters, (std::vector<CatalogueParameter>{
                                     {"URL", "", true}, {"uiMode", "full", false}, {"volume", "50", false}}));
    EXPECT_EQ(catalogue.Controls[1].Name, Cp932Literal(u8"動画 プレーヤー"));  // CP932 in memory
    EXPECT_TRUE(catalogue.Controls[1].Parameters.empty());
}

// Every text holds exactly one fault, so one problem is expected, with its line counted from 1.
// The counts of controls and parameters show that reading goes on after the skipped line.
TEST(ControlCatalogue, DamagedLinesAreSkippedWithTheirReasons) {
    const std::string control = "control|" + std::string(kPlayerId) + "|Player|10|10\n";
    struct Case {
        std::string text;
        int line;                 // the skipped line
        const char8_t* reason;
        std::size_t controls;     // controls read all the same
        std::size_t parameters;   // parameters of the first control
    };
    const Case cases[] = {
        {"contrl|x\n", 1, u8"行の種類が分かりません。", 0, 0},
        {"control|" + std::string(kPlayerId) + "|Player|10\n", 1, u8"項目の数が正しくありません。", 0, 0},
        {"control|{6BF52A52}|Player|10|10\n", 1, u8"クラス ID が正しくありません。", 0, 0},
        {"control|" + std::string(kPlayerId) + "||10|10\n", 1, u8"コントロール名がありません。", 0, 0},
        {"control|" + std::string(kPlayerId) + "|Player|10000|10\n", 1, u8"サイズが正しくありません。(0 から 9999)", 0, 0},
        {"control|" + std::string(kPlayerId) + "|Player|-1|10\n", 1, u8"サイズが正しくありません。(0 から 9999)", 0, 0},
        {"control|" + std::string(kPlayerId) + "|Player \xF0\x9F\x8E\xB5|10|10\n", 1,
         u8"Shift_JIS で表せない文字があります。", 0, 0},
        {control + control, 2, u8"クラス ID が重複しています。", 1, 0},
        {"param|URL|x\n" + control, 1, u8"パラメータの前にコントロールの行がありません。", 1, 0},
        {control + "param||x\nparam|a|1\n", 2, u8"パラメータ名がありません。", 1, 1},
        {control + "param|a|1\nparam|a|2\n", 3, u8"パラメータ名が重複しています。", 1, 1},
        {control + "param|a|1|files\nparam|b|2\n", 2, u8"ファイルの指定は file か空欄です。", 1, 1},
        {control + "param|a|say \"hi\"\n", 2, u8"パラメータに \" は使えません。", 1, 0},
        {control + "param|a\n", 2, u8"項目の数が正しくありません。", 1, 0},
        {control + "param|a|1|file|x\n", 2, u8"項目の数が正しくありません。", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ControlCatalogue catalogue = ParseControlCatalogue(c.text);
        // Fatal, because the next lines index Problems[0]; a wrong count ends the whole test, and
        // the remaining cases do not run.
        ASSERT_EQ(catalogue.Problems.size(), 1u);
        EXPECT_EQ(catalogue.Problems[0].Line, c.line);
        EXPECT_EQ(catalogue.Problems[0].Reason, Cp932Literal(c.reason));
        ASSERT_EQ(catalogue.Controls.size(), c.controls);
        // Cases that expect no control have no first element to look at.
        if (c.controls > 0) {
            EXPECT_EQ(catalogue.Controls[0].Parameters.size(), c.parameters);
        }
    }
}

// Parameters after a rejected control are dropped silently, neither reported as having no control
// nor given to a neighbour. The next good control line ends this, so only c reaches Player.
TEST(ControlCatalogue, ParametersOfASkippedControlGoWithIt) {
    const ControlCatalogue catalogue = ParseControlCatalogue(
        "control|{bad}|Broken|1|1\nparam|a|1\nparam|b|2\ncontrol|" + std::string(kPlayerId) + "|Player|1|1\nparam|c|3\n");
    ASSERT_EQ(catalogue.Problems.size(), 1u);  // the control line alone is reported
    EXPECT_EQ(catalogue.Problems[0].Line, 1);
    ASSERT_EQ(catalogue.Controls.size(), 1u);
    EXPECT_EQ(catalogue.Controls[0].Parameters, (std::vector<CatalogueParameter>{{"c", "3", false}}));
}

TEST(ControlCatalogue, AControlTakesAtMostTheParameterSlotsOfAnItem) {
    std::string text = "control|" + std::string(kPlayerId) + "|Player|1|1\n";
    for (int i = 0; i <= CONTROL_PARAM_COUNT; ++i) text += "param|p" + std::to_string(i) + "|v\n";
    const ControlCatalogue catalogue = ParseControlCatalogue(text);
    ASSERT_EQ(catalogue.Controls.size(), 1u);
    EXPECT_EQ(catalogue.Controls[0].Parameters.size(), static_cast<std::size_t>(CONTROL_PARAM_COUNT));
    ASSERT_EQ(catalogue.Problems.size(), 1u);
    EXPECT_EQ(catalogue.Problems[0].Line, CONTROL_PARAM_COUNT + 2);
    EXPECT_EQ(catalogue.Problems[0].Reason, Cp932Literal(u8"パラメータの数が多過ぎます。"));
}

// Guards the real catalogue file against edits that the parser would skip. The path comes from a
// macro, and the file is read in binary so that its line ends reach the parser unchanged.
TEST(ControlCatalogue, TheShippedCatalogueReadsWithoutProblems) {
    std::ifstream in(KX_SHIPPED_CONTROL_CATALOGUE, std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    const ControlCatalogue catalogue = ParseControlCatalogue(text.str());
    EXPECT_TRUE(catalogue.Problems.empty());
    ASSERT_GE(catalogue.Controls.size(), 2u);
    const CatalogueControl* player = FindCatalogueControl(catalogue.Controls, PlayerId());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name, "Windows Media Player");
    ASSERT_FALSE(player->Parameters.empty());
    // The order matters here: URL has to stay the first parameter, with an empty value and marked
    // as a file.
    EXPECT_EQ(player->Parameters[0], (CatalogueParameter{"URL", "", true}));
}

// ---- The control list of the application --------------------------------------------------

/// An application whose program folder and settings folder are scratch folders.
struct ControlsApp {
    // The members are built in this order and destroyed in reverse, so the profile, host and
    // secret store handed to app exist before it and outlast it, as do both folders.
    ScratchFolder program;
    ScratchFolder config;
    // Empty means that the variable was not set, which differs from set to an empty text; the
    // destructor needs the difference to put back the exact state.
    std::optional<std::string> oldConfig;
    MemoryProfile profile;
    MemorySecretStore secrets;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host, secrets};

    ControlsApp() {
        // Copied into a string at once, since the pointer from getenv need not survive the setenv
        // that follows.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfig = old;
        setenv("XDG_CONFIG_HOME", NativePath(config.Text()).string().c_str(), 1);
        app.SetProgramFolder(program.Text());
    }
    // The environment belongs to the whole process, so it is restored for the tests that follow.
    // This body runs before the members are destroyed, hence while the scratch folder still
    // exists.
    ~ControlsApp() {
        if (oldConfig) {
            setenv("XDG_CONFIG_HOME", oldConfig->c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
    }
    void ProgramCatalogue(const std::string& text) { program.MakeFile(std::string(CONTROL_CATALOGUE_FILE), text); }
    // The user's catalogue has the same file name as the program's but sits in a subfolder of the
    // redirected settings folder.
    void UserCatalogue(const std::string& text) {
        config.MakeFile("TAVRIN/" + std::string(CONTROL_CATALOGUE_FILE), text);
    }
    // Loads the list afresh on each call, so a test can change files or enabled names between
    // calls. Names come back in list order with repeats kept.
    std::vector<std::string> Names(bool onlyEnabled) {
        std::deque<ControlListEntry> list;
        EXPECT_TRUE(app.LoadControlList(list, onlyEnabled));
        std::vector<std::string> names;
        for (const ControlListEntry& entry : list) names.push_back(entry.Name);
        return names;
    }
    // Counts only the messages that ask the main window to show the error report; other recorded
    // host calls are ignored.
    [[nodiscard]] int ReportRequests() const {
        int n = 0;
        for (const auto& call : host.calls) {
            if (call.kind == RecordingDocumentHost::CallKind::SendToFrame && call.message == WM_KX_SHOW_ERROR_REPORT) ++n;
        }
        return n;
    }
};

// Nothing is escaped, so neither argument may contain the separator. The line ends with a newline,
// which lets param lines be appended directly.
std::string ControlLine(const char* id, const char* name) {
    return std::string("control|") + id + "|" + name + "|100|50\n";
}

// Neither catalogue file is created. That counts as an empty catalogue and not as an error, and an
// enabled name alone does not produce an entry.
TEST(ControlList, NoCatalogueOffersNoControlAndReportsNothing) {
    ControlsApp a;
    a.app.m_enabledControls = {"Player"};
    EXPECT_TRUE(a.Names(false).empty());
    EXPECT_EQ(a.ReportRequests(), 0);
}

// Class ids decide what is replaced, not names: the user's Zeta shares id 1 and takes over the
// first place, while the user's Alpha has the new id 3 and is added at the end beside the
// program's Alpha.
TEST(ControlList, TheUserCatalogueAddsControlsAndReplacesThoseWithItsClassIds) {
    ControlsApp a;
    a.ProgramCatalogue(ControlLine("{00000000-0000-0000-0000-000000000001}", "Zeta") + "param|a|1\n" +
                       ControlLine("{00000000-0000-0000-0000-000000000002}", "Alpha"));
    a.UserCatalogue(ControlLine("{00000000-0000-0000-0000-000000000001}", "Zeta") + "param|a|2\n" +
                    ControlLine("{00000000-0000-0000-0000-000000000003}", "Alpha"));
    // Catalogue order, and a name twice is listed twice.
    EXPECT_EQ(a.Names(false), (std::vector<std::string>{"Zeta", "Alpha", "Alpha"}));
    ControlClassId zeta;
    ASSERT_TRUE(ParseClassId("{00000000-0000-0000-0000-000000000001}", zeta));
    ASSERT_NE(a.app.FindCatalogueControl(zeta), nullptr);
    // The program's file gives a the value 1 and the user's gives 2, so 2 proves that the whole
    // control was taken from the user's file.
    EXPECT_EQ(a.app.FindCatalogueControl(zeta)->Parameters[0].Value, "2");

    // Only the enabled names, whatever else the list held; enabling a name enables both.
    a.app.m_enabledControls = {"Alpha", "Gone"};
    EXPECT_EQ(a.Names(true), (std::vector<std::string>{"Alpha", "Alpha"}));
    // Asking for the full list ignores the enabled names and does not lose the controls that the
    // filtered load left out.
    EXPECT_EQ(a.Names(false).size(), 3u);
    EXPECT_EQ(a.ReportRequests(), 0);
}

TEST(ControlList, DamagedLinesGoToTheErrorListAndTheMainWindowShowsIt) {
    ControlsApp a;
    // Two damaged lines are expected below; a size of 3 would mean that this older entry was kept.
    a.app.m_errorReport.push_back({});  // an older check's line is replaced
    a.ProgramCatalogue(ControlLine(std::string(kPlayerId).c_str(), "Player") + "param|URL||maybe\n");
    a.UserCatalogue("nonsense\n");
    // The damaged param line costs only that parameter; its control is still offered.
    EXPECT_EQ(a.Names(false), (std::vector<std::string>{"Player"}));
    ASSERT_EQ(a.app.m_errorReport.size(), 2u);
    const std::string first = a.app.m_errorReport[0].Text.str();
    EXPECT_NE(first.find(Cp932Literal(u8"の 2 行目を読み飛ばしました: ファイルの指定は file か空欄です。")),
              std::string::npos)
        << ToUtf8(first);
    EXPECT_NE(first.find(a.program.Text()), std::string::npos);  // which catalogue
    EXPECT_NE(a.app.m_errorReport[1].Text.str().find(Cp932Literal(u8"の 1 行目")), std::string::npos);
    // Two problems in two files still lead to a single request, sent once for the load.
    EXPECT_EQ(a.ReportRequests(), 1);
}

TEST(ControlList, ChoosingTheEnabledControlsRewritesTheSettingsAndTheOffer) {
    ControlsApp a;
    a.ProgramCatalogue(ControlLine("{00000000-0000-0000-0000-000000000001}", "One") +
                       ControlLine("{00000000-0000-0000-0000-000000000002}", "Two") +
                       ControlLine("{00000000-0000-0000-0000-000000000003}", "Three"));
    // A stale count larger than the new selection: had it stayed at 3, a later load would look for
    // a third name that was not chosen.
    a.profile.WriteInt("Enable Control", "Count", 3);
    a.app.SetEnabledControls({"Three", "One"});
    // The profile keeps the names in the order they were chosen, numbered from C0, unlike the
    // offered list, which follows the catalogue.
    EXPECT_EQ(a.profile.GetInt("Enable Control", "Count", -1), 2);
    EXPECT_EQ(a.profile.GetString("Enable Control", "C0", ""), "Three");
    EXPECT_EQ(a.profile.GetString("Enable Control", "C1", ""), "One");
    // The offer keeps the catalogue's order.
    std::vector<std::string> offered;
    for (const ControlListEntry& entry : a.app.m_controlList) offered.push_back(entry.Name);
    EXPECT_EQ(offered, (std::vector<std::string>{"One", "Three"}));
    // Reading the settings back must give the chosen names in the same order, which closes the
    // round trip.
    a.app.LoadEnabledControls();
    EXPECT_EQ(a.app.m_enabledControls, (std::vector<std::string>{"Three", "One"}));
}

}  // namespace
}  // namespace kx
