// Test helper: a private ProFTPD server on 127.0.0.1, started and stopped by the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kx::testing {

/// A server that real sites run, in a folder of its own: its own configuration, one user from a
/// password file of its own (no account of the system), a certificate for 127.0.0.1 made for it,
/// and a log of every command it was sent. With TLS it takes the logon and every data
/// connection over TLS alone ("TLSRequired on": a data connection without "PROT P" is refused
/// with 522); without, it does not know AUTH. Under root the sessions run as nobody.
class ProftpdTestServer {
public:
    static constexpr const char* USER = "author";
    static constexpr const char* PASSWORD = "s3cret-pw";

    struct Setup {
        bool tls = true;
        int port = 0;                 ///< 0: a free port of its choosing
        /// The files sent to it arrive at this many KB a second (TransferRate); 0: as fast as they come.
        int uploadKBPerSecond = 0;
        /// A file is stored or renamed over an existing one (AllowOverwrite); off, it renames over
        /// no file, as some servers.
        bool allowOverwrite = true;
        /// It gives the digest of a file it holds (HASH, mod_digest).
        bool digest = false;
    };

    ProftpdTestServer();
    ~ProftpdTestServer();
    ProftpdTestServer(const ProftpdTestServer&) = delete;
    ProftpdTestServer& operator=(const ProftpdTestServer&) = delete;

    /// True where ProFTPD and its TLS module are installed (scripts/setup installs them).
    [[nodiscard]] static bool Available();
    /// Starts it anew (a running one is stopped first; the home folder stays). False, with a
    /// test failure added, when it does not come up within a few seconds.
    bool Start(const Setup& setup);
    void Stop();

    [[nodiscard]] int Port() const { return m_port; }
    /// "127.0.0.1:<port>", the site as the settings name it.
    [[nodiscard]] std::string SiteName() const { return "127.0.0.1:" + std::to_string(m_port); }
    /// The certificate (PEM) of the server, to be trusted as a CA.
    [[nodiscard]] std::string CertificateFile() const { return (m_folder / "server.crt").string(); }
    /// The user's folder, the root of what the server shows.
    [[nodiscard]] const std::filesystem::path& Home() const { return m_home; }
    /// Hands what the test made below the home folder to the server's user, who may then change it.
    void GiveHomeToUser() const;
    /// The contents of a file below the home folder (UTF-8 relative path); empty when missing.
    [[nodiscard]] std::string Read(const std::string& relativeUtf8) const;
    /// Every file and folder below the home folder, as sorted UTF-8 relative paths.
    [[nodiscard]] std::string Listing() const;
    /// The commands the server was sent, in order, each with its reply code: "PROT P 200",
    /// "STOR page.htm 226" (the server writes "PASS (hidden)" for the password).
    [[nodiscard]] std::vector<std::string> Commands() const;

private:
    bool StartOn(int port, const Setup& setup);

    std::filesystem::path m_folder;
    std::filesystem::path m_home;
    pid_t m_pid = -1;
    int m_port = 0;
};

/// The test needs ProFTPD: skipped where it is not installed, failed there under
/// KX_REQUIRE_FTP_SERVER=1 (set by .ci/run).
#define KX_REQUIRE_PROFTPD()                                                                       \
    do {                                                                                            \
        if (!::kx::testing::ProftpdTestServer::Available()) {                                       \
            const char* required = std::getenv("KX_REQUIRE_FTP_SERVER");                            \
            if (required != nullptr && std::string(required) == "1") {                              \
                FAIL() << "ProFTPD with its TLS module is not installed; scripts/setup installs it"; \
            }                                                                                       \
            GTEST_SKIP() << "ProFTPD is not installed";                                             \
        }                                                                                           \
    } while (false)

}  // namespace kx::testing
