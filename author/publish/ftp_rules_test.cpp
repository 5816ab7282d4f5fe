// The transfer's rules that need no server: addresses, remote names, texts and the estimate.
#include "publish/ftp_client.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "publish/file_digest.h"
#include "publish/ftp_hash_reply.h"
#include "publish/ftp_listing.h"
#include "publish/ftp_name_encoding.h"
#include "publish/ftp_remote_path.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_url.h"
#include "text/cp932.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// A local file's digest, in the algorithms an FTP server names, compares with the digest a
/// server gives of its copy; an algorithm not known here or a missing file gives none.
TEST(LocalFileDigest, GivesTheDigestsServersNameInLowerCaseHex) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kx_digest_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file, std::ios::binary) << "abc";
    const struct {
        const char* algorithm;
        std::optional<std::string> digest;
    } cases[] = {
        {"SHA-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"sha-256", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"SHA-1", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"MD5", "900150983cd24fb0d6963f7d28e17f72"},
        {"CRC32", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalFileDigest(file.string(), c.algorithm), c.digest) << c.algorithm;
    std::filesystem::remove(file);
    EXPECT_EQ(LocalFileDigest(file.string(), "SHA-256"), std::nullopt);
}

/// A server's digest is taken only where it vouches for the whole file in the algorithm asked;
/// any other reply leaves the file to be read back.
TEST(WholeFileDigest, TakesADigestOnlyOfTheWholeFileInTheAlgorithmAsked) {
    const std::string sha = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const std::string lower = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const struct {
        const char* what;
        std::string reply;
        std::uint64_t size;
        std::optional<std::string> digest;
    } cases[] = {
        {"the range ending at the size", "213 SHA-256 0-1234 " + sha + " /dir/pic.gif", 1234, lower},
        {"the range ending at the last byte", "213 SHA-256 0-1233 " + sha + " /dir/pic.gif", 1234, lower},
        {"an empty file", "213 sha-256 0-0 " + lower + " /dir/empty.txt", 0, lower},
        {"a part of the file", "213 SHA-256 0-10 " + sha + " /dir/pic.gif", 1234, std::nullopt},
        {"a part past the start", "213 SHA-256 10-1234 " + sha + " /dir/pic.gif", 1234, std::nullopt},
        {"more than the file", "213 SHA-256 0-1235 " + sha + " /dir/pic.gif", 1234, std::nullopt},
        {"a range without its end", "213 SHA-256 0- " + sha + " /dir/pic.gif", 1234, std::nullopt},
        {"a range of other characters", "213 SHA-256 0-12x4 " + sha + " /dir/pic.gif", 1234, std::nullopt},
        {"a range that overflows", "213 SHA-256 0-99999999999999999999999 " + sha + " x", 1234, std::nullopt},
        {"another algorithm", "213 MD5 0-1234 900150983cd24fb0d6963f7d28e17f72 /dir/pic.gif", 1234, std::nullopt},
        {"a digest cut short", "213 SHA-256 0-1234 " + sha.substr(0, 40) + " /dir/pic.gif", 1234, std::nullopt},
        {"a digest of other characters", "213 SHA-256 0-1234 " + sha.substr(0, 63) + "g /dir/pic.gif", 1234,
         std::nullopt},
        {"no digest", "213 SHA-256 0-1234", 1234, std::nullopt},
        {"a refusal", "550 /dir/pic.gif: No such file", 1234, std::nullopt},
        {"a reply still in progress", "213-SHA-256 0-1234 " + sha, 1234, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeFileDigest(c.reply, "SHA-256", c.size), c.digest) << c.what;
}

TEST(FtpUrl, SplitsServerFolderAndFileAndDropsLogonAndPort) {
    struct Case {
        std::string address, server, folder, file;
    };
    const Case cases[] = {
        {"ftp://example.com/dir/sub/page.htm", "example.com", "/dir/sub/", "page.htm"},
        {"ftp://example.com/", "example.com", "/", ""},
        {"ftp://example.com", "example.com", "/", ""},
        {"FTP://host:2121/a/", "host", "/a/", ""},
        {"ftp://user:pw@host/page.htm", "host", "/", "page.htm"},
        {"ftp://[::1]:21/x/y", "[::1]", "/x/", "y"},
        // A site written without its scheme, as the settings may hold it.
        {"example.com/dir/page.htm", "example.com", "/dir/", "page.htm"},
        {"127.0.0.1:2131", "127.0.0.1", "/", ""},
        {"", "", "", ""},
        {"ftp://host/" + ToCp932(U8(u8"教材/表示.htm")), "host", "/" + ToCp932(U8(u8"教材/")),
         ToCp932(U8(u8"表示.htm"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string server = "old", folder = "old", file = "old";
        CFtpClient::ParseFtpUrl(c.address, server, folder, file);
        EXPECT_EQ(server, c.server);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(file, c.file);
    }
}

TEST(FtpUrl, ThePortOfTheAddressIsKeptAndComparedWithTheServer) {
    struct Case {
        const char* address;
        int port;
    };
    const Case ports[] = {
        {"ftp://127.0.0.1:2121", 2121}, {"ftp://host:21/a/", 21}, {"ftp://host/", 0},
        {"ftp://host:/", 0},            {"ftp://u@host:65535/", 65535}, {"ftp://[::1]:990/x", 990},
        {"ftp://host:0/", -1},          {"ftp://host:65536/", -1}, {"ftp://host:2x/", -1},
        {"ftp://[::1]x/", -1},          {"127.0.0.1:2131", 2131},
    };
    for (const Case& c : ports) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ParseFtpAddress(c.address).port, c.port);
    }

    struct Pair {
        const char* a;
        const char* b;
        bool same;
    };
    const Pair pairs[] = {
        {"ftp://Example.COM/dir/", "ftp://example.com/other/page.htm", true},
        {"ftp://example.com/", "ftp://example.com:21/page.htm", true},
        {"ftp://stored@example.com/", "ftp://example.com/page.htm", true},
        {"ftp://example.com:2121/", "ftp://example.com/page.htm", false},
        {"ftp://example.com:2121/", "ftp://example.com:2122/page.htm", false},
        {"ftp://example.com/", "ftp://example.com.evil.net/page.htm", false},
        {"ftp://example.com/", "ftp://evil.net@example.com.evil.net/", false},
        {"ftp://example.com/", "ftp://other.example.com/", false},
        {"", "ftp://example.com/", false},
        {"127.0.0.1:2131", "ftp://127.0.0.1:2131/dir/page.htm", true},
        {"127.0.0.1:2131", "ftp://127.0.0.1/dir/page.htm", false},
        {"ftp://example.com:x/", "ftp://example.com:x/", false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(IsSameFtpServer(p.a, p.b), p.same);
        EXPECT_EQ(IsSameFtpServer(p.b, p.a), p.same);
    }
}

TEST(FtpRemotePath, FoldersAndNamesStayInsideTheirFolder) {
    struct Case {
        std::string folder;
        std::optional<std::string> checked;
    };
    const Case cases[] = {
        {"/", "/"},
        {"/dir/sub/", "/dir/sub/"},
        {"/dir/sub", "/dir/sub/"},
        {"/" + ToCp932(U8(u8"ソース/表")), "/" + ToCp932(U8(u8"ソース/表/"))},  // trail byte 0x5C
        {"dir/", std::nullopt},
        {"", std::nullopt},
        {"/a/../b/", std::nullopt},
        {"/a/./b/", std::nullopt},
        {"/a//b/", std::nullopt},
        {"/a\\b/", std::nullopt},
        {"/a\r\nDELE b/", std::nullopt},
        {std::string("/a\0b/", 5), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexDump(c.folder));
        EXPECT_EQ(CheckedRemoteFolder(c.folder), c.checked);
    }
    EXPECT_TRUE(IsSafeRemoteName("page.htm"));
    EXPECT_TRUE(IsSafeRemoteName("..page"));
    EXPECT_TRUE(IsSafeRemoteName(ToCp932(U8(u8"ソ.htm"))));
    EXPECT_FALSE(IsSafeRemoteName(".."));
    EXPECT_FALSE(IsSafeRemoteName("a\x7F"));

    EXPECT_TRUE(IsSafeServerName("ftp.example.com"));
    EXPECT_TRUE(IsSafeServerName("[fe80::1]"));
    EXPECT_FALSE(IsSafeServerName(""));
    EXPECT_FALSE(IsSafeServerName("host/x"));
    EXPECT_FALSE(IsSafeServerName("evil@host"));
    EXPECT_FALSE(IsSafeServerName("[::1]x"));
}

TEST(FtpTexts, MessagesAreTheProgramsOwnBytes) {
    EXPECT_EQ(HexDump(FtpSessionFailedText()),
              "83 43 83 93 83 5E 81 5B 83 6C 83 62 83 67 83 5A 83 62 83 56 83 87 83 93 82 F0 8A 4A "
              "8E 6E 82 C5 82 AB 82 DC 82 B9 82 F1 82 C5 82 B5 82 BD 81 42");
    EXPECT_EQ(HexDump(FtpTimeoutText()),
              "8F 88 97 9D 82 AA 83 5E 83 43 83 80 83 41 83 45 83 67 82 C9 82 C8 82 E8 82 DC 82 B5 "
              "82 BD 81 42 0A 46 54 50 83 54 81 5B 83 6F 81 5B 96 BC 82 F0 8A 6D 94 46 82 B5 82 C4 "
              "82 AD 82 BE 82 B3 82 A2 81 42");
    EXPECT_EQ(HexDump(FtpLoginFailedText()),
              "83 86 81 5B 83 55 81 5B 96 BC 82 DC 82 BD 82 CD 83 70 83 58 83 8F 81 5B 83 68 82 AA "
              "90 B3 82 B5 82 AD 82 A0 82 E8 82 DC 82 B9 82 F1 81 42");
    EXPECT_EQ(HexDump(FtpCannotConnectText()),
              "83 54 81 5B 83 6F 81 5B 82 C9 90 DA 91 B1 82 C5 82 AB 82 DC 82 B9 82 F1 82 C5 82 B5 "
              "82 BD 81 42 0A 46 54 50 83 54 81 5B 83 6F 81 5B 96 BC 82 F0 8A 6D 94 46 82 B5 82 C4 "
              "82 AD 82 BE 82 B3 82 A2 81 42");
    EXPECT_EQ(HexDump(FtpCopyingText("a")), "61 20 82 F0 83 52 83 73 81 5B 92 86 2E 2E 2E");
    // The reason, when there is one, stands indented under its file; under a message after a
    // blank line, unless it says the same.
    // The failure's code is never shown; without words of the server's, the program's own for
    // the kind of failure stand there, each line indented.
    EXPECT_EQ(FtpFailedFileLine("pic.jpg", FTP_ERROR_EXTENDED, ""), "pic.jpg\n");
    EXPECT_EQ(FtpFailedFileLine("pic.jpg", FTP_ERROR_EXTENDED, "550 Not allowed."), "pic.jpg\n  550 Not allowed.\n");
    EXPECT_EQ(FtpFailedFileLine("pic.jpg", FTP_ERROR_TIMEOUT, "Operation timed out"), "pic.jpg\n  Operation timed out\n");
    const std::string connect = FtpCannotConnectText();
    const std::size_t lineEnd = connect.find('\n');
    EXPECT_EQ(FtpFailedFileLine("pic.jpg", FTP_ERROR_CANNOT_CONNECT, ""),
              "pic.jpg\n  " + connect.substr(0, lineEnd) + "\n  " + connect.substr(lineEnd + 1) + "\n");
    EXPECT_EQ(FtpTextWithReason("text", ""), "text");
    EXPECT_EQ(FtpTextWithReason("text", "text"), "text");
    EXPECT_EQ(FtpTextWithReason("text", "530 No."), "text\n\n530 No.");
    EXPECT_EQ(FtpTextWithReason("", "530 No."), "530 No.");
    // In a list of failed files, the program's words stand above the server's reply.
    EXPECT_EQ(FtpFailureLines(FtpServerFullText(), "552 Disk full"), FtpServerFullText() + "\n552 Disk full");
    EXPECT_EQ(FtpFailureLines("550 No.", "550 No."), "550 No.");
    EXPECT_EQ(FtpFailedFileLine("pic.jpg", FTP_ERROR_EXTENDED, FtpFailureLines(FtpServerFullText(), "552 Full")),
              "pic.jpg\n  " + FtpServerFullText() + "\n  552 Full\n");
    // A listing's failure says that the folder could not be read once, the reply beneath it.
    const std::string listing = FtpListingFailedText();
    EXPECT_EQ(FtpListingFailureText(listing, "550 No."), listing + "\n\n550 No.");
    EXPECT_EQ(FtpListingFailureText("550 No.", "550 No."), listing + "\n\n550 No.");
    EXPECT_EQ(FtpListingFailureText(listing, ""), listing);
    EXPECT_EQ(FtpListingFailureText(FtpTimeoutText(), "Operation timed out"),
              listing + "\n\n" + FtpTimeoutText() + "\n\nOperation timed out");
}

/// What the transfer library found is told in the program's words for what went wrong: the
/// server's certificate only when the server's certificate was refused, a cut connection only
/// when the connection went, this computer's files when a local file (the trusted certificates
/// among them) could not be read.
TEST(FtpTexts, EachFailureOfTheTransferLibraryIsToldForWhatWentWrong) {
    struct Case {
        CURLcode result;
        const std::string& text;
    };
    const Case cases[] = {
        {CURLE_OPERATION_TIMEDOUT, FtpTimeoutText()},
        {CURLE_FTP_ACCEPT_TIMEOUT, FtpTimeoutText()},
        {CURLE_LOGIN_DENIED, FtpLoginFailedText()},
        {CURLE_COULDNT_RESOLVE_HOST, FtpCannotConnectText()},
        {CURLE_COULDNT_CONNECT, FtpCannotConnectText()},
        {CURLE_PEER_FAILED_VERIFICATION, FtpCertificateRefusedText()},
        {CURLE_SSL_CERTPROBLEM, FtpCertificateRefusedText()},
        {CURLE_SSL_CACERT_BADFILE, FtpLocalFileFailedText()},
        {CURLE_USE_SSL_FAILED, FtpTlsFailedText()},
        {CURLE_SSL_CONNECT_ERROR, FtpTlsFailedText()},
        {CURLE_SEND_ERROR, FtpConnectionLostText()},
        {CURLE_RECV_ERROR, FtpConnectionLostText()},
        {CURLE_GOT_NOTHING, FtpConnectionLostText()},
        {CURLE_PARTIAL_FILE, FtpConnectionLostText()},
        {CURLE_FTP_WEIRD_PASV_REPLY, FtpTransferFailedText()},
        {CURLE_FTP_WEIRD_227_FORMAT, FtpTransferFailedText()},
        {CURLE_WEIRD_SERVER_REPLY, FtpTransferFailedText()},
        {CURLE_READ_ERROR, FtpLocalFileFailedText()},
        {CURLE_WRITE_ERROR, FtpLocalFileFailedText()},
        {CURLE_QUOTE_ERROR, FtpTransferFailedText()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFtpConnection::OwnWordsFor(c.result), c.text) << curl_easy_strerror(c.result);
    }
}

/// A server offers UTF-8 names by a feature line "UTF8" of its FEAT reply, and only so; names go
/// to it and come from it as the same characters, or not at all.
TEST(FtpNameEncoding, UtfEightIsTakenWhereOfferedAndNamesConvertExactlyOrNotAtAll) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(NameEncodingOffered({"211-Features:", " MDTM", " UTF8", "211 End"}), FtpNameEncoding::Utf8);
    EXPECT_EQ(NameEncodingOffered({"211-Features:", " utf8", "211 End"}), FtpNameEncoding::Utf8);
    EXPECT_EQ(NameEncodingOffered({"211-Features:", " LANG EN*;JA", " MLST type*;size*;", "211 End"}),
              FtpNameEncoding::Cp932);
    EXPECT_EQ(NameEncodingOffered({"211-Features:", " UTF8X", "211 UTF8"}), FtpNameEncoding::Cp932);
    EXPECT_EQ(NameEncodingOffered(Lines{}), FtpNameEncoding::Cp932);  // FEAT unknown to the server

    const auto u8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
    struct Case {
        const char* what;
        std::string utf8;  ///< the server's name
        bool held;         ///< CP932 holds it exactly
    };
    const Case cases[] = {
        {"a Japanese folder", u8(u8"資料sub"), true},
        {"a name whose CP932 form ends in a backslash byte", u8(u8"表示 ソース.htm"), true},
        {"a character without a CP932 form", u8(u8"\U00020BB7.txt"), false},
        {"a character CP932 gives back as another", u8(u8"\u301C.txt"), false},
        {"a byte that is no UTF-8", "bad\xFF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> cp932 = Cp932FromServerName(c.utf8, FtpNameEncoding::Utf8);
        EXPECT_EQ(cp932.has_value(), c.held);
        if (cp932) {
            EXPECT_EQ(ServerNameFromCp932(*cp932, FtpNameEncoding::Utf8), c.utf8);
        }
        // A server of CP932 names takes and gives the bytes as they are.
        EXPECT_EQ(Cp932FromServerName(c.utf8, FtpNameEncoding::Cp932), c.utf8);
        EXPECT_EQ(ServerNameFromCp932(c.utf8, FtpNameEncoding::Cp932), c.utf8);
    }
    // A byte that is no CP932 character has no UTF-8 form.
    EXPECT_EQ(ServerNameFromCp932("bad\x81", FtpNameEncoding::Utf8), std::nullopt);

    // A character the code page holds twice goes by the code page's own mapping, whichever of
    // its forms a stored name has, and comes back in the code page's first form.
    struct Duplicate {
        const char* what;
        std::string stored;  ///< the name in the material (CP932)
        std::string server;  ///< as the server names it
        std::string back;    ///< as it comes back from the server
    };
    const Duplicate duplicates[] = {
        {"an NEC-selected IBM extension (row 89)", "\xED\x40.htm", u8(u8"\u7E8A.htm"), "\xFA\x5C.htm"},
        {"an IBM extension (row 115)", "\xFA\x5C.htm", u8(u8"\u7E8A.htm"), "\xFA\x5C.htm"},
        {"an NEC-selected IBM extension's Roman numeral (row 92)", "\xEE\xEF", u8(u8"\u2170"), "\xFA\x40"},
        {"an IBM extension's not sign (row 115)", "\xFA\x54", u8(u8"\uFFE2"), "\x81\xCA"},
    };
    for (const Duplicate& d : duplicates) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(ServerNameFromCp932(d.stored, FtpNameEncoding::Utf8), d.server);
        EXPECT_EQ(Cp932FromServerName(d.server, FtpNameEncoding::Utf8), d.back);
    }
}

TEST(FtpEstimate, RemainingTimeCountsWholeUnitsLeftAndPicksItsForm) {
    const std::string copying = FtpCopyingText("a");
    const std::string left = "\x81\x40\x8E\x63\x82\xE8 ";  // ideographic space, "残り", blank
    const std::string minutes = "\x95\xAA";
    const std::string seconds = "\x95\x62";
    struct Case {
        std::uint64_t total, copied, elapsedMs;
        std::string text;
    };
    const Case cases[] = {
        {112640 + 102400, 112640, 5000, copying + left + "5" + seconds},          // one unit
        {112640 + 204799, 112640, 5000, copying + left + "5" + seconds},          // not quite two
        {112640 + 102399, 112640, 5000, copying + left + "0" + seconds},          // under one unit
        {112640 + 3 * 102400, 112640, 25000, copying + left + "1" + minutes + "15" + seconds},
        {112640 + 102400, 112640, 59999, copying + left + "59" + seconds},
        {112640, 112640, 5000, copying + left + "0" + seconds},                   // nothing left
        {112640 + 102399, 112640, 0, copying + left + "0" + seconds},             // under one unit, at once
        // Blocks that took no time, or too little to give a second for what is left, went into
        // the buffers on the way: no rate of the line is known yet.
        {112640 + 102400, 112640, 0, FtpEstimatingText("a")},
        {112640 + 100 * 102400, 112640, 9, FtpEstimatingText("a")},
        {112640 + 100 * 102400, 112640, 10, copying + left + "1" + seconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        const std::optional<std::uint64_t> ms = CFtpClient::EstimateRemainingMs(c.total, c.copied, c.elapsedMs);
        EXPECT_EQ(ms ? FtpRemainingText("a", *ms) : FtpEstimatingText("a"), c.text);
    }
    // "<name> をコピー中...　残り時間を計算中"
    EXPECT_EQ(FtpEstimatingText("a"), copying + "\x81\x40\x8E\x63\x82\xE8\x8E\x9E\x8A\xD4\x82\xF0\x8C\x76\x8E\x5A\x92\x86");
}

TEST(FtpListing, MachineAndPlainListingsGiveFoldersAndFilesInTheServersOrder) {
    const std::string japanese = ToCp932(U8(u8"教材 表.htm"));
    const std::string machine =
        "type=cdir;perm=el; /home\r\n"
        "type=pdir;perm=el; /\r\n"
        "type=file;size=10;modify=20240101000000; page.htm\r\n"
        "Type=DIR;perm=el; media files\r\n"
        "type=OS.unix=slink:/x;size=1; link\r\n"
        "type=file;size=3; " + japanese + "\r\n"
        "type=file;size=4;perm=adfrw; open.gif\r\n"
        "type=file;size=4;Perm=fr; kept.gif\r\n"
        "type=dir; ..\r\n";
    // A file whose permissions lack "w" may not be written: the save never replaces it.
    EXPECT_EQ(ParseMachineListing(machine), (std::vector<FtpFindEntry>{
                                                {"page.htm", false},
                                                {"media files", true},
                                                {"link", false},
                                                {japanese, false},
                                                {"open.gif", false},
                                                {"kept.gif", false, true},
                                            }));

    const std::string plain =
        "total 12\r\n"
        "drwxr-xr-x   2 author   staff        4096 Jan 01 12:00 media files\r\n"
        "-rw-r--r--   1 author   staff          10 Jan 01  2024 " + japanese + "\r\n"
        "lrwxrwxrwx   1 author   staff           4 Jan 01 12:00 latest -> page.htm\r\n"
        "drwxr-xr-x   2 author   staff        4096 Jan 01 12:00 ..\r\n"
        "01-31-24  10:00AM       <DIR>          sub dir\r\n"
        "01-31-24  10:00AM                  512 dos.htm\r\n";
    EXPECT_EQ(ParsePlainListing(plain), (std::vector<FtpFindEntry>{
                                            {"media files", true},
                                            {japanese, false},
                                            {"latest", false},
                                            {"sub dir", true},
                                            {"dos.htm", false},
                                        }));
}

/// A machine listing with a line that is not of its form (a plain listing's line sent for it, a
/// name without facts, a fact without a value) cannot be read at all: a name it hides is never
/// taken as free. Facts left out altogether are of the form.
TEST(FtpListing, AMachineListingWithALineOfAnotherFormCannotBeRead) {
    const std::string good = "type=file;size=3; page.htm\r\n";
    const struct {
        const char* what;
        std::string line;
        std::optional<std::vector<FtpFindEntry>> entries;
    } cases[] = {
        {"a plain listing's line", "-rw-r--r-- 1 ftp ftp 3 Dec 14 22:00 pic.gif\r\n", std::nullopt},
        {"a name alone", "pic.gif\r\n", std::nullopt},
        {"facts without their end", "type=file;size=3 pic.gif\r\n", std::nullopt},
        {"a fact without a value", "type=file;size; pic.gif\r\n", std::nullopt},
        {"no facts", " pic gif.gif\r\n", std::vector<FtpFindEntry>{{"page.htm", false}, {"pic gif.gif", false}}},
        {"a blank line", "\r\n", std::vector<FtpFindEntry>{{"page.htm", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseMachineListing(good + c.line), c.entries);
    }
}

/// Lines as servers send them: each gives its name, or the listing gives nothing at all.
TEST(FtpListing, PlainListingLinesOfTheFormsServersSend) {
    const std::string gatsu = ToCp932(U8(u8"12月"));
    struct Case {
        const char* what;
        std::string line;
        std::optional<FtpFindEntry> entry;  ///< none: the listing cannot be read
    };
    const Case cases[] = {
        {"with a group column", "-rw-r--r--    1 ftp      ftp          3447 Dec 14 22:00 pic.jpg", {{"pic.jpg", false}}},
        {"without a group column", "-rw-r--r-- 1 ftp 3447 Dec 14 22:00 pic.jpg", {{"pic.jpg", false}}},
        {"without owner or group", "-rw-r--r-- 1 3447 Dec 14 22:00 pic.jpg", {{"pic.jpg", false}}},
        {"a folder without a group column", "drwxr-xr-x 1 ftp 0 Dec 14 22:00 media", {{"media", true}}},
        {"numeric owner, a year", "-rw-r--r-- 1 1000 1000 3447 Dec  4  2023 old pic.jpg", {{"old pic.jpg", false}}},
        {"an owner that looks like a number", "-rw-r--r-- 1 1000 Dec 12 Dec 14 22:00 a.htm", {{"a.htm", false}}},
        {"ACL mark, long owner", "-rw-r--r--+ 1 domain.user domain.users 3447 Dec 14 22:00 pic.jpg",
         {{"pic.jpg", false}}},
        {"numeric date", "-rw-r--r-- 1 ftp ftp 3447 2024-12-14 22:00 pic.jpg", {{"pic.jpg", false}}},
        {"numeric date with seconds and zone",
         "-rw-r--r-- 1 ftp ftp 3447 2024-12-14 22:00:05.123456789 +0900 pic.jpg", {{"pic.jpg", false}}},
        {"Japanese month", "-rw-r--r-- 1 ftp ftp 3447 " + gatsu + " 14 22:00 pic.jpg", {{"pic.jpg", false}}},
        {"a name with blanks and a date in it", "-rw-r--r-- 1 ftp ftp 3 Dec 14 22:00 a 12 Dec 14 22:00 b",
         {{"a 12 Dec 14 22:00 b", false}}},
        {"a link without a group column", "lrwxrwxrwx 1 ftp 8 Dec 14 22:00 top -> page.htm", {{"top", false}}},
        {"DOS, two-digit year", "12-14-24  10:00PM                 3447 pic.jpg", {{"pic.jpg", false}}},
        {"DOS, four-digit year, a blank before PM", "12-14-2024  10:00 PM       <DIR>          media",
         {{"media", true}}},
        {"DOS, numeric date, 24 hours, separators", "2024-12-14  22:00             3,447 pic.jpg",
         {{"pic.jpg", false}}},
        {"an owner named like a month, a numeric group (a year read as the date)",
         "-rw-r--r-- 1 jan 5 2048 Dec 14 22:00 pic.jpg", std::nullopt},
        {"an owner and group that read as a month and day", "-rw-r--r-- 1 dec 14 2048 Dec 14  2023 pic.jpg",
         std::nullopt},
        {"an owner named like a month, no link count", "-rw-r--r-- jan 5 2048 Dec 14 22:00 pic.jpg",
         {{"pic.jpg", false}}},
        {"an owner named like a month, a group of letters", "-rw-r--r-- 1 jan staff 2048 Dec 14 22:00 pic.jpg",
         {{"pic.jpg", false}}},
        {"an owner named like a month, no group", "-rw-r--r-- 1 may 2048 Dec 14 22:00 pic.jpg", {{"pic.jpg", false}}},
        {"a name's trailing blanks", "-rw-r--r-- 1 ftp ftp 3 Dec 14 22:00 pic.jpg  ", {{"pic.jpg  ", false}}},
        {"a name's leading blank", "-rw-r--r-- 1 ftp ftp 3 Dec 14 22:00  pic.jpg", {{" pic.jpg", false}}},
        {"a name of blanks", "-rw-r--r-- 1 ftp ftp 3 Dec 14  2023  ", {{" ", false}}},
        {"DOS, a file's name with a leading blank", "12-14-24  10:00PM                 3447  pic.jpg",
         {{" pic.jpg", false}}},
        {"DOS, a folder's name with a leading blank", "12-14-24  10:00PM       <DIR>           media",
         {{" media", true}}},
        {"DOS, a name's trailing blank", "12-14-24  10:00PM                 3447 pic.jpg ", {{"pic.jpg ", false}}},
        {"DOS in other columns, one blank before the name", "12-14-24 10:00PM 3447 pic.jpg ", {{"pic.jpg ", false}}},
        {"DOS in other columns, more blanks before the name", "12-14-24 10:00PM 3447  pic.jpg", std::nullopt},
        {"a line of another form", "pic.jpg 3447 bytes", std::nullopt},
        {"a Unix line without a date", "-rw-r--r-- 1 ftp ftp 3447 pic.jpg", std::nullopt},
        {"a Unix line without a name", "-rw-r--r-- 1 ftp ftp 3447 Dec 14 22:00", std::nullopt},
        {"a DOS line without a size", "12-14-24  10:00PM  pic.jpg", std::nullopt},
        {"a heading", "Directory of /pub", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Beside a line that reads, so that one line that cannot be read spoils the whole.
        const auto entries = ParsePlainListing("total 8\r\n-rw-r--r-- 1 ftp ftp 1 Jan  1 00:00 x.htm\r\n" + c.line + "\r\n");
        if (!c.entry) {
            EXPECT_EQ(entries, std::nullopt);
            continue;
        }
        EXPECT_EQ(entries, (std::vector<FtpFindEntry>{{"x.htm", false}, *c.entry}));
    }
    EXPECT_EQ(ParsePlainListing(""), std::vector<FtpFindEntry>{});
    EXPECT_EQ(ParsePlainListing("total 0\r\n"), std::vector<FtpFindEntry>{});
}

TEST(FtpListing, NameListingsGiveTheNamesAndTakeFoldersFromThePlainLines) {
    const std::string plain = "drwx 3 media\r\n?? 5 pic.jpg\r\n  <DIR>  sub\r\n";
    EXPECT_EQ(ParseNameListing("media\r\n/dir/pic.jpg\r\n.\r\n..\r\nsub\r\nnew.htm \r\n", plain),
              (std::vector<FtpFindEntry>{{"media", true}, {"pic.jpg", false}, {"sub", true}, {"new.htm ", false}}));
}

/// A listing ends where its data connection closes, as it does when the server fails half-way:
/// a last line without its line end may be cut short, and a listing of any form ending so
/// cannot be read. A line ended by LF alone is whole.
TEST(FtpListing, AListingWhoseLastLineHasNoLineEndCannotBeRead) {
    const std::string plain = "-rw-r--r-- 1 ftp ftp 3 Dec 14 22:00 page.htm\r\n-rw-r--r-- 1 ftp ftp 3 Dec 14 22:00 pic.j";
    const std::string machine = "type=file;size=3; page.htm\r\ntype=file;size=3; pic.j";
    const std::string names = "page.htm\r\npic.j";
    EXPECT_EQ(ParsePlainListing(plain), std::nullopt);
    EXPECT_EQ(ParsePlainListing(plain + "\r"), std::nullopt);
    EXPECT_EQ(ParseMachineListing(machine), std::nullopt);
    EXPECT_EQ(ParseNameListing(names, ""), std::nullopt);

    const std::vector<FtpFindEntry> whole{{"page.htm", false}, {"pic.j", false}};
    EXPECT_EQ(ParsePlainListing(plain + "\n"), whole);
    EXPECT_EQ(ParseMachineListing(machine + "\n"), whole);
    EXPECT_EQ(ParseNameListing(names + "\r\n", ""), whole);
}

TEST(FtpListing, PatternsMatchWholeCharacters) {
    const std::string hyou = ToCp932(U8(u8"表"));  // its second byte is the backslash's
    struct Case {
        std::string name, pattern;
        bool matches;
    };
    const Case cases[] = {
        {"page.htm", "*.*", true},
        {"README", "*.*", true},
        {"page.htm", "*.htm*", true},
        {"page.html", "*.htm*", true},
        {"page.asp", "*.htm*", false},
        {"page.htm", "p?ge.htm", true},
        {hyou + ".htm", "?.htm", true},
        {hyou + hyou + ".htm", "?.htm", false},
        {hyou + ".htm", hyou + "*", true},
        {"a.htm", "", false},
        {"", "*", true},
        {"", "?", false},
        {"abcabd", "*ab?", true},
        {"abcabc", "*ab?d", false},
        {"a.b.c", "*.*.*", true},
        {"a.b", "*.*.*", false},
        {"Page.HTM", "*.htm", false},
        {"aab", "**a*b**", true},
        {hyou + ".htm", "*\\*", false},  // a trail byte is no character of its own
        {"x\\" + hyou, "*\\" + hyou, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexDump(c.name) + " / " + c.pattern);
        EXPECT_EQ(MatchesFtpPattern(c.name, c.pattern), c.matches);
    }
}

/// A pattern of many '*' against a long name that it does not match is answered at once: each
/// '*' is not tried against every run of the name that the ones before it leave.
TEST(FtpListing, PatternsOfManyStarsMatchInTimeAlongTheName) {
    const std::string longName = std::string(20000, 'a') + ".htm";
    const std::clock_t start = std::clock();
    EXPECT_FALSE(MatchesFtpPattern(longName, "*a*a*a*a*a*a*b"));
    EXPECT_FALSE(MatchesFtpPattern(longName, "*a?*a?*a?*a?*a*a*.htb"));
    EXPECT_TRUE(MatchesFtpPattern(longName, "*a*a*a*a*a*a*.htm"));
    // A matcher that goes along the name does this in well under a millisecond of the
    // processor; one that tries each '*' against every run took seconds for a name of thirty
    // characters. The processor's time, unlike the clock's, does not grow on a loaded machine.
    EXPECT_LT(std::clock() - start, CLOCKS_PER_SEC / 5);
}

}  // namespace
}  // namespace kx
