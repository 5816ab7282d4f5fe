// A stand-in PostgreSQL server for the tests of encryption: it listens on 127.0.0.2 (a loopback
// address not written as this computer), declines encryption and asks for the password in the
// clear, and keeps every byte it received, so that a test sees what a client would have sent
// over a plain network.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace kx::db_test {

class PlainPostgresServer {
public:
    PlainPostgresServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &address.sin_addr);
        socklen_t size = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener, 4) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~PlainPostgresServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) ::close(m_listener);
    }
    PlainPostgresServer(const PlainPostgresServer&) = delete;
    PlainPostgresServer& operator=(const PlainPostgresServer&) = delete;

    [[nodiscard]] bool Listening() const { return m_port != 0; }
    [[nodiscard]] std::string Address() const { return "127.0.0.2"; }
    [[nodiscard]] std::string Port() const { return std::to_string(m_port); }
    /// Every byte received so far, over all connections.
    [[nodiscard]] std::string Received() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

private:
    /// Reads what arrives until the client stops sending for a moment or closes; false when
    /// nothing came.
    bool ReadSome(int connection) {
        bool any = false;
        pollfd ready{.fd = connection, .events = POLLIN, .revents = 0};
        while (::poll(&ready, 1, 500) > 0) {
            char buffer[4096];
            const ssize_t count = ::read(connection, buffer, sizeof buffer);
            if (count <= 0) break;
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_received.append(buffer, static_cast<std::size_t>(count));
            any = true;
        }
        return any;
    }

    void Serve() {
        while (!m_stop) {
            pollfd waiting{.fd = m_listener, .events = POLLIN, .revents = 0};
            if (::poll(&waiting, 1, 100) <= 0) continue;
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0) continue;
            // The encryption request: declined. Then the login: the password in the clear.
            static const char kNoEncryption = 'N';
            static const char kCleartextPassword[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
            if (ReadSome(connection) && ::write(connection, &kNoEncryption, 1) == 1 && ReadSome(connection) &&
                ::write(connection, kCleartextPassword, sizeof kCleartextPassword) == sizeof kCleartextPassword) {
                ReadSome(connection);
            }
            ::close(connection);
        }
    }

    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::string m_received;
    std::thread m_thread;
};

}  // namespace kx::db_test
