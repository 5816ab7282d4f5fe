// The folder a file chooser opens in before it has a folder of its own: beside the material the
// author has open, or had open last.
#pragma once

#include <string>

namespace kx {

class CKXAuthorApp;

/// The folder of the material open in the program; for a new material, that of the material
/// opened last (the first of the recent-file list; the batch runs only after 閉じる); else
/// app's documents folder. A folder that no longer exists is passed over.
[[nodiscard]] std::string OpenMaterialFolder(const CKXAuthorApp& app);

}  // namespace kx
