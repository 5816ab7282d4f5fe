// The option commands and the external preview on a small material written with the delivered
// templates into scratch folders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "document/kx_message_ids.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"

namespace kx::testing {
namespace {

using Kind = RecordingDocumentHost::CallKind;

// A file that can't be opened reads as an empty string, so a search for missing text would pass on
// it; the tests pair such a search with one for text that must be there.
std::string ReadText(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The material with the automatic preview on, as a started program has it.
struct OptionMaterial : PublishMaterial {
    // Both automatic preview flags start equal, the settled state that SetAutoPreview leaves
    // behind; they differ only while it rewrites the page. Starting at 1, the first switch turns
    // the preview off.
    OptionMaterial() {
        app.m_bAutoPreview = 1;
        app.m_bAutoPreviewBefore = 1;
        app.m_bMatchTree = 1;
        app.m_bLocalFileCheck = 1;
    }
    // Reads the page from disk on each call, so the text is that of the last rewrite.
    [[nodiscard]] std::string Preview() const { return ReadText(app.GetPreviewFilePath()); }
};

TEST(OptionCommandsTest, EachOptionSwitchesItsFlagAndProfileValueAndKeepsTheModifiedState) {
    const struct {
        const char* name;
        void (CKXAuthorDoc::*command)();
        std::int32_t CKXAuthorApp::*flag;
        const char* section;
        const char* entry;
        // False only for the local file check, whose command stores its flag but doesn't rewrite
        // the preview.
        bool rewritesPreview;
    } cases[] = {
        {"web-safe colours", &CKXAuthorDoc::OnOptionsWebSafeColors, &CKXAuthorApp::m_bWebSafeColors,
         "Web Safe Colors", "Enable", true},
        {"sounds", &CKXAuthorDoc::OnViewPlaySound, &CKXAuthorApp::m_bPlaySound, "Auto Preview", "Sound", true},
        {"fit to tree", &CKXAuthorDoc::OnViewFitToTree, &CKXAuthorApp::m_bMatchTree, "Auto Preview", "Match", true},
        {"automatic preview", &CKXAuthorDoc::OnViewAutoPreview, &CKXAuthorApp::m_bAutoPreview, "Auto Preview",
         "Switch", true},
        {"local files", &CKXAuthorDoc::OnOptionsCheckLocalFiles, &CKXAuthorApp::m_bLocalFileCheck,
         "Local File Check", "Enable", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both states are tried because a command that always set or always cleared the modified
        // flag would go unnoticed in one of them.
        for (const bool modified : {false, true}) {
            OptionMaterial m;
            m.doc.SetModifiedFlag(modified);
            const std::int32_t before = m.app.*c.flag;
            // Taken after SetModifiedFlag, so that only the command itself could account for a
            // difference.
            const std::uint64_t changes = m.doc.ChangeCount();
            (m.doc.*c.command)();
            EXPECT_EQ(m.app.*c.flag, before == 0 ? 1 : 0);
            // The fallback of -1 is neither 0 nor 1, so a value that was never written fails here.
            EXPECT_EQ(m.profile.GetInt(c.section, c.entry, -1), m.app.*c.flag);
            EXPECT_EQ(m.doc.IsModified(), modified);
            // An option changes how the material is shown, never the material: a save that made
            // its bytes before it still holds the material as it is.
            EXPECT_EQ(m.doc.ChangeCount(), changes);
            // Counted before the second run of the command, which would add another update for the
            // options that rewrite the preview.
            EXPECT_EQ(m.host.CountOf(Kind::UpdateAllViews), c.rewritesPreview ? 1u : 0u);
            (m.doc.*c.command)();
            // The second run brings the flag back only because it starts as 0 or 1; Switched turns
            // any other value into 0 and then 1.
            EXPECT_EQ(m.app.*c.flag, before);
            EXPECT_EQ(m.profile.GetInt(c.section, c.entry, -1), before);
        }
    }
}

// The commands run one after another on one material, so each page is written under the options
// switched before it as well.
TEST(OptionCommandsTest, ThePreviewFollowsTheOptions) {
    OptionMaterial m;
    m.EditRoot([](RootRecord& r) {
        r.BackgroundColorEnabled = 1;
        // Red is in the lowest byte: 0x12, 0x34 and 0x56, read from low to high, give the page's
        // #123456.
        r.BackgroundColor = 0x563412;  // #123456
    });
    const ItemPosition sound = m.Add(ITEM_SOUND, 2);
    m.EditRecord(sound->RecordIndex, &CKXAuthorDoc::GetSoundRecord, &CKXAuthorDoc::SetSoundRecord, [](SoundRecord& s) {
        s.Path = "/media/a.wav";
        // The sound asks to be played throughout; only the option decides whether the page says
        // "0" or "-1".
        s.AutoPlay = 1;
        s.Display = SOUND_DISPLAY_PANEL;
    });

    m.doc.OnOptionsWebSafeColors();
    // Each channel goes to the nearest multiple of 51: 18 to 0, 52 to 51 (0x33) and 86 to 102
    // (0x66).
    EXPECT_NE(m.Preview().find("#003366"), std::string::npos);  // 18, 52, 86 snapped
    EXPECT_EQ(m.Preview().find("#123456"), std::string::npos);
    EXPECT_NE(m.Preview().find("data-autostart=\"0\""), std::string::npos);  // sounds not played

    m.doc.OnViewPlaySound();
    EXPECT_NE(m.Preview().find("data-autostart=\"-1\""), std::string::npos);

    m.doc.OnViewAutoPreview();
    EXPECT_EQ(m.Preview().find("Material"), std::string::npos);
    EXPECT_NE(m.Preview().find("Dummy!!"), std::string::npos);
    // The earlier state catches up with the flag once the empty page has been written.
    EXPECT_EQ(m.app.m_bAutoPreviewBefore, 0);
}

// The switch acts at once while a page loads, the empty page written for the preview to load in
// its place. (It beeped and did nothing.)
TEST(OptionCommandsTest, AutomaticPreviewSwitchesWhileThePreviewLoads) {
    OptionMaterial m;
    m.app.m_bPreviewBusy = 1;
    m.doc.OnViewAutoPreview();
    EXPECT_EQ(m.app.m_bAutoPreview, 0);
    EXPECT_EQ(m.host.CountOf(Kind::Beep), 0u);
    EXPECT_EQ(m.profile.GetInt("Auto Preview", "Switch", -1), 0);
    EXPECT_EQ(m.host.CountOf(Kind::UpdateAllViews), 1u);
    EXPECT_NE(m.Preview().find("Dummy!!"), std::string::npos);
}

// A command's setting of the switch: to the state asked for whatever it was (nothing written
// when it is so already), and, not stored, never the author's setting in the profile.
TEST(OptionCommandsTest, TheAutomaticPreviewIsSetToAStateAndStoredOnlyWhenAsked) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "a page loading" : "no page loading");
        OptionMaterial m;
        m.app.m_bPreviewBusy = busy ? 1 : 0;
        m.doc.SetModifiedFlag(true);
        m.doc.SetAutoPreview(false, false);
        EXPECT_EQ(m.app.m_bAutoPreview, 0);
        EXPECT_EQ(m.app.m_bAutoPreviewBefore, 0);
        EXPECT_NE(m.Preview().find("Dummy!!"), std::string::npos);
        // The preview is off already, so SetAutoPreview returns before the rewrite and the count
        // of updates stays at 1.
        m.doc.SetAutoPreview(false, false);
        EXPECT_EQ(m.host.CountOf(Kind::UpdateAllViews), 1u);
        m.doc.SetAutoPreview(true, false);
        EXPECT_EQ(m.app.m_bAutoPreview, 1);
        EXPECT_EQ(m.host.CountOf(Kind::UpdateAllViews), 2u);
        // Has to come before the storing call below, which creates the entry.
        EXPECT_FALSE(m.profile.HasValue("Auto Preview", "Switch"));
        EXPECT_TRUE(m.doc.IsModified());
        // The preview was switched on again above because a call that changes nothing returns
        // before the profile is written, even when asked to store.
        m.doc.SetAutoPreview(false, true);
        EXPECT_EQ(m.profile.GetInt("Auto Preview", "Switch", -1), 0);
        EXPECT_EQ(m.host.CountOf(Kind::Beep), 0u);
    }
}

TEST(OptionCommandsTest, DefaultBrowserChangesOnlyWithAnUntouchedNewDocument) {
    const std::string refusal = Cp932Literal(u8"ドキュメント編集中は常用するブラウザを変更できません。\n"
                                             u8"[ファイル]-[閉じる]で編集中のドキュメントを閉じてください。");
    {
        OptionMaterial m;
        // The title is still the untitled one here, so the modified flag alone causes the refusal.
        m.doc.SetModifiedFlag(true);
        m.doc.OnOptionsBrowserNn();
        EXPECT_EQ(m.Messages(), std::vector<std::string>{refusal});
        EXPECT_FALSE(m.profile.HasValue("Project", "Type"));
        EXPECT_EQ(m.app.m_nDefaultBrowser, BROWSER_IE);
    }
    {
        OptionMaterial m;
        // Here the path takes the title away from the untitled one, which is enough for a refusal
        // without any edit.
        m.doc.SetPathName("/docs/quiz.kxa", false);
        m.doc.OnOptionsBrowserNn();
        EXPECT_EQ(m.Messages(), std::vector<std::string>{refusal});
    }
    {
        OptionMaterial m;
        m.profile.WriteInt("Default Item", "Count", 2);
        m.profile.WriteInt("Default Item", "N0", ITEM_CONTROL);
        m.profile.WriteInt("Default Item", "N1", ITEM_SENTENCE);
        // Brings the two entries into the application, so that the change of browser has a list to
        // filter and save: two items go in and one is left.
        m.app.LoadDefaultItems();
        m.doc.OnOptionsBrowserNn();
        EXPECT_TRUE(m.Messages().empty());
        EXPECT_EQ(m.profile.GetInt("Project", "Type", -1), BROWSER_NETSCAPE);
        EXPECT_EQ(m.app.m_nDefaultBrowser, BROWSER_NETSCAPE);
        EXPECT_EQ(m.profile.GetInt("Default Item", "Count", -1), 1);  // no control in a Netscape question
        const auto sends = m.host.CallsOf(Kind::SendToFrame);
        // Stops the test here if nothing was sent, since back() on an empty list is undefined.
        ASSERT_FALSE(sends.empty());
        EXPECT_EQ(sends.back().message, WM_COMMAND);
        EXPECT_EQ(sends.back().wParam, static_cast<std::uintptr_t>(ID_FILE_NEW));
    }
}

TEST(OptionCommandsTest, ExternalPreviewWritesANewPageBesideTheRuntimeAndOpensIt) {
    OptionMaterial m;
    m.app.m_bAutoPreview = 0;  // the external preview writes the whole material anyway
    m.EditRoot([](RootRecord& r) { r.ShowRightWrong = 1; });
    // Cleared after the edit of the root, so that a flag set at the end could only come from the
    // previews.
    m.doc.SetModifiedFlag(false);

    m.doc.OnViewPreview();
    m.host.shiftDown = true;
    m.doc.OnViewPreview();

    const auto opened = m.host.CallsOf(Kind::OpenInBrowser);
    // Reported before the count is asserted, so that a failed preview shows its reason and not
    // just a missing page.
    for (const std::string& message : m.Messages()) ADD_FAILURE() << message;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_FALSE(opened[0].idle);
    EXPECT_TRUE(opened[1].idle);  // Shift: the file type's default action
    // Each preview makes its own temporary name, so the second page doesn't overwrite the first.
    EXPECT_NE(opened[0].text, opened[1].text);
    const std::string folder = CKXAuthorApp::GetFolderPart(opened[0].text);
    // GetFolderPart keeps the closing separator; without it the folder's own name is the last
    // part, which GetFileName returns.
    EXPECT_EQ(CKXAuthorApp::GetFileName(folder.substr(0, folder.size() - 1), false), "kxa_pre");
    EXPECT_NE(ReadText(opened[0].text).find("Material"), std::string::npos);
    EXPECT_TRUE(PathTextExists(folder + "KXAuthorIE31004.asp"));
    EXPECT_TRUE(PathTextExists(folder + "KXAMaru.gif"));
    EXPECT_FALSE(m.doc.IsModified());
    EXPECT_TRUE(m.Messages().empty());
    // Both pages are deleted at exit, in place of the ".htm" names.
    EXPECT_EQ(m.app.m_tempFiles.back(), opened[1].text);
    m.app.ExitInstance();
    EXPECT_FALSE(PathTextExists(opened[0].text));
    EXPECT_FALSE(PathTextExists(opened[1].text));
}

TEST(OptionCommandsTest, ExternalPreviewWorksInATemporaryFolderWithAJapaneseName) {
    // "表" ends in the byte of '\'; the preview folder beside the temporary files keeps it.
    ScratchFolder scratch;
    // In CP932 the first character is 0x95 0x5C, so treating each 0x5C byte as a separator would
    // split the folder's name.
    const std::string temp = scratch.Text() + Cp932Literal(u8"表示") + "/";
    std::filesystem::create_directories(NativePath(temp));
    struct TemporaryFolderAt {
        // Holds a copy, as setenv may invalidate the text getenv returned; empty means the
        // variable wasn't set, which differs from set to nothing.
        std::optional<std::string> saved;
        explicit TemporaryFolderAt(const std::filesystem::path& folder) {
            if (const char* old = std::getenv("TMPDIR")) saved = old;
            setenv("TMPDIR", folder.c_str(), 1);
        }
        // Runs even when an ASSERT leaves the test early, so later tests in the process get their
        // own temporary folder back.
        ~TemporaryFolderAt() { saved ? setenv("TMPDIR", saved->c_str(), 1) : unsetenv("TMPDIR"); }
    } tmpdir(NativePath(temp));

    // Declared after the folder and the variable, so it is destroyed first, while both are still
    // in place.
    OptionMaterial m;
    m.doc.OnViewPreview();

    EXPECT_TRUE(m.Messages().empty());
    const auto opened = m.host.CallsOf(Kind::OpenInBrowser);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].text.starts_with(temp)) << opened[0].text;
    EXPECT_NE(ReadText(opened[0].text).find("Material"), std::string::npos);
}

