// The save by FTP against a real FTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <csignal>
#include <regex>

#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "document/fake_page_output.h"
#include "ftp_test_server.h"
#include "path/part_file_name.h"
#include "publish/file_digest.h"
#include "publish/ftp_save_test_support.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_store_guard.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_upload_journal.h"
#include "publish/ftp_upload_texts.h"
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
        EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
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

/// The closing message names where the page went, on the line under it: the server, the folder
/// and the page's name as the author types an address, never the logon the address may carry.
TEST_F(FtpSaveServer, TheClosingMessageNamesTheFolderAndThePageWritten) {
    const std::string logon = std::string(FtpTestServer::USER) + ":" + FtpTestServer::PASSWORD + "@";
    const std::string folder = Cp932Literal(u8"教材");
    const std::string page = Cp932Literal(u8"第1章.htm");
    struct Case {
        std::string address;  // the address the browse dialog gives
        std::string fileName;
        std::string shown;  // where the message says the page went
        std::string onServer;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1/b5/tahead3.htm", "tahead3.htm", "ftp://127.0.0.1/b5/tahead3.htm", "b5/tahead3.htm"},
        // The address's last component is not the page's name.
        {"ftp://127.0.0.1/b5/old.htm", "tahead3.htm", "ftp://127.0.0.1/b5/tahead3.htm", "b5/tahead3.htm"},
        {"ftp://127.0.0.1/top.htm", "top.htm", "ftp://127.0.0.1/top.htm", "top.htm"},
        {"ftp://" + logon + "127.0.0.1/b5/x.htm", "logon.htm", "ftp://127.0.0.1/b5/logon.htm", "b5/logon.htm"},
        {"ftp://127.0.0.1/" + folder + "/" + page, page, "ftp://127.0.0.1/" + folder + "/" + page,
         ToUtf8(folder + "/" + page)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        SetUp();
        Material m;
        m.host.askAnswers.assign({AskAnswer::Yes});
        m.Target(c.address, c.fileName);
        m.command.OnSaveAsWebPageByFtp();

        EXPECT_EQ(m.LastMessage(), std::make_pair(MSG_FTP_SAVE_DONE + "\n" + Cp932Literal(u8"保存先: ") + c.shown,
                                                  MessageIcon::Information));
        EXPECT_EQ(m.LastMessage().first.find(FtpTestServer::PASSWORD), std::string::npos);
        EXPECT_NE(server_->Read(c.onServer).find("<html"), std::string::npos);
    }
}

/// A page whose name is nearly as long as a file system allows (240 bytes, as long as the save
/// can write it here) goes up under it: the name a file is sent under before it takes its own
/// never passes the length a file system takes.
TEST_F(FtpSaveServer, APageWithALongNameGoesUp) {
    Material m;
    const std::string page = std::string(236, 'p') + ".htm";
    const std::string picture = m.MakeGif("a/pic.gif", 1, 1);
    m.AddImage(2, picture);
    m.host.askAnswers.assign({AskAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/" + page, page);
    m.command.OnSaveAsWebPageByFtp();

    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_EQ(server_->Read("dir/pic.gif"), ReadLocal(picture));
    EXPECT_EQ(server_->Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/pic.gif\ndir/" + page + "\n");
}

/// A picture whose name is nearly as long as a file system allows in UTF-8, the form the server
/// keeps its names in (80 two-byte characters, 245 bytes there, 165 as the program's own), goes
/// up under it: the temporary name it is sent under fits on the server too.
TEST_F(FtpSaveServer, APictureWithALongJapaneseNameGoesUp) {
    Material m;
    std::string name;
    for (int i = 0; i < 40; ++i) name += Cp932Literal(u8"写真");
    name += "q.gif";
    const std::string picture = m.MakeGif("a/" + name, 1, 1);
    m.AddImage(2, picture);
    m.host.askAnswers.assign({AskAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/page.htm", "page.htm");
    m.command.OnSaveAsWebPageByFtp();

    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_EQ(server_->Read("dir/" + ToUtf8(name)), ReadLocal(picture));
    EXPECT_EQ(server_->Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/page.htm\ndir/" + ToUtf8(name) + "\n");
}

/// A folder where a save was ended between its two renames: a file stepped aside under a
/// ".kxold-" name whose own name is missing, beside one whose name is there again and the copy
/// of a file another program may be sending now; and files of names of 255 bytes, whose aside
/// names hold them cut short: one whose name is missing, one whose name is there, and one whose
/// name is missing beside a file of a name alike (the same start, another end), and one whose
/// name is missing, cut in a run of blanks, beside a file of the name before them. The next save
/// into the folder tells the author of the files whose names are missing, naming both; each cut
/// one is told, said to be cut short, and where a file of the folder starts so, said to be
/// perhaps that file, perhaps not. It goes on, and moves and removes none of them.
TEST_F(FtpSaveServer, AFileLeftAsideByAnEndedSaveIsToldAtTheNextSaveIntoTheFolder) {
    const std::filesystem::path dir = server_->Home() / "dir";
    std::filesystem::create_directories(dir);
    const std::string longGone = std::string(251, 'g') + ".gif";
    const std::string longHere = std::string(251, 'h') + ".gif";
    const std::string longGoneAside = PartFileName(longGone, ".kxold-");
    const std::string longHereAside = PartFileName(longHere, ".kxold-");
    const std::string longAlike = std::string(251, 'h') + ".png";  // missing; longHere starts as it does
    const std::string longAlikeAside = PartFileName(longAlike, ".kxold-");
    // Missing, its name cut in a run of blanks; a whole file of the name before them is there.
    const std::string blanksGone = std::string(200, 'b') + std::string(60, ' ') + "x.gif";
    const std::string blanksGoneAside = PartFileName(blanksGone, ".kxold-");
    ASSERT_EQ(longGoneAside.size(), 255u);
    const std::vector<std::pair<std::string, std::string>> planted = {
        {".kxold-a1b2c3d4-pic.gif", "earlier picture"},
        {".kxold-e5f6g7h8-other.gif", "earlier other"},
        {"other.gif", "new other"},
        {".kxpart-i9j0k1l2-movie.mp4", "part of a movie"},
        {longGoneAside, "earlier long gone"},
        {longHereAside, "earlier long here"},
        {longHere, "new long here"},
        {longAlikeAside, "earlier long alike"},
        {blanksGoneAside, "earlier blanks gone"},
        {std::string(200, 'b'), "another file"},
    };
    for (const auto& [name, bytes] : planted) std::ofstream(dir / name, std::ios::binary) << bytes;
    Material m;
    m.AddImage(2, m.MakeGif("a/new.gif", 1, 1));
    m.host.askAnswers.assign({AskAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/page.htm", "page.htm");
    m.command.OnSaveAsWebPageByFtp();

    const std::vector<std::string> told = m.Messages();
    ASSERT_EQ(told.size(), 2u);
    // One line each, in the order of the server's listing.
    const std::vector<std::string> lines = {
        "  .kxold-a1b2c3d4-pic.gif -> pic.gif\n",
        "  " + longGoneAside + " -> " + longGoneAside.substr(16) + MSG_FTP_ASIDE_NAME_CUT + "\n",
        "  " + longHereAside + " -> " + longHereAside.substr(16) + MSG_FTP_ASIDE_NAME_CUT_ALIKE + "\n",
        "  " + longAlikeAside + " -> " + longAlikeAside.substr(16) + MSG_FTP_ASIDE_NAME_CUT_ALIKE + "\n",
        "  " + blanksGoneAside + " -> " + blanksGoneAside.substr(16) + MSG_FTP_ASIDE_NAME_CUT + "\n",
    };
    ASSERT_TRUE(told[0].starts_with(MSG_FTP_ASIDE_LEFT + "\n")) << told[0];
    std::size_t length = MSG_FTP_ASIDE_LEFT.size() + 1;
    for (const std::string& line : lines) {
        EXPECT_NE(told[0].find(line), std::string::npos) << line;
        length += line.size();
    }
    EXPECT_EQ(told[0].size(), length) << told[0];
    EXPECT_EQ(testing::Headline(told[1]), MSG_FTP_SAVE_DONE);
    for (const auto& [name, bytes] : planted) EXPECT_EQ(server_->Read("dir/" + name), bytes) << name;
    EXPECT_TRUE(server_->Exists("dir/new.gif"));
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

    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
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

/// A picture in the server folder that no page there is known to use (a script and a page of
/// another kind show it), which the material never had: the save asks before it replaces it,
/// saying that something else may use it, and いいえ gives the material's picture a name of its
/// own.
TEST_F(FtpSaveServer, AFileNoPageIsKnownToUseIsAskedAboutAndKept) {
    std::filesystem::create_directories(server_->Home() / "dir");
    std::ofstream(server_->Home() / "dir/index.php", std::ios::binary) << "<?php echo '<img src=\"pic.gif\">'; ?>";
    std::ofstream(server_->Home() / "dir/pic.gif", std::ios::binary) << "GIF89a another's picture";
    Material m;
    const std::string picture = m.MakeGif("b/pic.gif", 2, 3);
    m.host.overwriteAnswers.assign({OverwriteAnswer::No});
    m.SaveWithFigure(picture, "quiz.htm");
    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].overwrite.otherPages.empty() && asked[0].overwrite.folderPages.empty());
    EXPECT_EQ(asked[0].overwrite.alternative, "pic2.gif");
    EXPECT_EQ(server_->Read("dir/pic.gif"), "GIF89a another's picture");
    EXPECT_EQ(server_->Read("dir/pic2.gif"), ReadLocal(picture));
    EXPECT_NE(server_->Read("dir/quiz.htm").find("\"pic2.gif\""), std::string::npos);
}

/// Two materials whose figures are both called pic.gif, saved one after the other into the
/// server's folder dir/ by the save command: the second save finds the first one's picture on
/// the server. A picture of other bytes is asked about, as used by another page, with the name
/// it gets otherwise, whoever wrote that page; the same bytes ask nothing.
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
        {"a page of another program uses it as well", false, false, {OverwriteAnswer::No}, true, "pic2.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Material first;
        const std::string firstPicture = first.MakeGif("a/pic.gif", 1, 1);
        first.SaveWithFigure(firstPicture, "first.htm");
        ASSERT_EQ(testing::Headline(first.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
        if (!c.firstIsOurs) {
            std::ofstream(server_->Home() / "dir/first.htm", std::ios::binary | std::ios::trunc)
                << "<html><body><img src=\"pic.gif\"></body></html>";
        }

        Material second;
        const std::string secondPicture = c.samePicture ? second.files.MakeFile("b/pic.gif", ReadLocal(firstPicture))
                                                        : second.MakeGif("b/pic.gif", 2, 3);
        second.host.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
        second.SaveWithFigure(secondPicture, "second.htm");
        EXPECT_EQ(testing::Headline(second.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

        const auto asked = second.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked && !asked.empty()) {
            const OverwriteQuestion& q = asked[0].overwrite;
            // The other pages are not read: each may use it.
            EXPECT_TRUE(q.otherPages.empty());
            EXPECT_EQ(q.folderPages, std::vector<std::string>{"first.htm"});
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
        if (std::string(c.secondName) != "pic.gif") {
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
    EXPECT_EQ(m.ftpDialogs.progress.events, (Files{"Create", "Destroy"}));  // closed before the message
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

/// A server of the test's own that stalls or refuses the reads of the files named
/// (ftp_test_server.py's "stall=NAME" and "refuse=NAME"), and a material saving to it whose
/// transfers give up after stalledSeconds without a byte.
struct OwnServerMaterial : FtpSaveMaterial {
    OwnServerMaterial(const FtpTestServer& server, long stalledSeconds)
        : FtpSaveMaterial(FtpTestServer::USER, FtpTestServer::PASSWORD) {
        FtpConnectOptions options;
        options.port = server.Port();
        options.connectTimeoutMs = 3000;
        options.responseTimeoutMs = 3000;
        options.stalledTransferSeconds = stalledSeconds;
        options.plainLogonGate = std::make_shared<AllowPlainLogon>();
        command.SetConnectOptions(options);
        app.WriteProfileStringValue("FTP Sites", "127.0.0.1:" + std::to_string(server.Port()), "Plain");
    }
};

/// Makes the page called name in the server's dir/ larger than any page the save reads.
void PastTheBound(const FtpTestServer& server, const std::string& name) {
    std::ofstream(server.Home() / "dir" / name, std::ios::binary | std::ios::app)
        << std::string(MAX_PAGE_READ_BYTES, ' ');
}

/// A material saved as second.htm into a folder whose pic.gif holds another picture, written by
/// an earlier save as first.htm (another material's page) or second.htm (the material's own
/// earlier page, beside another material's page other.htm that shows no picture). Whatever page
/// of the folder cannot be read, pic.gif may be in use: a single save asks before replacing it,
/// a save of a batch gives the new picture a name of its own. Only the own earlier page, read
/// whole, naming the picture in a folder without another page lets the material's picture replace
/// its old one unasked: while another page is there, it may use the material's old picture too;
/// and where the own page cannot be read, nothing tells that the picture is the material's.
TEST(FtpSaveFolderReads, APictureAPageThatCannotBeReadMayUseIsNeverReplacedUnasked) {
    struct Case {
        const char* what;
        const char* earlierPage;
        std::vector<std::string> misbehaviour;
        bool pastTheBound;
        bool otherPage;  ///< other.htm beside the own earlier page
        bool mayBeInUse;
    };
    const Case cases[] = {
        {"another material's page stalls", "first.htm", {"stall=first.htm"}, false, false, true},
        {"another material's page is refused", "first.htm", {"refuse=first.htm"}, false, false, true},
        {"another material's page is past the bound", "first.htm", {}, true, false, true},
        {"the own earlier page stalls", "second.htm", {"stall=second.htm"}, false, true, true},
        {"the own earlier page is refused", "second.htm", {"refuse=second.htm"}, false, true, true},
        {"the own earlier page is past the bound", "second.htm", {}, true, true, true},
        {"the own earlier page, read whole, names it, beside another page", "second.htm", {}, false, true, true},
        {"the own earlier page stalls, and no other page is there", "second.htm", {"stall=second.htm"}, false,
         false, true},
        {"the own earlier page, read whole, names it, and no other page is there", "second.htm", {}, false, false,
         false},
    };
    for (const Case& c : cases) {
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, c.misbehaviour));
        for (const bool single : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (single ? ", single save" : ", batch"));
            std::filesystem::remove_all(server.Home() / "dir");
            OwnServerMaterial earlier(server, 1);
            const std::string earlierPicture = earlier.MakeGif("a/pic.gif", 1, 1);
            earlier.SaveWithFigure(earlierPicture, c.earlierPage);
            ASSERT_EQ(testing::Headline(earlier.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
            if (c.pastTheBound) PastTheBound(server, c.earlierPage);
            if (c.otherPage) {
                std::ofstream(server.Home() / "dir/other.htm", std::ios::binary)
                    << "<html><head>" << KXAUTHOR_GENERATOR_MARK << "</head><body>text</body></html>";
            }

            OwnServerMaterial m(server, 1);
            const std::string picture = m.MakeGif("b/pic.gif", 2, 3);
            m.command.SetAsksAboutOtherPages(single);  // a batch runs without the author
            m.host.overwriteAnswers.assign({OverwriteAnswer::No});
            m.SaveWithFigure(picture, "second.htm");
            EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

            const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
            EXPECT_EQ(asked.size(), c.mayBeInUse && single ? 1u : 0u);
            if (!asked.empty()) {
                EXPECT_TRUE(asked[0].overwrite.otherPages.empty());
                EXPECT_EQ(asked[0].overwrite.alternative, "pic2.gif");
                EXPECT_EQ(asked[0].overwrite.targetPath, "ftp://127.0.0.1/dir/pic.gif");
                // The own earlier page is named where it was read whole and named the file.
                const bool ownRead = c.misbehaviour.empty() && !c.pastTheBound && c.earlierPage == std::string("second.htm");
                EXPECT_EQ(asked[0].overwrite.ownPage, ownRead ? "second.htm" : "");
            }
            const std::string name = c.mayBeInUse ? "pic2.gif" : "pic.gif";
            EXPECT_NE(server.Read("dir/second.htm").find("\"" + name + "\""), std::string::npos);
            EXPECT_EQ(server.Read("dir/" + name), ReadLocal(picture));
            if (c.mayBeInUse) {
                EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(earlierPicture));
            }
        }
    }
}

/// A server closes a connection left idle while the author decides on the overwrite question;
/// the save logs on again and goes on, and stores every file it says it stored.
TEST(FtpSaveFolderReads, AConnectionClosedWhileTheAuthorDecidesIsOpenedAgainAndTheSaveGoesOn) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"refuse=first.htm", "idle=1"}));
    OwnServerMaterial earlier(server, 5);
    const std::string earlierPicture = earlier.MakeGif("a/pic.gif", 1, 1);
    earlier.SaveWithFigure(earlierPicture, "first.htm");
    ASSERT_EQ(testing::Headline(earlier.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

    OwnServerMaterial m(server, 5);
    const std::string picture = m.MakeGif("b/pic.gif", 2, 3);
    m.host.overwriteAnswers.assign({OverwriteAnswer::No});
    // Long past the server's patience with an idle connection.
    m.host.whileAskingOverwrite = [] { std::this_thread::sleep_for(std::chrono::seconds(3)); };
    m.SaveWithFigure(picture, "second.htm");

    ASSERT_EQ(m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).size(), 1u);
    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_NE(server.Read("dir/second.htm").find("\"pic2.gif\""), std::string::npos);
    EXPECT_EQ(server.Read("dir/pic2.gif"), ReadLocal(picture));
    EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(earlierPicture));
    EXPECT_EQ(m.doc.m_bPagesWritten, 1);
}

/// The folder is read in the copy window, which names what is read; its cancel ends a read
/// the server stalls at once, and the save with it: nothing is uploaded, nothing more asked.
TEST(FtpSaveFolderReads, TheReadsRunInTheCopyWindowWhoseCancelEndsThemAndTheSave) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"stall=second.htm"}));
    OwnServerMaterial earlier(server, 30);
    earlier.SaveWithFigure(earlier.MakeGif("a/pic.gif", 1, 1), "second.htm");
    ASSERT_EQ(testing::Headline(earlier.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    // Another page beside it: the own page is read to learn which files are the material's.
    std::ofstream(server.Home() / "dir/other.htm", std::ios::binary)
        << "<html><head>" << KXAUTHOR_GENERATOR_MARK << "</head><body>text</body></html>";
    const std::string listing = server.Listing();
    const std::string page = server.Read("dir/second.htm");

    OwnServerMaterial m(server, 30);  // the transfer itself would wait half a minute
    m.ftpDialogs.progress.cancelWhileShowing = FtpCheckingText("second.htm");
    m.NoteTempFolder();
    const auto start = std::chrono::steady_clock::now();
    m.SaveWithFigure(m.MakeGif("b/pic.gif", 2, 3), "second.htm");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    EXPECT_EQ(m.ftpDialogs.progress.events, (Files{"Create", "Destroy"}));
    EXPECT_GT(m.ftpDialogs.progress.pumps, 0);
    EXPECT_TRUE(m.ftpDialogs.progress.cancelled);
    EXPECT_TRUE(m.Messages().empty());
    EXPECT_TRUE(m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).empty());
    EXPECT_EQ(server.Listing(), listing);
    EXPECT_EQ(server.Read("dir/second.htm"), page);
    EXPECT_TRUE(m.TempFolderAsNoted());
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    EXPECT_EQ(m.OnlineTimer(), "SKSK");
}

/// A material saving to a server of the test's own whose replies may come late (a slow STOR);
/// over TLS trusting the certificate of a server started with it, else letting the logon go
/// unencrypted.
struct PatientMaterial : FtpSaveMaterial {
    explicit PatientMaterial(const FtpTestServer& server, bool tls = false)
        : FtpSaveMaterial(FtpTestServer::USER, FtpTestServer::PASSWORD) {
        FtpConnectOptions options;
        options.port = server.Port();
        options.connectTimeoutMs = 5000;
        options.responseTimeoutMs = 20000;
        options.stalledTransferSeconds = 20;
        options.plainLogonGate = std::make_shared<AllowPlainLogon>();
        command.SetConnectOptions(options);
        if (tls) {
            app.WriteProfileStringValue("FTP Information", "CA File", server.CertificateFile());
        } else {
            app.WriteProfileStringValue("FTP Sites", "127.0.0.1:" + std::to_string(server.Port()), "Plain");
        }
    }
};

/// The picture of the server's dir/ that page names ("pic.gif", "pic2.gif", ...); empty when it
/// names none of them.
std::string PictureNamedBy(const FtpTestServer& server, const std::string& page) {
    const std::string text = server.Read("dir/" + page);
    for (const std::string name : {"pic.gif", "pic2.gif", "pic3.gif"}) {
        if (text.find("\"" + name + "\"") != std::string::npos) return name;
    }
    return {};
}

/// Another material's page first.htm in the server's dir/, showing pic.gif, as its save left them.
void PlantEarlierPage(const FtpTestServer& server, const std::string& picture) {
    std::filesystem::create_directories(server.Home() / "dir");
    std::ofstream(server.Home() / "dir/first.htm", std::ios::binary)
        << "<html><head>" << KXAUTHOR_GENERATOR_MARK << "</head><body><img src=\"pic.gif\"></body></html>";
    std::ofstream(server.Home() / "dir/pic.gif", std::ios::binary) << picture;
}

/// A server without the machine listing (or one sending it in another form), listing its folder
/// in a form the program reads, or in one it cannot read for certain (an owner named like a
/// month, a last line cut short) but with names from the name listing: the picture another page
/// uses is asked about and keeps its bytes. A server whose names cannot
/// be read at all stops the save with a message before anything is sent: the folder is never
/// taken as empty.
TEST(FtpSaveListings, APictureAnotherPageUsesIsNeverOverwrittenWhateverFormTheServerListsIn) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool readable;
    };
    const Case cases[] = {
        {"a plain listing without a group column", {"list=no-group"}, true},
        {"a plain listing of a form not known, the names from the name listing", {"list=unknown"}, true},
        {"an owner named like a month with a numeric group, the names from the name listing",
         {"list=month-owner"}, true},
        {"an owner named like a month with a numeric group and no name listing", {"list=month-owner", "no-nlst"},
         false},
        {"a plain listing whose last line is cut, the names from the name listing", {"list=cut"}, true},
        {"a plain listing whose last line is cut and no name listing", {"list=cut", "no-nlst"}, false},
        {"neither the plain nor the name listing can be read", {"list=unknown", "no-nlst"}, false},
        {"a machine listing sent in the plain form, the names from the plain listing", {"mlsd=plain"}, true},
        {"a machine listing sent in a form not known, the names from the name listing",
         {"mlsd=plain", "list=unknown"}, true},
        {"a machine listing in the plain form and no listing that can be read", {"mlsd=plain", "list=unknown", "no-nlst"}, false},
    };
    // Of a size that reads as a year, as the date after an owner named like a month would end.
    std::string earlier = "GIF89a the earlier material's picture";
    earlier.resize(2048, ' ');
    for (const Case& c : cases) {
        FtpTestServer server;
        const bool machineListing = std::any_of(c.options.begin(), c.options.end(),
                                                [](const std::string& o) { return o.starts_with("mlsd="); });
        ASSERT_TRUE(server.Start(!machineListing, false, c.options));
        for (const bool single : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (single ? ", single save" : ", batch"));
            std::filesystem::remove_all(server.Home() / "dir");
            PlantEarlierPage(server, earlier);
            const std::string before = server.Listing();

            OwnServerMaterial m(server, 5);
            m.command.SetAsksAboutOtherPages(single);  // a batch runs without the author
            m.host.overwriteAnswers.assign({OverwriteAnswer::No});
            m.NoteTempFolder();
            const std::string picture = m.MakeGif("b/pic.gif", 2, 3);
            m.SaveWithFigure(picture, "second.htm");

            const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
            EXPECT_EQ(server.Read("dir/pic.gif"), earlier);
            EXPECT_TRUE(m.TempFolderAsNoted());
            if (c.readable) {
                EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
                ASSERT_EQ(asked.size(), single ? 1u : 0u);
                if (single) {
                    EXPECT_EQ(asked[0].overwrite.alternative, "pic2.gif");
                }
                EXPECT_EQ(PictureNamedBy(server, "second.htm"), "pic2.gif");
                EXPECT_EQ(server.Read("dir/pic2.gif"), ReadLocal(picture));
            } else {
                ASSERT_EQ(m.Messages().size(), 1u);
                EXPECT_TRUE(m.LastMessage().first.starts_with(MSG_FTP_SAVE_FAILED + "\n\n" + FtpListingFailedText()))
                    << m.LastMessage().first;
                EXPECT_TRUE(asked.empty());
                EXPECT_EQ(server.Listing(), before);
                EXPECT_EQ(m.doc.m_bPagesWritten, 0);
            }
        }
    }
}

/// A server that refuses the machine listing and lists a folder it cannot open as empty (as
/// vsftpd does for a drop folder of mode 0733) proves nothing by its listing: each name the save
/// chooses for a file is asked about by itself (the server knows no MLST either: SIZE), and one
/// the folder holds with other bytes (another page's picture) is passed over for the next free
/// name, as for a name a listing shows, without asking the author: that picture is never
/// replaced, and the save ends whole with its page showing its own picture under the new name.
TEST(FtpSaveListings, AnEmptyListingFromAServerThatRefusedTheMachineListingIsNeverBelieved) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("kx_ftp_unlistable_" + std::to_string(::getpid()) + ".log");
    FtpTestServer server;
    ASSERT_TRUE(server.Start(true, false, {"no-mlst", "list=empty", "log=" + log.string()}));
    const std::string earlier = "GIF89a the earlier material's picture";
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single ? "single save" : "batch");
        std::filesystem::remove_all(server.Home() / "dir");
        std::filesystem::remove(log);
        PlantEarlierPage(server, earlier);

        OwnServerMaterial m(server, 5);
        m.command.SetAsksAboutOtherPages(single);
        const std::string picture = m.MakeGif("b/pic.gif", 2, 3);
        m.SaveWithFigure(picture, "second.htm");

        EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        // No question about the other picture: it is not the save's to replace.
        EXPECT_TRUE(m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).empty());
        EXPECT_EQ(server.Read("dir/pic.gif"), earlier);
        EXPECT_EQ(PictureNamedBy(server, "second.htm"), "pic2.gif");
        EXPECT_EQ(server.Read("dir/pic2.gif"), ReadLocal(picture));
        std::ifstream in(log);
        std::string commands((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(commands.find("SIZE\n"), std::string::npos) << commands;
    }
    std::filesystem::remove(log);
}

