/*
 * Checks how CKXAuthorApp reads, defaults, rewrites and saves its settings. A test typically seeds
 * an in-memory profile, calls an application method, then compares both the result or member and
 * the stored value, because many reads also write their default back. Passwords take another path:
 * they go to the secret store and must leave no value in the profile. Colours, default items and
 * recent files are loaded into members and saved from there later, so those tests depend on the
 * order of calls. The last test runs two applications over one settings file on disk.
 */
#include "document/kx_author_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/recording_document_host.h"
#include "profile/memory_profile.h"
#include "profile/profile.h"
#include "secret/memory_secret_store.h"
#include "text/cp932.h"

namespace kx {
namespace {

using CallKind = RecordingDocumentHost::CallKind;
// The stored number that the application treats as no value at all. Writing it on purpose lets a
// test tell a stored "missing" from an entry that was never written.
constexpr int kMissing = CKXAuthorApp::PROFILE_INT_MISSING;

/// An application over settings and passwords in memory.
struct App {
    // The stores and the host stand before app because members are built in declaration order and
    // destroyed in reverse: app's initializer names all three, so they must exist first and
    // outlive it.
    MemoryProfile profile;
    MemorySecretStore secrets;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host, secrets};
};

// Text that is no number counts as missing, so "not a number" returns 7 and is overwritten with
// "7", while 0 and -3 are real values and stay as they are.
TEST(AppSettings, IntegersReadWithDefaultsAndRewriteMissingValues) {
    struct Case {
        const char* stored;  // nullptr: no value
        int expected;
        const char* after;
    };
    const Case cases[] = {
        {nullptr, 7, "7"},
        {"2147483647", 7, "7"},  // the "missing" value counts as missing
        {"not a number", 7, "7"},
        {"0", 0, "0"},
        {"-3", -3, "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        App a;
        // A null pointer writes nothing, so the first row tests an absent entry, not an empty one.
        if (c.stored) a.profile.WriteString("S", "E", c.stored);
        EXPECT_EQ(a.app.GetProfileIntDefault("S", "E", 7), c.expected);
        // Reading as text with "?" as the fallback proves the write-back: an entry still absent
        // would give "?".
        EXPECT_EQ(a.profile.GetString("S", "E", "?"), c.after);
    }
}

TEST(AppSettings, TextsReadWithDefaultsAndRewriteEmptyValues) {
    App a;
    EXPECT_EQ(a.app.GetProfileStringDefault("S", "T", "dflt"), "dflt");
    EXPECT_EQ(a.profile.GetString("S", "T", "?"), "dflt");
    // An empty text counts as missing although the entry exists, so the next read returns its own
    // default, "again", and stores it over the empty value.
    a.profile.WriteString("S", "T", "");
    EXPECT_EQ(a.app.GetProfileStringDefault("S", "T", "again"), "again");
    EXPECT_EQ(a.profile.GetString("S", "T", "?"), "again");
    a.app.WriteProfileStringValue("S", "T", "mine");
    EXPECT_EQ(a.app.GetProfileStringDefault("S", "T", "again"), "mine");
}

TEST(AppSettings, FirstStartWritesEveryPreferenceAndTheOneTimeUpdates) {
    App a;
    a.app.LoadStartupSettings();
    EXPECT_EQ(a.app.m_bAutoPreview, 1);
    EXPECT_EQ(a.app.m_bAutoPreviewBefore, 1);
    EXPECT_EQ(a.app.m_bPlaySound, 0);
    EXPECT_EQ(a.app.m_bMatchTree, 1);
    EXPECT_EQ(a.app.m_bWebSafeColors, 0);
    EXPECT_EQ(a.app.m_bLocalFileCheck, 1);
    EXPECT_EQ(a.app.m_bScriptUpdate, 1);
    struct Value {
        const char* section;
        const char* entry;
        int value;
    };
    // The two "Update Flag" entries are markers of updates already done. The 1 stored there keeps
    // a later start from applying the same update over the author's own choice.
    const Value written[] = {
        {"Auto Preview", "Switch", 1},       {"Auto Preview", "Sound", 0},
        {"Auto Preview", "Match", 1},        {"Web Safe Colors", "Enable", 0},
        {"Local File Check", "Enable", 1},   {"Update Flag", "V252R06", 1},
        {"Update Flag", "Script 31004", 1},  {"Answer Details Save", "Enable", 0},
        {"Seigo Disp", "Enable", 0},         {"All Check Box", "Enable", 0},
        {"Click Answer Rect", "Enable", 0},  {"Project", "Type", 0},
    };
    for (const Value& v : written) {
        SCOPED_TRACE(std::string(v.section) + "/" + v.entry);
        // The fallback -99 is none of the expected values, so an entry that was never written
        // fails here instead of passing as 0.
        EXPECT_EQ(a.profile.GetInt(v.section, v.entry, -99), v.value);
    }
}

// A stored missing marker must act like an absent entry: the default 1 reaches the member and also
// replaces the marker in the profile.
TEST(AppSettings, AutoPreviewSwitchStoredAsMissingReadsAsOnAndIsRewritten) {
    App a;
    a.profile.WriteInt("Auto Preview", "Switch", kMissing);
    a.app.LoadPreferences();
    EXPECT_EQ(a.app.m_bAutoPreview, 1);
    EXPECT_EQ(a.profile.GetInt("Auto Preview", "Switch", -1), 1);
}

// With no update flag stored, the first load forces sound to 0 and matching to 1 over the stored 1
// and 0, and records the flag. The second load finds the flag and takes the stored sound value as
// it is.
TEST(AppSettings, OneTimeUpdateSilencesSoundOnceOnly) {
    App a;
    a.profile.WriteInt("Auto Preview", "Sound", 1);
    a.profile.WriteInt("Auto Preview", "Match", 0);
    a.app.LoadPreferences();
    EXPECT_EQ(a.app.m_bPlaySound, 0);
    EXPECT_EQ(a.app.m_bMatchTree, 1);
    EXPECT_EQ(a.profile.GetInt("Auto Preview", "Sound", -1), 0);

    a.profile.WriteInt("Auto Preview", "Sound", 1);  // the author turns sounds on again
    a.app.LoadPreferences();                         // next start
    EXPECT_EQ(a.app.m_bPlaySound, 1);
    EXPECT_EQ(a.profile.GetInt("Update Flag", "V252R06", -1), 1);
}

// These flags are compared with 1, not with zero: a stored 2 leaves m_bSeigoDisp at 0, while a
// stored 1 sets m_bAllCheckBox.
TEST(AppSettings, AnswerOptionFlagsAreSetOnlyByAStoredOne) {
    App a;
    a.profile.WriteInt("Seigo Disp", "Enable", 2);
    a.profile.WriteInt("All Check Box", "Enable", 1);
    a.profile.WriteInt("Project", "Type", 1);
    a.app.LoadStartupSettings();
    EXPECT_EQ(a.app.m_bSeigoDisp, 0);
    EXPECT_EQ(a.app.m_bAllCheckBox, 1);
    EXPECT_EQ(a.app.m_nDefaultBrowser, 1);

    // The setters change the member and the profile together, so no separate save is needed before
    // the value can be read back.
    a.app.SetClickAnswerRect(1);
    EXPECT_EQ(a.app.m_bClickAnswerRect, 1);
    EXPECT_EQ(a.profile.GetInt("Click Answer Rect", "Enable", -1), 1);
    a.app.SetDefaultBrowser(0);
    EXPECT_EQ(a.app.m_nDefaultBrowser, 0);
    EXPECT_EQ(a.profile.GetInt("Project", "Type", -1), 0);
}

// The profile holds the next id to hand out: a call returns it and stores its successor. 32767 is
// still returned, but 1 is stored after it, so the following call gives "00001".
TEST(AppSettings, ContentIdWrapsFrom32767To1) {
    App a;
    a.profile.WriteInt("Content ID", "Sequential", 32767);
    EXPECT_EQ(a.app.GetNextContentId(), 32767);
    EXPECT_EQ(a.profile.GetInt("Content ID", "Sequential", -1), 1);
    EXPECT_EQ(a.app.FormatNextContentId(), "00001");
    // A missing counter starts at 1, so this call uses up 1 and leaves 2 behind.
    a.profile.WriteInt("Content ID", "Sequential", kMissing);
    EXPECT_EQ(a.app.FormatNextContentId(), "00001");
    EXPECT_EQ(a.profile.GetInt("Content ID", "Sequential", -1), 2);
}

// The settings come back in fixed places: the user at index 1, the password at index 2 and the
// database engine, as text, at the end. Missing entries are written to the profile on the way,
// except the password.
TEST(AppSettings, P2PSettingsWriteTheirDefaultsButNeverThePassword) {
    App a;
    std::vector<std::string> p2p;
    a.app.GetP2PSettings(p2p);
    EXPECT_EQ(p2p, (std::vector<std::string>{"", "KXAUser", "ZELQ4N", "", "0"}));
    EXPECT_TRUE(a.profile.HasValue("P2P", "Computer"));
    EXPECT_EQ(a.profile.GetString("P2P", "User", ""), "KXAUser");
    EXPECT_TRUE(a.profile.HasValue("P2P", "Default Folder"));
    EXPECT_EQ(a.profile.GetInt("P2P", "DB Engine", -1), 0);
    EXPECT_FALSE(a.profile.HasValue("P2P", "Password"));
    EXPECT_EQ(a.secrets.Lookup("KXAuthor", "P2P", "Password"), std::nullopt);  // a default, not stored

    // Characters outside ASCII check that the password comes back from the secret store with its
    // CP932 bytes unchanged.
    const std::string password = Cp932Literal(u8"秘密pw");
    EXPECT_TRUE(a.app.WriteProfileStringValue("P2P", "Password", password));
    EXPECT_FALSE(a.profile.HasValue("P2P", "Password"));
    EXPECT_EQ(a.secrets.Lookup("KXAuthor", "P2P", "Password"), password);
    // Cleared so that index 2 below can come only from this second call.
    p2p.clear();
    a.app.GetP2PSettings(p2p);
    EXPECT_EQ(p2p[2], password);

    a.profile.WriteString("P2P", "Computer", "Server1");
    // Stored as text but read as a number: "1" gives 1 from GetP2PDBEngine.
    a.profile.WriteString("P2P", "DB Engine", "1");
    EXPECT_EQ(a.app.GetP2PShareFolder(), "//Server1/KXA$/");
    EXPECT_EQ(a.app.GetP2PDBEngine(), 1);
}

// Without a computer name there is no share to point at, so the result is empty and not
// "///KXA$/".
TEST(AppSettings, EmptyP2PComputerIsRewrittenAndGivesNoShareFolder) {
    App a;
    a.profile.WriteString("P2P", "Computer", "");
    EXPECT_EQ(a.app.GetP2PShareFolder(), "");
    EXPECT_TRUE(a.profile.HasValue("P2P", "Computer"));
}

// A failing secret store must be reported through the host, and the password must not end up in
// the profile instead. Each of the three failing calls below shows one message of its own, so the
// count goes 1, 2, 3.
TEST(AppSettings, AFailingSecretStoreIsToldAndLeavesTheProfileAlone) {
    App a;
    a.secrets.SetFailure("no service");
    // The entry is spelled in lower case here and the write still fails with the secret store, so
    // this spelling is also recognised as a password.
    EXPECT_FALSE(a.app.WriteProfileStringValue("FTP Information", "password", "pw"));
    EXPECT_FALSE(a.profile.HasValue("FTP Information", "Password"));
    ASSERT_EQ(a.host.CountOf(CallKind::ShowMessage), 1u);
    const std::string shown = a.host.CallsOf(CallKind::ShowMessage)[0].text;
    EXPECT_NE(shown.find("no service"), std::string::npos);
    EXPECT_EQ(shown.find("pw\n"), std::string::npos);
    // A password that cannot be read is unknown: told, and neither the default nor a password.
    EXPECT_EQ(a.app.ReadPassword("P2P", "Password"), std::nullopt);
    ASSERT_EQ(a.host.CountOf(CallKind::ShowMessage), 2u);
    EXPECT_NE(a.host.CallsOf(CallKind::ShowMessage)[1].text.find("no service"), std::string::npos);
    std::vector<std::string> p2p;
    a.app.GetP2PSettings(p2p);
    // The slot is empty, unlike on a clean profile, where it holds the default. The default
    // applies only when the store can answer that nothing is stored.
    EXPECT_EQ(p2p[2], "");
    EXPECT_EQ(a.host.CountOf(CallKind::ShowMessage), 3u);
}

// The result tells whether enough is set, and a user name alone suffices. The three values are
// filled in even when the result is false.
TEST(AppSettings, FtpSettingsCountAsSetWithASiteOrAUser) {
    App a;
    std::vector<std::string> ftp;
    EXPECT_FALSE(a.app.GetFtpSettings(ftp));
    EXPECT_EQ(ftp, (std::vector<std::string>{"", "", ""}));
    a.profile.WriteString("FTP Information", "User", "author");
    a.app.WriteProfileStringValue("FTP Information", "Password", "pw");
    ftp.clear();
    EXPECT_TRUE(a.app.GetFtpSettings(ftp));
    EXPECT_EQ(ftp, (std::vector<std::string>{"", "author", "pw"}));
    EXPECT_FALSE(a.profile.HasValue("FTP Information", "Password"));
}

TEST(AppSettings, DatabaseSettingsAndServerDefaults) {
    App a;
    // Writes the missing database and P2P entries in one call. The password stays out, as in
    // GetP2PSettings.
    a.app.LoadServerSettingDefaults();
    EXPECT_EQ(a.profile.GetString("DB", "Transaction", ""), "1");
    EXPECT_TRUE(a.profile.HasValue("DB", "Connection"));
    EXPECT_TRUE(a.profile.HasValue("DB", "Path"));
    EXPECT_EQ(a.profile.GetString("P2P", "User", ""), "KXAUser");
    EXPECT_FALSE(a.profile.HasValue("P2P", "Password"));
    a.profile.WriteString("DB", "Path", "/srv/kxa");
    std::string path;
    a.app.GetDBPath(path);
    EXPECT_EQ(path, "/srv/kxa");
    EXPECT_EQ(a.app.GetDBTransaction(), "1");
    EXPECT_EQ(a.app.GetScormFrameAlias(), "/kxwbt");
}

// ExitInstance saves the colours only after LoadCustomColors has run. Without that condition, a
// session that never loaded them would write its untouched array over the stored colours.
TEST(AppSettings, CustomColorsDefaultToWhiteAndAreSavedAtExitOnlyOnceLoaded) {
    App a;
    a.app.ExitInstance();
    EXPECT_FALSE(a.profile.HasValue("Custom Colors", "C0"));

    a.app.LoadCustomColors(a.app.m_customColors);
    for (std::uint32_t c : a.app.m_customColors) EXPECT_EQ(c, 16777215u);
    // Loading already writes the defaults back, before any exit: C15 exists here.
    EXPECT_EQ(a.profile.GetInt("Custom Colors", "C15", -1), 16777215);
    // Edits go to the member array and reach the profile only at exit, index 3 as entry C3.
    a.app.m_customColors[3] = 0x123456;
    a.app.ExitInstance();
    EXPECT_EQ(a.profile.GetInt("Custom Colors", "C3", -1), 0x123456);
}

// An empty profile gets four kinds in this order, both in the array and as entries N0 to N3 with a
// count of 4.
TEST(AppSettings, DefaultItemsOfACleanProfile) {
    App a;
    a.app.LoadDefaultItems();
    EXPECT_EQ(a.app.m_nDefaultItemCount, 4);
    EXPECT_EQ(a.profile.GetInt("Default Item", "Count", -1), 4);
    const int kinds[] = {ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_LINE};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.app.m_defaultItemKinds[i], kinds[i]);
        EXPECT_EQ(a.profile.GetInt("Default Item", "N" + std::to_string(i), -1), kinds[i]);
    }
}

