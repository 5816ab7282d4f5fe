#include "document/kx_author_app.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr int kLargestContentId = 32767;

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

bool CKXAuthorApp::FileExists(std::string_view path) { return PathTextExists(path); }

int CKXAuthorApp::GetNextContentId() {
    const int id = m_profile.GetIntWritingDefault("Content ID", "Sequential", 1);
    const int next = id >= kLargestContentId ? 1 : id + 1;
    m_profile.WriteInt("Content ID", "Sequential", next);
    return id;
}

std::string CKXAuthorApp::FormatNextContentId() {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", GetNextContentId());
    return text;
}

std::int32_t CKXAuthorApp::GetCurrentTimeValue() {
    return static_cast<std::int32_t>(std::time(nullptr));
}

int CKXAuthorApp::GetDefaultInitialPoint() {
    return m_profile.GetIntWritingDefault("Default Item", "Initial Point", 0);
}

int CKXAuthorApp::GetDefaultInitialCount() {
    return m_profile.GetIntWritingDefault("Default Item", "Initial Count", 3);
}

void CKXAuthorApp::GetDBPath(std::string& out) const { out = m_profile.GetString("DB", "Path", ""); }

void CKXAuthorApp::GetMyDocumentsFolder(std::string& out) {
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

}  // namespace kx