/// A name the save took as free that the server holds after all with the very bytes of the
/// save's file (another page's picture, of another program or hidden by the listing) is that
/// page's: when the save then stops before its page takes its name (a folder bears the page's
/// name), the picture is neither replaced nor removed with what the save made. The support file
/// that took its new name stays, named to the author (another save may be using it already).
TEST(FtpSaveListings, AFileFoundWithTheSameBytesIsLeftToItsPageWhenTheSaveStops) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(true, false, {"no-mlst", "list=empty"}));
    OwnServerMaterial m(server, 5);
    const std::string picture = m.MakeGif("b/pic.gif", 2, 3);
    PlantEarlierPage(server, ReadLocal(picture));
    std::filesystem::create_directories(server.Home() / "dir/second.htm");
    m.SaveWithFigure(picture, "second.htm");

    const std::string& told = m.LastMessage().first;
    EXPECT_TRUE(told.starts_with(MSG_FTP_FILES_NOT_SAVED + "\n\nsecond.htm\n")) << told;
    EXPECT_NE(told.find("\n" + MSG_SAVE_NEW_NAMES_LEFT + "\n  KXAuthorIE31004.asp\n"), std::string::npos) << told;
    EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/first.htm\ndir/pic.gif\ndir/second.htm/\n");
}

