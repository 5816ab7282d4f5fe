#include "document/kx_author_app.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "secret/memory_secret_store.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The folder that $XDG_CONFIG_HOME/user-dirs.dirs names for XDG_DOCUMENTS_DIR, with $HOME
/// expanded; empty when the file does not name one.
std::filesystem::path DocumentsDirFromUserDirs(const std::filesystem::path& home) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config =
        (configHome && *configHome) ? std::filesystem::path(configHome) : home / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (value == "$HOME") return home;
        if (value.starts_with("$HOME/")) return home / value.substr(6);
        return value;
    }
    return {};
}

}  // namespace

CKXAuthorApp::CKXAuthorApp(Profile& profile, DocumentHost& host)
    : m_profile(profile),
      m_host(host),
      m_ownSecrets(std::make_unique<MemorySecretStore>()),
      m_secrets(*m_ownSecrets) {}

CKXAuthorApp::CKXAuthorApp(Profile& profile, DocumentHost& host, SecretStore& secrets)
    : m_profile(profile), m_host(host), m_secrets(secrets) {}

CKXAuthorApp::~CKXAuthorApp() = default;

bool CKXAuthorApp::FileExists(std::string_view path) { return PathTextExists(path); }

std::int32_t CKXAuthorApp::GetCurrentTimeValue() {
    return static_cast<std::int32_t>(std::time(nullptr));
}

void CKXAuthorApp::GetMyDocumentsFolder(std::string& out) const {
    if (!m_strMyDocuments.empty()) {
        out = m_strMyDocuments;
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        return;
    }
    const char* homeText = std::getenv("HOME");
    const std::filesystem::path home = (homeText && *homeText) ? homeText : "/";
    std::filesystem::path folder = DocumentsDirFromUserDirs(home);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        folder = home / "Documents";
        if (!std::filesystem::is_directory(folder, ec)) folder = home;
    }
    out = PathText(folder);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
}

std::string CKXAuthorApp::GetFolderPart(std::string_view path) { return kx::GetFolderPart(path); }

std::string CKXAuthorApp::GetFileName(std::string_view path, bool titleOnly) {
    return kx::GetFileName(path, titleOnly);
}

bool CKXAuthorApp::HasInvalidFileNameChars(std::string_view name) {
    constexpr std::string_view kInvalid = "\\/:*?<>|\"";
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(name[i]))) {
            ++i;  // a trail byte may look like a backslash
        } else if (kInvalid.find(name[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

void CKXAuthorApp::MessageBoxText(std::string_view text) const {
    m_host.ShowMessage(text, MessageIcon::Information);
}

void CKXAuthorApp::ResetStatusText(bool idle) const { m_host.ResetStatusText(idle); }

void CKXAuthorApp::ShowStatusAlert(std::string_view text, bool bBeep, unsigned delayMs) {
    m_strAlertText = text;
    m_bAlertBeep = bBeep ? 1 : 0;
    m_host.StartTimer(TIMER_STATUS_ALERT, static_cast<int>(delayMs));
}

std::string CKXAuthorApp::GetCopiedCandidate(int i) const {
    if (i < 0 || i >= ANSWER_CANDIDATE_SLOTS) return {};
    return m_copiedCandidates[static_cast<std::size_t>(i)];
}

void CKXAuthorApp::SetCopiedCandidate(int i, std::string text) {
    if (i < 0 || i >= ANSWER_CANDIDATE_SLOTS) return;
    m_copiedCandidates[static_cast<std::size_t>(i)] = std::move(text);
}

void CKXAuthorApp::SetProgramFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    m_strProgramFolder = std::move(folder);
}

}  // namespace kx
