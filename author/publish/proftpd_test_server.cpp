/*
 * Runs a real ProFTPD process for tests out of a scratch folder that the constructor makes and the
 * destructor removes. Start prepares the certificate and the password files there, then hands over
 * to StartOn, which writes the configuration, spawns the server and polls its log until startup is
 * reported. An empty m_folder means the scratch folder could not be made, and Start then refuses
 * to run. m_pid names the child to be stopped, and m_port changes only after a successful start.
 * What the server stored or was sent is read back from the files in the scratch folder.
 */
#include "publish/proftpd_test_server.h"

#include "publish/ftp_test_server.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

extern char** environ;

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* PROFTPD = "/usr/sbin/proftpd";
constexpr const char* MODULE_FOLDER = "/usr/lib/proftpd";
// The limit holds for each StartOn call, so eight random-port attempts that all hang take about 80
// seconds.
constexpr int kStartTimeoutMs = 10000;

/// Runs a program (found on PATH) with its output into outputFile; its exit status, -1 when it
/// could not start.
int Run(const std::vector<std::string>& args, const fs::path& outputFile) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opening descriptor 1 first and then duplicating it onto 2 gives both streams one file
    // offset, so neither overwrites the other.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and also counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool ProftpdTestServer::Available() {
    return access(PROFTPD, X_OK) == 0 && fs::exists(fs::path(MODULE_FOLDER) / "mod_tls.so");
}