/// Two programs save two materials, each with its picture pic.gif, into one empty folder of a
/// server that answers each STOR only after a few seconds, the second a second after the first:
/// both find pic.gif free. Whichever program reports success, its page shows its own picture
/// on the server; the other tells which file it could not save, and neither reports success over
/// a picture the other replaced. Neither waits for a reply it already had: each ends soon after
/// its last reply came, long before the server closes a connection left idle. So without TLS
/// and over it, where every reply comes through the TLS layer's buffer and every data
/// connection has a handshake of its own; and against a server that answers each store at once
/// but says it is done only a few seconds after the file came, while the other program's
/// connections come and go meanwhile (in active mode the server opens the data connections).
TEST(FtpSaveAtOnce, TwoProgramsSavingIntoOneFolderNeverReportSuccessOverALostPicture) {
    struct Case {
        const char* what;
        bool tls;
        const char* slowness;  ///< the server's option for its slow stores
    };
    const auto outcomeOf = [](const FtpSaveMaterial& m) -> char {
        if (testing::Headline(m.LastMessage()) == std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information)) return 'D';
        return m.LastMessage().first.starts_with(MSG_FTP_FILES_NOT_SAVED) ? 'N' : 'F';
    };
    for (const Case& c : {Case{"without TLS", false, "slow-stor=2"}, Case{"over TLS", true, "slow-stor=3"},
                          Case{"each store done late", false, "slow-stored=2"}}) {
        SCOPED_TRACE(c.what);
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, c.tls, {c.slowness}));

        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            alarm(120);  // a save that waits for ever ends too
            ::close(report[0]);
            char outcome = 'X';
            const auto start = std::chrono::steady_clock::now();
            {
                PatientMaterial first(server, c.tls);
                first.SaveWithFigure(first.MakeGif("a/pic.gif", 1, 1), "mata.htm");
                outcome = outcomeOf(first);
            }
            const auto took = std::chrono::steady_clock::now() - start;
            static_cast<void>(::write(report[1], &outcome, 1));
            static_cast<void>(::write(report[1], &took, sizeof took));
            _exit(0);
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        PatientMaterial second(server, c.tls);
        const std::string secondPicture = second.MakeGif("b/pic.gif", 2, 3);
        const std::string firstPicture = ReadLocal(second.MakeGif("a/pic.gif", 1, 1));  // the first one's bytes
        const auto secondStart = std::chrono::steady_clock::now();
        second.SaveWithFigure(secondPicture, "matb.htm");
        const auto secondTook = std::chrono::steady_clock::now() - secondStart;
        char firstOutcome = 'X';
        std::chrono::steady_clock::duration firstTook{};
        EXPECT_EQ(::read(report[0], &firstOutcome, 1), 1);
        EXPECT_EQ(::read(report[0], &firstTook, sizeof firstTook), static_cast<ssize_t>(sizeof firstTook));
        ::close(report[0]);
        AwaitOrKill(child, 10000);
        // A few slow STORs each, and their reads: far less than the server's patience with an
        // idle connection (half a minute), which a program waiting for nothing would have met.
        EXPECT_LT(firstTook, std::chrono::seconds(20));
        EXPECT_LT(secondTook, std::chrono::seconds(20));

        const char secondOutcome = outcomeOf(second);
        SCOPED_TRACE(std::string("first ") + firstOutcome + ", second " + secondOutcome + "\n" +
                     second.LastMessage().first + "\n" + server.Listing());
        EXPECT_NE(firstOutcome, 'F');
        EXPECT_NE(secondOutcome, 'F');
        if (firstOutcome == 'D') {
            const std::string name = PictureNamedBy(server, "mata.htm");
            EXPECT_EQ(server.Read("dir/" + name), firstPicture) << name;
        }
        if (secondOutcome == 'D') {
            const std::string name = PictureNamedBy(server, "matb.htm");
            EXPECT_EQ(server.Read("dir/" + name), ReadLocal(secondPicture)) << name;
        }
        if (secondOutcome == 'N') {
            // The author learns that another program saved there.
            const std::string& text = second.LastMessage().first;
            EXPECT_TRUE(text.find(FtpNameTakenMeanwhileText()) != std::string::npos ||
                        text.find(FtpFileReplacedMeanwhileText()) != std::string::npos)
                << text;
        }
    }
}


