// Uploads against a real FTP server on 127.0.0.1.
#include "publish/ftp_client.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <thread>

#include "document/kx_author_app.h"
#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "ftp_test_server.h"
#include "publish/ftp_test_progress.h"
#include "profile/memory_profile.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_upload_journal.h"
#include "publish/ftp_upload_texts.h"
#include "secret/memory_secret_store.h"
#include "publish/ftp_remote_path.h"
#include "text/cp932.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

using testing::FtpTestServer;
using testing::SilentPort;
using testing::RecordingProgress;
using testing::ScratchFolder;
using testing::ReadFileBytes;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// Bytes of every value, repeated to size: a copy that drops, adds or converts a byte shows.
std::string BinaryContents(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

class FtpTransfer : public testing::FtpServerTest {
protected:
    void SetUp() override {
        FtpServerTest::SetUp();
        if (HasFatalFailure()) return;
        client.SetConnectOptions(ServerOptions());
    }

    int Upload(const std::vector<std::string>& files, const std::string& address,
               const std::string& password = FtpTestServer::PASSWORD) {
        return client.UploadFiles(files, address, FtpTestServer::USER, password, progress);
    }

    CFtpClient client;
    RecordingProgress progress;
    ScratchFolder local;
};

TEST_F(FtpTransfer, UploadsThePageAndItsMediaIntoOneNewNestedFolder) {
    const std::string page = local.MakeFile("out/page.htm", "<html>page</html>");
    const std::string picture = local.MakeFile("media/pic.jpg", BinaryContents(3 * 10240 + 17));
    const std::string sound = local.MakeFile("other/deeper/snd.wav", BinaryContents(10240));

    for (const bool passive : {false, true}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        std::filesystem::remove_all(server_->Home() / "dir");
        progress = RecordingProgress();
        FtpConnectOptions options = client.GetConnectOptions();
        options.passive = passive;
        client.SetConnectOptions(options);

        ASSERT_EQ(Upload({page, picture, sound}, "ftp://127.0.0.1/dir/sub/chosen.htm"), 0);
        EXPECT_EQ(client.GetError(), "");
        EXPECT_EQ(server_->Listing(), "dir/\ndir/sub/\ndir/sub/page.htm\ndir/sub/pic.jpg\ndir/sub/snd.wav\n");
        EXPECT_EQ(server_->Read("dir/sub/page.htm"), "<html>page</html>");
        EXPECT_EQ(server_->Read("dir/sub/pic.jpg"), BinaryContents(3 * 10240 + 17));
        EXPECT_EQ(server_->Read("dir/sub/snd.wav"), BinaryContents(10240));

        // The window opens once, the bar moves block by block up to the total, and every file
        // announces itself first, by its name (not the place it is sent from).
        const std::uint64_t total = 17 + 3 * 10240 + 17 + 10240;
        EXPECT_EQ(progress.events, (std::vector<std::string>{"Create", "Destroy"}));
        EXPECT_EQ(progress.range, total);
        // Each file's last byte counts once the server said it stored the file. Over a data
        // connection of ours the bar follows what the server took, as it comes.
        if (!passive) {
            EXPECT_EQ(progress.positions,
                      (std::vector<std::uint64_t>{0, 16, 17, 10257, 20497, 30737, 30753, 30754, total - 1, total}));
        } else {
            EXPECT_TRUE(std::ranges::is_sorted(progress.positions)) << ::testing::PrintToString(progress.positions);
            EXPECT_EQ(progress.positions.back(), total);
        }
        EXPECT_EQ(progress.statusTexts, (std::vector<std::string>{FtpCopyingText("page.htm"),
                                                                  FtpCopyingText("pic.jpg"),
                                                                  FtpCopyingText("snd.wav")}));
    }
}

TEST_F(FtpTransfer, ReplacesAFileOfTheSameNameAndUsesTheLogonFolderForTheRoot) {
    std::filesystem::create_directories(server_->Home() / "site");
    const std::string page = local.MakeFile("page.htm", "new");

    struct Case {
        const char* address;
        const char* remote;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1/site/page.htm", "site/page.htm"},
        {"ftp://127.0.0.1/page.htm", "page.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::ofstream(server_->Home() / c.remote) << std::string(50000, 'o');  // longer than the new
        EXPECT_EQ(Upload({page}, c.address), 0);
        EXPECT_EQ(server_->Read(c.remote), "new");
    }
}

TEST_F(FtpTransfer, APortInTheAddressIsThePortConnectedTo) {
    const std::string page = local.MakeFile("page.htm", "p");
    // The options name a port where nothing listens: only the address's port reaches the server.
    FtpConnectOptions options = ServerOptions();
    options.port = 1;
    client.SetConnectOptions(options);
    const std::string site = "ftp://127.0.0.1:" + std::to_string(server_->Port());
    ASSERT_EQ(Upload({page}, site + "/site/page.htm"), 0);
    EXPECT_EQ(server_->Read("site/page.htm"), "p");

    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, site, FtpTestServer::USER, FtpTestServer::PASSWORD, error)) << error;
    ASSERT_TRUE(connection->SetCurrentDirectory("site", false));
    // The folder's address keeps the port, so a name chosen in it reaches the same server.
    EXPECT_EQ(connection->GetCurrentDirectoryUrl(), site + "/site/");
    CFtpClient::Disconnect(connection);

    for (const char* bad : {":0", ":65536", ":21x", ":-5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(client.Connect(connection, std::string("ftp://127.0.0.1") + bad + "/", FtpTestServer::USER,
                                    FtpTestServer::PASSWORD, error));
        EXPECT_EQ(error, FtpCannotConnectText());
    }
    CFtpClient::Disconnect(connection);
}

TEST_F(FtpTransfer, ARefusedPasswordFailsTheConnectionWithItsMessageAndSendsNothing) {
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    EXPECT_FALSE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, "wrong", error));
    // The program's text, and the server's own reply beneath it.
    EXPECT_EQ(error, FtpLoginFailedText() + "\n\n530 Authentication failed.");
    // Neither password shows in what the author is told, even in an address given with one.
    EXPECT_FALSE(client.Connect(connection, std::string("ftp://x:") + FtpTestServer::PASSWORD + "@127.0.0.1/",
                                "nobody", FtpTestServer::PASSWORD, error));
    EXPECT_EQ(error, FtpLoginFailedText() + "\n\n530 Authentication failed.");
    // A control character in the logon would send a command of its own once logged on.
    EXPECT_FALSE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER,
                                std::string(FtpTestServer::PASSWORD) + "\r\nMKD injected", error));
    EXPECT_EQ(error, FtpLoginFailedText() + "\n\n" + FtpNameRefusedText());
    EXPECT_FALSE(server_->Exists("injected"));
    CFtpClient::Disconnect(connection);
    EXPECT_EQ(connection, nullptr);

    const std::string page = local.MakeFile("page.htm", "p");
    EXPECT_EQ(Upload({page}, "ftp://127.0.0.1/dir/page.htm", "wrong"), -1);
    EXPECT_EQ(client.GetError(), "");  // no file is listed: the caller tells why it could not connect
    EXPECT_EQ(client.GetConnectError(), FtpLoginFailedText() + "\n\n530 Authentication failed.");
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(server_->Listing(), "");
}

