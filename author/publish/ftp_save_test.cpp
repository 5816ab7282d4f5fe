// The save by FTP up to the upload, and the failures that need no server.
#include <gtest/gtest.h>

#include <functional>

#include "document/doc_messages.h"
#include "publish/ftp_save_test_support.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_texts.h"
#include "publish/publish_texts.h"

namespace kx::testing {
namespace {

using Files = std::vector<std::string>;
using CallKind = RecordingDocumentHost::CallKind;

// The whole command is run in each case, and its effects are read from the recorders. The cases
// follow the command's order: questions, checks, summary, FTP settings. The expected lists
// therefore also show how far the command got.
TEST(FtpSaveTest, EachStopBeforeTheBrowseDialogUploadsNothing) {
    struct Case {
        const char* what;
        std::function<void(FtpSaveMaterial&)> setUp;
        std::vector<AskAnswer> answers;
        // Both lists are compared whole and in order, so an extra or missing box fails the case as
        // much as a wrong one.
        Files questions;
        Files messages;
        // True in the last two cases: the summary comes after the questions and checks but before
        // the FTP settings are read.
        bool summaryShown;
    };
    const Case cases[] = {
        {"SCORM off, No", [](FtpSaveMaterial&) {}, {AskAnswer::No}, {MSG_SCORM_OFF}, {}, false},
        {"score total over 100, No",
         [](FtpSaveMaterial& m) {
             // With SCORM on, the question about SCORM being off does not come up, so the single
             // No answers the score question.
             m.EditRoot([](RootRecord& r) { r.ScormEnabled = 1; });
             // 101 points on one question are enough to pass the limit of 100, whatever the other
             // questions score.
             m.EditQuestion(m.At(1), [](QuestionRecord& q) { q.Score = 101; });
         },
         {AskAnswer::No}, {MSG_SCORM_SCORE_OVER}, {}, false},
        {"no questions, No", [](FtpSaveMaterial& m) { m.doc.m_items.resize(1); },
         {AskAnswer::Yes, AskAnswer::No}, {MSG_SCORM_OFF, MSG_NO_QUESTIONS}, {}, false},
        {"old document", [](FtpSaveMaterial& m) { m.app.m_nDocVersion = DOC_VERSION_COMPAT; },
         {AskAnswer::Yes}, {MSG_SCORM_OFF}, {MSG_OLD_DOCUMENT_OUTPUT}, false},
        {"check errors: the Error Report window tells",
         [](FtpSaveMaterial& m) { m.AddImage(2, m.files.Text() + "missing.gif"); }, {AskAnswer::Yes},
         {MSG_SCORM_OFF}, {}, false},
        {"summary declined", [](FtpSaveMaterial& m) { m.dialogs.confirm = false; }, {AskAnswer::Yes},
         {MSG_SCORM_OFF}, {}, true},
        {"FTP settings missing",
         [](FtpSaveMaterial& m) {
             // Both values are blanked because a site without a user still counts as stored
             // settings, as the site dialog test shows.
             m.app.WriteProfileStringValue("FTP Information", "Site", "");
             m.app.WriteProfileStringValue("FTP Information", "User", "");
         },
         {AskAnswer::Yes}, {MSG_SCORM_OFF}, {MSG_FTP_NOT_SET}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpSaveMaterial m;
        c.setUp(m);
        m.host.askAnswers.assign(c.answers.begin(), c.answers.end());
        // A target is queued although the dialog must not open: if the command did reach it, the
        // save would go on towards the upload instead of ending like a cancel.
        m.Target("ftp://127.0.0.1/dir/page.htm", "page.htm");
        m.command.OnSaveAsWebPageByFtp();

        EXPECT_EQ(m.Questions(), c.questions);
        EXPECT_EQ(m.Messages(), c.messages);
        EXPECT_EQ(m.dialogs.summaries.size(), c.summaryShown ? 1u : 0u);
        EXPECT_TRUE(m.ftpDialogs.requests.empty());
        EXPECT_TRUE(m.ftpDialogs.progress.events.empty());
        EXPECT_EQ(m.doc.m_bPagesWritten, 0);
        // BrowseFtpSaveTarget starts the timer once the settings and the password are read, so the
        // settings case leaves no timer call either.
        EXPECT_EQ(m.OnlineTimer(), "");
    }
}

// No target is queued, so the fake dialog records its request and answers with a cancel. That is
// enough to see what the dialog was given.
TEST(FtpSaveTest, TheBrowseDialogGetsTheStoredLogonWithTheIndicatorRunning) {
    FtpSaveMaterial m("author", "s3cret");
    m.Answer({AskAnswer::Yes});
    m.command.OnSaveAsWebPageByFtp();  // the dialog is cancelled

    ASSERT_EQ(m.ftpDialogs.requests.size(), 1u);
    const FtpBrowseRequest& request = m.ftpDialogs.requests[0];
    EXPECT_EQ(request.site, FtpSaveMaterial::SITE);
    EXPECT_EQ(request.user, "author");
    // The settings are read without the password there. It comes from ReadPassword and is swapped
    // into ftp[2] just before the request is built.
    EXPECT_EQ(request.password, "s3cret");
    EXPECT_EQ(request.title, FTP_SAVE_TITLE);
    // The texts are held as CP932 bytes; both sides are compared as UTF-8 so that a failure prints
    // readably.
    EXPECT_EQ(ToUtf8(request.filter),
              U8(u8"HTML ファイル (*.htm*)|*.htm*|アクティブ サーバー ページ ファイル (*.asp)|*.asp|"
                 u8"すべてのファイル (*.*)|*.*|"));
    EXPECT_EQ(request.defaultExtension, "htm");
    // The material's own name reaches the dialog unchanged, so the default title was not put in
    // its place.
    EXPECT_EQ(request.fileName, "Material.htm");
    ASSERT_EQ(m.dialogs.summaries.size(), 1u);
    EXPECT_EQ(m.dialogs.summaries[0].kind, 1);

    // Cancelled: no message, the indicator stopped and the idle prompt back.
    EXPECT_TRUE(m.Messages().empty());
    // The timer is killed right after the dialog returns, before its answer is looked at, so a
    // cancel gives the same "SK" as a choice would.
    EXPECT_EQ(m.OnlineTimer(), "SK");
    const auto status = m.host.CallsOf(CallKind::ShowStatusText);
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(ToUtf8(status[0].text), U8(u8"オンライン中..."));
    EXPECT_EQ(m.host.CallsOf(CallKind::ResetStatusText).back().idle, true);
}

// BrowseFtpSaveTarget is called directly, which skips the command's questions and lets the test
// choose the proposed name. An empty name is replaced silently; one with invalid characters is
// replaced with a message.
TEST(FtpSaveTest, AMaterialNameThatCannotBeAFileNameProposesTheDefault) {
    struct Case {
        std::string proposed;
        std::string name;
        bool told;
    };
    const std::string fallback = ToCp932(U8(u8"教材.htm"));
    // The last case guards the CP932 handling: 表 is the bytes 95 5C, and 5C alone is a backslash.
    // A check byte by byte would refuse this valid name.
    const Case cases[] = {
        {"Quiz.htm", "Quiz.htm", false},
        {"", fallback, false},
        {"a/b.htm", fallback, true},
        {"a\"b.htm", fallback, true},
        {ToCp932(U8(u8"表.htm")), ToCp932(U8(u8"表.htm")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        FtpSaveMaterial m;
        std::string remoteUrl, fileName;
        // False here means the dialog was cancelled, not that the name was refused: a replaced
        // name still opens the dialog.
        EXPECT_FALSE(m.command.BrowseFtpSaveTarget(FTP_SAVE_TITLE, c.proposed, remoteUrl, fileName));
        ASSERT_EQ(m.ftpDialogs.requests.size(), 1u);
        EXPECT_EQ(m.ftpDialogs.requests[0].fileName, c.name);
        EXPECT_EQ(m.Messages(), c.told ? Files{MSG_NAME_HAS_INVALID_CHARS} : Files{});
    }
    // The dialog's choice comes back as it is.
    FtpSaveMaterial m;
    m.Target("ftp://h/dir/x.htm", "x.htm");
    std::string remoteUrl, fileName;
    ASSERT_TRUE(m.command.BrowseFtpSaveTarget(FTP_SAVE_TITLE, "p.htm", remoteUrl, fileName));
    EXPECT_EQ(remoteUrl, "ftp://h/dir/x.htm");
    EXPECT_EQ(fileName, "x.htm");
}

// SaveByFtp is called without the browse dialog, so the page name can be one that the dialog might
// not return.
TEST(FtpSaveTest, FailuresBeforeTheUploadTellTheirMessageAndLeaveNoTemporaryFiles) {
    struct Case {
        const char* what;
        std::function<void(FtpSaveMaterial&)> setUp;
        std::string fileName;
        std::string message;
    };
    const Case cases[] = {
        {"neither site nor user stored",
         [](FtpSaveMaterial& m) {
             m.app.WriteProfileStringValue("FTP Information", "Site", "");
             m.app.WriteProfileStringValue("FTP Information", "User", "");
         },
         "page.htm", MSG_FTP_NOT_SET},
        {"a name that leaves the folder", [](FtpSaveMaterial&) {}, "../page.htm", MSG_FTP_PAGE_NAME_REFUSED},
        {"no name in the address either", [](FtpSaveMaterial&) {}, "", MSG_FTP_PAGE_NAME_REFUSED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpSaveMaterial m;
        c.setUp(m);
        // Must come before the save: the probe file it makes is part of the noted state, and the
        // later comparison is against that list.
        m.NoteTempFolder();
        // Starts non-empty so that the check below proves the save clears the text even when it
        // fails early.
        std::string errorText = "old";
        EXPECT_EQ(m.command.SaveByFtp("ftp://127.0.0.1/dir/", c.fileName, "status", errorText, true), -1);
        EXPECT_EQ(errorText, "");
        EXPECT_EQ(m.Messages(), Files{c.message});
        EXPECT_TRUE(m.TempFolderAsNoted());
        EXPECT_TRUE(m.ftpDialogs.progress.events.empty());
        EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    }
}

TEST(FtpSaveTest, AServerThatCannotBeReachedEndsWithTheFailureMessage) {
    FtpSaveMaterial m;
    FtpConnectOptions options;
    options.port = 1;  // nothing listens there
    // Bounds the wait to two seconds on a system that drops the connection attempt instead of
    // refusing it.
    options.connectTimeoutMs = 2000;
    m.command.SetConnectOptions(options);
    m.NoteTempFolder();
    m.RunCommand();

    // The failure message, with the program's text of the connection beneath it, never the
    // transfer library's English words.
    EXPECT_EQ(m.Messages().size(), 1u);
    EXPECT_EQ(m.LastMessage().first, MSG_FTP_SAVE_FAILED + "\n\n" + FtpCannotConnectText());
    EXPECT_TRUE(m.TempFolderAsNoted());
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    // The indicator ran for the dialog and again for the upload; the wait cursor is gone.
    EXPECT_EQ(m.OnlineTimer(), "SKSK");
}

// One command object runs twice with the settings changed in between. The second request shows
// that the TLS settings are read anew for each save, not kept from the first.
TEST(FtpSaveTest, TheStoredTlsSettingsReachTheBrowseDialog) {
    FtpSaveMaterial m;
    m.Answer({AskAnswer::Yes});
    m.command.OnSaveAsWebPageByFtp();
    m.app.WriteProfileIntValue("FTP Information", "Require TLS", 1);
    m.app.WriteProfileStringValue("FTP Information", "CA File", "/etc/kx/ca.pem");
    // Each run asks the SCORM question again, so it needs its own answer.
    m.Answer({AskAnswer::Yes});
    m.command.OnSaveAsWebPageByFtp();
    ASSERT_EQ(m.ftpDialogs.requests.size(), 2u);
    EXPECT_FALSE(m.ftpDialogs.requests[0].requireTls);
    EXPECT_EQ(m.ftpDialogs.requests[0].caFile, "");
    EXPECT_TRUE(m.ftpDialogs.requests[1].requireTls);
    EXPECT_EQ(m.ftpDialogs.requests[1].caFile, "/etc/kx/ca.pem");
}

// A logon belongs to one host and port. For another server the author is asked, so the stored
// password is not sent there.
TEST(FtpSaveTest, TheStoredLogonIsAskedAgainForAnyOtherServer) {
    struct Case {
        const char* storedSite;
        const char* target;
        const char* asked;  ///< the server the logon is asked for; nullptr: the stored logon is used
    };
    // A missing port and 2121 differ in either direction, while the stored folder /pub/ plays no
    // part in what is asked. In the fourth case the host merely begins with the stored address, so
    // comparing prefixes would wrongly match, and the "author@" of the address is dropped from the
    // site shown.
    const Case cases[] = {
        {"ftp://127.0.0.1/", "ftp://other.example/dir/page.htm", "ftp://other.example/"},
        {"ftp://127.0.0.1/", "ftp://127.0.0.1:2121/dir/page.htm", "ftp://127.0.0.1:2121/"},
        {"ftp://127.0.0.1:2121/pub/", "ftp://127.0.0.1/dir/page.htm", "ftp://127.0.0.1/"},
        {"ftp://127.0.0.1/", "ftp://author@127.0.0.1.evil.example/page.htm", "ftp://127.0.0.1.evil.example/"},
        // A user stored without a site belongs to no server.
        {"", "ftp://127.0.0.1/dir/page.htm", "ftp://127.0.0.1/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.storedSite) + " -> " + c.target);
        FtpSaveMaterial m;
        m.app.WriteProfileStringValue("FTP Information", "Site", c.storedSite);
        m.NoteTempFolder();
        std::string errorText = "old";
        // Cancelled: nothing is written or sent, and nothing is told.
        EXPECT_EQ(m.command.SaveByFtp(c.target, "page.htm", "status", errorText, true), 1);
        EXPECT_EQ(errorText, "");
        ASSERT_EQ(m.ftpDialogs.logonShown.size(), 1u);
        EXPECT_EQ(m.ftpDialogs.logonShown[0].site, c.asked);
        // The fake records the values before it answers, so these are what the dialog opened with:
        // the stored user and password are not offered for the other server.
        EXPECT_EQ(m.ftpDialogs.logonShown[0].user, "");
        EXPECT_EQ(m.ftpDialogs.logonShown[0].password, "");
        EXPECT_TRUE(m.ftpDialogs.progress.events.empty());
        EXPECT_TRUE(m.Messages().empty());
        EXPECT_TRUE(m.TempFolderAsNoted());
    }
}

TEST(FtpSaveTest, TheSiteDialogEditsTheStoredSiteLogonAndPassword) {
    FtpSaveMaterial m("author", "s3cret");
    m.profile.WriteString("FTP Information", "CA File", "/etc/kx/ca.pem");
    // The user is left empty on purpose: a site alone must be accepted and stored.
    m.ftpDialogs.siteAnswer = FtpSiteSettings{"ftp://example.org/pub/", "", "other"};
    m.ftpDialogs.siteAnswer->caFile = "/etc/kx/other.pem";
    m.command.OnFtpPathSettings();

    ASSERT_EQ(m.ftpDialogs.siteShown.size(), 1u);
    EXPECT_EQ(m.ftpDialogs.siteShown[0].site, FtpSaveMaterial::SITE);
    EXPECT_EQ(m.ftpDialogs.siteShown[0].user, "author");
    EXPECT_EQ(m.ftpDialogs.siteShown[0].password, "s3cret");
    EXPECT_EQ(m.ftpDialogs.siteShown[0].caFile, "/etc/kx/ca.pem");  // the CA file has its field
    EXPECT_EQ(m.profile.GetString("FTP Information", "CA File", "?"), "/etc/kx/other.pem");
    EXPECT_EQ(m.profile.GetString("FTP Information", "Site", "?"), "ftp://example.org/pub/");
    EXPECT_EQ(m.profile.GetString("FTP Information", "User", "?"), "");
    // The password goes to the secret store, never into the profile.
    EXPECT_FALSE(m.profile.HasValue("FTP Information", "Password"));
    std::vector<std::string> ftp;
    // Called without the second argument, unlike in BrowseFtpSaveTarget, so the password is filled
    // in too.
    ASSERT_TRUE(m.app.GetFtpSettings(ftp));
    EXPECT_EQ(ftp[2], "other");

    // Cancel changes nothing.
    m.ftpDialogs.siteAnswer.reset();
    m.command.OnFtpPathSettings();
    ftp.clear();
    ASSERT_TRUE(m.app.GetFtpSettings(ftp));
    EXPECT_EQ(ftp, (Files{"ftp://example.org/pub/", "", "other"}));

    // Without a site and a user the dialog opens empty, the stored password not shown either.
    m.app.WriteProfileStringValue("FTP Information", "Site", "");
    m.command.OnFtpPathSettings();
    // Three openings so far: the edit, the cancel and this one, which is index 2.
    ASSERT_EQ(m.ftpDialogs.siteShown.size(), 3u);
    EXPECT_EQ(m.ftpDialogs.siteShown[2].password, "");
}

}  // namespace
}  // namespace kx::testing
