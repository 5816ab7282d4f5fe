// The control catalogue: the controls an author may embed in a page, with the parameters each
// reports and their default values. There is no registry of controls on this system; the
// program folder holds a catalogue, and the user may add one under the settings folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/media_records.h"

namespace kx {

/// The catalogue's file name, in the program folder and in the user's settings folder.
inline constexpr std::string_view CONTROL_CATALOGUE_FILE = "KXAuthorControls.txt";

/// One parameter a control reports, with its default value (CP932 texts).
struct CatalogueParameter {
    std::string Name;
    std::string Value;
    bool IsFile = false;  ///< the value names a source file of the page

    friend bool operator==(const CatalogueParameter&, const CatalogueParameter&) = default;
};

/// One control of the catalogue: class id, full name, natural size and parameters in the
/// order the control reports them (at most CONTROL_PARAM_COUNT, names unique).
struct CatalogueControl {
    ControlClassId Clsid;
    std::string Name;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<CatalogueParameter> Parameters;

    friend bool operator==(const CatalogueControl&, const CatalogueControl&) = default;
};

/// A line the reader skipped: its number (from 1) and the reason (CP932).
struct CatalogueProblem {
    int Line = 0;
    std::string Reason;
};

/// What a catalogue text gave: the controls of its sound lines and the lines it skipped.
struct ControlCatalogue {
    std::vector<CatalogueControl> Controls;
    std::vector<CatalogueProblem> Problems;
};

/// Reads a catalogue text (UTF-8). Lines, fields separated by '|' and trimmed of blanks:
///   control|{class id}|name|natural width|natural height
///   param|name|default value[|file]
/// A param line belongs to the control line above it. Empty lines and lines starting with '#'
/// are comments. A damaged line is skipped and noted; the param lines of a skipped control line
/// go with it. Never throws on any input but an allocation failure.
[[nodiscard]] ControlCatalogue ParseControlCatalogue(std::string_view text);

/// Reads a class id in the registry's form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits
/// of either case); false for anything else.
[[nodiscard]] bool ParseClassId(std::string_view text, ControlClassId& out);

/// Adds the controls of added to base: a control whose class id base already holds replaces
/// that entry in its place; the others are appended in order.
void MergeCatalogue(std::vector<CatalogueControl>& base, std::vector<CatalogueControl> added);

/// The catalogue entry of clsid; null when there is none.
[[nodiscard]] const CatalogueControl* FindCatalogueControl(const std::vector<CatalogueControl>& catalogue,
                                                           const ControlClassId& clsid);

}  // namespace kx