TEST(FtpConnect, AnUnreachableOrSilentServerFailsSoonWithItsMessage) {
    SilentPort silent;
    SilentPort closed;
    closed.Close();
    struct Case {
        const char* what;
        int port;
        std::string error;  ///< the program's text alone: none of the library's English words
    };
    const Case cases[] = {
        {"nothing listens", closed.Port(), FtpCannotConnectText()},
        {"no greeting", silent.Port(), FtpTimeoutText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFtpClient client;
        FtpConnectOptions options;
        options.port = c.port;
        options.connectTimeoutMs = 1000;
        options.responseTimeoutMs = 1000;
        client.SetConnectOptions(options);
        std::unique_ptr<CFtpConnection> connection;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.Connect(connection, "ftp://127.0.0.1/", "u", "p", error));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(error, c.error);
    }
}

/// Logs on as the author (password) to peer, which is no FTP server or says the password back,
/// waiting replyMs at most for each reply (and as long for the connection, the usual bound if
/// that is longer); the logon fails: what the author is told.
std::string LogOnToStrayPeer(const testing::StrayPeer& peer, long replyMs, const std::string& password = "s3cret-pw",
                             bool plainLogonAllowed = false) {
    CFtpClient client;
    FtpConnectOptions options;
    options.port = peer.Port();
    options.connectTimeoutMs = std::max(options.connectTimeoutMs, replyMs);
    options.responseTimeoutMs = replyMs;
    if (plainLogonAllowed) options.plainLogonGate = std::make_shared<testing::AllowPlainLogon>();
    client.SetConnectOptions(options);
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    EXPECT_FALSE(client.Connect(connection, "ftp://127.0.0.1/", "author", password, error));
    CFtpClient::Disconnect(connection);
    return error;
}

/// A peer that is no FTP server (another service on the port) is told for what it is as soon as
/// a line of it comes that is no FTP reply, with that line beneath: no wait for the reply bound,
/// no word of a time-out or of the server's name alone.
TEST(FtpConnect, APeerThatAnswersWithNoFtpReplyIsToldForWhatItIsAtOnce) {
    struct Case {
        const char* what;
        std::string greeting;
        std::string shown;  ///< the line the author is shown beneath the program's words
    };
    const Case cases[] = {
        {"an SSH server", "SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3\r\n", "SSH-2.0-OpenSSH_9.2p1 Debian-2+deb12u3"},
        {"an HTTP server", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"a greeting, then a line of no reply to the first command", "220 Ready\r\nWho goes there?\r\n",
         "Who goes there?"},
        {"a multi-line reply, then a line of no reply", "220-Hello\r\n and welcome\r\n220 Ready\r\n\x01?\r\n",
         " ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StrayPeer peer(c.greeting);
        const auto start = std::chrono::steady_clock::now();
        const std::string error = LogOnToStrayPeer(peer, 20000);
        // Well within the 20 s reply bound, with room for a busy machine: the text tells the rest.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        EXPECT_EQ(error, FtpNotFtpReplyText() + "\n\n" + c.shown);
    }
}

/// A peer that sends bytes with no line end (an SSH server's greeting without its CRLF), which
/// the transfer library keeps waiting for the rest of, is told as no FTP server, not as a
/// time-out: an FTP server's greeting is a line. A silent peer is still told as a time-out.
TEST(FtpConnect, APeerWhoseBytesNeverMakeALineIsToldAsNoFtpServer) {
    struct Case {
        const char* what;
        std::string greeting;
        std::string told;
    };
    const Case cases[] = {
        {"an SSH greeting without its line end", "SSH-2.0-OpenSSH_9.2p1", FtpNotFtpReplyText()},
        {"a silent peer", "", FtpTimeoutText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StrayPeer peer(c.greeting);
        const std::string error = LogOnToStrayPeer(peer, 2000);
        EXPECT_TRUE(error.starts_with(c.told)) << error;
    }
}

/// A peer that says the password back, in a line longer than the author is shown with the
/// password across the cut: no part of it is shown, whether the line is no FTP reply or the
/// refusal of the logon.
TEST(FtpConnect, ThePasswordAPeerSaysBackIsHiddenAlsoAcrossTheCutOfTheLineShown) {
    const std::string password = "s3cret-pw";
    struct Case {
        const char* what;
        std::string toPassword;  ///< the peer's answer to the PASS line
        std::string told;  ///< the program's words the author is told
    };
    const Case cases[] = {
        // The stray line is shown cut to 200 bytes: the password begins 6 bytes before the cut.
        {"a line of no reply", std::string(190, 'x') + " PASS " + password + "\r\n", FtpNotFtpReplyText()},
        // The server's refusal is shown cut to 1024 bytes.
        {"the refusal of the logon", "530 " + std::string(1015, 'x') + " " + password + "\r\n",
         FtpLoginFailedText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StrayPeer peer("220 Ready\r\n", [&](const std::string& line) -> std::string {
            if (line.starts_with("AUTH ")) return "534 No TLS here\r\n";
            if (line.starts_with("USER ")) return "331 Password required\r\n";
            if (line.starts_with("PASS ")) return c.toPassword;
            return "502 Not here\r\n";
        });
        const std::string error = LogOnToStrayPeer(peer, 20000, password, true);
        EXPECT_TRUE(error.starts_with(c.told)) << error;
        EXPECT_EQ(error.find("s3c"), std::string::npos) << error;
        EXPECT_NE(error.find("***"), std::string::npos) << error;
    }
}

/// No file takes its name before all have arrived: a cancel during the second file leaves the
/// folder as it was, the first file's earlier copy too, and removes what the upload sent.
TEST_F(FtpTransfer, CancellingDuringTheSecondFileLeavesTheFolderAsItWas) {
    std::filesystem::create_directories(server_->Home() / "c");
    std::ofstream(server_->Home() / "c/first.htm") << "earlier";
    const std::string first = local.MakeFile("first.htm", BinaryContents(5000));
    const std::string second = local.MakeFile("second.jpg", BinaryContents(400000));
    const std::string third = local.MakeFile("third.gif", BinaryContents(10));
    progress.cancelAt = 5000 + 5 * 10240;

    EXPECT_EQ(Upload({first, second, third}, "ftp://127.0.0.1/c/page.htm"), 1);
    EXPECT_EQ(client.GetError(), "");
    EXPECT_EQ(server_->Listing(), "c/\nc/first.htm\n");
    EXPECT_EQ(server_->Read("c/first.htm"), "earlier");
    EXPECT_EQ(progress.events, (std::vector<std::string>{"Create", "Destroy"}));
    EXPECT_EQ(progress.positions.back(), 5000u + 5 * 10240);
}

TEST_F(FtpTransfer, JapaneseNamesTravelAsCp932AndLandUnderTheirOwnCharacters) {
    // "表" and "ソ" end in the byte of a backslash; the space must survive as well.
    const std::string picture = local.MakeFile(ToCp932(U8(u8"素材/表示 ソース.jpg")), "jpeg");
    const std::string page = local.MakeFile(ToCp932(U8(u8"教材.htm")), "html");
    const std::string address = "ftp://127.0.0.1/" + ToCp932(U8(u8"教材/第1章/")) + ToCp932(U8(u8"教材.htm"));

    ASSERT_EQ(Upload({page, picture}, address), 0) << client.GetError();
    EXPECT_EQ(server_->Read(U8(u8"教材/第1章/教材.htm")), "html");
    EXPECT_EQ(server_->Read(U8(u8"教材/第1章/表示 ソース.jpg")), "jpeg");
    // The server does not offer UTF-8 names: nothing asks it for them.
    const std::vector<std::string> commands = server_->Commands();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("FEAT"); }));
    EXPECT_FALSE(std::any_of(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("OPTS UTF8"); }));
}