/// The files of a save into a new folder each have their name checked just before their store;
/// that check waits beside the copy window too, and leaves the upload waiting beside it: while
/// the server takes a second over each store, the window is asked to take the author's input
/// every few milliseconds, not once a file.
TEST(FtpSaveAtOnce, TheStoresAfterTheCheckOfANewNameStillWaitBesideTheWindow) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"slow-stor=1"}));
    PatientMaterial m(server);
    m.SaveWithFigure(m.MakeGif("a/pic.gif", 1, 1), "mata.htm");
    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mata.htm\ndir/pic.gif\n");
    EXPECT_GT(m.ftpDialogs.progress.pumps, 300);
}


/// A picture pic.gif of the material's own of about 200 KB, its bytes after the image ending
/// with fill: saved again with another fill, it is a changed picture of the same name.
std::string BigPicture(FtpSaveMaterial& m, const std::string& relative, char fill) {
    const std::string picture = m.MakeGif(relative, 4, 4);
    std::ofstream(NativePath(picture), std::ios::binary | std::ios::app) << std::string(200000, fill);
    return picture;
}

/// The files of the server's dir/ with their bytes, as a text to compare.
std::string FolderBytes(const FtpTestServer& server) {
    std::string all;
    for (const auto& entry : std::filesystem::directory_iterator(server.Home() / "dir")) {
        all += entry.path().filename().string() + "\n" + ReadFileBytes(entry.path()) + "\n";
    }
    return all;
}