// The array has room for 16 kinds, so a stored count of 40 is cut to 16 and the last kind read is
// N15. Without the limit the load would write past the array.
TEST(AppSettings, DefaultItemsBeyondTheArrayAreNotRead) {
    App a;
    a.profile.WriteInt("Default Item", "Count", 40);
    for (int i = 0; i < 40; ++i) a.profile.WriteInt("Default Item", "N" + std::to_string(i), ITEM_HINT);
    // N1 gets the marker as a number and N2 an empty text. Both load as kMissing and keep their
    // places, so the kinds after them do not move up.
    a.profile.WriteInt("Default Item", "N1", kMissing);
    a.profile.WriteString("Default Item", "N2", "");
    a.app.LoadDefaultItems();
    EXPECT_EQ(a.app.m_nDefaultItemCount, 16);
    EXPECT_EQ(a.app.m_defaultItemKinds[0], ITEM_HINT);
    EXPECT_EQ(a.app.m_defaultItemKinds[1], kMissing);  // missing: skipped by the composer
    EXPECT_EQ(a.app.m_defaultItemKinds[2], kMissing);
    EXPECT_EQ(a.app.m_defaultItemKinds[15], ITEM_HINT);
    // The fallback for a kind is the marker itself, so the empty N2 is rewritten as kMissing and
    // not as some real kind.
    EXPECT_EQ(a.profile.GetInt("Default Item", "N2", -1), kMissing);
}

