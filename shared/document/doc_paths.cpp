// File paths between their in-memory form (absolute path texts) and their stored form in the
// document file (relative to the document's folder, '\' separators), and the copies made for
// database materials.
#include "document/kx_author_doc.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/doc_messages.h"
#include "document/file_bytes.h"
#include "document/file_copy.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The path text with native separators ('/').
std::string NativeForm(std::string_view pathText) { return PathText(NativePath(pathText)); }

OverwriteQuestion QuestionAbout(std::string_view source, const FolderFileFacts& target) {
    const FolderFileFacts from = LocalFileFacts(source);
    return {.sourcePath = from.path,
            .targetPath = target.path,
            .sourceSize = from.size,
            .targetSize = target.size,
            .sourceTime = from.time,
            .targetTime = target.time,
            .targetLink = target.link,
            .otherPages = {},
            .alternative = {},
            .folderPages = {},
            .largePages = {},
            .ownPage = {}};
}

bool IsSameFile(std::string_view source, std::string_view target) {
    if (NativeForm(source) == NativeForm(target)) return true;
    std::error_code ec;
    return fs::equivalent(NativePath(source), NativePath(target), ec);
}

}  // namespace

std::string CKXAuthorDoc::ToAbsolutePath(std::string_view documentPath,
                                         std::string_view storedPath) {
    if (storedPath.size() < 2 || storedPath[1] == ':' || IsAbsolutePathText(storedPath)) {
        return std::string(storedPath);
    }
    const std::string folder = GetFolderPart(documentPath);
    if (folder.empty()) return std::string(storedPath);
    const std::string joined = folder + std::string(storedPath);
    if (!CKXAuthorApp::FileExists(joined)) return std::string(storedPath);
    return NativeForm(joined);
}

std::string CKXAuthorDoc::ToDocumentRelativePath(std::string_view documentPath,
                                                 std::string_view path, bool forDatabase) {
    if (path.empty()) return {};
    if (!forDatabase) {
        const std::string documentFolder = NativeForm(GetFolderPart(documentPath));
        const std::string folder = NativeForm(GetFolderPart(path));
        if (documentFolder.empty() || !folder.starts_with(documentFolder)) {
            return std::string(path);
        }
        return ToStoredSeparators(folder.substr(documentFolder.size()) + GetFileName(path, false));
    }

    // The copy is named by the save's names (a bare file name), so it can only land inside the
    // database folder, and two files of one name do not land on one copy.
    const std::string name = m_outputNames.NameFor(path);
    std::string databaseFolder;
    m_pApp->GetDBPath(databaseFolder);
    m_strDbCopyPath.clear();
    if (name.empty() || name == "." || name == "..") return {};  // names no file
    if (databaseFolder.empty()) return name;  // no database folder to copy into
    databaseFolder = WithFinalSeparator(databaseFolder);
    const std::string target = NativeForm(databaseFolder + name);
    if (m_outputNames.FirstPlacement(path)) m_nOverwriteMode = CopyFileAskOverwrite(path, target);
    m_strDbCopyPath = target;
    return name;
}

