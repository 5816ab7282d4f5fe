// The file choices of the package builder: the pages to import, the package to open or save
// and the LOM file. The program asks the desktop's file dialogs; tests answer them.
#pragma once

#include <optional>
#include <string>
#include <vector>

class wxWindow;

namespace kx::sb {

/// Every path is a CP932 path text; an empty answer means the user cancelled.
class BuilderDialogs {
public:
    virtual ~BuilderDialogs() = default;
    /// The pages chosen in the open-file dialog of the import (several may be chosen).
    virtual std::vector<std::string> ChooseHtmlFiles(wxWindow* parent);
    /// The package to open.
    virtual std::optional<std::string> ChooseOpenPackage(wxWindow* parent);
    /// The file to save the package as; proposed is the name offered.
    virtual std::optional<std::string> ChooseSavePackage(wxWindow* parent, const std::string& proposed);
    /// The LOM file of the import dialog.
    virtual std::optional<std::string> ChooseLomFile(wxWindow* parent);
};

}  // namespace kx::sb
