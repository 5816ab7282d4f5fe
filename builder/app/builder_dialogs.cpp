/*
 * Runs the desktop's file dialogs and turns their answers into CP932 path text. A dialog opens in
 * the folder remembered for its kind, except that a save prefers the folder of the proposed path.
 * A cancel leaves the remembered folder alone; a confirmed choice updates it before the path is
 * returned.
 */
#include "builder_dialogs.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "gui/file_dialog_folder.h"
#include "builder_texts.h"
#include "gui/added_extension_check.h"
#include "path/path_codec.h"

namespace kx::sb {
namespace {

std::string PathOf(const wxString& path) { return PathText(std::filesystem::path(path.utf8_string())); }

}  // namespace

// The three memories are replaced by new ones, so this belongs before the first dialog.
void BuilderDialogs::KeepFoldersIn(Profile* profile) {
    m_packageFolder = LastFileFolder(profile, "Package");
    m_pageFolder = LastFileFolder(profile, "Pages");
    m_lomFolder = LastFileFolder(profile, "LOM");
}

std::vector<std::string> BuilderDialogs::ChooseHtmlFiles(wxWindow* parent) {
    wxFileDialog dialog(parent, Wx(u8"Kexomind Author 教材 HTML ファイルの取り込み(1/2) - [ファイル選択]"),
                        m_pageFolder.Folder(), "",
                        Wx(u8"Kexomind Author 教材 HTML ファイル (*.htm)|*.htm;*.html"),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    std::vector<std::string> paths;
    if (dialog.ShowModal() != wxID_OK) return paths;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    // The first path stands for the whole choice when the folder is remembered.
    if (!chosen.empty()) m_pageFolder.Keep(chosen[0]);
    for (const wxString& path : chosen) paths.push_back(PathOf(path));
    return paths;
}

std::optional<std::string> BuilderDialogs::ChooseOpenPackage(wxWindow* parent) {
    wxFileDialog dialog(parent, Wx(u8"開く"), m_packageFolder.Folder(), "", PackageWildcard(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    m_packageFolder.Keep(dialog.GetPath());
    return PathOf(dialog.GetPath());
}

std::optional<std::string> BuilderDialogs::ChooseSavePackage(wxWindow* parent, const std::string& proposed) {
    // Beside the package's file, or for a new package where the last package was chosen.
    const wxFileName proposedFile(ToWxText(proposed));
    // A bare name such as course.zip has no folder part and so counts as a new package.
    const wxString folder =
        proposedFile.GetPath().empty() ? m_packageFolder.Folder() : FileDialogFolder(proposedFile.GetPath());
    wxFileDialog dialog(parent, Wx(u8"名前を付けて保存"), folder,
                        proposedFile.GetFullName(), PackageWildcard(),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    m_packageFolder.Keep(dialog.GetPath());
    std::string path = PathOf(dialog.GetPath());
    if (path.ends_with(".zip") || path.ends_with(".ZIP")) return path;
    // The dialog's own overwrite prompt was about the name without the ending: for "lesson" the
    // file written is lesson.zip, which needs a question of its own. A refusal counts as a cancel.
    if (!MayReplaceWithAddedExtension(dialog.GetPath(), dialog.GetPath() + ".zip", parent)) return std::nullopt;
    return path + ".zip";
}

std::optional<std::string> BuilderDialogs::ChooseLomFile(wxWindow* parent) {
    // Without wxFD_FILE_MUST_EXIST the answer does not promise that the file exists.
    wxFileDialog dialog(parent, Wx(u8"LOM ファイルの選択"), m_lomFolder.Folder(), "",
                        Wx(u8"LOM ファイル (*.xml)|*.xml|すべてのファイル (*.*)|*"), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    m_lomFolder.Keep(dialog.GetPath());
    return PathOf(dialog.GetPath());
}

}  // namespace kx::sb
