/*
 * Gives the FTP tests something to talk to on the loopback address: a Python server run as a child
 * process, a port that stays mute, and a thread that answers with bytes the test chose. The child
 * is steered through two pipes: it reports its port on standard output, and closing its standard
 * input asks it to end, with a kill as the last resort. Its home folder, command trace and
 * certificate lie side by side in the temp folder, so tests check results through the file system.
 * The suite fixture shares one server and clears home and trace before each test.
 */
#include "ftp_test_server.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kx::testing {
namespace {

// Upper bound only: Start goes on as soon as the port line has arrived.
constexpr int kStartTimeoutMs = 10000;

/// A socket that listens on a port of its own on the loopback address (port), which it accepts
/// on only when asked.
int ListenOnLoopback(int& port) {
    // Close-on-exec, or a server child spawned later would inherit the socket and keep the port
    // listening after its owner closed it.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 here, so the kernel picks a free one and parallel runs don't collide;
    // getsockname below reads back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 4);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

SilentPort::SilentPort() {
    m_fd = ListenOnLoopback(m_port);
}

// Resetting to -1 makes the destructor's call harmless after a test's own: the old number may
// belong to another descriptor by then.
void SilentPort::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

StrayPeer::StrayPeer(std::string greeting, Answer answer)
    : m_greeting(std::move(greeting)), m_answer(std::move(answer)) {
    // Socket and pipe must exist before the thread starts, as Serve polls both at once.
    m_fd = ListenOnLoopback(m_port);
    if (pipe2(m_stop, O_CLOEXEC) != 0) ADD_FAILURE() << "no pipe";
    m_thread = std::thread([this] { Serve(); });
}

// Closing the write end wakes Serve from its endless poll. The read end and the listener are
// closed only after the join, since the thread still uses them until then.
StrayPeer::~StrayPeer() {
    close(m_stop[1]);
    m_thread.join();
    close(m_stop[0]);
    close(m_fd);
}

// One thread serves every connection: slot 0 is the stop pipe, slot 1 the listener, and clients
// follow from slot 2.
void StrayPeer::Serve() {
    std::vector<pollfd> watched = {{m_stop[0], POLLIN, 0}, {m_fd, POLLIN, 0}};
    std::map<int, std::string> pending;  // what each connection sent of a line so far
    for (;;) {
        if (poll(watched.data(), watched.size(), -1) < 0) continue;
        // Tests for any event, since a pipe whose other end closed reports POLLHUP, not
        // necessarily POLLIN.
        if (watched[0].revents != 0) break;
        if (watched[1].revents & POLLIN) {
            const int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                (void)!write(client, m_greeting.data(), m_greeting.size());
                // The new entry has revents 0, so the loop below passes over it until the next
                // poll.
                watched.push_back({client, POLLIN, 0});
            }
        }
        for (std::size_t i = 2; i < watched.size();) {
            char buffer[4096];
            // The 1 stands for "nothing to do", so that an idle client isn't taken for one that
            // closed (0) or failed (-1).
            const ssize_t got = watched[i].revents != 0 ? read(watched[i].fd, buffer, sizeof buffer) : 1;
            if (got <= 0) {
                close(watched[i].fd);
                // The kernel reuses descriptor numbers: a half line left here would be put before
                // the next client's first line. The index stays put, as the following entry moves
                // into this slot.
                pending.erase(watched[i].fd);
                watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (watched[i].revents != 0 && m_answer) {
                std::string& lines = pending[watched[i].fd];
                lines.append(buffer, static_cast<std::size_t>(got));
                // A read may end anywhere. "USER a\r\nPA" gives end = 6: "USER a" is answered, 8
                // bytes go, and "PA" waits for the next read.
                for (std::size_t end = lines.find("\r\n"); end != std::string::npos; end = lines.find("\r\n")) {
                    const std::string answer = m_answer(lines.substr(0, end));
                    lines.erase(0, end + 2);
                    (void)!write(watched[i].fd, answer.data(), answer.size());
                }
            }
            ++i;
        }
    }
    for (std::size_t i = 2; i < watched.size(); ++i) close(watched[i].fd);
}

FtpTestServer::FtpTestServer() {
    // The process id tells parallel test programs apart, the counter the servers within one
    // program.
    static std::atomic<int> counter{0};
    m_home = std::filesystem::temp_directory_path() /
             ("kx_ftp_home_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(m_home);
    // The commands are noted beside the home folder, out of the server's reach.
    m_commands = m_home.string() + "_commands";
}

FtpTestServer::~FtpTestServer() {
    // The server must be gone before its files are removed, or it could write them anew.
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(m_home, ec);
    std::filesystem::remove(m_commands, ec);
    if (!m_certificate.empty()) {
        std::filesystem::remove(m_certificate, ec);
        std::filesystem::remove(m_certificate.string() + ".key", ec);
    }
}

bool FtpTestServer::Start(bool withoutMachineListing, bool tls, const std::vector<std::string>& misbehaviour) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipes for the FTP server";
        return false;
    }
    posix_spawn_file_actions_t actions;
    // The copies made by dup2 lose close-on-exec, so the child keeps just 0 and 1 of these pipes.
    // If it also held the write end of its own input, it would never see that input close.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string python = KX_FTP_TEST_PYTHON;
    const std::string script = KX_FTP_TEST_SERVER_SCRIPT;
    const std::string home = m_home.string();
    // The certificate lies beside the home folder, out of the server's reach.
    m_certificate = m_home.string() + "_ca.pem";
    const std::string tlsOption = "tls=" + m_certificate.string();
    const std::string traceOption = "trace=" + m_commands.string();
    // These pointers lead into the strings above, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> argv = {const_cast<char*>(python.c_str()), const_cast<char*>(script.c_str()),
                               const_cast<char*>(home.c_str()), const_cast<char*>(USER),
                               const_cast<char*>(PASSWORD)};
    if (withoutMachineListing) argv.push_back(const_cast<char*>("no-mlsd"));
    if (tls) argv.push_back(const_cast<char*>(tlsOption.c_str()));
    for (const std::string& option : misbehaviour) argv.push_back(const_cast<char*>(option.c_str()));
    argv.push_back(const_cast<char*>(traceOption.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, python.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the output's write end closed, a child that dies early shows up as
    // end of file, not as a wait until the deadline.
    close(in[0]);
    close(out[1]);
    m_stdin = in[1];
    if (spawned != 0) {
        m_pid = -1;
        close(out[0]);
        ADD_FAILURE() << "cannot start " << python;
        return false;
    }

    // The server prints "PORT <n>" once it listens.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // The line may come in pieces. Polling in steps of 100 ms lets the deadline be checked while
    // the server is silent.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[64];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (line.rfind("PORT ", 0) != 0) {
        ADD_FAILURE() << "the FTP server did not start: '" << line << "'";
        Stop();
        return false;
    }
    // For "PORT 2121\n" the rest is "2121\n"; stoi stops at the newline.
    m_port = std::stoi(line.substr(5));
    return true;
}

// May be called again, as the destructor does: both the descriptor and the pid are -1 afterwards,
// which makes each step do nothing.
void FtpTestServer::Stop() {
    if (m_stdin >= 0) {
        close(m_stdin);  // the server ends when its input closes
        m_stdin = -1;
    }
    AwaitOrKill(m_pid, 1000);
}

void AwaitOrKill(pid_t& pid, int patienceMs) {
    if (pid <= 0) return;
    for (int waited = 0; waited < patienceMs; waited += 20) {
        // WNOHANG asks without blocking; a patience of 1000 gives 50 tries, 20 ms apart. A
        // successful call also reaps the child, so the pid must not be used again.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // Reaps the killed child, which would otherwise stay behind as a zombie.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string TreeListing(const std::filesystem::path& root) {
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        entries.push_back(std::filesystem::relative(e.path(), root).string() + (e.is_directory() ? "/" : ""));
    }
    // Directory iteration has no fixed order; sorting lets tests compare the listing with a
    // literal such as "a/\na/b.txt\n".
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const auto& e : entries) out += e + "\n";
    return out;
}

