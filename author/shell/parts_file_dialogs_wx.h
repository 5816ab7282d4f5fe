// The file dialogs of the parts-file and template commands on wx windows.
#pragma once

#include "publish/parts_files.h"

namespace kx {

/// The open and save dialogs of the parts export and import and of the template open, opening
/// in the folder each command remembers. Texts cross into the windows as UTF-8 and come back
/// as CP932 path texts.
class WxPartsFileDialogs : public PartsFileDialogs {
public:
    std::optional<std::string> ChooseOpenFile(const OutputFileRequest& request) override;
    std::optional<std::string> ChooseSaveFile(const OutputFileRequest& request) override;
};

}  // namespace kx
