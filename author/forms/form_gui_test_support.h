// Helpers of the GUI tests of the property forms: showing a form through the tree, pressing
// its buttons, sending it the main window's commands and reading the preview page.
#pragma once

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/event.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "document/control_catalogue.h"
#include "document/kx_message_ids.h"
#include "document/media_records.h"
#include "document/record_stores.h"
#include "profile/profile.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"

namespace kx::testing {

/// Selects item index of the tree and returns the form it brought, as Form (null: another).
template <class Form>
Form* ShowItemForm(ObservedApp& app, int index) {
    CMainFrame& frame = *app.GetMainFrame();
    frame.GetLeftView()->SelectItem(frame.GetLeftView()->TreeItemFromIndex(index));
    return dynamic_cast<Form*>(frame.GetFormView());
}

/// A click on button as the author makes it.
inline void Press(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

/// Drops file on the middle of pane, as the desktop delivers it to the main window.
inline void DropOn(CMainFrame& frame, wxWindow& pane, const std::filesystem::path& file) {
    auto* names = new wxString[1]{wxString::FromUTF8(file.string())};  // the event deletes the array
    const wxRect rect = pane.GetScreenRect();
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, names);
    drop.m_pos = frame.ScreenToClient(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    drop.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(drop);
}

/// A command of the main window arriving at the form.
inline void SendCommandToForm(wxWindow& form, std::uint32_t command) {
    SendKXMessage(*form.GetEventHandler(), WM_COMMAND, command, 0);
}

/// True when the preview page, as it is on disk now, holds text.
inline bool PreviewPageHolds(ObservedApp& app, const std::string& text) {
    return PreviewPage(app).find(text) != std::string::npos;
}

/// Makes control the control "Player" ({6BF52A52-394A-11D3-B153-00C04F79FAA6}, 200 x 100) as an
/// item holds it once its properties were taken: the parameters URL "a.wmv", autoStart "-1" and
/// volume "b.wmv", the first and the last marked as files. False when the class id is not read.
inline bool MakePlayerControl(ControlRecord& control) {
    control.Created = 1;
    control.NaturalWidth = 200;
    control.NaturalHeight = 100;
    const char* names[] = {"URL", "autoStart", "volume"};
    const char* values[] = {"a.wmv", "-1", "b.wmv"};
    for (std::size_t i = 0; i < 3; ++i) {
        control.ParamNames[i] = names[i];
        control.ParamValues[i] = values[i];
        control.ParamIsFile[i] = i == 1 ? 0 : 1;
    }
    return ParseClassId("{6BF52A52-394A-11D3-B153-00C04F79FAA6}", control.ClassId);
}

/// The control catalogue of the program folder, and its control "Player" enabled for the
/// author (in the profile of the run's settings folder).
inline void WritePlayerCatalogue(const std::filesystem::path& program, const std::string& catalogue) {
    std::ofstream(program / std::string(CONTROL_CATALOGUE_FILE), std::ios::binary) << catalogue;
    const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
    profile->WriteInt("Enable Control", "Count", 1);
    profile->WriteString("Enable Control", "C0", "Player");
}

/// WritePlayerCatalogue with the control's three parameters URL, autoStart and volume.
inline void WritePlayerCatalogueOfThreeParameters(const std::filesystem::path& program) {
    WritePlayerCatalogue(program, "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
                                  "param|URL|\n"
                                  "param|autoStart|-1\n"
                                  "param|volume|50\n");
}

/// Writes at path a material of one question holding, unless kind is the root or a question,
/// an item of kind; every branch open, so that the item is in view as the file opens, and its
/// records then changed by fill (if any). Returns the item's index in the tree.
inline int WriteMaterialWithItem(const std::filesystem::path& path, int kind,
                                 const std::function<void(CKXAuthorDoc&)>& fill) {
    std::vector<NodeSpec> nodes = {{ITEM_QUESTION, 1, ""}};
    if (kind != ITEM_ROOT && kind != ITEM_QUESTION) nodes.push_back({kind, 2, ""});
    WriteDocumentWithNodes(path, nodes, [&](CKXAuthorDoc& doc) {
        for (ItemNode& node : doc.m_items) node.Expanded = 1;
        if (fill) fill(doc);
    });
    return kind == ITEM_ROOT ? 0 : (kind == ITEM_QUESTION ? 1 : 2);
}

/// A click on a check box as the author makes it.
inline void Click(wxCheckBox& box) {
    box.SetValue(!box.GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(box.GetValue() ? 1 : 0);
    box.GetEventHandler()->ProcessEvent(event);
}

/// The records of each kind that differ between a and b, as "kind K".
template <std::size_t... Slot>
std::vector<std::string> DifferingKinds(RecordStores a, RecordStores b, std::index_sequence<Slot...> /*slots*/) {
    std::vector<std::string> differing;
    auto compare = [&]<std::size_t S>() {
        if (!(a.AtSlot<S>() == b.AtSlot<S>())) differing.push_back("kind " + std::to_string(KIND_BY_CONTAINER_SLOT[S]));
    };
    (compare.template operator()<Slot>(), ...);
    return differing;
}

inline std::vector<std::string> DifferingKinds(const RecordStores& a, const RecordStores& b) {
    return DifferingKinds(a, b, std::make_index_sequence<ITEM_KIND_COUNT>{});
}

}  // namespace kx::testing
