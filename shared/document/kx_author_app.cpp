/*
 * Sets up the application state and implements its small utilities: finding the user's folders,
 * checking file names, passing messages to the host and keeping copied candidates. A folder set by
 * the shell wins; otherwise UserFolder tries the desktop's configuration, then the usual name,
 * then the home folder. Window work goes through the DocumentHost, so this code needs no window.
 */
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

/// The folder that $XDG_CONFIG_HOME/user-dirs.dirs names for name (XDG_DOCUMENTS_DIR), with
/// $HOME expanded; empty when the file does not name one.
std::filesystem::path UserDirFromUserDirs(const std::filesystem::path& home, std::string_view name) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path config =
        (configHome && *configHome) ? std::filesystem::path(configHome) : home / ".config";
    // A missing file leaves the stream failed, so the loop does not run and the result is empty,
    // which UserFolder takes as not named.
    std::ifstream in(config / "user-dirs.dirs");
    const std::string key = std::string(name) + "=\"";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key) || !line.ends_with('"')) continue;
        // Cuts out the text between the quotes: XDG_DOCUMENTS_DIR="$HOME/Docs" has 30 characters
        // and a key of 19, which leaves 10, "$HOME/Docs"; dropping the first 6 gives "Docs" under
        // home.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value == "$HOME") return home;
        if (value.starts_with("$HOME/")) return home / value.substr(6);
        return value;
    }
    return {};
}

/// The desktop's folder of the user's name (XDG_PICTURES_DIR): the one user-dirs.dirs names,
/// else ~/usual, else the home folder; in stored form, without a trailing separator. Only an
/// existing folder is given; none is made.
std::string UserFolder(std::string_view name, std::string_view usual) {
    const char* homeText = std::getenv("HOME");
    const std::filesystem::path home = (homeText && *homeText) ? homeText : "/";
    std::filesystem::path folder = UserDirFromUserDirs(home, name);
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        folder = home / usual;
        if (!std::filesystem::is_directory(folder, ec)) folder = home;
    }
    std::string out = PathText(folder);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

/// folder without its trailing separators.
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

// m_secrets refers to the object m_ownSecrets owns, so m_ownSecrets must stay declared before it
// in the class: members are initialised in declaration order.
CKXAuthorApp::CKXAuthorApp(Profile& profile, DocumentHost& host)
    : m_profile(profile),
      m_host(host),
      m_ownSecrets(std::make_unique<MemorySecretStore>()),
      m_secrets(*m_ownSecrets) {
    GuardConnectionSettings();
}

// m_ownSecrets stays null here; the caller's store is only referenced and must outlive this
// object.
CKXAuthorApp::CKXAuthorApp(Profile& profile, DocumentHost& host, SecretStore& secrets)
    : m_profile(profile), m_host(host), m_secrets(secrets) {
    GuardConnectionSettings();
}

CKXAuthorApp::~CKXAuthorApp() = default;

bool CKXAuthorApp::FileExists(std::string_view path) { return PathTextExists(path); }

std::int32_t CKXAuthorApp::GetCurrentTimeValue() {
    return static_cast<std::int32_t>(std::time(nullptr));
}

void CKXAuthorApp::GetMyDocumentsFolder(std::string& out) const {
    out = m_strMyDocuments.empty() ? UserFolder("XDG_DOCUMENTS_DIR", "Documents")
                                   : WithoutTrailingSeparator(m_strMyDocuments);
}

void CKXAuthorApp::GetMyPicturesFolder(std::string& out) const {
    out = m_strMyPictures.empty() ? UserFolder("XDG_PICTURES_DIR", "Pictures") : WithoutTrailingSeparator(m_strMyPictures);
}

// The kx:: qualifier selects the free function; without it the name would find this member, which
// would call itself without end.
std::string CKXAuthorApp::GetFolderPart(std::string_view path) { return kx::GetFolderPart(path); }

std::string CKXAuthorApp::GetFileName(std::string_view path, bool titleOnly) {
    return kx::GetFileName(path, titleOnly);
}

bool CKXAuthorApp::HasInvalidFileNameChars(std::string_view name) {
    constexpr std::string_view kInvalid = "\\/:*?<>|\"";
    for (std::size_t i = 0; i < name.size(); ++i) {
        // In CP932 the second byte of 表 is 0x5C, the code of a backslash, so lead and trail are
        // skipped together. A lead byte at the very end just ends the loop.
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
    // The host gets only the timer id and the delay, so the text and the beep flag are stored
    // before it starts.
    m_host.StartTimer(TIMER_STATUS_ALERT, static_cast<int>(delayMs));
}

std::string CKXAuthorApp::GetCopiedCandidate(int i) const {
    // Checked before the cast, which would turn a negative index into a huge one.
    if (i < 0 || i >= ANSWER_CANDIDATE_SLOTS) return {};
    return m_copiedCandidates[static_cast<std::size_t>(i)];
}

void CKXAuthorApp::SetCopiedCandidate(int i, std::string text) {
    if (i < 0 || i >= ANSWER_CANDIDATE_SLOTS) return;
    m_copiedCandidates[static_cast<std::size_t>(i)] = std::move(text);
}

void CKXAuthorApp::SetProgramFolder(std::string folder) {
    // An empty folder stays empty; adding the separator would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    m_strProgramFolder = std::move(folder);
}

}  // namespace kx
