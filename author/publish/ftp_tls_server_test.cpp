// The save by FTP against ProFTPD, a server real sites run, started privately by each test: over
// TLS with protected data required, every connection of the save is protected (the server
// refuses a data connection that is not, as the first case shows on the wire); without TLS the
// logon waits for the author's word, and a site that took TLS before is refused.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/report_line.h"
#include "constants/kx_constants.h"
#include "publish/batch_save_test_support.h"
#include "publish/batch_save_texts.h"
#include "publish/ftp_client.h"
#include "publish/ftp_name_encoding.h"
#include "publish/ftp_control_relay.h"
#include "publish/ftp_save_test_support.h"
#include "publish/ftp_site_tls.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_upload_texts.h"
#include "publish/ftp_test_server.h"
#include "publish/proftpd_test_server.h"
#include "publish/team_accounts_test_support.h"
#include "text/cp932.h"

namespace kx::testing {
namespace {

using Lines = std::vector<std::string>;

/// A local file's bytes, by its path text.
std::string ReadLocal(const std::string& pathText) { return ReadFileBytes(NativePath(pathText)); }

/// The commands of the log that open a data connection or name its protection.
Lines DataCommands(const Lines& commands) {
    Lines out;
    for (const std::string& c : commands) {
        for (const char* name : {"PROT ", "PORT ", "EPRT ", "PASV", "EPSV", "STOR ", "RETR ", "LIST", "NLST", "MLSD"}) {
            if (c.starts_with(name)) out.push_back(c);
        }
    }
    return out;
}

/// The commands the server was sent after the first count.
Lines CommandsSince(const ProftpdTestServer& server, std::size_t count) {
    const Lines all = server.Commands();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end()};
}

bool Contains(const Lines& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

/// The options of a save to the server: its port, and the program's own waits. No test here
/// waits for one to run out (ProFTPD answers every request), so a loaded machine's slow reply
/// never fails a save.
FtpConnectOptions ServerOptions(int port) {
    FtpConnectOptions options;
    options.port = port;
    return options;
}

/// A material logged on to the server, trusting its certificate.
struct ServerMaterial : FtpSaveMaterial {
    explicit ServerMaterial(const ProftpdTestServer& server, Profile* settings = nullptr)
        : FtpSaveMaterial(ProftpdTestServer::USER, ProftpdTestServer::PASSWORD, settings) {
        app.WriteProfileStringValue("FTP Information", "CA File", server.CertificateFile());
        command.SetConnectOptions(ServerOptions(server.Port()));
    }
};

size_t ReadNothing(char*, size_t, size_t, void*) { return 0; }

TEST(FtpOverTls, EveryConnectionOfTheSaveIsProtectedAndTheServerRefusesOneThatIsNot) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));

    // On the wire: a client that protects the logon but not the data has its upload refused.
    {
        CURL* curl = curl_easy_init();
        ASSERT_NE(curl, nullptr);
        const std::string url = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/plain.htm";
        const std::string cert = server.CertificateFile();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_USERNAME, ProftpdTestServer::USER);
        curl_easy_setopt(curl, CURLOPT_PASSWORD, ProftpdTestServer::PASSWORD);
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_CONTROL));
        curl_easy_setopt(curl, CURLOPT_CAINFO, cert.c_str());
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadNothing);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(0));
        EXPECT_NE(curl_easy_perform(curl), CURLE_OK);
        curl_easy_cleanup(curl);
        const Lines commands = server.Commands();
        SCOPED_TRACE(::testing::PrintToString(commands));
        // "PROT C" is refused, and so is the transfer over the plain data connection.
        EXPECT_TRUE(Contains(commands, "PROT C 534"));
        const auto stor = std::find_if(commands.begin(), commands.end(),
                                       [](const std::string& c) { return c.starts_with("STOR plain.htm "); });
        ASSERT_NE(stor, commands.end());
        EXPECT_TRUE(stor->ends_with(" 425") || stor->ends_with(" 522")) << *stor;
        EXPECT_EQ(server.Read("plain.htm"), "");
        std::filesystem::remove(server.Home() / "plain.htm");
    }

    // The save of a page with its pictures, a large sound and the runtime page.
    ServerMaterial m(server);
    const std::string a = m.MakeGif("media/a.gif", 1, 1), b = m.MakeGif("media/b.gif", 300, 200);
    m.AddImage(2, a);
    m.AddImage(2, b);
    std::string noise(300 * 1024, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) >> 3);
    const ItemPosition sound = m.Add(ITEM_SOUND, 2);
    const std::string wav = m.files.MakeFile("media/s.wav", "RIFF" + noise);
    m.EditSound(sound, [&](SoundRecord& s) { s.Path = wav; });
    const std::size_t before = server.Commands().size();
    m.host.askAnswers.assign({AskAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/quiz.htm", "quiz.htm");
    m.command.OnSaveAsWebPageByFtp();

    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_TRUE(m.ftpDialogs.plainLogonAsked.empty());
    // Every byte arrived: the server's files are the local ones.
    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/a.gif\ndir/b.gif\ndir/quiz.htm\ndir/s.wav\n");
    EXPECT_EQ(server.Read("dir/a.gif"), ReadLocal(a));
    EXPECT_EQ(server.Read("dir/b.gif"), ReadLocal(b));
    EXPECT_EQ(server.Read("dir/s.wav"), ReadLocal(wav));
    EXPECT_NE(server.Read("dir/quiz.htm").find("<"), std::string::npos);
    EXPECT_FALSE(server.Read("dir/KXAuthorIE31004.asp").empty());

    // Read back over a protected listing.
    CFtpClient client;
    FtpConnectOptions options;
    options.port = server.Port();
    options.caFile = server.CertificateFile();
    client.SetConnectOptions(options);
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/dir/", ProftpdTestServer::USER,
                               ProftpdTestServer::PASSWORD, error))
        << error;
    ASSERT_TRUE(connection->SetCurrentDirectory("/dir/", false));
    std::vector<FtpFindEntry> entries;
    ASSERT_TRUE(connection->FindFiles("*.*", entries));
    Lines names;
    for (const FtpFindEntry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Lines{"KXAuthorIE31004.asp", "a.gif", "b.gif", "quiz.htm", "s.wav"}));
    CFtpClient::Disconnect(connection);

    // Each data connection was ours (passive) after "PROT P", and each was taken.
    const Lines commands = CommandsSince(server, before);
    const Lines data = DataCommands(commands);
    SCOPED_TRACE(::testing::PrintToString(commands));
    EXPECT_FALSE(Contains(data, "PORT ") || Contains(data, "EPRT ") || Contains(data, "PROT C"));
    int stored = 0;
    bool protectedSession = false;
    for (const std::string& c : data) {
        if (c.starts_with("PROT P")) protectedSession = c.ends_with(" 200");
        if (c.starts_with("STOR ")) {
            EXPECT_TRUE(protectedSession) << c;
            EXPECT_TRUE(c.ends_with(" 226")) << c;
            ++stored;
        }
        if (c.starts_with("MLSD")) {
            EXPECT_TRUE(protectedSession && c.ends_with(" 226")) << c;
        }
    }
    EXPECT_EQ(stored, 5);
    EXPECT_TRUE(Contains(data, "MLSD"));
}

