// The document's commands that move pieces of material between documents through files: the
// export of the selected item with its subtree to a parts file, the import of a parts file (chosen
// or dropped on the main window) at the selected item, and a new material from a template.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "docfile/document_file.h"
#include "publish/output_dialogs.h"

namespace kx {

class CKXAuthorDoc;

/// The file dialogs of these commands, implemented on wx windows by the program and by a
/// recording fake in tests. Each returns the chosen path (CP932 path text) or nothing when the
/// author cancelled; the save dialog asks itself before it lets the author pick an existing file.
class PartsFileDialogs {
public:
    virtual ~PartsFileDialogs() = default;
    virtual std::optional<std::string> ChooseOpenFile(const OutputFileRequest& request) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const OutputFileRequest& request) = 0;
};

/// The parts file and template dialogs' filters, titles and extensions (CP932).
[[nodiscard]] const std::string& PartsFileFilter();
[[nodiscard]] const std::string& TemplateFileFilter();
[[nodiscard]] const std::string& ExportPartsTitle();
[[nodiscard]] const std::string& ImportPartsTitle();
[[nodiscard]] const std::string& OpenTemplateTitle();

/// The name the export proposes for title (the document title and the item's name): title with
/// ".kxb", or nothing when title would not name a file inside the dialog's folder (empty, "." or
/// "..", or holding a separator, a drive colon or a control character).
[[nodiscard]] std::string PartsDefaultFileName(std::string_view title);

/// Reads the parts file at path into the document's parts list and the record stores, then asks
/// the main window to paste it (ID_KX_PASTE_PARTS). A file that cannot be opened is left without a
/// message; a file that is not a parts file (a document file included) or a version without a
/// reader gives message 61209 and leaves the parts list as it was; a body that breaks off gives
/// the reader's message, and nothing of it is pasted. The result says which it was.
DocumentFileResult ImportPartsFile(CKXAuthorDoc& doc, std::string_view path);

/// The commands with the folders they remember for the rest of the program run (one for each
/// command, each starting empty and then from the application's folder of its kind).
class PartsFileCommands {
public:
    /// Export: beeps when no item is selected; else the save dialog proposes the export folder
    /// and the item's default name, and the item with its subtree is written as a parts file
    /// through a temporary file that replaces the chosen one only when all was written. The
    /// document is not changed; a file that cannot be written is reported by the result only.
    DocumentFileResult ExportParts(CKXAuthorDoc& doc, PartsFileDialogs& dialogs);
    /// Import: the open dialog in the import folder, then ImportPartsFile and ID_KX_ACTIVATE_TREE
    /// posted to the main window. Nothing when the author cancelled.
    void ImportParts(CKXAuthorDoc& doc, PartsFileDialogs& dialogs);
    /// The parts file dropped on the main window (the application's dropped path) is imported;
    /// the import folder stays as it was.
    static void ImportDroppedParts(CKXAuthorDoc& doc);
    /// Open template: the dialog opens in the author's template folder and offers the program's
    /// templates too. The chosen template is read where it lies (its media beside it are found
    /// there, and go beside the material when it is saved) and nothing is written beside it;
    /// the untitled material gets a free "無題" path in the documents folder, not in the
    /// recent-file list. A modified document is first offered to be saved (Cancel, or a save
    /// that did not happen, ends the command). A template that cannot be read gives the open's
    /// own message and leaves a new empty material without a path, as every failed open does
    /// (no "無題" path is given to it).
    enum class TemplateResult { Ended, Opened, OpenFailed };
    TemplateResult OpenTemplate(CKXAuthorDoc& doc, PartsFileDialogs& dialogs);

    [[nodiscard]] const std::string& TemplateFolder() const { return m_templateFolder; }
    [[nodiscard]] const std::string& ExportFolder() const { return m_exportFolder; }
    [[nodiscard]] const std::string& ImportFolder() const { return m_importFolder; }

private:
    std::string m_templateFolder;
    std::string m_exportFolder;
    std::string m_importFolder;
};

}  // namespace kx
