/*
 * Chooses a file dialog's starting folder and remembers the last one used. Keep sets the member
 * before trying the profile, and Folder reads them in that order, so this run's choice wins over
 * the stored one.
 */
#include "gui/file_dialog_folder.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <filesystem>
#include <utility>

#include "path/path_codec.h"
#include "profile/profile.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr std::string_view FOLDERS = "Folders";

}  // namespace

wxString FileDialogFolder(const wxString& wanted) {
    if (!wanted.empty()) {
        if (wxFileName::DirExists(wanted)) return wanted;
        // For a missing "/a/new.txt" this gives "/a"; a bare "new.txt" gives an empty path and
        // falls through to the documents folder.
        const wxString folder = wxFileName(wanted).GetPath();
        if (!folder.empty() && wxFileName::DirExists(folder)) return folder;
    }
    return wxStandardPaths::Get().GetDocumentsDir();
}

wxString FileDialogName(const wxString& current) { return wxFileName(current).GetFullName(); }

LastFileFolder::LastFileFolder(Profile* profile, std::string kind) : m_profile(profile), m_kind(std::move(kind)) {}

wxString LastFileFolder::Folder(const wxString& fallback) const {
    wxString kept = m_folder;
    if (kept.empty() && m_profile != nullptr) {
        const std::string stored = m_profile->GetString(FOLDERS, m_kind, "");
        const std::filesystem::path native = NativePath(stored);
        kept = wxString::FromUTF8(reinterpret_cast<const char*>(native.u8string().c_str()));
    }
    // A kept folder that has vanished is passed over but not cleared, so it counts again if it
    // returns.
    if (!kept.empty() && wxFileName::DirExists(kept)) return kept;
    return FileDialogFolder(fallback);
}

void LastFileFolder::Keep(const wxString& chosen) {
    const wxString folder = wxFileName(chosen).GetPath();
    if (folder.empty()) return;
    m_folder = folder;
    if (m_profile == nullptr) return;
    const std::string utf8 = folder.utf8_string();
    // Returning here leaves any earlier stored folder in the profile for later runs.
    if (Cp932FromUtf8(utf8).lossy) return;
    m_profile->WriteString(FOLDERS, m_kind, PathText(std::filesystem::path(std::u8string(utf8.begin(), utf8.end()))));
}

}  // namespace kx