/// The second of two materials whose figures share a name compares the first one's picture on
/// the server with its own before it chooses its picture's name, never reading the first one's
/// page: over protected data connections, and over the one logon the upload then uses.
TEST(FtpOverTls, TheServerFoldersPagesAreReadOverTheSavesProtectedConnection) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    ServerMaterial first(server);
    const std::string firstPicture = first.MakeGif("a/pic.gif", 1, 1);
    first.SaveWithFigure(firstPicture, "first.htm");
    ASSERT_EQ(testing::Headline(first.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

    ServerMaterial second(server);
    const std::string secondPicture = second.MakeGif("b/pic.gif", 2, 3);
    second.host.overwriteAnswers.assign({OverwriteAnswer::No});
    const std::size_t before = server.Commands().size();
    second.SaveWithFigure(secondPicture, "second.htm");
    EXPECT_EQ(testing::Headline(second.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/first.htm\ndir/pic.gif\ndir/pic2.gif\ndir/second.htm\n");
    EXPECT_NE(server.Read("dir/first.htm").find("\"pic.gif\""), std::string::npos);
    EXPECT_NE(server.Read("dir/second.htm").find("\"pic2.gif\""), std::string::npos);
    EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(firstPicture));
    EXPECT_EQ(server.Read("dir/pic2.gif"), ReadLocal(secondPicture));

    const Lines commands = CommandsSince(server, before);
    SCOPED_TRACE(::testing::PrintToString(commands));
    // One logon; the picture of that name, to compare, read over protected data.
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("USER "); }),
              1);
    const Lines data = DataCommands(commands);
    EXPECT_FALSE(Contains(data, "PORT ") || Contains(data, "EPRT ") || Contains(data, "PROT C"));
    bool protectedSession = false;
    Lines retrieved;
    for (const std::string& c : data) {
        if (c.starts_with("PROT P")) protectedSession = c.ends_with(" 200");
        if (c.starts_with("RETR ")) {
            EXPECT_TRUE(protectedSession) << c;
            retrieved.push_back(c);
        }
    }
    // The other page's picture and the support file, to compare (the support file the folder
    // holds byte for byte is not sent); then, after the upload, the picture sent, read back to
    // learn that it still holds what was sent.
    EXPECT_EQ(retrieved, (Lines{"RETR pic.gif 226", "RETR KXAuthorIE31004.asp 226", "RETR pic2.gif 226"}));
    EXPECT_FALSE(std::any_of(data.begin(), data.end(), [](const std::string& c) {
        return c.starts_with("STOR ") && c.find("KXAuthorIE31004.asp") != std::string::npos;
    }));
}

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// A server that names its files in UTF-8 and offers it (FEAT): its names are listed as their
/// own characters, a folder of a Japanese name is entered and saved into, and names go there and
/// back whole (made, renamed, removed). A name that code page 932 cannot hold exactly is left out
/// of the listing and told, never shown or used as another name.
TEST(FtpOverTls, AServerNamingItsFilesInUtf8IsListedAndSavedIntoUnderTheirOwnNames) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    const std::filesystem::path folder = server.Home() / U8(u8"資料sub");
    std::filesystem::create_directories(folder / U8(u8"下位"));
    std::ofstream(folder / U8(u8"既存 ソース.htm")) << "old";
    // U+20BB7 has no CP932 form; U+301C WAVE DASH has one that reads back as U+FF5E.
    std::ofstream(folder / U8(u8"\U00020BB7.txt")) << "x";
    std::ofstream(folder / U8(u8"\u301C.txt")) << "x";
    server.GiveHomeToUser();
    const std::string sub = ToCp932(U8(u8"資料sub"));

    // The save of a material into the folder, which the browse dialog gave in the program's names.
    ServerMaterial m(server);
    const std::string picture = m.MakeGif(ToCp932(U8(u8"a/表示.gif")), 1, 1);
    m.AddImage(2, picture);
    m.Answer({AskAnswer::Yes});
    const std::string page = ToCp932(U8(u8"教材.htm"));
    m.Target("ftp://127.0.0.1/" + sub + "/" + page, page);
    m.command.OnSaveAsWebPageByFtp();
    ASSERT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_NE(server.Read(U8(u8"資料sub/教材.htm")).find(ToCp932(U8(u8"表示.gif"))), std::string::npos);
    EXPECT_EQ(server.Read(U8(u8"資料sub/表示.gif")), ReadLocal(picture));
    const Lines commands = server.Commands();
    SCOPED_TRACE(::testing::PrintToString(commands));
    EXPECT_TRUE(Contains(commands, "FEAT 211"));
    EXPECT_TRUE(Contains(commands, "OPTS_UTF8 ON 200"));  // as ProFTPD logs it

    CFtpClient client;
    FtpConnectOptions options = ServerOptions(server.Port());
    options.caFile = server.CertificateFile();
    client.SetConnectOptions(options);
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/", ProftpdTestServer::USER, ProftpdTestServer::PASSWORD,
                               error))
        << error;
    EXPECT_EQ(connection->NameEncoding(), FtpNameEncoding::Utf8);
    std::vector<FtpFindEntry> entries;
    ASSERT_TRUE(connection->FindFiles("*.*", entries));
    EXPECT_NE(std::find(entries.begin(), entries.end(), FtpFindEntry{sub, true}), entries.end());
    ASSERT_TRUE(connection->SetCurrentDirectory(sub, false));
    EXPECT_EQ(connection->GetCurrentDirectory(), "/" + sub + "/");
    ASSERT_TRUE(connection->FindFiles("*.*", entries));
    std::vector<std::string> names;
    for (const FtpFindEntry& entry : entries) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {ToCp932(U8(u8"下位")), ToCp932(U8(u8"既存 ソース.htm")), page,
                                         ToCp932(U8(u8"表示.gif")), "KXAuthorIE31004.asp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(connection->LeftOutNames().size(), 2u);

    // Names go to the server as its own, and come back the same.
    const std::string made = ToCp932(U8(u8"新しいフォルダ"));
    ASSERT_TRUE(connection->CreateDirectory(made));
    EXPECT_TRUE(std::filesystem::is_directory(folder / U8(u8"新しいフォルダ")));
    ASSERT_TRUE(connection->SetCurrentDirectory(ToCp932(U8(u8"下位")), false));
    ASSERT_TRUE(connection->SetCurrentDirectory("..", false));
    ASSERT_TRUE(connection->Rename(ToCp932(U8(u8"既存 ソース.htm")), ToCp932(U8(u8"改名 表.htm"))));
    EXPECT_EQ(server.Read(U8(u8"資料sub/改名 表.htm")), "old");
    bool held = false;
    ASSERT_TRUE(connection->HoldsFile(ToCp932(U8(u8"改名 表.htm")), held));
    EXPECT_TRUE(held);
    EXPECT_TRUE(connection->Remove(ToCp932(U8(u8"改名 表.htm"))));
    EXPECT_FALSE(std::filesystem::exists(folder / U8(u8"改名 表.htm")));
    // A byte that is no CP932 character has no UTF-8 form: it is refused, never sent changed.
    EXPECT_FALSE(connection->CreateDirectory("bad\x81"));
    EXPECT_EQ(connection->LastFailure().reason, FtpNameNotCarriedText());
    CFtpClient::Disconnect(connection);
}