std::string FtpTestServer::Read(const std::string& relativeUtf8) const { return ReadFileBytes(m_home / relativeUtf8); }

bool FtpTestServer::Exists(const std::string& relativeUtf8) const {
    return std::filesystem::exists(m_home / relativeUtf8);
}

std::string FtpTestServer::Listing() const { return TreeListing(m_home); }

// A missing trace reads as no commands, which is the state ForgetCommands leaves.
std::vector<std::string> FtpTestServer::Commands() const {
    std::vector<std::string> commands;
    std::ifstream trace(m_commands);
    for (std::string line; std::getline(trace, line);) commands.push_back(line);
    return commands;
}

void FtpTestServer::ForgetCommands() const {
    std::error_code ec;
    std::filesystem::remove(m_commands, ec);
}

FtpTestServer* FtpServerTest::server_ = nullptr;

void FtpServerTest::SetUpTestSuite() {
    server_ = new FtpTestServer();
    ASSERT_TRUE(server_->Start());
}

void FtpServerTest::TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
}

// Removes what the home folder contains but not the folder itself, which the running server still
// serves.
void FtpServerTest::SetUp() {
    ASSERT_NE(server_, nullptr);
    for (const auto& e : std::filesystem::directory_iterator(server_->Home())) {
        std::filesystem::remove_all(e.path());
    }
    server_->ForgetCommands();
}

FtpConnectOptions FtpServerTest::ServerOptions() {
    FtpConnectOptions options;
    options.port = server_->Port();
    options.connectTimeoutMs = 3000;
    options.responseTimeoutMs = 3000;
    options.stalledTransferSeconds = 5;
    // A new gate for each call, so the sites noted for one set of options don't mix with
    // another's.
    options.plainLogonGate = std::make_shared<AllowPlainLogon>();
    return options;
}

}  // namespace kx::testing