TEST_F(FtpTransfer, NamesThatWouldLeaveTheTargetFolderAreRefused) {
    const std::string page = local.MakeFile("page.htm", "p");
    struct Case {
        const char* address;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1/a/../../escape/page.htm"},
        {"ftp://127.0.0.1/a/./page.htm"},
        {"ftp://127.0.0.1/a//b/page.htm"},
        {"ftp://127.0.0.1/a\r\nDELE x/page.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Upload({page}, c.address), -1);
        EXPECT_NE(client.GetError(), "");
        EXPECT_EQ(server_->Listing(), "");
    }

    // A local file whose name would split the server's command is listed; the other files go
    // up but take no name, and what went up is removed.
    const std::string newline = local.MakeFile("two\nlines.htm", "n");
    const std::string tab = local.MakeFile("tab\t.htm", "t");
    EXPECT_EQ(Upload({newline, page, tab}, "ftp://127.0.0.1/ok/page.htm"), -1);
    EXPECT_EQ(server_->Listing(), "ok/\n");
    EXPECT_EQ(client.GetError(), "two\nlines.htm\n  " + FtpNameRefusedText() + "\ntab\t.htm\n  " +
                                     FtpNameRefusedText() + "\n\n" + MSG_FTP_FOLDER_UNCHANGED + "\n");
}

TEST_F(FtpTransfer, AFileTheServerRefusesIsListedWithTheServersReply) {
    // A folder where the page would go: the server refuses the file its name, and no file of
    // the upload keeps one; the folder is never moved aside.
    std::filesystem::create_directories(server_->Home() / "dir/page.htm");
    const std::string page = local.MakeFile("page.htm", "p");
    const std::string picture = local.MakeFile("pic.jpg", "j");
    EXPECT_EQ(Upload({page, picture}, "ftp://127.0.0.1/dir/page.htm"), -1);
    EXPECT_EQ(server_->Listing(), "dir/\ndir/page.htm/\n");
    const std::string error = client.GetError();
    ASSERT_TRUE(error.starts_with("page.htm\n  550 ")) << error;
    // One entry, its reply on one line, and the folder left as it was.
    EXPECT_EQ(error.substr(error.find('\n', 11)), "\n\n" + MSG_FTP_FOLDER_UNCHANGED + "\n") << error;
}

/// A server whose disk is full (552 once the bytes came) is told in the program's words, its
/// own reply beneath, under the file's name.
TEST(FtpFull, AFullServerDiskIsToldInTheProgramsWordsWithTheServersReplyBeneath) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"stor-full=pic.jpg"}));
    ScratchFolder local;
    const std::string page = local.MakeFile("page.htm", "p");
    const std::string picture = local.MakeFile("pic.jpg", BinaryContents(30000));
    CFtpClient client;
    FtpConnectOptions options;
    options.port = server.Port();
    options.plainLogonGate = std::make_shared<testing::AllowPlainLogon>();
    client.SetConnectOptions(options);
    RecordingProgress progress;
    EXPECT_EQ(client.UploadFiles({picture, page}, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER,
                                 FtpTestServer::PASSWORD, progress),
              -1);
    const std::string error = client.GetError();
    EXPECT_TRUE(error.starts_with("pic.jpg\n  " + FtpServerFullText() + "\n  552 ")) << error << client.GetConnectError();
    EXPECT_FALSE(server.Exists("dir/page.htm"));
}

TEST_F(FtpTransfer, AnUnreadableLocalFileStopsTheUploadBeforeAnythingIsSent) {
    const std::string page = local.MakeFile("page.htm", "p");
    EXPECT_EQ(Upload({page, local.Text() + "missing.jpg"}, "ftp://127.0.0.1/x/page.htm"), -1);
    EXPECT_EQ(client.GetError(), "");
    EXPECT_TRUE(progress.events.empty());
    EXPECT_EQ(server_->Listing(), "");
}

TEST_F(FtpTransfer, AnEmptyFileArrivesEmptyWithOnlyTheCopyingText) {
    const std::string empty = local.MakeFile("empty.txt", "");
    ASSERT_EQ(Upload({empty}, "ftp://127.0.0.1/page.htm"), 0);
    EXPECT_TRUE(server_->Exists("empty.txt"));
    EXPECT_EQ(server_->Read("empty.txt"), "");
    EXPECT_EQ(progress.statusTexts, (std::vector<std::string>{FtpCopyingText("empty.txt")}));
}