/// The RETR commands of the log.
Lines Retrieved(const Lines& commands) {
    Lines out;
    std::copy_if(commands.begin(), commands.end(), std::back_inserter(out),
                 [](const std::string& c) { return c.starts_with("RETR "); });
    return out;
}

/// How many data connections the commands of the log opened.
std::size_t DataConnections(const Lines& commands) {
    return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), [](const std::string& c) {
        return c.starts_with("EPSV") || c.starts_with("PASV") || c.starts_with("EPRT") || c.starts_with("PORT");
    }));
}

/// The processor time the test's process used so far, in seconds: the work of the save itself,
/// which a loaded machine's waits for the processor and the server do not add to.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The most memory the test's process held so far, in KB.
long PeakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// A material republished into a folder that holds 250 pages of other materials, a few of them
/// large, and its own earlier page made large: the save reads only its own page, streamed, and
/// the one picture it names (and, after the upload, the files the page shows), with about as many
/// data connections as the same save into an empty folder, and its memory does not grow with the
/// pages. Alone, and as a save of a batch (without the author).
TEST(FtpOverTls, ARepublishIntoAFolderOfManyPagesReadsOnlyItsOwnPage) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    std::filesystem::create_directories(server.Home() / "dir");
    server.GiveHomeToUser();
    const auto timed = [](ServerMaterial& m, const std::string& picture) {
        const double start = ProcessorSeconds();
        m.SaveWithFigure(picture, "own.htm");
        EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
        return ProcessorSeconds() - start;
    };
    ServerMaterial first(server);
    const std::string firstPicture = first.MakeGif("a/pic.gif", 1, 1);
    const std::size_t emptyStart = server.Commands().size();
    const double intoEmpty = timed(first, firstPicture);
    const std::size_t emptyConnections = DataConnections(CommandsSince(server, emptyStart));
    const std::string ownPage = server.Read("dir/own.htm");

    constexpr std::size_t kLargePage = 4u << 20;
    for (int i = 0; i < 250; ++i) {
        const std::string name = "p" + std::to_string(i);
        std::string page = "<html><head>" + KXAUTHOR_GENERATOR_MARK + "</head><body><img src=\"" + name +
                           ".gif\"><img src=\"pic.gif\"></body></html>";
        if (i % 100 == 0) page += std::string(kLargePage, ' ');
        std::ofstream(server.Home() / "dir" / (name + ".htm"), std::ios::binary) << page;
    }
    server.GiveHomeToUser();
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single ? "single save" : "batch");
        // The own page, large this time: it is streamed, never held.
        std::ofstream(server.Home() / "dir/own.htm", std::ios::binary) << ownPage << std::string(2 * kLargePage, ' ');
        server.GiveHomeToUser();
        ServerMaterial again(server);
        again.command.SetAsksAboutOtherPages(single);
        const std::string picture = again.files.MakeFile("b/pic.gif", ReadLocal(firstPicture));
        const std::size_t before = server.Commands().size();
        const long memoryBefore = PeakMemoryKb();
        const double republish = timed(again, picture);
        const Lines commands = CommandsSince(server, before);
        SCOPED_TRACE(::testing::PrintToString(commands));
        // The own page, the picture it names (compared before it is kept or replaced: the other
        // pages may show it too; found equal, it is neither sent nor read back), and after the
        // upload the file sent, read back.
        EXPECT_EQ(Retrieved(commands), (Lines{"RETR own.htm 226", "RETR pic.gif 226", "RETR KXAuthorIE31004.asp 226"}));
        EXPECT_LT(PeakMemoryKb() - memoryBefore, 4 * 1024);
        // The work against the same save into the empty folder: about as many data connections,
        // where the old reading opened one for each page of the folder, and the processor time of
        // the own page's bytes on top, which the processor's time of a loaded machine does not
        // stretch as its clock does.
        EXPECT_LE(2 * DataConnections(commands), 3 * emptyConnections);
        EXPECT_LT(republish, 1.5 * intoEmpty + 1.0) << "into an empty folder: " << intoEmpty << " s of the processor";
        EXPECT_TRUE(again.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).empty());
        EXPECT_EQ(again.ftpDialogs.progress.events, (Lines{"Create", "Destroy"}));
        EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
    }
}

/// A first save of a material with ten small pictures into an empty folder costs what its
/// round trips and bytes cost: no step waits for a bound of its own (the connect of a data
/// connection, a reply that came with another, a reply on the control connection while a data
/// connection's handshake waits, a block handed to the window), and each new name is asked
/// about by itself instead of by listing the folder again. A step that waits for the queue's
/// bound costs up to that bound, on the average half of it, and each data connection had such
/// steps: the save of each connection's cost under half the bound has none, and a data
/// connection over TLS costs a small part of it even on a loaded machine.
TEST(FtpOverTls, TenPicturesGoUpAtTheCostOfTheirRoundTrips) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    std::filesystem::create_directories(server.Home() / "dir");
    server.GiveHomeToUser();
    ServerMaterial m(server);
    for (int i = 1; i < 10; ++i) m.AddImage(2, m.MakeGif("a/pic" + std::to_string(i) + ".gif", i, 1));
    const std::size_t before = server.Commands().size();
    const auto start = std::chrono::steady_clock::now();
    m.SaveWithFigure(m.MakeGif("a/pic10.gif", 10, 1), "mata.htm");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(server.Read("dir/pic" + std::to_string(i) + ".gif").empty()) << i;

    const Lines commands = CommandsSince(server, before);
    SCOPED_TRACE(::testing::PrintToString(commands));
    const auto count = [&](const char* name) {
        return std::count_if(commands.begin(), commands.end(), [&](const std::string& c) { return c.starts_with(name); });
    };
    // The folder is listed once, when the save chooses its names; each new name is then asked
    // about alone.
    EXPECT_EQ(count("MLSD") + count("LIST") + count("NLST"), 1);
    EXPECT_EQ(count("STOR "), 12);  // the page, the pictures, the support file
    EXPECT_EQ(count("MLST "), 12);
    const std::size_t connections = DataConnections(commands);
    EXPECT_LT(took, std::chrono::milliseconds(FTP_QUEUE_WAIT_MS / 2) * static_cast<long>(connections))
        << connections << " data connections, " << commands.size() << " commands";
}