TEST(OptionCommandsTest, ExternalPreviewWithAltJumpsToTheSelectedItem) {
    OptionMaterial m;
    m.doc.m_posCurrentItem = m.At(1);
    // OnViewPreview itself asks only about Shift; the effect of Alt is seen in the page that is
    // written.
    m.host.altDown = true;
    m.doc.OnViewPreview();
    const auto opened = m.host.CallsOf(Kind::OpenInBrowser);
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = ReadText(opened[0].text);
    EXPECT_NE(page.find("location='#A_KXA_VIEW'"), std::string::npos);
    // The double quote tells the jump's target from the jump itself, where a single quote follows
    // the name.
    EXPECT_NE(page.find("A_KXA_VIEW\""), std::string::npos);
}

TEST(OptionCommandsTest, ExternalPreviewTellsWhatFailed) {
    {
        OptionMaterial m;
        // Everything up to the opening succeeds, so the one message is about the browser.
        m.host.browserOpens = false;
        m.doc.OnViewPreview();
        EXPECT_EQ(m.Messages(), std::vector<std::string>{Cp932Literal(u8"外部プレビューの表示に失敗しました。")});
    }
    {
        OptionMaterial m;
        ScratchFolder empty;
        m.app.SetProgramFolder(empty.Text());  // no run-time page to copy
        m.doc.OnViewPreview();
        EXPECT_EQ(m.Messages(), std::vector<std::string>{MSG_SUPPORT_COPY_FAILED});
        // The failed copy ends the command before a page is written or opened.
        EXPECT_EQ(m.host.CountOf(Kind::OpenInBrowser), 0u);
    }
}

}  // namespace
}  // namespace kx::testing