TEST_F(FtpTransfer, TheRemainingTimeIsEstimatedEveryElevenBlocks) {
    // Each reading of the clock moves it on by 37.5 s (the eleven blocks measured take 37.5 s),
    // or by a case's own steps first.
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<std::optional<std::uint64_t>> estimatesMs;  ///< nothing: no rate known yet
        std::vector<std::uint64_t> firstSteps;
    };
    const Case cases[] = {
        {"ten blocks: no estimate", 10 * 10240, {}, {}},
        // After block 11 two whole units are left: 75 s; after block 22, one: 37.5 s; the
        // 33rd block is the file's short last one, after which nothing is left.
        {"thirty-three blocks", 32 * 10240 + 5, {75000, 37500, 0}, {}},
        // Less than one unit left: the seconds-only form with 0.
        {"eleven blocks and a little", 11 * 10240 + 100, {0}, {}},
        // The first eleven blocks went into the buffers on the way in no time: no rate yet, and
        // not "0 seconds" with two units to go.
        {"the first blocks at once", 32 * 10240 + 5, {std::nullopt, 37500, 0}, {37500, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint64_t now = 0;
        std::size_t step = 0;
        client.SetTickSource([&] { return now += step < c.firstSteps.size() ? c.firstSteps[step++] : 37500; });
        progress = RecordingProgress();
        const std::string file = local.MakeFile("big.bin", BinaryContents(c.size));
        ASSERT_EQ(Upload({file}, "ftp://127.0.0.1/page.htm"), 0);
        std::vector<std::string> expected{FtpCopyingText("big.bin")};
        for (const std::optional<std::uint64_t> ms : c.estimatesMs) {
            expected.push_back(ms ? FtpRemainingText("big.bin", *ms) : FtpEstimatingText("big.bin"));
        }
        EXPECT_EQ(progress.statusTexts, expected);
        EXPECT_EQ(server_->Read("big.bin"), BinaryContents(c.size));
    }
}

TEST_F(FtpTransfer, AConnectionListsEntersMakesAndRemovesFolders) {
    const std::string japanese = U8(u8"教材 表.htm");
    std::filesystem::create_directories(server_->Home() / "site/media");
    std::ofstream(server_->Home() / "site/page.htm") << "p";
    std::ofstream(server_->Home() / "site/run.asp") << "a";
    std::ofstream(server_->Home() / "site" / japanese) << "j";

    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER,
                               FtpTestServer::PASSWORD, error)) << error;
    EXPECT_EQ(connection->GetCurrentDirectory(), "/");
    ASSERT_TRUE(connection->SetCurrentDirectory("site", false));
    EXPECT_EQ(connection->GetCurrentDirectoryUrl(), "ftp://127.0.0.1/site/");

    const auto sorted = [](std::vector<FtpFindEntry> entries) {
        std::sort(entries.begin(), entries.end(),
                  [](const FtpFindEntry& a, const FtpFindEntry& b) { return a.name < b.name; });
        return entries;
    };
    std::vector<FtpFindEntry> entries;
    ASSERT_TRUE(connection->FindFiles("*.*", entries));
    EXPECT_EQ(sorted(entries), (std::vector<FtpFindEntry>{
                                   {"media", true},
                                   {"page.htm", false},
                                   {"run.asp", false},
                                   {ToCp932(japanese), false},
                               }));
    ASSERT_TRUE(connection->FindFiles("*.htm*", entries));
    EXPECT_EQ(sorted(entries), (std::vector<FtpFindEntry>{{"page.htm", false}, {ToCp932(japanese), false}}));

    // A folder that is not there is refused and the current folder stays.
    EXPECT_FALSE(connection->SetCurrentDirectory("missing", false));
    EXPECT_EQ(connection->GetCurrentDirectory(), "/site/");
    EXPECT_FALSE(connection->SetCurrentDirectory("../../etc", false));
    EXPECT_EQ(connection->GetCurrentDirectory(), "/site/");

    const std::string newFolder = ToCp932(U8(u8"新しいフォルダ"));
    ASSERT_TRUE(connection->CreateDirectory(newFolder));
    EXPECT_TRUE(std::filesystem::is_directory(server_->Home() / "site" / U8(u8"新しいフォルダ")));
    EXPECT_FALSE(connection->CreateDirectory(newFolder));  // it exists now
    ASSERT_TRUE(connection->SetCurrentDirectory(newFolder, false));
    ASSERT_TRUE(connection->SetCurrentDirectory("..", false));
    EXPECT_EQ(connection->GetCurrentDirectory(), "/site/");
    EXPECT_TRUE(connection->Remove("run.asp"));
    EXPECT_FALSE(server_->Exists("site/run.asp"));
    EXPECT_FALSE(connection->Remove("run.asp"));
    CFtpClient::Disconnect(connection);
}

TEST_F(FtpTransfer, AControlCharacterAfterALeadByteNeverSplitsTheCommand) {
    // The file a second command would remove, in the logon folder and in the current folder.
    std::filesystem::create_directories(server_->Home() / "site");
    std::ofstream(server_->Home() / "victim.htm") << "v";
    std::ofstream(server_->Home() / "site/victim.htm") << "v";
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD, error))
        << error;
    ASSERT_TRUE(connection->SetCurrentDirectory("site", false));
    // A lead byte takes only a byte of its trail range: CR, LF, NUL and '/' stand on their own.
    const std::string names[] = {
        "a\x81\r\x81\nDELE victim.htm",
        "a\x81\nDELE victim.htm",
        std::string("a\x81\0DELE victim.htm", 18),
        "\x81/../victim.htm",
        "\x9F\x1F",
    };
    const CFtpConnection::BlockSource nothing = [](char*, std::size_t) -> std::size_t { return 0; };
    for (const std::string& name : names) {
        SCOPED_TRACE(HexDump(name));
        EXPECT_FALSE(IsSafeRemoteName(name));
        EXPECT_FALSE(connection->Remove(name));
        EXPECT_FALSE(connection->CreateDirectory(name));
        EXPECT_FALSE(connection->Store(name, 0, nothing));
        // Nothing of the name reaches the server: no folder or file is made or removed.
        EXPECT_EQ(server_->Listing(), "site/\nsite/victim.htm\nvictim.htm\n");
    }
    CFtpClient::Disconnect(connection);
}

TEST(FtpFind, AServerWithoutMachineListingIsReadFromItsPlainListing) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(true));
    std::filesystem::create_directories(server.Home() / "media");
    std::ofstream(server.Home() / U8(u8"教材 表.htm")) << "p";
    CFtpClient client;
    FtpConnectOptions options;
    options.port = server.Port();
    options.plainLogonGate = std::make_shared<testing::AllowPlainLogon>();
    client.SetConnectOptions(options);
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD, error));
    std::vector<FtpFindEntry> entries;
    ASSERT_TRUE(connection->FindFiles("*.*", entries));
    std::sort(entries.begin(), entries.end(),
              [](const FtpFindEntry& a, const FtpFindEntry& b) { return a.name < b.name; });
    EXPECT_EQ(entries, (std::vector<FtpFindEntry>{{"media", true}, {ToCp932(U8(u8"教材 表.htm")), false}}));
}

/// A name is asked about by itself: MLST, or SIZE (in binary mode) from a server that knows no
/// MLST or answers it without the entry's type. A file is held; a name not there, or a folder of
/// the name, is not; in the logon folder and in a folder below it, with a Japanese name too.
TEST(FtpFind, ANameIsAskedAboutByItselfWhateverTheServerKnows) {
    const std::vector<std::vector<std::string>> servers = {{}, {"no-mlst"}, {"mlsd=plain"}};
    for (const auto& options : servers) {
        SCOPED_TRACE(::testing::PrintToString(options));
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, options));
        for (const char* folder : {"", "site/"}) {
            std::filesystem::create_directories(server.Home() / folder / "media");
            std::ofstream(server.Home() / folder / "pic.gif") << "GIF";
            std::ofstream(server.Home() / folder / U8(u8"教材 表.htm")) << "p";
        }
        CFtpClient client;
        FtpConnectOptions connect;
        connect.port = server.Port();
        connect.plainLogonGate = std::make_shared<testing::AllowPlainLogon>();
        client.SetConnectOptions(connect);
        std::unique_ptr<CFtpConnection> connection;
        std::string error;
        ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD, error));
        for (const bool below : {false, true}) {
            if (below) {
                ASSERT_TRUE(connection->SetCurrentDirectory("site", false));
            }
            const std::pair<std::string, bool> names[] = {
                {"pic.gif", true}, {ToCp932(U8(u8"教材 表.htm")), true}, {"none.gif", false}, {"media", false}};
            for (const auto& [name, file] : names) {
                SCOPED_TRACE(name + (below ? " in site/" : " in the logon folder"));
                bool held = !file;
                ASSERT_TRUE(connection->HoldsFile(name, held)) << connection->LastFailure().reason;
                EXPECT_EQ(held, file);
            }
        }
        CFtpClient::Disconnect(connection);
    }
}

