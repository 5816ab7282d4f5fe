// Test helper: a relay of an FTP control connection that loses the reply to one command.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx::testing {

/// Relays the control connections of clients on a port of 127.0.0.1 to an FTP server's port
/// there, unencrypted (the data connections go to the server directly). The first time a client
/// sends a command beginning with lostReplyTo, the relay passes it on, waits until the server
/// has answered it, and closes both connections without passing that reply on: the server did
/// the command, the client never learns it. Every other connection passes whole. Stops with its
/// destructor; a relay that cannot listen fails the test.
class ControlRelay {
public:
    ControlRelay(int serverPort, std::string lostReplyTo);
    ~ControlRelay();
    ControlRelay(const ControlRelay&) = delete;
    ControlRelay& operator=(const ControlRelay&) = delete;

    [[nodiscard]] int Port() const { return m_port; }
    /// Whether a reply was lost.
    [[nodiscard]] bool Lost() const { return m_lost.load(); }

private:
    void Accept();
    void Relay(int client);

    int m_serverPort;
    std::string m_lostReplyTo;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_cutting{false};
    std::atomic<bool> m_lost{false};
    std::mutex m_mutex;
    std::vector<std::thread> m_relays;
    std::thread m_acceptor;
};

}  // namespace kx::testing