/// A material with a large picture pic.gif, saved as mat.htm into the server's dir/, is saved
/// again with the picture changed, and that save stops while the picture is sent: cancelled,
/// the picture refused by the server (before or after its bytes came), the connection dropped.
/// The page and the picture on the server stay as the first save left them, nothing of the
/// stopped save is left there, and the author is told when it was not the cancel. On a server that renames over no existing file the
/// same holds, and a save that goes through replaces the page and the picture whole.
TEST(FtpSaveStopped, ARepublishThatStopsHalfWayLeavesThePageAndItsPictureAsTheyWere) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::uint64_t cancelAt;  ///< bytes into the upload; 0: no cancel
        bool told;               ///< a message names the picture and the folder left as it was
        bool completes = false;
    };
    const Case cases[] = {
        {"cancelled while the picture is sent", {}, 100000, false},
        {"cancelled on a server that renames over no file", {"no-replace-rename"}, 100000, false},
        {"the picture refused", {"refuse-store=pic.gif"}, 0, true},
        {"the picture refused once its bytes came (a full disk)", {"stor-full=pic.gif"}, 0, true},
        {"the connection dropped while the picture is sent", {"drop-stor=pic.gif", "upload-rate=100000"}, 0, true},
        {"a whole save on a server that renames over no file", {"no-replace-rename"}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, c.options));
        PatientMaterial m(server);
        const std::string picture = BigPicture(m, "m/pic.gif", 'a');
        m.AddImage(2, picture);
        if (std::any_of(c.options.begin(), c.options.end(), [](const std::string& o) { return o.starts_with("refuse") || o.starts_with("drop") || o.starts_with("stor-full"); })) {
            // The first save goes to a server that takes everything.
            FtpTestServer plain;
            ASSERT_TRUE(plain.Start());
            std::filesystem::remove_all(server.Home());
            PatientMaterial first(plain);
            first.SaveWithFigure(picture, "mat.htm");
            ASSERT_EQ(testing::Headline(first.LastMessage().first), MSG_FTP_SAVE_DONE);
            std::filesystem::copy(plain.Home(), server.Home(), std::filesystem::copy_options::recursive);
        } else {
            m.SaveInDir("mat.htm");
            ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        }
        const std::string before = FolderBytes(server);
        ASSERT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
        const std::size_t messages = m.Messages().size();

        BigPicture(m, "m/pic.gif", 'b');
        m.ftpDialogs.progress.cancelAt = c.cancelAt;
        m.SaveInDir("mat.htm");

        SCOPED_TRACE(server.Listing());
        if (c.completes) {
            EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
            EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
            EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
            continue;
        }
        EXPECT_EQ(FolderBytes(server), before);
        if (c.told) {
            ASSERT_EQ(m.Messages().size(), messages + 1);
            const std::string& text = m.LastMessage().first;
            EXPECT_TRUE(text.starts_with(MSG_FTP_FILES_NOT_SAVED + "\n\npic.gif\n")) << text;
            // The cause in the program's words, never the transfer library's.
            if (c.options.front().starts_with("drop")) {
                EXPECT_TRUE(text.starts_with(MSG_FTP_FILES_NOT_SAVED + "\n\npic.gif\n  " + FtpConnectionLostText() + "\n"))
                    << text;
            }
            // A full disk in the program's words, the server's reply beneath.
            if (c.options.front().starts_with("stor-full")) {
                EXPECT_TRUE(text.starts_with(MSG_FTP_FILES_NOT_SAVED + "\n\npic.gif\n  " + FtpServerFullText() + "\n  552 "))
                    << text;
            }
            EXPECT_NE(text.find(MSG_FTP_FOLDER_UNCHANGED), std::string::npos) << text;
            EXPECT_EQ(text.find(MSG_FTP_LEFT_OVER), std::string::npos) << text;
        } else {
            EXPECT_EQ(m.Messages().size(), messages);
        }
    }
}

