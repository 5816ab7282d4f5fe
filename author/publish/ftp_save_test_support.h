// Test helpers of the save by FTP: FTP dialogs that answer from a queue and record what they
// were shown, a copy progress window that can cancel, and a material with stored FTP settings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/kx_message_ids.h"
#include "publish/ftp_save.h"
#include "publish/publish_test_support.h"

namespace kx::testing {

/// Records the upload's calls; cancels once the bar has passed cancelAt bytes (when set).
class RecordingCopyProgress final : public FtpCopyProgress {
public:
    void Create() override { ++created; }
    void SetRange(std::uint64_t) override {}
    void SetPos(std::uint64_t pos) override { lastPos = pos; }
    void SetStatusText(std::string_view) override {}
    void PumpMessages(unsigned) override {}
    [[nodiscard]] bool IsCancelled() const override { return cancelAt > 0 && lastPos >= cancelAt; }
    void Destroy() override { ++destroyed; }

    int created = 0;
    int destroyed = 0;
    std::uint64_t lastPos = 0;
    std::uint64_t cancelAt = 0;
};

/// The browse dialog answers with the queued targets (empty: cancel) and records its requests.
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

    std::deque<FtpSaveTarget> targets;
    std::vector<FtpBrowseRequest> requests;
    RecordingCopyProgress progress;
};

/// A material that passes its checks, with FTP settings stored (site, user and password in the
/// secret store) and the FTP save command on fake dialogs.
struct FtpSaveMaterial : PublishMaterial {
    static constexpr const char* SITE = "ftp://127.0.0.1/";

    FakeFtpSaveDialogs ftpDialogs;
    CFtpSaveCommand command{doc, ftpDialogs};

    explicit FtpSaveMaterial(std::string_view user = "author", std::string_view password = "pw") {
        app.WriteProfileStringValue("FTP Information", "Site", SITE);
        app.WriteProfileStringValue("FTP Information", "User", user);
        app.WriteProfileStringValue("FTP Information", "Password", password);
    }

    /// The browse dialog's next answer.
    void Target(std::string_view remoteUrl, std::string_view fileName) {
        ftpDialogs.targets.push_back(FtpSaveTarget{std::string(remoteUrl), std::string(fileName)});
    }

    /// The application's private temporary folder, with a probe placeholder made there now.
    std::filesystem::path TempFolder() {
        std::string probe;
        EXPECT_TRUE(app.CreateTempHtmlFile(probe));
        return NativePath(CKXAuthorApp::GetFolderPart(probe));
    }
    /// The names in a folder, sorted (native).
    static std::vector<std::string> Entries(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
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
};

}  // namespace kx::testing