TEST(FtpTls, AServerOfferingTlsIsLoggedOnToOnlyThroughItAndItsCertificateIsChecked) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, true));  // explicit FTPS only
    CFtpClient client;
    FtpConnectOptions options;
    options.port = server.Port();
    options.connectTimeoutMs = 3000;
    options.responseTimeoutMs = 3000;

    // The certificate is not one the system trusts: the connection stops with the reason.
    client.SetConnectOptions(options);
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    EXPECT_FALSE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD, error));
    EXPECT_EQ(error, FtpTlsFailedText() + "\n\n" + FtpCertificateRefusedText());
    CFtpClient::Disconnect(connection);

    // Trusted as a CA, the same server takes the logon and the commands, which it allows over
    // TLS alone, whether TLS is required or only offered.
    options.caFile = server.CertificateFile();
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required ? "required" : "offered");
        options.requireTls = required;
        client.SetConnectOptions(options);
        ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD,
                                   error))
            << error;
        const std::string folder = required ? "required" : "offered";
        EXPECT_TRUE(connection->CreateDirectory(folder));
        EXPECT_TRUE(connection->SetCurrentDirectory(folder, false));
        EXPECT_TRUE(std::filesystem::is_directory(server.Home() / folder));
        CFtpClient::Disconnect(connection);
    }
}

/// The CA file of the settings is a path text of the program's: one under a Japanese name is read;
/// one that cannot be read is told with its path and why, never as the server's fault.
TEST(FtpTls, ACaFileThatCannotBeReadIsToldWithItsPath) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, true));
    ScratchFolder local;
    const std::string certificate = ReadFileBytes(server.CertificateFile());
    const std::string folder = local.Text() + ToCp932(U8(u8"証明書/"));
    const std::string trusted = local.MakeFile(ToCp932(U8(u8"証明書/社内 CA.pem")), certificate);
    const std::string garbage = local.MakeFile(ToCp932(U8(u8"証明書/壊れた.pem")), "no certificate here\n");
    struct Case {
        const char* what;
        std::string caFile;
        std::string reason;  ///< empty: the logon goes through
    };
    const Case cases[] = {
        {"a file under a Japanese name", trusted, ""},
        {"a file that is not there", folder + "missing.pem", Cp932FromLocale(std::generic_category().message(ENOENT))},
        {"a folder", folder, Cp932FromLocale(std::generic_category().message(EISDIR))},
        {"a file of no certificate", garbage, FtpNoCertificatesText()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFtpClient client;
        FtpConnectOptions options;
        options.port = server.Port();
        options.connectTimeoutMs = 5000;
        options.responseTimeoutMs = 5000;
        options.caFile = c.caFile;
        client.SetConnectOptions(options);
        std::unique_ptr<CFtpConnection> connection;
        std::string error;
        const bool connected =
            client.Connect(connection, "ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD, error);
        EXPECT_EQ(connected, c.reason.empty()) << error;
        if (!c.reason.empty()) {
            EXPECT_EQ(error, FtpCaFileFailedText(c.caFile) + "\n\n" + c.reason);
        }
        CFtpClient::Disconnect(connection);
    }
}

TEST_F(FtpTransfer, AServerWithoutTlsIsRefusedWhereTlsIsRequired) {
    const std::string page = local.MakeFile("page.htm", "p");
    FtpConnectOptions options = ServerOptions();
    options.requireTls = true;
    client.SetConnectOptions(options);
    EXPECT_EQ(Upload({page}, "ftp://127.0.0.1/dir/page.htm"), -1);
    EXPECT_TRUE(client.GetConnectError().starts_with(FtpTlsFailedText() + "\n\n")) << client.GetConnectError();
    EXPECT_EQ(server_->Listing(), "");
}

TEST_F(FtpTransfer, TheStoredLogonAndTheSecretStorePasswordOpenTheServer) {
    MemoryProfile profile;
    MemorySecretStore secrets;
    RecordingDocumentHost host;
    CKXAuthorApp app(profile, host, secrets);
    app.WriteProfileStringValue("FTP Information", "Site", "ftp://elsewhere.invalid/");
    app.WriteProfileStringValue("FTP Information", "User", FtpTestServer::USER);
    ASSERT_TRUE(app.WriteProfileStringValue("FTP Information", "Password", FtpTestServer::PASSWORD));
    EXPECT_FALSE(profile.HasValue("FTP Information", "Password"));

    std::vector<std::string> settings;
    ASSERT_TRUE(app.GetFtpSettings(settings));
    const std::string page = local.MakeFile("page.htm", "p");
    // The server comes from the address given, not from the stored site.
    EXPECT_EQ(client.UploadFiles({page}, "ftp://127.0.0.1/s/page.htm", settings[1], settings[2], progress), 0);
    EXPECT_EQ(server_->Read("s/page.htm"), "p");
}

/// Options reaching a server of the test's own that wait long for each reply, as the program's
/// own settings do.
FtpConnectOptions PatientOptions(const FtpTestServer& server) {
    FtpConnectOptions options;
    options.port = server.Port();
    options.connectTimeoutMs = 20000;
    options.responseTimeoutMs = 20000;
    options.stalledTransferSeconds = 20;
    options.plainLogonGate = std::make_shared<testing::AllowPlainLogon>();
    return options;
}

/// Files the server refuses each drop the connection after them, and the last one leaves it; a
/// server that never answers the farewell holds none of these, and the window takes the
/// author's input all through the upload.
TEST(FtpLeaving, RefusedFilesAndAServerThatNeverAnswersTheFarewellCostNoWait) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"refuse-store=a.gif", "refuse-store=b.gif", "refuse-store=c.gif", "no-quit"}));
    ScratchFolder local;
    std::vector<std::string> files;
    for (const char* name : {"page.htm", "a.gif", "b.gif", "c.gif", "d.gif"}) files.push_back(local.MakeFile(name, name));
    CFtpClient client;
    client.SetConnectOptions(PatientOptions(server));
    RecordingProgress progress;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.UploadFiles(files, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER, FtpTestServer::PASSWORD,
                                 progress),
              -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    // The files that arrived take no name while others are missing, and are removed.
    EXPECT_EQ(server.Listing(), "dir/\n");
    const std::string error = client.GetError();
    EXPECT_EQ(error.find(MSG_FTP_LEFT_OVER), std::string::npos) << error;
    for (const char* name : {"a.gif\n  550 ", "b.gif\n  550 ", "c.gif\n  550 "}) {
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    EXPECT_GT(progress.pumps, 0);
}

