/*
 * Forwards bytes both ways between each accepted client and a fresh connection to the server, one
 * thread per pair, while scanning the client's side for the chosen command. An accepting thread
 * started by the constructor spawns those threads. Atomic flags shared by all of them carry the
 * stop request and ensure that a single connection takes the cut.
 */
#include "publish/ftp_control_relay.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace kx::testing {
namespace {

/// How long each wait looks before it asks whether the relay stops.
constexpr int kLookMs = 50;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool SendAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        // A send may take part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer into
        // an error return instead of a SIGPIPE that would end the test process.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

ControlRelay::ControlRelay(int serverPort, std::string lostReplyTo)
    : m_serverPort(serverPort), m_lostReplyTo(std::move(lostReplyTo)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port, which getsockname then writes back into address for
    // Port().
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 8) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "the relay cannot listen";
        return;
    }
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { Accept(); });
}

ControlRelay::~ControlRelay() {
    // The order matters: once the acceptor is joined nothing adds to m_relays, so it can be walked
    // without the mutex, and the listening socket closes after its last user.
    m_stop = true;
    if (m_acceptor.joinable()) m_acceptor.join();
    for (std::thread& relay : m_relays) relay.join();
    if (m_listen >= 0) ::close(m_listen);
}

void ControlRelay::Accept() {
    while (!m_stop) {
        pollfd look{m_listen, POLLIN, 0};
        // A timeout or an error leads back to the check of m_stop.
        if (::poll(&look, 1, kLookMs) <= 0) continue;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(m_mutex);
        m_relays.emplace_back([this, client] { Relay(client); });
    }
}

void ControlRelay::Relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(m_serverPort);
    if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (server >= 0) ::close(server);
        ::close(client);
        return;
    }
    std::string line;        // the client's command being read
    bool withholding = false;  // the server's reply to the command is kept from the client
    char buffer[4096];
    while (!m_stop) {
        pollfd looks[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(looks, 2, kLookMs) <= 0) continue;
        // Hang-ups and errors count too: recv then gives 0 or less, which ends the loop.
        if (looks[0].revents != 0) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0 || !SendAll(server, buffer, static_cast<std::size_t>(got))) break;
            line.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end = line.find('\n'); end != std::string::npos; end = line.find('\n')) {
                // The exchange runs only on a match, so the first matching command claims the cut
                // and later ones pass. With "STOR" sought, "STOR a\r\nNOOP\r\n" matches, then
                // erasing 8 bytes leaves "NOOP\r\n"; an unfinished line waits for more bytes.
                if (line.starts_with(m_lostReplyTo) && !m_cutting.exchange(true)) withholding = true;
                line.erase(0, end + 1);
            }
        }
        if (looks[1].revents != 0) {
            const ssize_t got = ::recv(server, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            if (withholding) {
                // The server answered: the command is done, and the client never hears of it.
                m_lost = true;
                break;
            }
            if (!SendAll(client, buffer, static_cast<std::size_t>(got))) break;
        }
    }
    ::close(server);
    ::close(client);
}

}  // namespace kx::testing