/// A republish of ten changed pictures to a server that renames over no file (AllowOverwrite
/// off): each file replaced steps aside, and the renames the server refuses cost no new logon:
/// the one connection carries the whole save.
TEST(FtpOverTls, ChangedPicturesOnAServerThatRenamesOverNoFileGoUpOverOneLogon) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true, .allowOverwrite = false}));
    std::filesystem::create_directories(server.Home() / "dir");
    server.GiveHomeToUser();
    ServerMaterial m(server);
    for (int i = 1; i <= 10; ++i) m.AddImage(2, m.MakeGif("a/pic" + std::to_string(i) + ".gif", i, 1));
    m.SaveInDir("mata.htm");
    ASSERT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

    std::vector<std::string> changed;
    for (int i = 1; i <= 10; ++i) changed.push_back(ReadLocal(m.MakeGif("a/pic" + std::to_string(i) + ".gif", 1, i)));
    const std::size_t before = server.Commands().size();
    m.SaveInDir("mata.htm");
    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(server.Read("dir/pic" + std::to_string(i) + ".gif"), changed[i - 1]) << i;

    const Lines commands = CommandsSince(server, before);
    SCOPED_TRACE(::testing::PrintToString(commands));
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("USER "); }),
              1);
}

/// An unchanged republish of a material with a large picture: the picture and the support file,
/// each of the size of its copy on the server, are compared by the server's digest (HASH) where
/// it offers one, never read, and only the page (written anew) is sent. A server without HASH
/// has each read once to compare it.
TEST(FtpOverTls, AnUnchangedRepublishSendsThePageAloneAndReadsNoFileWhereTheServerGivesDigests) {
    KX_REQUIRE_PROFTPD();
    for (const bool digest : {true, false}) {
        SCOPED_TRACE(digest ? "with HASH" : "without HASH");
        ProftpdTestServer server;
        ASSERT_TRUE(server.Start({.tls = true, .digest = digest}));
        std::filesystem::create_directories(server.Home() / "dir");
        server.GiveHomeToUser();
        ServerMaterial m(server);
        const std::string picture = m.MakeGif("a/pic.gif", 1, 1);
        std::ofstream(NativePath(picture), std::ios::binary | std::ios::app) << std::string(2000000, 'p');
        m.SaveWithFigure(picture, "mata.htm");
        ASSERT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));

        const std::size_t before = server.Commands().size();
        m.SaveInDir("mata.htm");
        EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
        EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
        EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mata.htm\ndir/pic.gif\n");

        const Lines commands = CommandsSince(server, before);
        SCOPED_TRACE(::testing::PrintToString(commands));
        const auto sent = [&](const char* command) {
            return std::count_if(commands.begin(), commands.end(),
                                 [&](const std::string& c) { return c.starts_with(command); });
        };
        EXPECT_EQ(sent("STOR "), 1);
        EXPECT_EQ(sent("RNTO /dir/mata.htm"), 1);
        EXPECT_EQ(sent("RNTO "), 1);
        // The own page is read once to learn its names.
        EXPECT_EQ(sent("RETR mata.htm"), 1);
        EXPECT_EQ(sent("RETR pic.gif"), digest ? 0 : 1);
        EXPECT_EQ(sent("RETR KXAuthorIE31004.asp"), digest ? 0 : 1);
    }
}

/// Five materials kept in one folder of the server whose pictures share one name, published by
/// the batch and one by one, unchanged and with changed pictures: each page keeps showing its
/// own picture, and only a changed one is asked about. Run by the browser check, which opens the
/// pages kept.
TEST(FtpOverTls, DISABLED_FiveMaterialsInOneServerFolderShowTheirOwnPicturesThroughEveryRepublish) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    ServerMaterial m(server);
    testing::FiveMaterialsOfOnePictureName five(m);
    testing::FakeBatchWindows windows(m.doc);
    CBatchSaveCommand batchCommand(m.doc, windows, m.ftpDialogs);
    batchCommand.SetConnectOptions(ServerOptions(server.Port()));
    windows.sources = five.sources;
    for (const std::string& page : five.pages) windows.outputs.push_back("ftp://127.0.0.1/dir/" + page);
    const auto batch = [&] {
        ASSERT_TRUE(m.doc.OnFileNew());  // a batch starts from a new material
        m.Answer({AskAnswer::Yes});      // the SCORM functions are off: go on
        batchCommand.OnBatchSaveByFtp();
        EXPECT_EQ(testing::Headline(m.LastMessage().first), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_FTP], {"5"}));
    };
    const auto saveOne = [&](std::size_t i) {
        ASSERT_TRUE(m.doc.OpenDocumentFile(five.sources[i]));
        m.Answer({AskAnswer::Yes});
        m.Target("ftp://127.0.0.1/dir/" + five.pages[i], five.pages[i]);
        m.command.OnSaveAsWebPageByFtp();
        EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    };
    testing::PublishFiveMaterialsAgainAndAgain(five, saveOne, batch,
                                               [&](const std::string& name) { return server.Read("dir/" + name); },
                                               false);
    five.KeepForTheBrowser(server.Home() / "dir", "ftp");
}