int CKXAuthorDoc::CopyFileAskOverwrite(std::string_view source, std::string_view target, bool* failed,
                                       bool newName) {
    if (failed != nullptr) *failed = false;
    if (IsSameFile(source, target)) return m_nOverwriteMode;
    // A save into a local folder writes the copy under a name of its own: it takes its name
    // with the page's other files, once all are there.
    CKXAuthorApp::FileCopier copier;
    if (m_pStagedOutput != nullptr && m_bOutFtp == 0 && m_pStagedOutput->Holds(target)) {
        copier = [staged = m_pStagedOutput, &target](const fs::path& from, const fs::path&, bool replace) {
            return staged->Copy(from, target, replace);
        };
    }
    // A copy that fails is reported by CopyFileConfirm, naming the file.
    const auto copy = [&] {
        if (!m_pApp->CopyFileConfirm(source, target, false, copier) && failed != nullptr) *failed = true;
    };
    if (!PathTextIsRegularFile(source)) {
        m_pApp->Host().ShowMessage(MSG_OUTPUT_FILE_MISSING_START + std::string(source) +
                                       MSG_OUTPUT_FILE_MISSING_END,
                                   MessageIcon::Exclamation);
        if (failed != nullptr) *failed = true;
        return m_nOverwriteMode;
    }
    // A free name is taken by creating it: a file another program made under that name
    // meanwhile (before the copy or during it) stays, and the copy fails, told. (A folder of
    // the name, never listed as a file, fails the copy below.) A placeholder that a save ended
    // before its rename left is no file: its name is free.
    if (!CKXAuthorApp::FileExists(target) || (newName && PathTextIsRegularFile(target)) ||
        IsLeftOverPlaceholder(NativePath(target))) {
        if (copier) {
            // A save into a local folder tells a name it lost itself, once, with what it leaves
            // (CStagedOutput::LostName); any other failure is told here.
            const int error = copier(NativePath(source), NativePath(target), false);
            if (error != 0 && m_pStagedOutput->LostName() != CKXAuthorApp::GetFileName(target, false)) {
                m_pApp->TellCopyFailed(source, target, true, error);
            }
            if (error != 0 && failed != nullptr) *failed = true;
        } else if (!m_pApp->CopyFileConfirm(source, target, true, copier) && failed != nullptr) {
            *failed = true;
        }
        return m_nOverwriteMode;
    }
    // A file that holds these very bytes already (a material published again unchanged) is
    // left as it is: there is nothing to replace, and nothing to ask.
    if (SameFileBytes(NativePath(source), NativePath(target))) return m_nOverwriteMode;
    // A batch asks nothing before it replaces a file of the material's, but a link put in place
    // of one is asked about as a single save asks (where it leads, and that the copy replaces the
    // link, never writing through it), each one.
    const FolderFileFacts facts = LocalNameFacts(target);
    const bool batchMeetsALink = m_nRunMode == 2 && !facts.link.empty();
    if (!batchMeetsALink && (m_nRunMode == 2 || m_nOverwriteMode == 2)) {
        copy();
        return 2;
    }
    if (std::ranges::find(m_agreedReplacements, NativeForm(target)) != m_agreedReplacements.end()) {
        copy();  // asked about already, naming the other page that uses it
        return m_nOverwriteMode;
    }
    if (m_nOverwriteMode == 0) return 0;

    switch (m_pApp->Host().AskOverwrite(QuestionAbout(source, facts))) {
        case OverwriteAnswer::Yes:
            copy();
            return 1;
        case OverwriteAnswer::YesToAll:
            copy();
            return 2;
        case OverwriteAnswer::NoToAll:
            return 0;
        case OverwriteAnswer::No:
            break;
    }
    return 1;
}

bool CKXAuthorDoc::AskReplaceOtherPagesFile(const ContestedName& contested) {
    // A standing "すべて上書き" was given for this material's own files: each file another
    // page uses is asked about on its own.
    if (m_nRunMode == 2 || (m_bOutFtp != 0 && !m_bAskAboutUploadFolder) || m_nOverwriteMode == 0) return false;
    // A save the author cancelled while the folder was read asks nothing more.
    if (m_outputNames.OtherPages().ReadingCancelled()) return false;
    // The file as its folder shows it: beside the page, or on the server.
    FolderFileFacts target = m_outputNames.OtherPages().Facts(contested.name);
    if (target.path.empty()) target = LocalNameFacts(GetFolderPart(m_strOutputPath) + contested.name);
    OverwriteQuestion question = QuestionAbout(contested.source, target);
    question.otherPages = contested.pages.naming;
    question.alternative = contested.alternative;
    question.folderPages = contested.pages.unread;
    question.largePages = contested.pages.tooLarge;
    if (contested.ownEarlier) question.ownPage = m_outputNames.OtherPages().OwnPage();
    switch (m_pApp->Host().AskOverwrite(question)) {
        case OverwriteAnswer::Yes:
            break;
        case OverwriteAnswer::YesToAll:
            m_nOverwriteMode = 2;
            break;
        case OverwriteAnswer::NoToAll:
            m_nOverwriteMode = 0;
            return false;
        case OverwriteAnswer::No:
            return false;
    }
    m_agreedReplacements.push_back(NativeForm(target.path));
    return true;
}

}  // namespace kx
