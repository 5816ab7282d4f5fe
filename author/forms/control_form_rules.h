// The rules of the control form that need no window: the text of a parameter's list entry and
// the initialisation of a Control item from the control catalogue.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/control_catalogue.h"
#include "document/media_records.h"

namespace kx {

/// "name = value": the list entry of a parameter.
[[nodiscard]] std::string ParameterEntryText(std::string_view name, std::string_view value);

/// The number of parameters of a record: the slots up to the first empty name.
[[nodiscard]] int ParameterCount(const ControlRecord& record);

/// The record after the initialisation of control with the values the author gave on its
/// property grid (values[i] for the control's parameter i; a missing one keeps the default):
/// its parameters in the catalogue's order, each marked as a source file when the catalogue
/// says so or when its value names an existing file; every slot after them emptied (name,
/// value, mark), so no parameter of an earlier initialisation stays behind; the control's
/// class id, the flag that its properties were set, its natural size, and the size put back
/// to the natural size at 100 %.
void InitialiseControlRecord(ControlRecord& record, const CatalogueControl& control,
                             const std::vector<std::string>& values);

}  // namespace kx