// Saving for BROWSER_NETSCAPE takes ITEM_CONTROL out and closes the gap: comment, control, answer
// becomes comment, answer, with a count of 2 in the member and in the profile.
TEST(AppSettings, SavingTheCompositionForNetscapeDropsControls) {
    App a;
    a.profile.WriteInt("Default Item", "Count", 3);
    a.profile.WriteInt("Default Item", "N0", ITEM_COMMENT);
    a.profile.WriteInt("Default Item", "N1", ITEM_CONTROL);
    a.profile.WriteInt("Default Item", "N2", ITEM_ANSWER);
    a.app.LoadDefaultItems();
    a.app.SaveDefaultItems(BROWSER_NETSCAPE);
    EXPECT_EQ(a.app.m_nDefaultItemCount, 2);
    EXPECT_EQ(a.app.m_defaultItemKinds[0], ITEM_COMMENT);
    EXPECT_EQ(a.app.m_defaultItemKinds[1], ITEM_ANSWER);
    EXPECT_EQ(a.profile.GetInt("Default Item", "Count", -1), 2);
    // Saving does not erase entries past the new count. With a count of 2 a load ends at N1, so
    // the old N2 has no effect.
    EXPECT_EQ(a.profile.GetInt("Default Item", "N2", -1), ITEM_ANSWER);  // left unread
}

