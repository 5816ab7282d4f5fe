// Test helper: a real FTP server on 127.0.0.1, started and stopped by the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "publish/ftp_connection.h"

namespace kx::testing {

/// Runs ftp_test_server.py over a fresh home folder with one user. Start() fails the test (and
/// answers false) when the server does not come up within a few seconds; the destructor stops
/// it and removes the home folder.
class FtpTestServer {
public:
    static constexpr const char* USER = "author";
    static constexpr const char* PASSWORD = "s3cret-pw";

    FtpTestServer();
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    /// Without a machine listing (MLSD) when withoutMachineListing is set; with tls, explicit
    /// FTPS only, under a self-signed certificate for 127.0.0.1 written to CertificateFile().
    /// Each of misbehaviour is an option of the server script: "stall=NAME", "refuse=NAME",
    /// "no-nlst", "no-mlst", "list=no-group", "list=unknown", "list=empty", "list=month-owner",
    /// "list=cut", "slow-stor=SECONDS", "log=FILE", "mute=COMMAND", "stall-list=NAME", "rnto-drop=NAME",
    /// "rnto-slow=NAME", "rnto-gone=NAME", "stor-full=NAME" (and the others the script describes).
    bool Start(bool withoutMachineListing = false, bool tls = false, const std::vector<std::string>& misbehaviour = {});
    void Stop();

    [[nodiscard]] int Port() const { return m_port; }
    /// The server's certificate (PEM) of a TLS server, to be trusted as a CA.
    [[nodiscard]] std::string CertificateFile() const { return m_certificate.string(); }
    /// The folder the user logs on to.
    [[nodiscard]] const std::filesystem::path& Home() const { return m_home; }
    /// The contents of a file below the home folder (UTF-8 relative path); empty when missing.
    [[nodiscard]] std::string Read(const std::string& relativeUtf8) const;
    [[nodiscard]] bool Exists(const std::string& relativeUtf8) const;
    /// Every file and folder below the home folder, as sorted UTF-8 relative paths.
    [[nodiscard]] std::string Listing() const;
    /// The commands the server was sent and answered so far, in order, each with its argument and
    /// the code of its last reply: "CWD b5/ 550" (the password written "(hidden)").
    [[nodiscard]] std::vector<std::string> Commands() const;
    /// The commands so far are forgotten.
    void ForgetCommands() const;

private:
    std::filesystem::path m_home;
    std::filesystem::path m_certificate;
    std::filesystem::path m_commands;
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_port = 0;
};

/// A port on 127.0.0.1 that takes connections (the kernel completes them) but never speaks,
/// or, once closed, a port where nothing listens.
class SilentPort {
public:
    SilentPort();
    ~SilentPort() { Close(); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    void Close();
    [[nodiscard]] int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

/// A port where something that is no FTP server answers: each connection gets the bytes given at
/// once (an SSH server's greeting, an HTTP reply), and then, for each line it is sent, what answer
/// gives for it (nothing without one), until the client closes it or the peer is destroyed.
class StrayPeer {
public:
    /// The bytes sent back for a line received (without its CRLF).
    using Answer = std::function<std::string(const std::string& line)>;
    explicit StrayPeer(std::string greeting, Answer answer = {});
    ~StrayPeer();
    StrayPeer(const StrayPeer&) = delete;
    StrayPeer& operator=(const StrayPeer&) = delete;
    [[nodiscard]] int Port() const { return m_port; }

private:
    void Serve();

    std::string m_greeting;
    Answer m_answer;
    int m_fd = -1;
    int m_stop[2] = {-1, -1};  ///< a pipe whose closed end ends Serve
    int m_port = 0;
    std::thread m_thread;
};

/// Waits up to patienceMs for the child pid to end, then kills it; pid becomes -1. Nothing for a
/// pid of 0 or less.
void AwaitOrKill(pid_t& pid, int patienceMs);
/// The bytes of a file; empty when it is missing.
[[nodiscard]] std::string ReadFileBytes(const std::filesystem::path& path);
/// Every file and folder below root as sorted UTF-8 relative paths, one a line, a folder's
/// ending with '/'.
[[nodiscard]] std::string TreeListing(const std::filesystem::path& root);

/// Lets every logon go without TLS, as to a test server on this computer, and notes the sites.
class AllowPlainLogon final : public FtpPlainLogonGate {
public:
    FtpPlainLogon AskPlainLogon(const std::string& site) override {
        asked.push_back(site);
        return FtpPlainLogon::Allowed;
    }
    void TookTls(const std::string& site) override { tookTls.push_back(site); }

    std::vector<std::string> asked;
    std::vector<std::string> tookTls;
};

/// A test suite whose tests share one server, each test starting with an empty home folder.
class FtpServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    /// Options that reach the suite's server (without TLS, which it does not offer), with short
    /// waits.
    static FtpConnectOptions ServerOptions();
    /// The suite's server as the settings name a site ("host:port").
    static std::string SiteName() { return "127.0.0.1:" + std::to_string(server_->Port()); }

    static FtpTestServer* server_;
};

}  // namespace kx::testing
