/*
 * Swaps a window's waiter, wake and tick into a connection for one scope, then restores the former
 * ones, so scopes can nest if the inner ends first.
 */
#include "publish/ftp_requests_in_window.h"

#include <functional>
#include <utility>

namespace kx {

FtpRequestsInWindow::FtpRequestsInWindow(CFtpConnection& connection, FtpCopyProgress& window,
                                         CFtpConnection::WaitTick tick)
    : m_connection(connection),
      m_outerWaiter(connection.GetWaiter()),
      m_outerWake(connection.GetWake()),
      m_outerTick(connection.GetWaitTick()) {
    // Both lambdas hold the window by reference, so it must outlive this object.
    m_connection.SetWaiter([&window](const std::function<bool()>& ready) { window.WaitUntil(ready); },
                           [&window] { window.Wake(); });
    m_connection.SetWaitTick(std::move(tick));
}

FtpRequestsInWindow::~FtpRequestsInWindow() {
    m_connection.SetWaitTick(std::move(m_outerTick));
    m_connection.SetWaiter(std::move(m_outerWaiter), std::move(m_outerWake));
}

CFtpConnection::WaitTick UntilCancelled(const FtpCopyProgress& window) {
    // True lets the request go on, hence the negation; the window must outlive the tick.
    return [&window] { return !window.IsCancelled(); };
}

}  // namespace kx