// The lookup turns a CP932 item name into a kind, or -1 where the browser or the question cannot
// take it. The same control name gives -1 for BROWSER_NETSCAPE and ITEM_CONTROL for BROWSER_IE.
TEST(AppSettings, QuestionChildKindsByBrowser) {
    const std::string control = Cp932Literal(u8"コントロール");
    EXPECT_EQ(CKXAuthorApp::GetQuestionChildKind(BROWSER_NETSCAPE, control), -1);
    EXPECT_EQ(CKXAuthorApp::GetQuestionChildKind(BROWSER_IE, control), ITEM_CONTROL);
    EXPECT_EQ(CKXAuthorApp::GetQuestionChildKind(BROWSER_IE, Cp932Literal(u8"教材")), -1);
    EXPECT_EQ(CKXAuthorApp::GetQuestionChildKind(BROWSER_IE, Cp932Literal(u8"ヒント")), ITEM_HINT);
    EXPECT_TRUE(CKXAuthorApp::IsQuestionChildKind(BROWSER_IE, ITEM_CONTROL));
    EXPECT_FALSE(CKXAuthorApp::IsQuestionChildKind(BROWSER_NETSCAPE, ITEM_CONTROL));
    // Both values that stand for no kind, -1 from the name lookup and kMissing from a profile
    // read, must be refused, so a caller can pass either without testing for it first.
    EXPECT_FALSE(CKXAuthorApp::IsQuestionChildKind(BROWSER_NETSCAPE, -1));
    EXPECT_FALSE(CKXAuthorApp::IsQuestionChildKind(BROWSER_IE, kMissing));
    EXPECT_FALSE(CKXAuthorApp::IsQuestionChildKind(BROWSER_IE, ITEM_UNIT));
}