/// The server's folder dir/ as a first save of the material with picture as mat.htm leaves it,
/// made on a server that takes everything.
void PlantFirstSave(const FtpTestServer& server, const std::string& picture) {
    FtpTestServer plain;
    ASSERT_TRUE(plain.Start());
    PatientMaterial first(plain);
    first.SaveWithFigure(picture, "mat.htm");
    ASSERT_EQ(testing::Headline(first.LastMessage().first), MSG_FTP_SAVE_DONE);
    std::filesystem::remove_all(server.Home());
    std::filesystem::copy(plain.Home(), server.Home(), std::filesystem::copy_options::recursive);
}

/// A material saved as mat.htm with its picture into the server's dir/ (by a server that takes
/// everything), its picture then changed: where a republish starts. The earlier page is marked
/// by a comment, so that the republished page, the same page anew, can be told from it.
struct ChangedRepublish {
    PatientMaterial m;
    std::string page;     ///< the earlier page on the server
    std::string changed;  ///< the bytes of the changed picture

    explicit ChangedRepublish(const FtpTestServer& server) : m(server) {
        const std::string picture = BigPicture(m, "m/pic.gif", 'a');
        m.AddImage(2, picture);
        PlantFirstSave(server, picture);
        std::ofstream(server.Home() / "dir/mat.htm", std::ios::binary | std::ios::app) << "<!-- the earlier page -->";
        page = server.Read("dir/mat.htm");
        changed = ReadLocal(BigPicture(m, "m/pic.gif", 'b'));
    }
    /// The republish as mat.htm into dir/; SCORM off, the author goes on.
    void Save() {
        m.SaveInDir("mat.htm");
    }
};

/// A republish of a material with a changed picture, where the server renames a file but its
/// reply to the RNTO is never read: the connection dropped right after, a cancel while the
/// reply is awaited, a server that goes away (the connection closed, every new one refused).
/// What the author is told follows what the server holds, asked afterwards: a rename that was
/// done counts as done (the save goes on where the connection dropped; a cancel names the
/// picture as replaced), and one the server cannot be asked about is named as one that may have
/// been replaced, never as left as it was.
TEST(FtpSaveStopped, ARenameWhoseReplyIsLostIsToldByWhatTheServerHolds) {
    enum class Outcome { Done, PictureReplaced, PictureMaybeReplaced };
    struct Case {
        const char* what;
        std::vector<std::string> options;
        Outcome outcome;
        bool cancelOnceRenamed = false;
    };
    const Case cases[] = {
        {"the connection dropped after the picture's rename", {"rnto-drop=pic.gif"}, Outcome::Done},
        {"the connection dropped after the page's rename", {"rnto-drop=mat.htm"}, Outcome::Done},
        {"dropped after the rename on a server that renames over no file",
         {"rnto-drop=pic.gif", "no-replace-rename"}, Outcome::Done},
        {"cancelled while the picture's rename awaits its reply", {"rnto-slow=pic.gif"}, Outcome::PictureReplaced, true},
        {"the server gone after the picture's rename", {"rnto-gone=pic.gif"}, Outcome::PictureMaybeReplaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, c.options));
        ChangedRepublish republish(server);
        FtpSaveMaterial& m = republish.m;
        const std::string& page = republish.page;
        const std::string& changed = republish.changed;
        if (c.cancelOnceRenamed) {
            m.ftpDialogs.progress.cancelWhen = [&] { return server.Read("dir/pic.gif") == changed; };
        }
        FtpConnectOptions options;
        options.port = server.Port();
        options.responseTimeoutMs = 20000;
        options.plainLogonGate = std::make_shared<AllowPlainLogon>();
        m.command.SetConnectOptions(options);
        republish.Save();

        const std::string& text = m.LastMessage().first;
        SCOPED_TRACE(text + "\n" + server.Listing());
        // Whatever the outcome, the picture has its new bytes under its own name.
        EXPECT_EQ(server.Read("dir/pic.gif"), changed);
        EXPECT_EQ(text.find(MSG_FTP_FOLDER_UNCHANGED), std::string::npos);
        switch (c.outcome) {
            case Outcome::Done:
                EXPECT_EQ(testing::Headline(text), MSG_FTP_SAVE_DONE);
                EXPECT_TRUE(server.Read("dir/mat.htm") != page) << "the earlier page stayed";
                EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
                break;
            case Outcome::PictureReplaced:
                // The cancelled save lists no file as not saved: it says what took its contents.
                EXPECT_TRUE(text.starts_with(MSG_SAVE_HALF_DONE + "\n  pic.gif\n")) << text;
                EXPECT_TRUE(server.Read("dir/mat.htm") == page) << "the page was replaced";
                EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
                break;
            case Outcome::PictureMaybeReplaced:
                EXPECT_NE(text.find(MSG_FTP_MAYBE_REPLACED + "\n  pic.gif\n"), std::string::npos);
                EXPECT_EQ(text.find(MSG_SAVE_HALF_DONE), std::string::npos);
                EXPECT_TRUE(server.Read("dir/mat.htm") == page) << "the page was replaced";
                break;
        }
    }
}

/// A republish of a material with a changed picture, cancelled once every file has taken its
/// name: while the picture is read back, or while the page's rename awaits its reply (the server
/// renamed it). The page on the server is the new one, so the author is told it is, with the
/// files left unread; the page counts as written.
TEST(FtpSaveStopped, ACancelOnceEveryFileTookItsNameSaysTheNewPageStands) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool whileReadBack;
    };
    const Case cases[] = {
        {"cancelled while the picture is read back", {}, true},
        {"cancelled while the page's rename awaits its reply", {"rnto-slow=mat.htm"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, c.options));
        ChangedRepublish republish(server);
        FtpSaveMaterial& m = republish.m;
        const std::string& page = republish.page;
        RecordingProgress& progress = m.ftpDialogs.progress;
        progress.cancelWhen = [&] {
            return server.Read("dir/mat.htm") != page &&
                   (!c.whileReadBack || progress.statusTexts.back() == FtpCheckingText("pic.gif"));
        };
        republish.Save();

        ASSERT_TRUE(progress.cancelled);
        const auto [text, icon] = m.LastMessage();
        SCOPED_TRACE(text + "\n" + server.Listing());
        EXPECT_TRUE(server.Read("dir/mat.htm") != page) << "the earlier page stayed";
        EXPECT_EQ(server.Read("dir/pic.gif"), republish.changed);
        EXPECT_TRUE(text.starts_with(FtpSavedCheckCutText({}) + "\n\n")) << text;
        EXPECT_NE(text.find("\n  pic.gif\n"), std::string::npos) << text;
        EXPECT_EQ(icon, MessageIcon::Information);
        EXPECT_EQ(m.doc.m_bPagesWritten, 1);
        EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
    }
}

/// A republish of a material with a changed picture to a server that renames over no file: each
/// file the save replaces steps aside, and the refused renames cost no new logon (the connection
/// the save logged on with carries the whole save).
TEST(FtpSaveStopped, ARepublishToAServerThatRenamesOverNoFileLogsOnOnce) {
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("kx_ftp_no_replace_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(log);
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"no-replace-rename", "log=" + log.string()}));
    ChangedRepublish republish(server);
    republish.Save();

    EXPECT_EQ(testing::Headline(republish.m.LastMessage().first), MSG_FTP_SAVE_DONE);
    EXPECT_EQ(server.Read("dir/pic.gif"), republish.changed);
    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
    const std::string commands = ReadFileBytes(log);
    std::filesystem::remove(log);
    std::size_t logons = 0;
    for (std::size_t at = commands.find("USER\n"); at != std::string::npos; at = commands.find("USER\n", at + 1)) {
        ++logons;
    }
    EXPECT_EQ(logons, 1u) << commands;
}

