// The requests of an FTP connection while a command waits for them in its window.
#pragma once

#include "publish/ftp_connection.h"
#include "publish/ftp_copy_progress.h"

namespace kx {

/// While it lives, each request of the connection runs beside the window the command waits in
/// (shown by the command), which repaints and takes the author's input meanwhile, and is woken
/// at once for each block the request hands over and at its end; tick, when given, is asked all
/// the while, and a false ends the request at once with the cancelled failure. This is the one
/// way a command waits beside a request: the tick only looks (it never waits itself). The
/// waiter and the tick the connection had before come back at its end.
class FtpRequestsInWindow {
public:
    FtpRequestsInWindow(CFtpConnection& connection, FtpCopyProgress& window, CFtpConnection::WaitTick tick);
    ~FtpRequestsInWindow();
    FtpRequestsInWindow(const FtpRequestsInWindow&) = delete;
    FtpRequestsInWindow& operator=(const FtpRequestsInWindow&) = delete;

private:
    CFtpConnection& m_connection;
    CFtpConnection::Waiter m_outerWaiter;
    CFtpConnection::Wake m_outerWake;
    CFtpConnection::WaitTick m_outerTick;
};

/// The tick that ends a request once the author pressed the window's cancel.
[[nodiscard]] CFtpConnection::WaitTick UntilCancelled(const FtpCopyProgress& window);

}  // namespace kx
