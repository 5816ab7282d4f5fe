// What the save by FTP asks of the program's windows: the FTP browse dialog, the copy progress
// window of the upload and the FTP site dialog.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "publish/ftp_copy_progress.h"
#include "publish/ftp_plain_logon.h"

namespace kx {

/// What the FTP browse dialog opens with. Texts are CP932; the password is the stored one
/// and is never shown.
struct FtpBrowseRequest {
    std::string site;  ///< the stored site address the dialog connects to
    std::string user;  ///< empty: an anonymous logon
    std::string password;
    std::string title;  ///< the dialog's caption
    std::string filter;  ///< "name|pattern|..." pairs, each ending with '|'
    std::string defaultExtension;
    std::string fileName;  ///< the proposed page name
    bool requireTls = false;  ///< the stored setting: only an encrypted (TLS) connection
    std::string caFile;       ///< the stored CA certificates to trust (empty: the system's)
    /// Asked before the logon goes out unencrypted to a server that refuses TLS.
    std::shared_ptr<FtpPlainLogonGate> plainLogonGate;
};

/// The author's choice in the browse dialog: the complete ftp:// address of the page (its folder
/// part is the upload folder) and the page name.
struct FtpSaveTarget {
    std::string remoteUrl;
    std::string fileName;
};

/// The values of the FTP site dialog (CP932).
struct FtpSiteSettings {
    std::string site;
    std::string user;  ///< empty: an anonymous logon
    std::string password;
    /// False when the stored password could not be read: the dialog says it is unknown, and it
    /// stays false after OK unless the author typed a password (the stored one then stays).
    bool passwordKnown = true;
    bool requireTls = false;  ///< connect only over TLS (explicit FTPS)
    std::string caFile{};     ///< PEM certificates of a private authority to trust (empty: none)
};

/// The author's answer when a server refuses TLS: no logon, a logon without TLS this time, or
/// from then on for that site.
enum class PlainLogonAnswer { No, ThisTime, Always };

/// The FTP dialogs of the save, implemented on wx windows by the program and by a recording
/// fake in tests.
class FtpSaveDialogs {
public:
    virtual ~FtpSaveDialogs() = default;
    /// The FTP browse dialog, run modally; nothing when the author cancelled or the dialog could
    /// not connect (it has shown why).
    virtual std::optional<FtpSaveTarget> BrowseFtpTarget(const FtpBrowseRequest& request) = 0;
    /// The copy progress window of the upload.
    virtual FtpCopyProgress& CopyProgress() = 0;
    /// The FTP site dialog, run modally on the given values; true on OK with the author's values
    /// in them, false (values untouched) otherwise.
    virtual bool EditFtpSite(FtpSiteSettings& values) = 0;
    /// The FTP site dialog asking for the logon to the server of values.site, which the author
    /// cannot change there; true on OK with the author's user (empty: anonymous) and password in
    /// values, false (values untouched) otherwise. Nothing of it is stored.
    virtual bool AskFtpLogon(FtpSiteSettings& values) = 0;
    /// The question before a logon goes unencrypted to site ("host:port"), whose server (or
    /// anything on the way to it) refused TLS.
    virtual PlainLogonAnswer AskPlainLogon(const std::string& site) = 0;
};

}  // namespace kx
