// Test helpers of the save by FTP: FTP dialogs that answer from what the test gives them and
// record what they were shown, and a material with stored FTP settings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/kx_message_ids.h"
#include "publish/ftp_save.h"
#include "publish/ftp_test_progress.h"
#include "publish/message_headline_test_support.h"
#include "publish/publish_test_support.h"

namespace kx::testing {

/// The browse dialog answers with the queued targets (empty: cancel), the site dialog with
/// siteAnswer and the logon asked for another server with logonAnswer; all record what they
/// were shown.
class FakeFtpSaveDialogs final : public FtpSaveDialogs {
public:
    std::optional<FtpSaveTarget> BrowseFtpTarget(const FtpBrowseRequest& request) override {
        requests.push_back(request);
        if (targets.empty()) return std::nullopt;
        FtpSaveTarget target = targets.front();
        targets.pop_front();
        return target;
    }
    FtpCopyProgress& CopyProgress() override { return progress; }
    bool EditFtpSite(FtpSiteSettings& values) override {
        siteShown.push_back(values);
        if (!siteAnswer) return false;
        values = *siteAnswer;
        return true;
    }
    bool AskFtpLogon(FtpSiteSettings& values) override {
        logonShown.push_back(values);
        if (!logonAnswer) return false;
        values.user = logonAnswer->user;
        values.password = logonAnswer->password;
        return true;
    }

    PlainLogonAnswer AskPlainLogon(const std::string& site) override {
        plainLogonAsked.push_back(site);
        return plainLogonAnswer;
    }

    std::deque<FtpSaveTarget> targets;
    std::vector<FtpBrowseRequest> requests;
    RecordingProgress progress;
    /// The site dialog's answer: the values of OK, or nothing for Cancel.
    std::optional<FtpSiteSettings> siteAnswer;
    std::vector<FtpSiteSettings> siteShown;
    /// The logon asked for another server: the user and password of OK, or nothing for Cancel.
    std::optional<FtpSiteSettings> logonAnswer;
    std::vector<FtpSiteSettings> logonShown;
    /// The answer about a logon without TLS, and the sites asked about.
    PlainLogonAnswer plainLogonAnswer = PlainLogonAnswer::No;
    std::vector<std::string> plainLogonAsked;
};

/// A material that passes its checks, with FTP settings stored (site, user and password in the
/// secret store) and the FTP save command on fake dialogs.
struct FtpSaveMaterial : PublishMaterial {
    static constexpr const char* SITE = "ftp://127.0.0.1/";

    FakeFtpSaveDialogs ftpDialogs;
    CFtpSaveCommand command{doc, ftpDialogs};

    explicit FtpSaveMaterial(std::string_view user = "author", std::string_view password = "pw",
                             Profile* settings = nullptr)
        : PublishMaterial(settings) {
        app.WriteProfileStringValue("FTP Information", "Site", SITE);
        app.WriteProfileStringValue("FTP Information", "User", user);
        app.WriteProfileStringValue("FTP Information", "Password", password);
    }

    /// The browse dialog's next answer.
    void Target(std::string_view remoteUrl, std::string_view fileName) {
        ftpDialogs.targets.push_back(FtpSaveTarget{std::string(remoteUrl), std::string(fileName)});
    }

    /// Notes what the application's private temporary folder holds now (a probe placeholder
    /// is made there first, so that the folder exists).
    void NoteTempFolder() {
        std::string probe;
        EXPECT_TRUE(app.CreateTempHtmlFile(probe));
        m_tempFolder = NativePath(CKXAuthorApp::GetFolderPart(probe));
        m_tempEntries = TempEntries();
    }
    /// True when the temporary folder holds what it held when noted.
    [[nodiscard]] bool TempFolderAsNoted() const { return TempEntries() == m_tempEntries; }

    /// The command with SCORM off (the author goes on) and the browse dialog choosing
    /// "page.htm" in the folder /dir/ of the local server.
    void RunCommand() {
        Answer({AskAnswer::Yes});
        Target("ftp://127.0.0.1/dir/page.htm", "page.htm");
        command.OnSaveAsWebPageByFtp();
    }

    /// The command saving the material as page in the server's folder dir/; SCORM off, the
    /// author goes on.
    void SaveInDir(const std::string& page) {
        Answer({AskAnswer::Yes});
        Target("ftp://127.0.0.1/dir/" + page, page);
        command.OnSaveAsWebPageByFtp();
    }

    /// SaveInDir with one more figure, picture (a path text).
    void SaveWithFigure(const std::string& picture, const std::string& page) {
        AddImage(2, picture);
        SaveInDir(page);
    }

    /// The timer calls of the online indicator, in order: 'S' started, 'K' killed.
    [[nodiscard]] std::string OnlineTimer() const {
        std::string calls;
        for (const auto& call : host.calls) {
            if (call.timerId != TIMER_FTP_ONLINE) continue;
            if (call.kind == RecordingDocumentHost::CallKind::StartTimer) calls += 'S';
            if (call.kind == RecordingDocumentHost::CallKind::KillTimer) calls += 'K';
        }
        return calls;
    }

    /// The closing message box: its text and icon.
    [[nodiscard]] std::pair<std::string, MessageIcon> LastMessage() const {
        const auto shown = host.CallsOf(RecordingDocumentHost::CallKind::ShowMessage);
        if (shown.empty()) return {};
        return {shown.back().text, shown.back().icon};
    }

private:
    [[nodiscard]] std::vector<std::string> TempEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_tempFolder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path m_tempFolder;
    std::vector<std::string> m_tempEntries;
};

}  // namespace kx::testing
