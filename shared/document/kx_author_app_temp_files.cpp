// The application's support-file check at start-up, its temporary files and its exit steps.
#include "document/kx_author_app.h"

#include <filesystem>
#include <system_error>

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace fs = std::filesystem;
namespace {

/// One support file and whether its line takes two blanks before its mark.
struct SupportFile {
    // Refers to a name constant instead of copying it, so the constant must outlive the table.
    const std::string& name;
    bool wideMark;
};

// Errors are dropped on purpose: a file that is already gone or cannot be removed neither throws
// nor keeps the later ones from being deleted.
void DeleteFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::error_code ignored;
        fs::remove(NativePath(path), ignored);
    }
}

}  // namespace

// Looks at all sixteen files even after a miss, so that one message shows the state of each.
// Nothing is shown when all are present.
bool CKXAuthorApp::CheckSupportFiles() {
    const SupportFile files[] = {
        {PAGE_TEMPLATES[0], false},    {PAGE_TEMPLATES[1], false},    {RUNTIME_ASP_PAGES[0], true},
        {RUNTIME_ASP_PAGES[1], true},  {SOUND_ICON_FILE, false},      {CORRECT_MARK_IMAGE, false},
        {WRONG_MARK_IMAGE, false},     {SPACER_IMAGE, false},         {SUPPORT_IMAGES[0], false},
        {SUPPORT_IMAGES[1], false},    {SUPPORT_IMAGES[2], false},    {SUPPORT_IMAGES[3], false},
        {SUPPORT_IMAGES[4], false},    {SUPPORT_IMAGES[5], false},    {SUPPORT_IMAGES[6], false},
        {SUPPORT_IMAGES[7], false},
    };
    std::string lines;
    bool allPresent = true;
    for (const SupportFile& file : files) {
        // The name is appended as it is, so m_strProgramFolder must end with a separator.
        const bool present = FileExists(m_strProgramFolder + file.name);
        allPresent = allPresent && present;
        lines += file.name + (file.wideMark ? "  " : " ") + (present ? "...OK..." : "...NG...") + "\n";
    }
    if (allPresent) return true;
    m_host.ShowMessage(m_strProgramFolder + "\n" + Cp932Literal(u8"このフォルダに以下のファイルが必要です。") +
                           "\n\n" + lines,
                       MessageIcon::Information);
    return false;
}

// The unique .tmp file reserves a name, and the page gets the same name with .htm. Only the
// placeholder exists on return; the caller writes the page. On failure out and m_tempFiles stay
// unchanged.
bool CKXAuthorApp::CreateTempHtmlFile(std::string& out) {
    const fs::path placeholder =
        PrivateTempFolder::CreateUniqueFile(m_tempFolder.Folder(), TEMP_FILE_PREFIX, ".tmp");
    if (placeholder.empty()) return false;
    const std::string placeholderText = PathText(placeholder);
    out = ChangeExtension(placeholderText, ".htm");
    m_tempFiles.push_back(placeholderText);
    // Pushed after the placeholder because ReplaceLastTempFile swaps the last entry, which has to
    // be the page.
    m_tempFiles.push_back(out);
    return true;
}

// The path that is replaced is no longer deleted by name at exit; the new one is.
void CKXAuthorApp::ReplaceLastTempFile(std::string path) {
    if (m_tempFiles.empty()) {
        m_tempFiles.push_back(std::move(path));
    } else {
        m_tempFiles.back() = std::move(path);
    }
}

bool CKXAuthorApp::MakeImageFilePath(std::string& out) {
    std::string folder;
    GetImageFolder(folder);
    std::error_code ec;
    // With an error code this does not throw. A folder that could not be made shows as an empty
    // path from the next call.
    fs::create_directories(NativePath(folder), ec);  // the first picture makes the folder
    const fs::path picture = PrivateTempFolder::CreateUniqueFile(NativePath(folder), TEMP_FILE_PREFIX, ".jpg");
    if (picture.empty()) return false;
    out = PathText(picture);
    m_tempImageFiles.push_back(out);
    return true;
}

bool CKXAuthorApp::CreateTempScanFile(std::string& out) {
    const fs::path scan = PrivateTempFolder::CreateUniqueFile(m_tempFolder.Folder(), TEMP_FILE_PREFIX, ".bmp");
    if (scan.empty()) return false;
    out = PathText(scan);
    // Remembered apart from m_tempFiles so that DeleteScanFile can remove the scan before exit.
    m_strScanFile = out;
    return true;
}

void CKXAuthorApp::DeleteScanFile() {
    if (m_strScanFile.empty()) return;
    std::error_code ignored;
    fs::remove(NativePath(m_strScanFile), ignored);
    // Clearing the path makes a second call do nothing.
    m_strScanFile.clear();
}

// Pictures need their own pass because they lie in the image folder, which removing m_tempFolder
// does not touch. Clearing the lists leaves a repeated call no paths to delete.
void CKXAuthorApp::ExitInstance() {
    if (m_bCustomColorsLoaded) SaveCustomColors(m_customColors);
    DeleteFiles(m_tempFiles);
    DeleteFiles(m_tempImageFiles);
    m_tempFiles.clear();
    m_tempImageFiles.clear();
    m_tempFolder.Remove();
    m_errorReport.clear();
    m_findReport.clear();
    m_controlList.clear();
    SaveStdProfileSettings();
}

}  // namespace kx