/// A file the server refuses (a folder of its name is there, or a file it may not replace) is
/// listed with the server's reason; the files after it still go into the chosen folder over the
/// same protected logon, and nothing lands anywhere else.
/// A page whose name the server will not give it (a folder of that name is there): the page is
/// listed with the server's reason. The files of new names that took them first stay, named to
/// the author (another save may be using them already); no file of the folder is replaced, and
/// the rest of what went up is removed. Each file is sent once.
TEST(FtpOverTls, AFileTheServerRefusesIsListedAndTheFolderIsLeftAsItWas) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    std::filesystem::create_directories(server.Home() / "dir/quiz.htm");
    server.GiveHomeToUser();
    ServerMaterial m(server);
    const std::string a = m.MakeGif("media/a.gif", 1, 1), b = m.MakeGif("media/b.gif", 2, 2);
    m.AddImage(2, a);
    m.AddImage(2, b);
    m.host.askAnswers.assign({AskAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/quiz.htm", "quiz.htm");
    m.command.OnSaveAsWebPageByFtp();

    const Lines commands = server.Commands();
    SCOPED_TRACE(::testing::PrintToString(commands));
    // Told once: the refused page alone, with the server's own reason beneath it, the files of
    // new names that stay, and nothing of the folder replaced.
    ASSERT_EQ(m.Messages().size(), 1u);
    const std::string told = m.LastMessage().first;
    const std::string head = MSG_FTP_FILES_NOT_SAVED + "\n\nquiz.htm\n  550 ";
    EXPECT_TRUE(told.starts_with(head)) << told;
    EXPECT_EQ(told.substr(told.find('\n', head.size())),
              "\n\n" + MSG_SAVE_NEW_NAMES_LEFT + "\n  a.gif\n  b.gif\n  KXAuthorIE31004.asp\n\n" +
                  MSG_FTP_FOLDER_UNCHANGED + "\n")
        << told;
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/a.gif\ndir/b.gif\ndir/quiz.htm/\n");
    Lines stored;
    for (const std::string& l : commands) {
        if (l.starts_with("STOR ")) {
            stored.push_back(l);
            EXPECT_TRUE(l.starts_with("STOR .kxpart-") && l.ends_with(" 226")) << l;
        }
    }
    EXPECT_EQ(stored.size(), 4u);
}

/// A republish of a material with a changed picture on ProFTPD, where the reply to one RNTO is
/// lost on the way (the connection closes once the server did the rename): the save asks the
/// server what became of it and goes on by what it holds, and ends whole and told as done. So
/// for the picture and for the page, and on a server renaming over no file, where the refusal
/// of the rename over the picture is the reply lost and the picture then steps aside.
TEST(FtpOverTls, ARenameWhoseReplyIsLostGoesOnByWhatTheServerDid) {
    KX_REQUIRE_PROFTPD();
    struct Case {
        const char* what;
        const char* lostReplyTo;
        bool overwrite;
    };
    const Case cases[] = {
        {"the picture's rename", "RNTO /dir/pic.gif", true},
        {"the page's rename", "RNTO /dir/mat.htm", true},
        {"the refused rename over the picture", "RNTO /dir/pic.gif", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProftpdTestServer server;
        ASSERT_TRUE(server.Start({.tls = false, .allowOverwrite = c.overwrite}));
        ServerMaterial m(server);
        m.ftpDialogs.plainLogonAnswer = PlainLogonAnswer::ThisTime;
        const std::string picture = m.MakeGif("m/pic.gif", 4, 4);
        m.SaveWithFigure(picture, "mat.htm");
        ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        // Marked, so that the republished page, the same page anew, can be told from it.
        std::ofstream(server.Home() / "dir/mat.htm", std::ios::binary | std::ios::app) << "<!-- the earlier page -->";
        const std::string page = server.Read("dir/mat.htm");

        std::ofstream(NativePath(picture), std::ios::binary | std::ios::app) << std::string(1000, 'b');
        ControlRelay relay(server.Port(), c.lostReplyTo);
        m.command.SetConnectOptions(ServerOptions(relay.Port()));
        const std::size_t before = server.Commands().size();
        m.SaveInDir("mat.htm");
        SCOPED_TRACE(::testing::PrintToString(CommandsSince(server, before)));

        EXPECT_TRUE(relay.Lost());
        EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
        EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
        EXPECT_TRUE(server.Read("dir/mat.htm") != page) << "the earlier page stayed";
        EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
    }
}

/// On ProFTPD renaming over no file (where a save steps the old file aside), a save ended between
/// its two renames left the old picture under its ".kxold-" name and its own name missing: the
/// republish tells the author, naming both, before it goes on, and leaves that file where it is.
TEST(FtpOverTls, AFileLeftAsideByAnEndedSaveIsToldAtTheNextSave) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true, .allowOverwrite = false}));
    ServerMaterial m(server);
    m.SaveWithFigure(m.MakeGif("m/pic.gif", 1, 1), "mat.htm");
    ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
    // As the ended save left it: the earlier picture stepped aside, the new one not yet in.
    const std::string earlier = server.Read("dir/pic.gif");
    std::filesystem::rename(server.Home() / "dir/pic.gif", server.Home() / "dir/.kxold-q1w2e3r4-pic.gif");
    const std::size_t messages = m.Messages().size();

    m.SaveInDir("mat.htm");
    const std::vector<std::string> told = m.Messages();
    ASSERT_EQ(told.size(), messages + 2);
    EXPECT_EQ(told[messages], MSG_FTP_ASIDE_LEFT + "\n  .kxold-q1w2e3r4-pic.gif -> pic.gif\n");
    EXPECT_EQ(testing::Headline(told[messages + 1]), MSG_FTP_SAVE_DONE);
    EXPECT_EQ(server.Read("dir/.kxold-q1w2e3r4-pic.gif"), earlier);
    EXPECT_EQ(server.Read("dir/pic.gif"), earlier);
}

/// A picture the server keeps read-only (no write permission on the file, which its machine
/// listing tells) is not replaced, though a rename over it would go through: it is listed as
/// refused, nothing else takes its name, and the folder keeps the file as it was.
/// A colleague's picture in the team's folder on the server, which the colleague's index.php and
/// page.xhtml show (pages of no kind the save reads): the author's first save of a material whose
/// picture bears that name never replaces it unasked. A single save asks, saying that something
/// else may use it, and いいえ gives the author's picture a name of its own; a batch gives it that
/// name without asking. The colleague's files stay as they were. The colleague and the author
/// are the team's ordinary accounts.
TEST(FtpOverTls, AColleaguesFileNoPageIsKnownToUseIsNeverReplacedUnasked) {
    KX_REQUIRE_PROFTPD();
    KX_TEAM_OR_SKIP(team);
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    const std::filesystem::path dir = server.Home() / "dir";
    const std::string colleagues = "GIF89a the colleague's picture";
    const std::string php = "<?php echo '<img src=\"pic.gif\">'; ?>", xhtml = "<img src=\"./pic.gif\"/>";
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single ? "single save" : "batch");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server.GiveHomeToUser();
        std::filesystem::permissions(dir, std::filesystem::perms::all);  // the colleague's too
        RunAs(team.colleague, [&] {
            std::ofstream(dir / "index.php", std::ios::binary) << php;
            std::ofstream(dir / "page.xhtml", std::ios::binary) << xhtml;
            std::ofstream(dir / "pic.gif", std::ios::binary) << colleagues;
        });
        RunAs(team.author, [&] {
            ServerMaterial m(server);
            m.command.SetAsksAboutOtherPages(single);  // a batch runs without the author
            m.host.overwriteAnswers.assign({OverwriteAnswer::No});
            const std::string picture = m.MakeGif("media/pic.gif", 2, 3);
            m.SaveWithFigure(picture, "quiz.htm");
            EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
            const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
            ASSERT_EQ(asked.size(), single ? 1u : 0u);
            if (single) {
                const OverwriteQuestion& question = asked[0].overwrite;
                EXPECT_EQ(question.targetPath, "ftp://127.0.0.1/dir/pic.gif");
                EXPECT_TRUE(question.otherPages.empty() && question.folderPages.empty() && question.largePages.empty());
                EXPECT_EQ(question.alternative, "pic2.gif");
            }
            EXPECT_NE(server.Read("dir/quiz.htm").find("\"pic2.gif\""), std::string::npos);
            EXPECT_EQ(server.Read("dir/pic2.gif"), ReadLocal(picture));
        });
        EXPECT_EQ(server.Read("dir/pic.gif"), colleagues);
        EXPECT_EQ(server.Read("dir/index.php"), php);
        EXPECT_EQ(server.Read("dir/page.xhtml"), xhtml);
    }
}