/// The author's cancel ends the upload within a moment wherever a silent server holds it: in the
/// change into the target folder, and in the removal of the partly written copy after a cancel.
TEST(FtpLeaving, ACancelEndsTheUploadSoonWhereverTheServerFallsSilent) {
    struct Case {
        const char* muted;
        std::uint64_t cancelAt;
        unsigned cancelAfterPumpedMs;
    };
    for (const Case& c : {Case{"mute=CWD", 0, 300}, Case{"mute=DELE", 5 * 10240, 0}}) {
        SCOPED_TRACE(c.muted);
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, {c.muted}));
        ScratchFolder local;
        const std::string page = local.MakeFile("page.htm", BinaryContents(400000));
        CFtpClient client;
        client.SetConnectOptions(PatientOptions(server));
        RecordingProgress progress;
        progress.cancelAt = c.cancelAt;
        progress.cancelAfterPumpedMs = c.cancelAfterPumpedMs;

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.UploadFiles({page}, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER,
                                     FtpTestServer::PASSWORD, progress),
                  1);
        // The removal of the partial copy waits 5 s at most (the response bound is 20 s).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_TRUE(client.GetError().empty()) << client.GetError();
    }
}

/// The server has every byte of the file but says it stored it only much later: a cancel then
/// ends the upload at once, while the server still holds that reply, and the copy goes. The bar
/// stood below the file's size all the while.
TEST(FtpLeaving, ACancelWhileTheServerHoldsItsLastReplyToAFileEndsTheUploadAtOnce) {
    struct Case {
        const char* what;
        bool passive;
        bool tls;
    };
    for (const Case& c : {Case{"active", false, false}, Case{"passive", true, false}, Case{"over TLS", true, true}}) {
        SCOPED_TRACE(c.what);
        ScratchFolder local;
        const std::string events = local.Text() + "events.log";
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, c.tls, {"slow-stored=10", "log-files=" + events}));
        const std::string page = local.MakeFile("page.htm", BinaryContents(50000));
        CFtpClient client;
        FtpConnectOptions options = PatientOptions(server);
        options.passive = c.passive;
        if (c.tls) options.caFile = server.CertificateFile();
        client.SetConnectOptions(options);
        RecordingProgress progress;
        progress.cancelWhen = [&] { return ReadFileBytes(std::filesystem::path(events)).find("received ") != std::string::npos; };

        EXPECT_EQ(client.UploadFiles({page}, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER,
                                     FtpTestServer::PASSWORD, progress),
                  1);
        const std::string told = ReadFileBytes(std::filesystem::path(events));
        EXPECT_NE(told.find("received "), std::string::npos) << told;
        EXPECT_EQ(told.find("replied "), std::string::npos) << told;
        EXPECT_TRUE(client.GetError().empty()) << client.GetError();
        EXPECT_EQ(server.Listing(), "dir/\n");
        EXPECT_LT(progress.positions.back(), 50000u);
    }
}

/// A server that reads slowly takes a file that fits the connection's buffers over a good
/// while: the bar stands full only once the server has the whole file, never while its bytes
/// are only on their way.
TEST(FtpLeaving, TheBarStandsFullOnlyOnceTheServerHasTheWholeFile) {
    constexpr std::size_t kSize = 300000;
    for (const bool passive : {false, true}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, {"upload-rate=300000"}));
        ScratchFolder local;
        const std::string picture = local.MakeFile("pic.jpg", BinaryContents(kSize));
        CFtpClient client;
        FtpConnectOptions options = PatientOptions(server);
        options.passive = passive;
        client.SetConnectOptions(options);
        RecordingProgress progress;
        // What the server holds of the file, under whatever name, each time the bar is full.
        std::vector<std::uintmax_t> heldWhenFull;
        progress.onSetPos = [&](std::uint64_t pos) {
            if (pos < kSize) return;
            std::uintmax_t held = 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(server.Home())) {
                if (entry.is_regular_file()) held = std::max(held, entry.file_size());
            }
            heldWhenFull.push_back(held);
        };

        ASSERT_EQ(client.UploadFiles({picture}, "ftp://127.0.0.1/pic.htm", FtpTestServer::USER,
                                     FtpTestServer::PASSWORD, progress),
                  0);
        EXPECT_EQ(server.Read("pic.jpg"), BinaryContents(kSize));
        EXPECT_EQ(heldWhenFull, std::vector<std::uintmax_t>{kSize});
        EXPECT_TRUE(std::ranges::is_sorted(progress.positions)) << ::testing::PrintToString(progress.positions);
    }
}

/// A program ended in the middle of an upload left its copy on the server and its journal here.
/// An upload into that folder with that logon removes the copy; while the server refuses, the
/// author is told and the journal stays for the next upload, which removes it then.
TEST(FtpLeaving, ACopyAnEndedUploadLeftIsRemovedByTheNextUploadOrToldAndTriedAgain) {
    ScratchFolder local;
    const std::filesystem::path refusing = std::filesystem::path(local.Text()) / "refusing";
    std::ofstream(refusing) << "x";
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"refuse-dele-while=" + refusing.string()}));
    std::filesystem::create_directories(server.Home() / "dir");
    const std::string left = ".kxpart-l3ft0ver-pic.gif";
    const std::string place = std::string(FtpTestServer::USER) + "@127.0.0.1:" + std::to_string(server.Port()) + "/dir/";
    std::fflush(nullptr);
    pid_t ended = fork();
    ASSERT_NE(ended, -1);
    if (ended == 0) {
        // Ended without a word, as a killed program: its journal is left as it was.
        auto* journal = new CFtpUploadJournal(place);
        journal->Note(left);
        std::ofstream(server.Home() / "dir" / left, std::ios::binary) << "part of a picture";
        _exit(0);
    }
    testing::AwaitOrKill(ended, 10000);
    ASSERT_TRUE(server.Exists("dir/" + left));
    const std::string page = local.MakeFile("page.htm", "<html>page</html>");
    CFtpClient client;
    client.SetConnectOptions(PatientOptions(server));
    const auto upload = [&] {
        RecordingProgress progress;
        return client.UploadFiles({page}, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER, FtpTestServer::PASSWORD,
                                  progress);
    };

    ASSERT_EQ(upload(), 0);
    EXPECT_EQ(client.LeftOverNote(), MSG_FTP_LEFT_OVER + "\n  " + left + "\n");
    EXPECT_EQ(server.Listing(), "dir/\ndir/" + left + "\ndir/page.htm\n");

    std::filesystem::remove(refusing);
    ASSERT_EQ(upload(), 0);
    EXPECT_EQ(client.LeftOverNote(), "");
    EXPECT_EQ(server.Listing(), "dir/\ndir/page.htm\n");
    // Its journal is gone with it.
    EXPECT_TRUE(FindLeftFtpUploadJournals(place).empty());
}

