/*
 * Fills the slots of a ControlRecord from a catalogue control and the author's grid values, and
 * counts them again. Name, value and file mark of a parameter share one index, and the first empty
 * name ends the list, so the filled slots must start at 0 without a gap.
 */
#include "forms/control_form_rules.h"

#include <algorithm>

#include "document/kx_author_app.h"

namespace kx {

std::string ParameterEntryText(std::string_view name, std::string_view value) {
    std::string text(name);
    text += " = ";
    text += value;
    return text;
}

int ParameterCount(const ControlRecord& record) {
    // The bound is tested before the slot is read, so a record with every slot named gives
    // CONTROL_PARAM_COUNT.
    int n = 0;
    while (n < CONTROL_PARAM_COUNT && !record.ParamNames[static_cast<std::size_t>(n)].empty()) ++n;
    return n;
}

void InitialiseControlRecord(ControlRecord& record, const CatalogueControl& control,
                             const std::vector<std::string>& values) {
    const std::size_t n = std::min(control.Parameters.size(), static_cast<std::size_t>(CONTROL_PARAM_COUNT));
    for (std::size_t i = 0; i < static_cast<std::size_t>(CONTROL_PARAM_COUNT); ++i) {
        if (i >= n) {
            record.ParamNames[i].clear();
            record.ParamValues[i].clear();
            record.ParamIsFile[i] = 0;
            continue;
        }
        const CatalogueParameter& param = control.Parameters[i];
        // An empty string in values counts as given; only an index past its end takes the default.
        std::string value = i < values.size() ? values[i] : param.Value;
        record.ParamNames[i] = param.Name;
        // Groups as (IsFile || FileExists), and must come before the value is moved away below.
        record.ParamIsFile[i] = param.IsFile || CKXAuthorApp::FileExists(value) ? 1 : 0;
        record.ParamValues[i] = std::move(value);
    }
    record.Created = 1;
    record.ClassId = control.Clsid;
    record.NaturalWidth = control.Width;
    record.NaturalHeight = control.Height;
    record.Size.WidthPx = control.Width;
    record.Size.HeightPx = control.Height;
    record.Size.WidthPercent = 100;
    record.Size.HeightPercent = 100;
}

}  // namespace kx