TEST(FtpOverTls, AFileTheServerKeepsReadOnlyIsNotReplaced) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    std::filesystem::create_directories(server.Home() / "dir");
    std::ofstream(server.Home() / "dir/a.gif") << "kept";
    server.GiveHomeToUser();
    std::filesystem::permissions(server.Home() / "dir/a.gif", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read);
    ServerMaterial m(server);
    const std::string a = m.MakeGif("media/a.gif", 1, 1), b = m.MakeGif("media/b.gif", 2, 2);
    m.AddImage(2, a);
    m.AddImage(2, b);
    m.host.askAnswers.assign({AskAnswer::Yes});
    // The material never had a.gif: the author is asked, and agrees to replace it.
    m.host.overwriteAnswers.assign({OverwriteAnswer::Yes});
    m.Target("ftp://127.0.0.1/dir/quiz.htm", "quiz.htm");
    m.command.OnSaveAsWebPageByFtp();

    const Lines commands = server.Commands();
    SCOPED_TRACE(::testing::PrintToString(commands));
    EXPECT_EQ(m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).size(), 1u);
    ASSERT_EQ(m.Messages().size(), 1u);
    const std::string told = m.LastMessage().first;
    EXPECT_TRUE(told.starts_with(MSG_FTP_FILES_NOT_SAVED + "\n\na.gif\n  ")) << told;
    EXPECT_NE(told.find(MSG_FTP_FOLDER_UNCHANGED), std::string::npos) << told;
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    EXPECT_EQ(server.Listing(), "dir/\ndir/a.gif\n");
    EXPECT_EQ(server.Read("dir/a.gif"), "kept");
    for (const std::string& l : commands) {
        EXPECT_FALSE(l.starts_with("RNTO ")) << l;
        EXPECT_FALSE(l.starts_with("STOR a.gif")) << l;
    }
}

/// A republish of a material with a large changed picture on ProFTPD, the files it is sent held
/// slow, stopped while the picture goes up (the copy window's cancel) or ended by the server
/// (a drop of the connection is the same to the save as a refusal): the page and the picture on
/// the server are the earlier ones, whole, and nothing of the stopped save is left. On a
/// server that renames over no file (AllowOverwrite off) the same holds, and a whole save
/// replaces the page and its picture, the old picture stepping aside only for the moment of
/// the rename.
TEST(FtpOverTls, ACancelledRepublishLeavesTheEarlierPageAndPictureWhole) {
    KX_REQUIRE_PROFTPD();
    for (const bool overwrite : {true, false}) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(overwrite ? "renames over a file" : "renames over no file") +
                         (cancel ? ", cancelled" : ", whole"));
            ProftpdTestServer server;
            ASSERT_TRUE(server.Start({.tls = true, .uploadKBPerSecond = 200, .allowOverwrite = overwrite}));
            ServerMaterial m(server);
            const std::string picture = m.MakeGif("m/pic.gif", 4, 4);
            std::ofstream(NativePath(picture), std::ios::binary | std::ios::app) << std::string(200000, 'a');
            m.SaveWithFigure(picture, "mat.htm");
            ASSERT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
            const std::string page = server.Read("dir/mat.htm");
            const std::string earlier = server.Read("dir/pic.gif");
            ASSERT_EQ(earlier, ReadLocal(picture));
            const std::size_t messages = m.Messages().size();
            const std::size_t before = server.Commands().size();

            std::ofstream(NativePath(picture), std::ios::binary | std::ios::app) << std::string(100000, 'b');
            if (cancel) m.ftpDialogs.progress.cancelAt = 150000;
            m.SaveInDir("mat.htm");
            const Lines commands = CommandsSince(server, before);
            SCOPED_TRACE(::testing::PrintToString(commands));

            if (cancel) {
                EXPECT_EQ(m.Messages().size(), messages);
                EXPECT_EQ(server.Read("dir/mat.htm"), page);
                EXPECT_EQ(server.Read("dir/pic.gif"), earlier);
                EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
                // Only what this save made was removed.
                for (const std::string& l : commands) {
                    if (l.starts_with("DELE ")) {
                        EXPECT_TRUE(l.starts_with("DELE /dir/.kxpart-")) << l;
                    }
                }
                continue;
            }
            EXPECT_EQ(testing::Headline(m.LastMessage().first), MSG_FTP_SAVE_DONE);
            EXPECT_EQ(server.Read("dir/pic.gif"), ReadLocal(picture));
            EXPECT_NE(server.Read("dir/mat.htm").find("\"pic.gif\""), std::string::npos);
            EXPECT_EQ(server.Listing(), "dir/\ndir/KXAuthorIE31004.asp\ndir/mat.htm\ndir/pic.gif\n");
            // The picture takes its name before the page, after every file has arrived.
            const auto at = [&](const std::string& prefix) {
                return std::find_if(commands.begin(), commands.end(), [&](const std::string& l) { return l.starts_with(prefix); });
            };
            const auto lastStore = std::find_if(commands.rbegin(), commands.rend(),
                                                [](const std::string& l) { return l.starts_with("STOR "); });
            ASSERT_NE(lastStore, commands.rend());
            EXPECT_LT(lastStore.base() - 1, at("RNTO /dir/pic.gif"));
            EXPECT_LT(at("RNTO /dir/pic.gif"), at("RNTO /dir/mat.htm"));
            EXPECT_NE(at("RNTO /dir/mat.htm"), commands.end());
            EXPECT_EQ(at("RNTO /dir/.kxold-") != commands.end(), !overwrite);
        }
    }
}