/// A program saving the republish of a material with a changed large picture is killed while
/// the picture goes up slowly: the page and the picture on the server are the earlier ones, whole.
TEST(FtpSaveStopped, AProgramKilledWhileThePictureIsSentLeavesTheEarlierPageAndPicture) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"upload-rate=50000"}));
    {
        FtpTestServer plain;
        ASSERT_TRUE(plain.Start());
        PatientMaterial first(plain);
        first.SaveWithFigure(BigPicture(first, "m/pic.gif", 'a'), "mat.htm");
        ASSERT_EQ(testing::Headline(first.LastMessage().first), MSG_FTP_SAVE_DONE);
        std::filesystem::copy(plain.Home(), server.Home(), std::filesystem::copy_options::recursive);
    }
    const std::string before = FolderBytes(server);

    // The killed program's temporary files stay where it was killed: in a folder of its own,
    // removed after it.
    const std::filesystem::path childTemp = std::filesystem::temp_directory_path() / "killed-program";
    std::filesystem::create_directory(childTemp);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(60);
        ::setenv("TMPDIR", childTemp.c_str(), 1);
        PatientMaterial again(server);
        again.SaveWithFigure(BigPicture(again, "m/pic.gif", 'b'), "mat.htm");
        _exit(0);
    }
    // Killed once part of the new picture has arrived, under whatever name it goes up.
    const std::regex partial(R"(\.kxpart-[a-z0-9]{8}-pic\.gif)");
    const std::string earlier = server.Read("dir/pic.gif");
    bool arriving = false;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !arriving && std::chrono::steady_clock::now() < until;) {
        for (const auto& entry : std::filesystem::directory_iterator(server.Home() / "dir")) {
            const std::string name = entry.path().filename().string();
            if (!std::regex_match(name, partial) && name != "pic.gif") continue;
            const std::string bytes = ReadFileBytes(entry.path());
            if (bytes.size() > 20000 && bytes != earlier) arriving = true;
        }
        if (!arriving) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    AwaitOrKill(child, 5000);
    std::filesystem::remove_all(childTemp);
    ASSERT_TRUE(arriving) << server.Listing();

    // What the learners see is the earlier page with its earlier picture; the partial copy
    // under its own name is no page's.
    std::string after;
    for (const auto& entry : std::filesystem::directory_iterator(server.Home() / "dir")) {
        if (std::regex_match(entry.path().filename().string(), partial)) continue;
        after += entry.path().filename().string() + "\n" + ReadFileBytes(entry.path()) + "\n";
    }
    EXPECT_EQ(after, before);
}

/// The ".kxpart-" files in the server's dir/, by name.
std::vector<std::string> PartFilesOf(const FtpTestServer& server) {
    static const std::regex partial(R"(\.kxpart-[a-z0-9]{8}-.*)");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(server.Home() / "dir")) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, partial)) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

/// The journals of uploads on this computer that note name, and the place of the last.
std::size_t JournalsNoting(const std::string& name, std::string* place = nullptr) {
    std::size_t count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FtpUploadJournalFolder(), ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        if (lines.size() < 2 || std::ranges::find(lines, name) == lines.end()) continue;
        ++count;
        if (place != nullptr) *place = lines[1];
    }
    return count;
}

