// The file choices of the package builder: the pages to import, the package to open or save
// and the LOM file. The program asks the desktop's file dialogs; tests answer them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/file_dialog_folder.h"

class wxWindow;

namespace kx::sb {

/// Every path is a CP932 path text; an empty answer means the user cancelled. Each kind of
/// choice (packages, pages, LOM files) opens in the folder it chose from last.
class BuilderDialogs {
public:
    virtual ~BuilderDialogs() = default;
    /// Where the folders chosen from last are kept: the program's settings (null: this run only).
    void KeepFoldersIn(Profile* profile);
    /// The pages chosen in the open-file dialog of the import (several may be chosen).
    virtual std::vector<std::string> ChooseHtmlFiles(wxWindow* parent);
    /// The package to open.
    virtual std::optional<std::string> ChooseOpenPackage(wxWindow* parent);
    /// The file to save the package as; proposed is the package's path, or the name offered for a
    /// new package.
    virtual std::optional<std::string> ChooseSavePackage(wxWindow* parent, const std::string& proposed);
    /// The LOM file of the import dialog.
    virtual std::optional<std::string> ChooseLomFile(wxWindow* parent);

private:
    LastFileFolder m_packageFolder{nullptr, "Package"};
    LastFileFolder m_pageFolder{nullptr, "Pages"};
    LastFileFolder m_lomFolder{nullptr, "LOM"};
};

}  // namespace kx::sb