// The stored count sets the length of the list. With a count of 3 and one name, the other two
// places are empty strings, and reading them creates their entries in the profile.
TEST(AppSettings, EnabledControlsBeyondTheStoredNamesReadAsEmpty) {
    App a;
    a.profile.WriteInt("Enable Control", "Count", 3);
    a.profile.WriteString("Enable Control", "C0", "Calendar Control");
    a.app.LoadEnabledControls();
    EXPECT_EQ(a.app.m_enabledControls, (std::vector<std::string>{"Calendar Control", "", ""}));
    EXPECT_TRUE(a.profile.HasValue("Enable Control", "C2"));
    EXPECT_TRUE(a.app.IsEnabledControl("Calendar Control"));
    // Names must match in case as well.
    EXPECT_FALSE(a.app.IsEnabledControl("calendar control"));
}

// Loading this list writes no defaults, unlike the other settings, so an empty list leaves no
// File1 entry.
TEST(AppSettings, RecentFilesKeepFourNewestFirstWithoutDefaults) {
    App a;
    a.app.LoadStdProfileSettings(CKXAuthorApp::RECENT_FILE_COUNT);
    EXPECT_FALSE(a.profile.HasValue("Recent File List", "File1"));
    // After "/e.kxa" the list is e, d, c, b, because the fifth path pushes out a. Adding c again
    // moves it to the front instead of listing it twice: c, e, d, b.
    for (const char* path : {"/a.kxa", "/b.kxa", "/c.kxa", "/d.kxa", "/e.kxa", "/c.kxa"}) {
        a.app.AddToRecentFileList(path);
    }
    EXPECT_EQ(a.app.m_recentFiles, (std::vector<std::string>{"/c.kxa", "/e.kxa", "/d.kxa", "/b.kxa"}));
    a.app.SaveStdProfileSettings();
    // Loading over a filled list must replace its entries, not append to them.
    a.app.LoadStdProfileSettings(CKXAuthorApp::RECENT_FILE_COUNT);
    EXPECT_EQ(a.app.m_recentFiles.size(), 4u);
    EXPECT_EQ(a.profile.GetString("Recent File List", "File1", ""), "/c.kxa");
    EXPECT_FALSE(a.profile.HasValue("Recent File List", "File5"));
}