/// On one connection over TLS, each kind of request with a data connection that the server
/// refuses fails with the server's reply, and the requests after it (a read, a listing and a
/// store) still get their own replies, in the folder the connection was in.
TEST(FtpOverTls, ARefusedTransferLeavesTheConnectionWorkingInItsFolder) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    namespace fs = std::filesystem;
    fs::create_directories(server.Home() / "dir/locked");
    std::ofstream(server.Home() / "dir/open.htm") << "open";
    std::ofstream(server.Home() / "dir/secret.htm") << "secret";
    std::ofstream(server.Home() / "dir/kept.gif") << "kept";
    server.GiveHomeToUser();
    fs::permissions(server.Home() / "dir/secret.htm", fs::perms::none);
    fs::permissions(server.Home() / "dir/kept.gif", fs::perms::owner_read);
    fs::permissions(server.Home() / "dir/locked", fs::perms::owner_exec);

    CFtpClient client;
    FtpConnectOptions options = ServerOptions(server.Port());
    options.caFile = server.CertificateFile();
    client.SetConnectOptions(options);
    std::unique_ptr<CFtpConnection> connection;
    std::string error;
    ASSERT_TRUE(client.Connect(connection, "ftp://127.0.0.1/dir/", ProftpdTestServer::USER,
                               ProftpdTestServer::PASSWORD, error))
        << error;
    ASSERT_TRUE(connection->SetCurrentDirectory("/dir/", false));
    const auto source = [](std::string bytes) {
        return [bytes, at = std::size_t{0}](char* buf, std::size_t room) mutable {
            const std::size_t n = std::min(room, bytes.size() - at);
            std::copy_n(bytes.data() + at, n, buf);
            at += n;
            return n;
        };
    };
    struct Case {
        const char* what;
        std::function<bool(CFtpConnection&)> refused;
    };
    const Case cases[] = {
        {"a file it may not read",
         [](CFtpConnection& c) { return c.Retrieve("secret.htm", [](const char*, std::size_t) { return true; }); }},
        {"a file it may not replace", [&](CFtpConnection& c) { return c.Store("kept.gif", 3, source("new")); }},
        {"a folder it may not list",
         [](CFtpConnection& c) {
             std::vector<FtpFindEntry> entries;
             EXPECT_TRUE(c.SetCurrentDirectory("locked", false)) << c.LastFailure().reason;
             const bool listed = c.FindFiles("*.*", entries);
             const FtpFailure failure = c.LastFailure();
             EXPECT_TRUE(c.SetCurrentDirectory("..", false)) << c.LastFailure().reason;
             EXPECT_TRUE(failure.reason.starts_with("550 ")) << failure.reason;
             return listed;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = server.Commands().size();
        if (c.refused(*connection)) {
            ADD_FAILURE() << "not refused";
        } else if (connection->LastFailure().code != 0) {
            EXPECT_TRUE(connection->LastFailure().reason.starts_with("550 ")) << connection->LastFailure().reason;
        }

        std::string read;
        EXPECT_TRUE(connection->Retrieve("open.htm", [&](const char* data, std::size_t size) {
            read.append(data, size);
            return true;
        })) << connection->LastFailure().reason;
        EXPECT_EQ(read, "open");
        std::vector<FtpFindEntry> entries;
        EXPECT_TRUE(connection->FindFiles("open.htm", entries)) << connection->LastFailure().reason;
        EXPECT_EQ(entries.size(), 1u);
        EXPECT_TRUE(connection->Store("new.htm", 3, source("new"))) << connection->LastFailure().reason;
        EXPECT_EQ(server.Read("dir/new.htm"), "new");
        EXPECT_EQ(connection->GetCurrentDirectory(), "/dir/");
        SCOPED_TRACE(::testing::PrintToString(CommandsSince(server, before)));
        EXPECT_FALSE(fs::exists(server.Home() / "new.htm"));
    }
    CFtpClient::Disconnect(connection);
    EXPECT_EQ(server.Read("dir/kept.gif"), "kept");
}

/// Sets the process's locale (the environment the servers it starts inherit, and the C
/// library's) for its lifetime, as the program runs in the author's.
class ProcessLocale {
public:
    explicit ProcessLocale(const char* name) : m_before(std::setlocale(LC_ALL, nullptr)) {
        for (const char* variable : {"LANG", "LC_ALL"}) {
            const char* value = std::getenv(variable);
            m_environment.emplace_back(variable, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            setenv(variable, name, 1);
        }
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() {
        std::setlocale(LC_ALL, m_before.c_str());
        for (const auto& [variable, value] : m_environment) {
            if (value) {
                setenv(variable.c_str(), value->c_str(), 1);
            } else {
                unsetenv(variable.c_str());
            }
        }
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    [[nodiscard]] bool Set() const { return m_set; }

private:
    std::string m_before;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_environment;
    bool m_set = false;
};

/// A folder the server's user may write into but not read (a drop folder, mode 0733), on a
/// server and a program in the Japanese locale: the save stops before anything is sent, with one
/// message that says the folder could not be read and gives the server's reply beneath it, its
/// system's words in Japanese, and nothing of the transfer library's.
TEST(FtpOverTls, AFolderTheServerWillNotListStopsTheSaveWithTheServersReply) {
    KX_REQUIRE_PROFTPD();
    const ProcessLocale japanese("ja_JP.UTF-8");
    if (!japanese.Set()) GTEST_SKIP() << "no ja_JP.UTF-8 on this computer (scripts/setup makes it)";
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    namespace fs = std::filesystem;
    fs::create_directories(server.Home() / "dir");
    fs::permissions(server.Home() / "dir", fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                                               fs::perms::others_write | fs::perms::others_exec);
    ServerMaterial m(server);
    m.SaveWithFigure(m.MakeGif("a/pic.gif", 1, 1), "page.htm");
    EXPECT_EQ(m.Messages(), (std::vector<std::string>{MSG_FTP_SAVE_FAILED + "\n\n" + FtpListingFailedText() + "\n\n" +
                                                      Cp932Literal(u8"550 /dir: 許可がありません")}));
    EXPECT_EQ(server.Listing(), "dir/\n");
}

TEST(FtpOverTls, AServerWithoutTlsGetsTheLogonOnlyWithTheAuthorsWord) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = false}));
    struct Case {
        const char* what;
        PlainLogonAnswer answer;
        const char* storedAfter;
        bool saved;
    };
    const Case cases[] = {
        {"no: nothing is sent and nothing more is said", PlainLogonAnswer::No, "", false},
        {"this time: saved, nothing kept", PlainLogonAnswer::ThisTime, "", true},
        {"from then on: saved and kept for the site", PlainLogonAnswer::Always, "Plain", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(server.Home() / "dir");
        const std::size_t before = server.Commands().size();
        ServerMaterial m(server);
        m.ftpDialogs.plainLogonAnswer = c.answer;
        m.RunCommand();
        const Lines commands = CommandsSince(server, before);
        SCOPED_TRACE(::testing::PrintToString(commands));
        // Asked once, naming the site, before anything of the logon went out.
        EXPECT_EQ(m.ftpDialogs.plainLogonAsked, Lines{server.SiteName()});
        EXPECT_EQ(m.app.GetProfile().GetString("FTP Sites", server.SiteName(), ""), c.storedAfter);
        EXPECT_EQ(Contains(commands, "USER "), c.saved);
        EXPECT_EQ(server.Read("dir/page.htm").empty(), !c.saved);
        if (c.saved) {
            EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
        } else {
            EXPECT_TRUE(m.Messages().empty());
        }
    }

    // Allowed from then on: the next save asks nothing.
    ServerMaterial again(server);
    again.app.WriteProfileStringValue("FTP Sites", server.SiteName(), "Plain");
    again.RunCommand();
    EXPECT_TRUE(again.ftpDialogs.plainLogonAsked.empty());
    EXPECT_EQ(testing::Headline(again.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
}

/// What a logon writes of the site's TLS, as the browse dialog logs on before the author chooses
/// anything (and may then cancel): the author's answer to the question about a logon without TLS
/// is kept as given; a site is marked as one that took TLS only once a logon over TLS went
/// through.
TEST(FtpOverTls, TheSitesTlsIsKeptAsTheAuthorAnsweredAndMarkedOnlyAfterATlsLogon) {
    KX_REQUIRE_PROFTPD();
    struct Case {
        const char* what;
        bool tls;
        const char* password;
        PlainLogonAnswer answer;
        bool loggedOn;
        const char* stored;
    };
    const Case cases[] = {
        {"over TLS", true, ProftpdTestServer::PASSWORD, PlainLogonAnswer::No, true, "TLS"},
        {"over TLS, the password refused", true, "wrong", PlainLogonAnswer::No, false, ""},
        {"without TLS, declined", false, ProftpdTestServer::PASSWORD, PlainLogonAnswer::No, false, ""},
        {"without TLS, this time", false, ProftpdTestServer::PASSWORD, PlainLogonAnswer::ThisTime, true, ""},
        {"without TLS, from then on", false, ProftpdTestServer::PASSWORD, PlainLogonAnswer::Always, true, "Plain"},
        {"without TLS, from then on, the password refused", false, "wrong", PlainLogonAnswer::Always, false,
         "Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProftpdTestServer server;
        ASSERT_TRUE(server.Start({.tls = c.tls}));
        ServerMaterial m(server);
        m.ftpDialogs.plainLogonAnswer = c.answer;
        CFtpClient client;
        FtpConnectOptions options;
        options.port = server.Port();
        options.caFile = server.CertificateFile();
        options.plainLogonGate = std::make_shared<CStoredFtpSiteTls>(m.app, m.ftpDialogs);
        client.SetConnectOptions(options);
        std::unique_ptr<CFtpConnection> connection;
        std::string error;
        EXPECT_EQ(client.Connect(connection, "ftp://127.0.0.1/", ProftpdTestServer::USER, c.password, error),
                  c.loggedOn)
            << error;
        CFtpClient::Disconnect(connection);  // the dialog cancelled
        EXPECT_EQ(m.app.GetProfile().GetString("FTP Sites", server.SiteName(), ""), c.stored);
    }
}

TEST(FtpOverTls, ASiteThatTookTlsIsRefusedWhenItNoLongerOffersIt) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = true}));
    ServerMaterial m(server);
    // A site the author once let in without TLS: taking TLS now makes it a TLS site.
    m.app.WriteProfileStringValue("FTP Sites", server.SiteName(), "Plain");
    m.RunCommand();
    EXPECT_EQ(testing::Headline(m.LastMessage()), std::make_pair(MSG_FTP_SAVE_DONE, MessageIcon::Information));
    EXPECT_EQ(m.app.GetProfile().GetString("FTP Sites", server.SiteName(), ""), "TLS");

    // The same site, now (or through something on the way) without TLS.
    const int port = server.Port();
    ASSERT_TRUE(server.Start({.tls = false, .port = port}));
    const std::size_t before = server.Commands().size();
    m.ftpDialogs.plainLogonAnswer = PlainLogonAnswer::Always;
    m.host.calls.clear();
    m.RunCommand();
    const Lines commands = CommandsSince(server, before);
    EXPECT_FALSE(Contains(commands, "USER ")) << ::testing::PrintToString(commands);
    EXPECT_TRUE(m.ftpDialogs.plainLogonAsked.empty());
    ASSERT_EQ(m.Messages().size(), 1u);
    const std::string told = m.LastMessage().first;
    EXPECT_TRUE(told.starts_with(MSG_FTP_SAVE_FAILED + "\n\n" + FtpTlsFailedText() + "\n\n" + FtpTlsDroppedText() + "\n"))
        << told;
    EXPECT_EQ(m.app.GetProfile().GetString("FTP Sites", server.SiteName(), ""), "TLS");
}