/// A program killed while its picture goes up leaves the partial copy under its temporary name;
/// the next save into the folder removes it, and it alone: the temporary file of another
/// program whose save runs meanwhile (its journal held) stays, and so does that journal.
TEST(FtpSaveStopped, TheCopyAKilledProgramLeftGoesWithTheNextSaveIntoTheFolderAndNoOtherProgramsCopy) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"upload-rate=50000"}));
    const std::filesystem::path childTemp = std::filesystem::temp_directory_path() / "killed-program";
    std::filesystem::create_directory(childTemp);
    std::fflush(nullptr);
    pid_t killed = fork();
    ASSERT_NE(killed, -1);
    if (killed == 0) {
        alarm(60);
        ::setenv("TMPDIR", childTemp.c_str(), 1);
        PatientMaterial m(server);
        m.SaveWithFigure(BigPicture(m, "m/pic.gif", 'b'), "mat.htm");
        _exit(0);
    }
    bool arriving = false;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !arriving && std::chrono::steady_clock::now() < until;) {
        if (std::filesystem::exists(server.Home() / "dir")) {
            for (const std::string& name : PartFilesOf(server)) {
                if (ReadFileBytes(server.Home() / "dir" / name).size() > 20000) arriving = true;
            }
        }
        if (!arriving) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(killed, SIGKILL);
    AwaitOrKill(killed, 5000);
    std::filesystem::remove_all(childTemp);
    ASSERT_TRUE(arriving) << server.Listing();
    const std::vector<std::string> left = PartFilesOf(server);
    ASSERT_FALSE(left.empty()) << server.Listing();
    std::string place;
    ASSERT_EQ(JournalsNoting(left.front(), &place), 1u);

    // Another program's upload into the folder runs meanwhile: its journal is held, its copy
    // under way.
    const std::string othersCopy = ".kxpart-0ther0ne-pic.gif";
    int running[2];
    ASSERT_EQ(::pipe(running), 0);
    std::fflush(nullptr);
    pid_t other = fork();
    ASSERT_NE(other, -1);
    if (other == 0) {
        alarm(60);
        ::close(running[1]);
        {
            CFtpUploadJournal journal(place);
            journal.Note(othersCopy);
            std::ofstream(server.Home() / "dir" / othersCopy, std::ios::binary) << "on its way";
            char end = 0;
            static_cast<void>(::read(running[0], &end, 1));
        }
        _exit(0);
    }
    ::close(running[0]);
    while (!std::filesystem::exists(server.Home() / "dir" / othersCopy)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    PatientMaterial again(server);
    again.SaveWithFigure(again.MakeGif("m/pic2.gif", 2, 2), "other.htm");
    EXPECT_EQ(testing::Headline(again.LastMessage().first), MSG_FTP_SAVE_DONE);
    EXPECT_EQ(PartFilesOf(server), std::vector<std::string>{othersCopy}) << server.Listing();
    EXPECT_EQ(JournalsNoting(left.front()), 0u);
    EXPECT_EQ(JournalsNoting(othersCopy), 1u);
    ::close(running[1]);
    AwaitOrKill(other, 5000);
    EXPECT_EQ(JournalsNoting(othersCopy), 0u);
}

/// An unchanged republish of a material with a large picture: the picture, found equal on the
/// server when the names are chosen, is read once for that and neither sent again nor read back,
/// nor is the support file the folder holds byte for byte: what goes up is the page alone.
TEST(FtpSaveUnchanged, AFileFoundEqualOnTheServerIsNeitherSentAgainNorReadBack) {
    FtpTestServer server;
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("kx-files-" + std::to_string(getpid()) + ".log");
    std::filesystem::remove(log);
    ASSERT_TRUE(server.Start(false, false, {"log-files=" + log.string()}));
    PatientMaterial m(server);
    const std::string picture = BigPicture(m, "m/pic.gif", 'a');
    m.SaveWithFigure(picture, "mat.htm");
    ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
    std::filesystem::remove(log);

    m.SaveInDir("mat.htm");
    EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
    EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");

    const std::string size = std::to_string(std::filesystem::file_size(NativePath(picture)));
    std::vector<std::string> moved;
    std::istringstream lines(ReadFileBytes(log));
    for (std::string line; std::getline(lines, line);) {
        moved.push_back(std::regex_replace(line, std::regex(R"(\.kxpart-[a-z0-9]{8}-| \d+$)"), ""));
    }
    std::filesystem::remove(log);
    std::sort(moved.begin(), moved.end());
    // The own page read to learn its names, the picture and the support file read once to
    // compare them; the page sent. The support file the folder holds byte for byte stays.
    EXPECT_EQ(moved, (std::vector<std::string>{"received mat.htm", "sent KXAuthorIE31004.asp", "sent mat.htm",
                                               "sent pic.gif"}));
}

/// A republish over a picture that the server holds at its size but not whole, from a server
/// whose digest (HASH) vouches for other bytes than the whole file in the algorithm asked: the
/// picture is read back, found changed and sent again. A digest of the whole file in that
/// algorithm spares the read of an intact picture.
TEST(FtpSaveUnchanged, AServerDigestSparesTheReadOnlyWhereItVouchesForTheWholeFileInTheAlgorithmAsked) {
    const std::string id = std::to_string(getpid());
    const std::filesystem::path reply = std::filesystem::temp_directory_path() / ("kx-hash-" + id + ".txt");
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("kx-files-" + id + ".log");
    const struct {
        const char* what;
        std::string (*told)(const std::string& sha, const std::string& md5, const std::string& size);
        bool whole;  ///< the server's picture is whole, the digest true
    } cases[] = {
        {"the first bytes only", [](const std::string& sha, const std::string&, const std::string&) {
             return "SHA-256 0-10 " + sha;
         }, false},
        {"another algorithm than asked", [](const std::string&, const std::string& md5, const std::string& size) {
             return "MD5 0-" + size + " " + md5;
         }, false},
        {"a range without its end", [](const std::string& sha, const std::string&, const std::string&) {
             return "SHA-256 0- " + sha;
         }, false},
        {"the whole file", [](const std::string& sha, const std::string&, const std::string& size) {
             return "SHA-256 0-" + size + " " + sha;
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(reply);
        std::filesystem::remove(log);
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, {"hash-reply=" + reply.string(), "log-files=" + log.string()}));
        PatientMaterial m(server);
        const std::string picture = BigPicture(m, "m/pic.gif", 'a');
        m.SaveWithFigure(picture, "mat.htm");
        ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        const std::string bytes = ReadLocal(picture);
        if (!c.whole) {
            // The server's copy: its first half, the rest never written.
            std::string half = bytes.substr(0, bytes.size() / 2);
            half.resize(bytes.size(), '\0');
            std::ofstream(server.Home() / "dir/pic.gif", std::ios::binary | std::ios::trunc) << half;
        }
        std::ofstream(reply) << c.told(*LocalFileDigest(picture, "SHA-256"), *LocalFileDigest(picture, "MD5"),
                                       std::to_string(bytes.size()));
        std::filesystem::remove(log);

        m.SaveInDir("mat.htm");
        EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        EXPECT_TRUE(server.Read("dir/pic.gif") == bytes) << "the picture on the server is not whole";
        const std::string moved = ReadFileBytes(log);
        EXPECT_EQ(moved.find("sent pic.gif") != std::string::npos, !c.whole) << moved;
    }
    std::filesystem::remove(reply);
    std::filesystem::remove(log);
}

/// What a server tells of the whole of the file at path (a path text) asked for its SHA-256.
std::string WholeFileDigestReply(const std::string& path) {
    return "SHA-256 0-" + std::to_string(std::filesystem::file_size(NativePath(path))) + " " +
           *LocalFileDigest(path, "SHA-256");
}

/// How many commands called command the log of a server's commands (its "log=" option) holds.
std::size_t CommandsSent(const std::filesystem::path& log, std::string_view command) {
    std::size_t count = 0;
    std::istringstream lines(ReadFileBytes(log));
    for (std::string line; std::getline(lines, line);) {
        if (line == command) ++count;
    }
    return count;
}

/// An unchanged republish compares the picture and the support file by the server's digests. The
/// digest's algorithm is chosen once per connection, not before every digest; a server that
/// refuses the algorithm (501) is not asked for another digest in the save: each would come in
/// another algorithm, never trusted, and cost a round trip for nothing.
TEST(FtpSaveUnchanged, TheDigestAlgorithmIsChosenOncePerConnectionAndARefusalEndsTheAsking) {
    const std::string id = std::to_string(getpid());
    const std::filesystem::path reply = std::filesystem::temp_directory_path() / ("kx-hash-" + id + ".txt");
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("kx-commands-" + id + ".log");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the algorithm refused" : "the algorithm taken");
        std::filesystem::remove(reply);
        std::filesystem::remove(log);
        FtpTestServer server;
        std::vector<std::string> options{"hash-reply=" + reply.string(), "log=" + log.string()};
        if (refused) options.emplace_back("hash-algorithms=");
        ASSERT_TRUE(server.Start(false, false, options));
        PatientMaterial m(server);
        const std::string picture = BigPicture(m, "m/pic.gif", 'a');
        m.SaveWithFigure(picture, "mat.htm");
        ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        std::ofstream(reply) << WholeFileDigestReply(picture);
        std::filesystem::remove(log);

        m.SaveInDir("mat.htm");
        EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        const std::size_t logons = CommandsSent(log, "USER");
        const std::size_t chosen = CommandsSent(log, "OPTS");
        const std::size_t asked = CommandsSent(log, "HASH");
        if (refused) {
            EXPECT_EQ(chosen, 1u);
            EXPECT_LE(asked, 1u);
        } else {
            EXPECT_GE(asked, 2u);
            EXPECT_LE(chosen, logons);
        }
    }
    std::filesystem::remove(reply);
    std::filesystem::remove(log);
}

/// A server whose digest comes later than the reply bound costs the bound once: a republish of
/// a picture and a support file, each of the size of its copy, asks it for no second digest, and
/// reads the files instead.
TEST(FtpSaveUnchanged, ADigestSlowerThanTheReplyBoundIsAskedOnce) {
    const std::string id = std::to_string(getpid());
    const std::filesystem::path reply = std::filesystem::temp_directory_path() / ("kx-hash-" + id + ".txt");
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("kx-commands-" + id + ".log");
    std::filesystem::remove(reply);
    std::filesystem::remove(log);
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"hash-reply=" + reply.string(), "hash-slow=5", "log=" + log.string()}));
    OwnServerMaterial m(server, 20);
    const std::string picture = BigPicture(m, "m/pic.gif", 'a');
    m.SaveWithFigure(picture, "mat.htm");
    ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
    std::ofstream(reply) << WholeFileDigestReply(picture);
    std::filesystem::remove(log);

    m.SaveInDir("mat.htm");
    EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
    EXPECT_EQ(CommandsSent(log, "HASH"), 1u);
    std::filesystem::remove(reply);
    std::filesystem::remove(log);
}

/// A server whose digest disagrees with the bytes the save has just sent (a server that errs)
/// gets the file read back before it is called changed: a republish of a changed picture of the
/// same size is done, where it reported the picture as not holding what was sent.
TEST(FtpSaveUnchanged, ADigestThatDisagreesWithBytesJustSentIsNoProof) {
    const std::string id = std::to_string(getpid());
    const std::filesystem::path reply = std::filesystem::temp_directory_path() / ("kx-hash-" + id + ".txt");
    std::filesystem::remove(reply);
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"hash-reply=" + reply.string()}));
    PatientMaterial m(server);
    const std::string picture = BigPicture(m, "m/pic.gif", 'a');
    m.SaveWithFigure(picture, "mat.htm");
    ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
    const std::string changed = BigPicture(m, "m/pic.gif", 'b');
    std::ofstream(reply) << "SHA-256 0-" << std::filesystem::file_size(NativePath(changed)) << " "
                         << std::string(64, '0');

    m.SaveInDir("mat.htm");
    EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE) << m.LastMessage().first;
    EXPECT_TRUE(server.Read("dir/pic.gif") == ReadLocal(changed));
    std::filesystem::remove(reply);
}

}  // namespace
}  // namespace kx::testing
