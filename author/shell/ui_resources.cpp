/*
 * Loads the XRC user interface once and then hands out menus, toolbars and pictures from it.
 * LoadUiResources must succeed first: it records the folder "ui", and that one path is both the
 * base for picture files and the sign that loading worked. Until then the other loaders return
 * null, nothing or an invalid bitmap, and only ProgramDialogIcon has a substitute. Menus and
 * toolbars are built by wxXmlResource, while pictures are read from PNG files on each call.
 */
#include "shell/ui_resources.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <string>

#include "gui/wide_menu_ids.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"

namespace kx {
namespace {

/// The folder "ui" of the loaded resources; empty before they are loaded.
std::filesystem::path& UiFolder() {
    static std::filesystem::path folder;
    return folder;
}

/// The PNG picture at file; an invalid bitmap when it is missing or cannot be read.
wxBitmap LoadPictureFile(const std::filesystem::path& file) {
    if (!std::filesystem::is_regular_file(file)) return {};
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) return {};
    return wxBitmap(image);
}

// Builds the path from the kind's subfolder and the name: "icons" and "128" give
// images/icons/128.png under the folder "ui".
wxBitmap LoadPicture(const char* kind, const std::string& name) {
    if (UiFolder().empty()) return {};
    return LoadPictureFile(UiFolder() / "images" / kind / (name + ".png"));
}

}  // namespace

bool LoadUiResources(std::string_view programFolder) {
    if (!UiFolder().empty()) return true;
    AcceptWideMenuIds();
    const std::filesystem::path folder = NativePath(programFolder) / "ui";
    const std::filesystem::path file = folder / "KXAuthor.xrc";
    if (!std::filesystem::is_regular_file(file)) return false;

    // wxImage takes ownership of the handler; the check keeps a PNG handler that is already
    // registered.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxXmlResource& resources = *wxXmlResource::Get();
    resources.InitAllHandlers();
    // The names must take their ids before any lookup of them gives them new ones.
    for (const CommandName& command : COMMAND_NAMES) {
        wxXmlResource::GetXRCID(wxString(command.name.data(), command.name.size()), command.id);
    }
    if (!resources.Load(wxString::FromUTF8(file.string()))) return false;
    // Set only after the load succeeded, so a failed call leaves the loaders switched off and a
    // later call tries again.
    UiFolder() = folder;
    return true;
}

wxMenuBar* LoadMainMenuBar() {
    return UiFolder().empty() ? nullptr : wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME");
}

wxMenu* LoadContextMenu(const char* name) {
    return UiFolder().empty() ? nullptr : wxXmlResource::Get()->LoadMenu(name);
}

wxToolBar* LoadToolBar(wxWindow* parent, const char* name) {
    return UiFolder().empty() ? nullptr : wxXmlResource::Get()->LoadToolBar(parent, name);
}

std::optional<ToolBarPictures> LoadToolBarPictures(const char* name) {
    if (UiFolder().empty()) return std::nullopt;
    // The node still belongs to wxXmlResource: it is only read here and must not be deleted.
    const wxXmlNode* toolbar = wxXmlResource::Get()->GetResourceNode(name);
    if (toolbar == nullptr) return std::nullopt;
    ToolBarPictures pictures;
    for (const wxXmlNode* node = toolbar->GetChildren(); node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        if (node->GetName() == "bitmapsize") {
            long width = 0, height = 0;
            const wxString size = node->GetNodeContent();
            // Both halves must be numbers: "24,22" gives 24 by 22, while "24" has nothing after a
            // comma and leaves imageSize unchanged.
            if (size.BeforeFirst(',').ToLong(&width) && size.AfterFirst(',').ToLong(&height)) {
                pictures.imageSize = wxSize(static_cast<int>(width), static_cast<int>(height));
            }
        } else if (node->GetName() == "object" && node->GetAttribute("class") == "tool") {
            wxString file;
            for (const wxXmlNode* part = node->GetChildren(); part != nullptr; part = part->GetNext()) {
                if (part->GetType() == wxXML_ELEMENT_NODE && part->GetName() == "bitmap") file = part->GetNodeContent();
            }
            // The id is the one LoadUiResources tied to the name, if it is in COMMAND_NAMES. A
            // tool without a readable picture still gets its entry, with an invalid bitmap, so the
            // order of the buttons holds.
            pictures.buttons.emplace_back(wxXmlResource::GetXRCID(node->GetAttribute("name")),
                                          LoadPictureFile(UiFolder() / file.utf8_string()));
        }
    }
    return pictures;
}

wxBitmap LoadBitmapResource(int id) { return LoadPicture("bitmaps", std::to_string(id)); }

wxBitmap LoadBitmapResource(std::string_view name) { return LoadPicture("bitmaps", std::string(name)); }

wxBitmap LoadIconResource(int id) { return LoadPicture("icons", std::to_string(id)); }

wxBitmap ProgramDialogIcon() {
    constexpr int PROGRAM_ICON = 128;
    // Also invalid before the resources are loaded, so a dialog shown that early gets the
    // toolkit's icon.
    const wxBitmap icon = LoadIconResource(PROGRAM_ICON);
    return icon.IsOk() ? icon : wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX);
}

}  // namespace kx