ProftpdTestServer::ProftpdTestServer() {
    // Under root the sessions run as nobody, who must pass through every folder above the home
    // folder: a test run's own temporary folder may lie in a private one, so the system's is taken.
    const fs::path temp = getuid() == 0 ? fs::path("/tmp") : fs::temp_directory_path();
    std::string pattern = (temp / "kx-proftpd-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no folder for the FTP server";
        return;
    }
    m_folder = pattern;
    m_home = m_folder / "home";
    fs::create_directories(m_home);
    // The sessions run as nobody under root: they pass through the folder into the home folder.
    fs::permissions(m_folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

ProftpdTestServer::~ProftpdTestServer() {
    // The server must be down before its folder goes, or it could still write there. The
    // error_code overload keeps a failed removal from throwing out of the destructor.
    Stop();
    std::error_code ec;
    if (!m_folder.empty()) fs::remove_all(m_folder, ec);
}

bool ProftpdTestServer::Start(const Setup& setup) {
    Stop();
    if (m_folder.empty()) return false;
    const fs::path log = m_folder / "openssl.log";
    // The certificate is made once per object, so a client that trusts CertificateFile() still can
    // after a restart. -nodes leaves the key without a passphrase, as nobody is there to type one.
    if (!fs::exists(m_folder / "server.crt") &&
        Run({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1", "-addext", "basicConstraints=critical,CA:TRUE", "-keyout",
             (m_folder / "server.key").string(), "-out", (m_folder / "server.crt").string()},
            log) != 0) {
        ADD_FAILURE() << "no certificate for the FTP server: " << ReadFileBytes(log);
        return false;
    }
    // The user of a password file: under root it works as nobody, else as the caller.
    const fs::path hashFile = m_folder / "hash";
    if (Run({"openssl", "passwd", "-6", "-salt", "kxtestsalt", PASSWORD}, hashFile) != 0) {
        ADD_FAILURE() << "no password hash: " << ReadFileBytes(hashFile);
        return false;
    }
    std::string hash = ReadFileBytes(hashFile);
    // The line break that ends the openssl output would split the password record in two.
    hash.erase(std::remove(hash.begin(), hash.end(), '\n'), hash.end());
    const bool root = getuid() == 0;
    // GiveHomeToUser hands files to the same number, so the two must change together.
    const uid_t uid = root ? 65534 : getuid();
    const gid_t gid = root ? 65534 : getgid();
    if (root && chown(m_home.c_str(), uid, gid) != 0) {
        ADD_FAILURE() << "cannot hand the home folder to nobody";
        return false;
    }
    {
        // The block closes both streams, so the records are on disk before the permissions change
        // and the server reads them.
        std::ofstream passwd(m_folder / "passwd");
        // The empty field between the two colons is the user's description. For a caller with uid
        // and gid 1000 the line reads author:<hash>:1000:1000::<home>:/bin/false; that shell is
        // accepted because the configuration turns RequireValidShell off.
        passwd << USER << ":" << hash << ":" << uid << ":" << gid << "::" << m_home.string() << ":/bin/false\n";
        std::ofstream group(m_folder / "group");
        group << "kxftp:x:" << gid << ":\n";
    }
    // The server refuses files that others may read.
    fs::permissions(m_folder / "passwd", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(m_folder / "group", fs::perms::owner_read | fs::perms::owner_write);

    // A fixed port gets a single attempt.
    if (setup.port > 0) return StartOn(setup.port, setup);
    // Another run may hold a port: a few are tried, below the range the system hands out to its
    // own connections.
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The remainder is 0 to 11999, so ports run from 20000 to 31999: a draw of 25000 gives
        // 21000.
        const int port = 20000 + static_cast<int>(random() % 12000);
        if (StartOn(port, setup)) return true;
    }
    // StartOn removes the log each time, so this shows the last attempt only.
    ADD_FAILURE() << "the FTP server did not start: " << ReadFileBytes(m_folder / "server.log");
    return false;
}

bool ProftpdTestServer::StartOn(int port, const Setup& setup) {
    const std::string folder = m_folder.string();
    const bool root = getuid() == 0;
    {
        // The file is rewritten on each call, as the port differs between attempts, and is closed
        // at the end of the block, before the server reads it.
        std::ofstream conf(m_folder / "proftpd.conf");
        conf << "ServerType standalone\nServerName \"kx test\"\nDefaultServer on\n"
             << "Port " << port << "\nDefaultAddress 127.0.0.1\nSocketBindTight on\nUseIPv6 off\n"
             << "PidFile " << folder << "/proftpd.pid\nScoreboardFile " << folder << "/proftpd.scoreboard\n"
             << "DelayTable none\nWtmpLog off\nUseReverseDNS off\nRequireValidShell off\n"
             << "AuthOrder mod_auth_file.c\nAuthUserFile " << folder << "/passwd\nAuthGroupFile " << folder
             << "/group\nDefaultRoot ~\nMaxLoginAttempts 3\n"
             << "SystemLog " << folder << "/system.log\n"
             << "LogFormat commands \"%r %s\"\nExtendedLog " << folder << "/commands.log ALL commands\n"
             << "<Directory />\n  AllowOverwrite " << (setup.allowOverwrite ? "on" : "off") << "\n";
        conf << "</Directory>\n";
        if (setup.uploadKBPerSecond > 0) conf << "TransferRate STOR " << setup.uploadKBPerSecond << "\n";
        if (root) conf << "User nobody\nGroup nogroup\n";
        // ModulePath has to come before the LoadModule lines that search it, and each module
        // before its own directives.
        if (setup.tls || setup.digest) conf << "ModulePath " << MODULE_FOLDER << "\n";
        if (setup.digest) conf << "LoadModule mod_digest.c\nDigestEngine on\n";
        if (setup.tls) {
            conf << "LoadModule mod_tls.c\n"
                 << "TLSEngine on\nTLSRequired on\nTLSProtocol TLSv1.2 TLSv1.3\n"
                 << "TLSRSACertificateFile " << folder << "/server.crt\nTLSRSACertificateKeyFile " << folder
                 << "/server.key\nTLSLog " << folder << "/tls.log\n";
        }
    }
    const fs::path serverLog = m_folder / "server.log";
    std::error_code ec;
    // With the earlier log gone, a STARTUP found below can only come from this server.
    fs::remove(serverLog, ec);
    const std::string conf = (m_folder / "proftpd.conf").string();
    // --nodaemon keeps the server in the spawned process, so m_pid is the server itself and can be
    // waited for and signalled.
    std::vector<char*> argv = {const_cast<char*>(PROFTPD), const_cast<char*>("--nodaemon"),
                               const_cast<char*>("-c"), const_cast<char*>(conf.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, serverLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&m_pid, PROFTPD, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // posix_spawn leaves the pid unspecified on failure, and Stop relies on it being -1 when
        // there is no child.
        m_pid = -1;
        ADD_FAILURE() << "cannot start " << PROFTPD;
        return false;
    }
    // It says so once it listens; a port another holds ends it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadFileBytes(serverLog).find("STARTUP") != std::string::npos) {
            m_port = port;
            return true;
        }
        // WNOHANG returns 0 while the server runs. Once it has been reaped, the system may reuse
        // its pid, so m_pid is cleared to keep Stop from signalling a stranger.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The child is still alive after the timeout and must go before another attempt replaces
    // m_pid.
    Stop();
    return false;
}

void ProftpdTestServer::Stop() {
    // The guard matters beyond saving work: kill with 0 signals the caller's process group, and
    // with -1 every process it may reach.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    AwaitOrKill(m_pid, 2000);
}

void ProftpdTestServer::GiveHomeToUser() const {
    // Without root the server runs as the caller, who already owns these files.
    if (getuid() != 0) return;
    for (const auto& e : fs::recursive_directory_iterator(m_home)) {
        // lchown changes a symbolic link itself, not the file it points to.
        if (lchown(e.path().c_str(), 65534, 65534) != 0) ADD_FAILURE() << "cannot hand " << e.path() << " to nobody";
    }
}

std::string ProftpdTestServer::Read(const std::string& relativeUtf8) const { return ReadFileBytes(m_home / relativeUtf8); }

std::string ProftpdTestServer::Listing() const { return TreeListing(m_home); }

std::vector<std::string> ProftpdTestServer::Commands() const {
    std::vector<std::string> commands;
    // Start does not clear commands.log, so commands from before a restart can come first.
    std::istringstream in(ReadFileBytes(m_folder / "commands.log"));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) commands.push_back(line);
    }
    return commands;
}

}  // namespace kx::testing