/// Two programs over one settings file, each opening a material: the one that ends last keeps
/// the other's material in the list instead of writing its own list over it.
TEST(AppSettings, TheRecentFilesOfTwoProgramsAreMergedNotWrittenOverByTheLastToEnd) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "kx_recent_files_merge_test";
    // An interrupted earlier run may have left files here, and its entries would mix with the four
    // written below.
    std::filesystem::remove_all(home);
    // Must come before the first OpenUserProfile, so that the settings file is made under this
    // folder and not in the real user's configuration.
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    {
        // The enclosing block destroys this profile before the two programs open their own.
        const std::unique_ptr<Profile> settings = OpenUserProfile("KXAuthor");
        for (int i = 1; i <= 4; ++i) settings->WriteString("Recent File List", "File" + std::to_string(i), "/" + std::to_string(i) + ".kxa");
    }
    struct Program {
        // Comes before app, whose initializer dereferences it.
        std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
        RecordingDocumentHost host;
        CKXAuthorApp app{*profile, host};
    };
    Program first;
    Program second;
    // Both load before either changes anything, so each starts from 1, 2, 3, 4 and does not hold
    // the other's addition.
    first.app.LoadStdProfileSettings(CKXAuthorApp::RECENT_FILE_COUNT);
    second.app.LoadStdProfileSettings(CKXAuthorApp::RECENT_FILE_COUNT);
    first.app.AddToRecentFileList("/x.kxa");
    second.app.AddToRecentFileList("/y.kxa");
    second.app.RemoveFromRecentFileList("/3.kxa");  // it did not open
    // The first save leaves x, 1, 2, 3. The second applies its own changes to that stored list,
    // adding y in front and taking out 3, which gives y, x, 1, 2. Writing its own list instead
    // would lose x.
    first.app.SaveStdProfileSettings();
    second.app.SaveStdProfileSettings();
    // A newly opened profile shows what reached the file, not what a program holds in memory.
    const std::unique_ptr<Profile> after = OpenUserProfile("KXAuthor");
    std::vector<std::string> list;
    for (int i = 1; i <= 4; ++i) list.push_back(after->GetString("Recent File List", "File" + std::to_string(i), ""));
    EXPECT_EQ(list, (std::vector<std::string>{"/y.kxa", "/x.kxa", "/1.kxa", "/2.kxa"}));
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace kx
