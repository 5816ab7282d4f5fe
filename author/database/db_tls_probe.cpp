/*
 * Drives libpq's non-blocking connect step by step to learn where an attempt breaks off. The loop
 * in RefusedAtEncryption waits for the socket, lets PQconnectPoll advance, and judges the outcome
 * by the connection status on either side of that call. One deadline spans all the waits.
 */
#include "database/db_tls_probe.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include <libpq-fe.h>

namespace kx {
namespace {

constexpr std::chrono::seconds kProbeTimeout{10};

struct ConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};

/// Waits until the connection's socket is ready for what poll asks; false on the deadline or
/// an error.
bool WaitForSocket(PGconn* connection, PostgresPollingStatusType poll,
                   std::chrono::steady_clock::time_point deadline) {
    // Asked anew for each wait, since libpq may change the socket between two PQconnectPoll calls.
    pollfd socket{.fd = PQsocket(connection), .events = static_cast<short>(poll == PGRES_POLLING_READING ? POLLIN : POLLOUT),
                  .revents = 0};
    if (socket.fd < 0) return false;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const int ready = ::poll(&socket, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready == 0) return false;
        // A signal only interrupts the wait; the next pass polls for the time still left, so the
        // deadline does not move.
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool RefusedAtEncryption(const std::string& connectText) {
    const std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectStart(connectText.c_str()));
    if (!connection || PQstatus(connection.get()) == CONNECTION_BAD) return false;
    const auto deadline = std::chrono::steady_clock::now() + kProbeTimeout;
    // libpq wants the first wait to be for writing, before any PQconnectPoll.
    PostgresPollingStatusType poll = PGRES_POLLING_WRITING;
    bool encrypting = false;
    while (true) {
        if (!WaitForSocket(connection.get(), poll, deadline)) return false;
        // Read before the poll, because a failed poll leaves CONNECTION_BAD and the step it failed
        // in could no longer be told.
        const ConnStatusType before = PQstatus(connection.get());
        if (before == CONNECTION_SSL_STARTUP) encrypting = true;
        poll = PQconnectPoll(connection.get());
        if (poll == PGRES_POLLING_FAILED) return before == CONNECTION_SSL_STARTUP;
        if (poll == PGRES_POLLING_OK) return false;
        // Past the encryption step: what follows is the login, which this question does not need.
        if (encrypting && PQstatus(connection.get()) != CONNECTION_SSL_STARTUP) return false;
    }
}

}  // namespace kx
