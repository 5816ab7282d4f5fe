// The save by FTP against a real FTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "document/fake_page_output.h"
#include "ftp_test_server.h"
#include "publish/ftp_save_test_support.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_texts.h"
#include "publish/publish_texts.h"

namespace kx::testing {
namespace {

using Files = std::vector<std::string>;

std::string ReadLocal(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FtpSaveServer : public FtpServerTest {
protected:
    /// A material logged on as the server's user, uploading to the suite's server.
    struct Material : FtpSaveMaterial {
        explicit Material(std::string_view password = FtpTestServer::PASSWORD)
            : FtpSaveMaterial(FtpTestServer::USER, password) {
            command.SetConnectOptions(ServerOptions());
            // The author let this server without TLS have the logon.
            app.WriteProfileStringValue("FTP Sites", SiteName(), "Plain");
        }
    };
};

TEST_F(FtpSaveServer, TheMaterialLandsInTheRemoteFolderWithItsMediaAndSupportFiles) {
    struct Case {
        const char* what;
        std::function<void(FtpSaveMaterial&)> setUp;
        std::vector<AskAnswer> answers;
        const char* listing;
    };
    const Case cases[] = {
        {"Internet Explorer, sound icon and answer marks",
         [](FtpSaveMaterial& m) {
             const ItemPosition sound = m.Add(ITEM_SOUND, 2);
             m.EditSound(sound, [&](SoundRecord& s) {
                 s.Path = m.files.MakeFile("media/s.wav", "RIFF");
                 s.Display = 1;
             });
             m.EditRoot([](RootRecord& r) { r.ShowRightWrong = 1; });
         },
         {AskAnswer::Yes},
         "dir/\ndir/sub/\ndir/sub/KXABatu.gif\ndir/sub/KXAMaru.gif\ndir/sub/KXASound.gif\n"
         "dir/sub/KXAuthorIE31004.asp\ndir/sub/a.gif\ndir/sub/quiz.htm\ndir/sub/s.wav\n"
         "dir/sub/supecer1815.gif\n"},
        {"Netscape, SCORM on: no structure file",
         [](FtpSaveMaterial& m) {
             m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
             m.EditRoot([](RootRecord& r) { r.ScormEnabled = 1; });
         },
         {},
         "dir/\ndir/sub/\ndir/sub/KXAuthorNN31004.asp\ndir/sub/a.gif\ndir/sub/quiz.htm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Material m;
        const std::string image = m.MakeGif("media/a.gif", 1, 1);
        m.AddImage(2, image);
        c.setUp(m);
        m.NoteTempFolder();
        m.host.askAnswers.assign(c.answers.begin(), c.answers.end());
        // The page keeps the name chosen; the address's last component is not used.
        m.Target("ftp://127.0.0.1/dir/sub/chosen.htm", "quiz.htm");
        m.command.OnSaveAsWebPageByFtp();

        EXPECT_EQ(m.Messages().size(), 1u);
        EXPECT_EQ(m.LastMessage(), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
        EXPECT_EQ(server_->Listing(), c.listing);
        EXPECT_EQ(server_->Read("dir/sub/a.gif"), ReadLocal(image));
        const std::string page = server_->Read("dir/sub/quiz.htm");
        EXPECT_NE(page.find("\"a.gif\""), std::string::npos);
        EXPECT_EQ(page.find(image), std::string::npos);
        EXPECT_EQ(m.doc.m_bPagesWritten, 1);
        EXPECT_EQ(m.ftpDialogs.progress.events, (Files{"Create", "Destroy"}));
        EXPECT_EQ(m.OnlineTimer(), "SKSK");
        // Nothing of the upload is left in the temporary folder, and the media stay where they were.
        EXPECT_TRUE(m.TempFolderAsNoted());
        EXPECT_TRUE(PathTextExists(image));
    }
}

TEST_F(FtpSaveServer, TwoFilesOfOneNameGoUpUnderTwoNamesThePageUses) {
    Material m;
    const std::string a = m.MakeGif("a/pic.gif", 1, 1), b = m.MakeGif("b/pic.gif", 2, 2);
    m.AddImage(2, a);
    const ItemPosition html = m.Add(ITEM_HTML, 2);
    m.EditRecord(html->RecordIndex, &CKXAuthorDoc::GetHtmlRecord, &CKXAuthorDoc::SetHtmlRecord,
                 [&](HtmlRecord& r) { r.Text = "<img src=\"" + b + "\">"; });
    m.AddImage(2, a);
    const ItemPosition sound = m.Add(ITEM_SOUND, 2);
    m.EditSound(sound, [&](SoundRecord& s) { s.Path = m.files.MakeFile("c/pic.wav", "RIFF"); });
    m.NoteTempFolder();
    m.host.askAnswers.assign({AskAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/quiz.htm", "quiz.htm");
    m.command.OnSaveAsWebPageByFtp();

    EXPECT_EQ(m.LastMessage(), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_EQ(server_->Listing(),
              "dir/\ndir/KXAuthorIE31004.asp\ndir/pic.gif\ndir/pic.wav\ndir/pic2.gif\ndir/quiz.htm\n");
    EXPECT_EQ(server_->Read("dir/pic.gif"), ReadLocal(a));
    EXPECT_EQ(server_->Read("dir/pic2.gif"), ReadLocal(b));
    const std::string page = server_->Read("dir/quiz.htm");
    EXPECT_NE(page.find("\"pic.gif\""), std::string::npos);
    EXPECT_NE(page.find("\"pic2.gif\""), std::string::npos);
    EXPECT_EQ(page.find(a), std::string::npos);
    EXPECT_EQ(page.find(b), std::string::npos);
    EXPECT_TRUE(m.TempFolderAsNoted());  // the renamed copy went with the temporary folder
    EXPECT_TRUE(PathTextExists(b));
}

/// Two materials whose figures are both called pic.gif, saved one after the other into the
/// server's folder dir/ by the save command: the second save reads the first one's page on the
/// server. A picture of other bytes is asked about, naming the other page and the name it gets
/// otherwise; the same bytes, or a page this program did not write, ask nothing.
TEST_F(FtpSaveServer, ASecondMaterialsSameNamedPictureDoesNotReplaceTheFirstPagesOnTheServer) {
    struct Case {
        const char* what;
        bool samePicture;
        bool firstIsOurs;
        std::vector<OverwriteAnswer> answers;
        bool asked;
        const char* secondName;  ///< the name the second page uses for its picture
    };
    const Case cases[] = {
        {"other bytes, not replaced: a name of its own", false, true, {OverwriteAnswer::No}, true, "pic2.gif"},
        {"other bytes, and the author agrees to replace it", false, true, {OverwriteAnswer::Yes}, true, "pic.gif"},
        {"the same bytes: one picture for both", true, true, {}, false, "pic.gif"},
        {"a page of another program is not read", false, false, {}, false, "pic.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Material first;
        const std::string firstPicture = first.MakeGif("a/pic.gif", 1, 1);
        first.SaveWithFigure(firstPicture, "first.htm");
        ASSERT_EQ(first.LastMessage(), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
        if (!c.firstIsOurs) {
            std::ofstream(server_->Home() / "dir/first.htm", std::ios::binary | std::ios::trunc)
                << "<html><body><img src=\"pic.gif\"></body></html>";
        }

        Material second;
        const std::string secondPicture = c.samePicture ? second.files.MakeFile("b/pic.gif", ReadLocal(firstPicture))
                                                        : second.MakeGif("b/pic.gif", 2, 3);
        second.host.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
        second.SaveWithFigure(secondPicture, "second.htm");
        EXPECT_EQ(second.LastMessage(), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

        const auto asked = second.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked && !asked.empty()) {
            const OverwriteQuestion& q = asked[0].overwrite;
            EXPECT_EQ(q.otherPage, "first.htm");
            EXPECT_EQ(q.alternative, "pic2.gif");
            EXPECT_EQ(q.sourcePath, secondPicture);
            EXPECT_EQ(q.targetPath, "ftp://127.0.0.1/dir/pic.gif");
            EXPECT_EQ(q.targetSize, ReadLocal(firstPicture).size());
            EXPECT_NE(q.targetTime, 0);
        }
        // Read back from the server: each page names a picture that holds its own bytes.
        const std::string secondPage = server_->Read("dir/second.htm");
        EXPECT_NE(secondPage.find(std::string("\"") + c.secondName + "\""), std::string::npos);
        EXPECT_EQ(server_->Read(std::string("dir/") + c.secondName), ReadLocal(secondPicture));
        if (c.firstIsOurs && std::string(c.secondName) != "pic.gif") {
            EXPECT_NE(server_->Read("dir/first.htm").find("\"pic.gif\""), std::string::npos);
            EXPECT_EQ(server_->Read("dir/pic.gif"), ReadLocal(firstPicture));
        }
    }
}

TEST_F(FtpSaveServer, AWrongPasswordEndsWithTheFailureMessageAndLeavesNoTemporaryFiles) {
    Material m("wrong");
    m.NoteTempFolder();
    m.RunCommand();

    // The failure message with the refused logon and the server's reply beneath it.
    EXPECT_EQ(m.Messages().size(), 1u);
    EXPECT_EQ(m.LastMessage().first,
              MSG_FTP_SAVE_FAILED + "\n\n" + FtpLoginFailedText() + "\n\n530 Authentication failed.");
    EXPECT_EQ(server_->Listing(), "");
    EXPECT_TRUE(m.TempFolderAsNoted());
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
}

TEST_F(FtpSaveServer, ACancelledCopyEndsWithoutAMessageAndLeavesNoTemporaryFiles) {
    Material m;
    m.ftpDialogs.progress.cancelAt = 1;  // during the first block of the page
    m.NoteTempFolder();
    m.RunCommand();

    EXPECT_TRUE(m.Messages().empty());
    EXPECT_FALSE(server_->Exists("dir/page.htm"));
    EXPECT_TRUE(m.TempFolderAsNoted());
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    EXPECT_EQ(m.OnlineTimer(), "SKSK");

    // The engine itself answers 1 for the cancel, with no error text.
    std::string errorText;
    EXPECT_EQ(m.command.SaveByFtp("ftp://127.0.0.1/dir/page.htm", "page.htm", "status", errorText, true), 1);
    EXPECT_EQ(errorText, "");
}

TEST_F(FtpSaveServer, FilesThatCouldNotBeUploadedAreListedAfterABlankLine) {
    // A file where the upload folder should be: the folder cannot be made.
    std::ofstream(server_->Home() / "dir") << "in the way";
    Material m;
    m.NoteTempFolder();
    m.RunCommand();

    ASSERT_EQ(m.Messages().size(), 1u);
    const auto [message, icon] = m.LastMessage();
    const std::string head = MSG_FTP_FILES_NOT_SAVED + "\n\n";
    // The folder's entry with the server's refusal indented beneath it.
    EXPECT_TRUE(message.starts_with(head + "/dir/\n  550 ")) << message;
    EXPECT_EQ(message.find('\n', head.size() + 15), message.size() - 1) << message;
    EXPECT_EQ(icon, MessageIcon::None);
    EXPECT_TRUE(m.TempFolderAsNoted());
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
}

TEST_F(FtpSaveServer, APageThatCannotBeWrittenIsToldAndNothingIsUploaded) {
    Material m;
    FakePageOutput failing;
    failing.result = 1;
    m.doc.SetPageOutput(&failing);
    m.NoteTempFolder();
    std::string errorText = "old";
    EXPECT_EQ(m.command.SaveByFtp("ftp://127.0.0.1/dir/", "page.htm", "status", errorText, true), -1);
    EXPECT_EQ(errorText, "");
    EXPECT_EQ(m.Messages(), Files{MSG_PAGE_WRITE_FAILED});
    EXPECT_EQ(server_->Listing(), "");
    EXPECT_TRUE(m.TempFolderAsNoted());
    EXPECT_TRUE(m.ftpDialogs.progress.events.empty());
    EXPECT_EQ(m.OnlineTimer(), "SK");
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
}

TEST_F(FtpSaveServer, AnAddressTypedWithoutANameGivesThePageItsLastComponent) {
    Material m;
    std::string errorText;
    EXPECT_EQ(m.command.SaveByFtp("ftp://127.0.0.1/d/typed.htm", "", "status", errorText, false), 0);
    EXPECT_EQ(server_->Listing(), "d/\nd/typed.htm\n");  // no runtime page when not asked for
    EXPECT_EQ(m.doc.m_bPagesWritten, 1);
}

}  // namespace
}  // namespace kx::testing