/// A settings file an author edited by hand: with a comment in code page 932 the file still
/// reads, and "Require TLS=1" refuses the server without TLS; with a line that cannot be read
/// (it may have been "Require TLS=1" or the site's "TLS"), every logon without TLS is refused.
/// Either way the author is told once, nothing is asked, and the stores of the save keep the
/// author's lines byte for byte.
TEST(FtpOverTls, ASettingsFileEditedByHandRefusesTheLogonWithoutTlsAsSetOrWhenALineCannotBeRead) {
    KX_REQUIRE_PROFTPD();
    ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = false}));
    const std::string comment = "; " + ToCp932(reinterpret_cast<const char*>(u8"暗号化できないサーバーには送らない")) + "\n";
    struct Case {
        const char* what;
        std::string settings;
    };
    const Case cases[] = {
        {"a comment in code page 932 and Require TLS=1", comment + "[FTP Information]\nRequire TLS=1\n"},
        {"a line of no encoding where Require TLS=1 was", "[FTP Information]\nRequire TLS=\x82\xff\n"},
        {"the site's TLS under a header that cannot be read",
         "[FTP Information]\nRequire TLS=0\n[FTP Sites\n" + server.SiteName() + "=TLS\n"},
        {"Require TLS typed as a word", "[FTP Information]\nRequire TLS=yes\n"},
        {"the site's TLS typed in small letters", "[FTP Information]\nRequire TLS=0\n[FTP Sites]\n" + server.SiteName() + "=tls\n"},
    };
    const std::filesystem::path file = UserProfilePath("KXAuthor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.settings;
        int told = 0;
        const auto settings = OpenUserProfile("KXAuthor", {}, [&told](const ProfileReadProblems&) { ++told; });
        const std::size_t before = server.Commands().size();
        ServerMaterial m(server, settings.get());
        m.ftpDialogs.plainLogonAnswer = PlainLogonAnswer::Always;
        m.RunCommand();
        const Lines commands = CommandsSince(server, before);
        EXPECT_FALSE(Contains(commands, "USER ")) << ::testing::PrintToString(commands);
        EXPECT_TRUE(m.ftpDialogs.plainLogonAsked.empty());
        ASSERT_EQ(m.Messages().size(), 1u);
        EXPECT_TRUE(m.LastMessage().first.starts_with(MSG_FTP_SAVE_FAILED)) << m.LastMessage().first;
        EXPECT_EQ(told, 1);
        // The material stored its site and logon into the file: the author's lines are still there.
        std::ifstream in(file, std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t at = 0, end; (end = c.settings.find('\n', at)) != std::string::npos; at = end + 1)
            EXPECT_NE(after.find(c.settings.substr(at, end + 1 - at)), std::string::npos) << after;
        EXPECT_NE(after.find("User=" + std::string(ProftpdTestServer::USER) + "\n"), std::string::npos) << after;
    }
}

}  // namespace
}  // namespace kx::testing
