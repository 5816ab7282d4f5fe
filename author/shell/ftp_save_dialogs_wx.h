// The FTP dialogs of the save by FTP on wx windows.
#pragma once

#include "publish/ftp_connection.h"
#include "publish/ftp_save_dialogs.h"
#include "shell/ftp_copy_progress_wx.h"

namespace kx {

/// The browse dialog, the copy progress window and the site dialog of the save by FTP as the
/// program's windows. Texts cross into the windows as UTF-8 and come back as CP932.
class WxFtpSaveDialogs : public FtpSaveDialogs {
public:
    std::optional<FtpSaveTarget> BrowseFtpTarget(const FtpBrowseRequest& request) override;
    FtpCopyProgress& CopyProgress() override { return m_progress; }
    bool EditFtpSite(FtpSiteSettings& values) override;
    bool AskFtpLogon(FtpSiteSettings& values) override;
    /// A warning box: Yes this time, No from then on for the site, Cancel (the default) no.
    PlainLogonAnswer AskPlainLogon(const std::string& site) override;

    /// How the browse dialog and the upload reach the server.
    void SetConnectOptions(const FtpConnectOptions& options) { m_options = options; }
    [[nodiscard]] const FtpConnectOptions& ConnectOptions() const { return m_options; }
    /// The copy progress window of the running upload, if any.
    [[nodiscard]] const WxFtpCopyProgress& Progress() const { return m_progress; }

private:
    FtpConnectOptions m_options;
    WxFtpCopyProgress m_progress;
};

}  // namespace kx
