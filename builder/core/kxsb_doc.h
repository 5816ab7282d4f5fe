// The package builder's document: a SCORM content package kept unpacked in the work folder,
// opened from and saved to a ZIP package interchange file, and built by the import of pages
// exported by the authoring program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "structure/imported_page.h"
#include "manifest_library.h"
#include "manifest_loader.h"

namespace kx {

class CKXSBuilderApp;
class CKXSLomIOApp;
class ImportSources;

/// The single document of the builder. It never holds the package in memory: the work folder
/// does. Every failure is shown through the application's host where it happens; the operations
/// then answer FALSE (0) and leave the document as their description says.
class CKXSBuilderDoc {
public:
    /// A document on the reader's core linked in.
    CKXSBuilderDoc(CKXSBuilderApp& app, CKXSLomIOApp& library);
    /// A document on the given reader (the program's libKXSLomIO.so).
    CKXSBuilderDoc(CKXSBuilderApp& app, ManifestLibrary& library);
    virtual ~CKXSBuilderDoc() = default;

    // ---- State ------------------------------------------------------------------------------
    [[nodiscard]] bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    /// The package file the document was opened from or saved to ("" while untitled).
    [[nodiscard]] const std::string& GetPathName() const { return m_strPathName; }

    /// Empties the manifest path and the page records and clears the application's imported
    /// flag (the LOM path stays).
    void ResetContents();

    // ---- Lifecycle (the steps the class library's document runs) ---------------------------
    /// New document: ResetContents, then adopts the application's pending manifest (and is
    /// modified when there is one). TRUE.
    int OnNewDocument();
    /// The File New command: SaveModified, then OnNewDocument. FALSE when the user cancelled.
    int NewDocumentCommand();
    /// Opens the package at path: the save-changes question first (FALSE with nothing changed
    /// when the user cancels it or the save fails); then the package, as it is after the answer
    /// (a Yes may have saved over it), is unpacked into a folder of its own (LoadPackage), which
    /// takes the work folder's place; only then is the current package closed (the views
    /// cleared, the document reset). A package that cannot be read is refused with its message:
    /// the open package stays as it was (modified still when the answer was No). FALSE then.
    int OnOpenDocument(std::string_view path);
    /// Unpacks the package at path into folder with its messages, each naming the file: false
    /// when the ZIP cannot be read or holds an unsafe entry name (with the reason), does not fit
    /// on the disk, or has no "imsmanifest.xml" at its top.
    bool LoadPackage(std::string_view path, const std::string& folder);
    /// Packs the work folder into the package at path. FALSE after a message when there is no
    /// temporary folder or the archiver failed (the document stays modified, an existing package
    /// file stays as it was).
    int OnSaveDocument(std::string_view path);
    /// The save-changes question of a modified document (Yes saves, under the package path or
    /// one the save dialog gives); FALSE when the user cancelled or the save failed. Otherwise
    /// releases the manifest, sends WM_KXSB_CLEAR to the main window and answers TRUE.
    int SaveModified();
    /// Closing the document: deletes the work folder (a warning when that fails).
    void OnCloseDocument();
    /// The File Close command: the save-changes question, then a new empty document and the
    /// work folder deleted. FALSE when the user cancelled the question (nothing changed).
    int OnFileClose();
    /// Removes the work folder with everything in it: 1, or 0 when there is none or it could not
    /// be removed.
    int DeleteWorkFolder();

    // ---- Manifest access for the views -------------------------------------------------------
    int LoadManifest(std::string_view path, std::string_view rootName, void* window, unsigned message);
    int LoadResources(std::string_view elementName, void* window, unsigned message);
    int FindCloneInfo(std::uintptr_t treeItem, void* window, unsigned message);

    // ---- Import of pages exported by the authoring program ----------------------------------
    /// The import after the dialog: the structure file beside each page (its ".csv") in the
    /// dialog's order, ImportHtmlFiles, and the application's imported flag set on success.
    int ImportPages(std::string_view title, std::string_view lomPath,
                    const std::vector<std::string>& pagePaths);
    /// Reads the structure files and opens every file they name (and the LOM file), writes the
    /// manifest and copies the opened files into a folder of its own, then asks the
    /// save-changes question of the current document; that folder then takes the work folder's
    /// place and the result opens as a new modified document. FALSE after the failure's message
    /// (none when the question was cancelled); the document and its work folder stay as they were.
    int ImportHtmlFiles(std::string_view title, std::string_view lomPath,
                        const std::vector<std::string>& structurePaths);
    /// Writes "imsmanifest.xml" for the first n page records into folder, made anew. A page
    /// whose page files were all left out of the import gets no page asset.
    int GenerateManifest(std::string_view title, int n, const std::string& folder);
    /// Appends "S1%05d" for 1 ... n to out; returns n.
    static int MakeItemIdentifiers(int n, std::vector<std::string>& out);
    /// Copies every page, its files and the LOM file, as opened in sources, into folder ("s<i>/"
    /// per page); a file that is there already is replaced only when the user says so (the
    /// question names the file as it will lie in the work folder).
    int CopyResources(int n, const std::string& folder, const ImportSources& sources);
    /// TRUE when no path was found missing in sources; otherwise an information box listing
    /// the missing ones.
    int CheckSourcesExist(const std::vector<std::string>& paths, const ImportSources& sources);

    std::string m_strManifestPath;
    std::vector<ImportedPage> m_pages;
    std::string m_strLomPath;

private:
    /// The class library's save-changes question (Yes saves, under the package path or one the
    /// save dialog gives): true when the document may go (not modified, saved, or No).
    bool AskToSaveChanges();
    /// A folder beside the work folder, on the same disk, named after it with suffix: where a
    /// package is unpacked or an import is built before it becomes the work folder. Empty when
    /// there is no temporary folder.
    std::string SideFolderText(std::string_view suffix);
    /// Puts the folder at folderText in the work folder's place; false (with folderText removed
    /// and the work folder as it was) when that cannot be done.
    bool ReplaceWorkFolder(const std::string& folderText);
    /// The close step of a document whose question has been answered: the manifest released,
    /// the views cleared, and a new document (which adopts the pending manifest).
    void CloseContents();

    /// Per page record: its page files were named but all left out of the import.
    std::vector<bool> m_pageFilesLeftOut;

    std::unique_ptr<ManifestLibrary> m_linkedLibrary;

public:
    CManifestLoader m_manifestLoader;

private:
    CKXSBuilderApp* m_pApp;
    bool m_bModified = false;
    std::string m_strPathName;
};

}  // namespace kx