/// An upload broken off by an exception (here the window's) leaves its journal with every name
/// it noted: the copy it left on the server goes with the next upload into the folder.
TEST(FtpLeaving, ACopyAnUploadBrokenOffByAnExceptionLeftIsRemovedByTheNextUpload) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false));
    std::filesystem::create_directories(server.Home() / "dir");
    ScratchFolder local;
    const std::string page = local.MakeFile("page.htm", BinaryContents(400000));
    const std::string place = std::string(FtpTestServer::USER) + "@127.0.0.1:" + std::to_string(server.Port()) + "/dir/";
    {
        CFtpClient client;
        client.SetConnectOptions(PatientOptions(server));
        RecordingProgress progress;
        progress.onSetPos = [](std::uint64_t pos) {
            if (pos >= 2 * 10240) throw std::runtime_error("the window is gone");
        };
        EXPECT_THROW(static_cast<void>(client.UploadFiles({page}, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER,
                                                          FtpTestServer::PASSWORD, progress)),
                     std::runtime_error);
    }
    {
        // Held here while it is looked at.
        const std::vector<FtpLeftJournal> left = FindLeftFtpUploadJournals(place);
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(left.front().names.size(), 1u);
        EXPECT_TRUE(left.front().names.front().starts_with(".kxpart-")) << left.front().names.front();
        EXPECT_EQ(server.Listing(), "dir/\ndir/" + left.front().names.front() + "\n");
    }

    CFtpClient client;
    client.SetConnectOptions(PatientOptions(server));
    RecordingProgress progress;
    ASSERT_EQ(client.UploadFiles({page}, "ftp://127.0.0.1/dir/page.htm", FtpTestServer::USER, FtpTestServer::PASSWORD,
                                 progress),
              0);
    EXPECT_EQ(client.LeftOverNote(), "");
    EXPECT_EQ(server.Listing(), "dir/\ndir/page.htm\n");
    EXPECT_TRUE(FindLeftFtpUploadJournals(place).empty());
}

/// A server closes a connection left idle; the next request of any kind logs on again and does
/// its work, and a request that fails on its own is not repeated.
TEST(FtpLeaving, AConnectionTheServerClosedWhileIdleIsOpenedAgainForTheNextRequest) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"idle=1"}));
    std::filesystem::create_directories(server.Home() / "dir");
    std::ofstream(server.Home() / "dir/old.htm", std::ios::binary) << "old";
    CFtpConnection connection;
    ASSERT_TRUE(connection.Open("127.0.0.1", server.Port(), FtpTestServer::USER, FtpTestServer::PASSWORD,
                                PatientOptions(server)));
    ASSERT_TRUE(connection.SetCurrentDirectory("/dir/", false));
    const auto idle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2500)); };

    idle();
    const std::string bytes = "new page";
    std::size_t sent = 0;
    EXPECT_TRUE(connection.Store("new.htm", bytes.size(), [&](char* buf, std::size_t room) -> std::size_t {
        const std::size_t n = std::min(room, bytes.size() - sent);
        std::copy_n(bytes.data() + sent, n, buf);
        sent += n;
        return n;
    })) << connection.LastFailure().reason;
    EXPECT_EQ(server.Read("dir/new.htm"), bytes);

    idle();
    std::vector<FtpFindEntry> entries;
    EXPECT_TRUE(connection.FindFiles("*.htm", entries)) << connection.LastFailure().reason;
    EXPECT_EQ(entries.size(), 2u);

    idle();
    std::string read;
    EXPECT_TRUE(connection.Retrieve("old.htm", [&](const char* data, std::size_t size) {
        read.append(data, size);
        return true;
    })) << connection.LastFailure().reason;
    EXPECT_EQ(read, "old");

    idle();
    EXPECT_FALSE(connection.Remove("missing.htm"));
    EXPECT_TRUE(connection.LastFailure().reason.starts_with("550")) << connection.LastFailure().reason;
}


/// The commands of a trace from the first one beginning with prefix on; each control connection
/// of the trace as the commands from one USER to the next.
std::vector<std::vector<std::string>> Sessions(const std::vector<std::string>& commands) {
    std::vector<std::vector<std::string>> sessions;
    for (const std::string& command : commands) {
        if (command.starts_with("USER ")) sessions.emplace_back();
        if (!sessions.empty()) sessions.back().push_back(command);
    }
    return sessions;
}

/// A server that names its files in UTF-8 hears "OPTS UTF8 ON" once on each control connection,
/// before the first request that names anything there: not again after a refusal that keeps the
/// connection, and again on the connection made anew where the server closed the kept one or a
/// failure dropped it; and the logon folder is asked after it, for a server that names it in its
/// own code page until then.
TEST(FtpLeaving, EachControlConnectionSaysOnceThatItTakesUtf8Names) {
    FtpTestServer server;
    // The server closes the connection after each listing it sends (MLSD, the last command of
    // FindFiles): the next request finds it gone.
    ASSERT_TRUE(server.Start(false, false, {"utf8-logon=" + U8(u8"資料"), "close-after=MLSD"}));
    CFtpConnection connection;
    ASSERT_TRUE(connection.Open("127.0.0.1", server.Port(), FtpTestServer::USER, FtpTestServer::PASSWORD,
                                PatientOptions(server)))
        << connection.LastFailure().reason;
    ASSERT_EQ(connection.NameEncoding(), FtpNameEncoding::Utf8);
    EXPECT_EQ(connection.GetCurrentDirectory(), "/" + ToCp932(U8(u8"資料")) + "/");
    const std::string folder = ToCp932(U8(u8"下位"));
    const std::string page = ToCp932(U8(u8"教材.htm"));
    ASSERT_TRUE(connection.CreateDirectory(folder)) << connection.LastFailure().reason;
    EXPECT_TRUE(server.Exists(U8(u8"資料/下位")));
    // A folder the server says is not there: the connection stays, and has said it.
    EXPECT_FALSE(connection.SetCurrentDirectory(ToCp932(U8(u8"無い")), false));
    bool held = true;
    ASSERT_TRUE(connection.HoldsFile(page, held)) << connection.LastFailure().reason;
    EXPECT_FALSE(held);
    std::vector<FtpFindEntry> entries;
    ASSERT_TRUE(connection.FindFiles("*", entries)) << connection.LastFailure().reason;
    // The server closed that connection.
    ASSERT_TRUE(connection.SetCurrentDirectory(folder, false)) << connection.LastFailure().reason;
    ASSERT_TRUE(connection.HoldsFile(page, held)) << connection.LastFailure().reason;
    // A file that is not there fails the read, which drops the connection.
    EXPECT_FALSE(connection.Retrieve(page, [](const char*, std::size_t) { return true; }));
    EXPECT_TRUE(connection.LastFailure().reason.starts_with("550")) << connection.LastFailure().reason;
    ASSERT_TRUE(connection.HoldsFile(page, held)) << connection.LastFailure().reason;

    const std::vector<std::vector<std::string>> sessions = Sessions(server.Commands());
    SCOPED_TRACE(::testing::PrintToString(sessions));
    ASSERT_EQ(sessions.size(), 3u);
    for (const std::vector<std::string>& session : sessions) {
        EXPECT_EQ(std::count(session.begin(), session.end(), "OPTS UTF8 ON 200"), 1);
        // The transfer library's own PWD at the logon comes first; whatever names a file or
        // folder comes after the option.
        const auto option = std::find(session.begin(), session.end(), "OPTS UTF8 ON 200");
        EXPECT_TRUE(std::none_of(session.begin(), option, [](const std::string& c) {
            return c.starts_with("CWD ") || c.starts_with("MKD ") || c.starts_with("MLST ") || c.starts_with("MLSD") ||
                   c.starts_with("RETR ");
        }));
    }
    // The logon folder asked again once the first connection took UTF-8.
    const std::vector<std::string>& first = sessions.front();
    EXPECT_EQ(std::count(std::find(first.begin(), first.end(), "OPTS UTF8 ON 200"), first.end(), "PWD 257"), 1);
}

/// A logon folder's name is read whole however long. One the program cannot read (a name code
/// page 932 cannot hold) is never taken for the root: what needs its name there fails and tells
/// it as far as it can be shown, and the folders named from the root serve as ever.
TEST(FtpLeaving, ALogonFolderIsReadWholeAndOneWhoseNameCannotBeReadFailsOnlyWhatNeedsIt) {
    // Six folders of 200 letters: the reply to PWD is longer than a line the author is shown.
    std::string deep;
    for (int i = 0; i < 6; ++i) deep += (i == 0 ? "" : "/") + std::string(200, static_cast<char>('a' + i));
    {
        SCOPED_TRACE("a long name");
        FtpTestServer server;
        ASSERT_TRUE(server.Start(false, false, {"utf8-logon=" + deep}));
        CFtpConnection connection;
        ASSERT_TRUE(connection.Open("127.0.0.1", server.Port(), FtpTestServer::USER, FtpTestServer::PASSWORD,
                                    PatientOptions(server)))
            << connection.LastFailure().reason;
        EXPECT_EQ(connection.GetCurrentDirectory(), "/" + deep + "/");
        EXPECT_TRUE(connection.CreateDirectory("sub")) << connection.LastFailure().reason;
        EXPECT_TRUE(server.Exists(deep + "/sub"));
    }
    SCOPED_TRACE("a name code page 932 cannot hold");
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"utf8-logon=" + U8(u8"\U00020BB7a")}));
    CFtpConnection connection;
    ASSERT_TRUE(connection.Open("127.0.0.1", server.Port(), FtpTestServer::USER, FtpTestServer::PASSWORD,
                                PatientOptions(server)))
        << connection.LastFailure().reason;
    EXPECT_EQ(connection.GetCurrentDirectory(), "/");
    const auto toldUnreadable = [&] {
        EXPECT_EQ(connection.LastFailure().text, FtpLogonFolderUnreadableText());
        EXPECT_EQ(connection.LastFailure().reason, "/?a");
    };
    EXPECT_FALSE(connection.CreateDirectory("sub"));
    toldUnreadable();
    EXPECT_FALSE(connection.SetCurrentDirectory("sub", false));
    toldUnreadable();
    bool held = false;
    EXPECT_FALSE(connection.HoldsFile("page.htm", held));
    toldUnreadable();
    EXPECT_EQ(server.Listing(), U8(u8"\U00020BB7a/\n"));

    // A save into the logon folder fails before anything goes up; one named from the root goes.
    ScratchFolder local;
    const std::string page = local.MakeFile("page.htm", "p");
    CFtpClient client;
    client.SetConnectOptions(PatientOptions(server));
    RecordingProgress progress;
    EXPECT_EQ(client.UploadFiles({page}, "ftp://127.0.0.1/page.htm", FtpTestServer::USER, FtpTestServer::PASSWORD,
                                 progress),
              -1);
    EXPECT_NE(client.GetError().find(FtpLogonFolderUnreadableText()), std::string::npos) << client.GetError();
    EXPECT_EQ(server.Listing(), U8(u8"\U00020BB7a/\n"));
    EXPECT_EQ(client.UploadFiles({page}, "ftp://127.0.0.1/pages/page.htm", FtpTestServer::USER,
                                 FtpTestServer::PASSWORD, progress),
              0)
        << client.GetError();
    EXPECT_EQ(server.Read("pages/page.htm"), "p");
}

/// A source, a sink or a wait tick that throws while a request runs beside the waiting thread:
/// the request ends, the exception reaches the caller (never the end of the program by a thread
/// left running), nothing is stored whole, and the connection serves the next request.
TEST(FtpLeaving, AnExceptionOfASourceSinkOrTickReachesTheCallerAndTheConnectionGoesOn) {
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {}));
    std::filesystem::create_directories(server.Home() / "dir");
    std::ofstream(server.Home() / "dir/old.htm", std::ios::binary) << std::string(200000, 'o');
    CFtpConnection connection;
    ASSERT_TRUE(connection.Open("127.0.0.1", server.Port(), FtpTestServer::USER, FtpTestServer::PASSWORD,
                                PatientOptions(server)));
    ASSERT_TRUE(connection.SetCurrentDirectory("/dir/", false));
    connection.SetWaiter([](const std::function<bool()>& ready) {
        while (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    const auto throwing = [](const char* what) { return std::runtime_error(what); };
    const auto read = [&] {
        return connection.Retrieve("old.htm", [](const char*, std::size_t) { return true; });
    };
    const auto storeThrowing = [&] {
        return connection.Store("new.htm", 1000, [&](char*, std::size_t) -> std::size_t { throw throwing("source"); });
    };
    const auto readThrowing = [&] {
        return connection.Retrieve("old.htm", [&](const char*, std::size_t) -> bool { throw throwing("sink"); });
    };
    const auto tickThrowing = [&] {
        connection.SetWaitTick([&]() -> bool { throw throwing("tick"); });
        const bool ok = read();
        connection.SetWaitTick({});
        return ok;
    };
    const struct {
        const char* what;
        std::function<bool()> request;
    } cases[] = {{"source", storeThrowing}, {"sink", readThrowing}, {"tick", tickThrowing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.request();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.what);
        }
        connection.SetWaitTick({});
        EXPECT_TRUE(read()) << connection.LastFailure().reason;
    }
    EXPECT_NE(server.Read("dir/new.htm").size(), 1000u);
}

}  // namespace
}  // namespace kx
