#include "shell/ui_resources.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <string>

#include "path/path_codec.h"
#include "shell/command_ids.h"

namespace kx {
namespace {

/// The folder "ui" of the loaded resources; empty before they are loaded.
std::filesystem::path& UiFolder() {
    static std::filesystem::path folder;
    return folder;
}

wxBitmap LoadPicture(const char* kind, const std::string& name) {
    if (UiFolder().empty()) return {};
    const std::filesystem::path file = UiFolder() / "images" / kind / (name + ".png");
    if (!std::filesystem::is_regular_file(file)) return {};
    wxImage image;
    if (!image.LoadFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG)) return {};
    return wxBitmap(image);
}

wxAssertHandler_t& PreviousAssertHandler() {
    static wxAssertHandler_t previous = nullptr;
    return previous;
}

void PassWideMenuIds(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg) {
    if (func == "wxMenuItemBase" && msg == "invalid itemid value") return;
    if (PreviousAssertHandler() != nullptr) PreviousAssertHandler()(file, line, func, cond, msg);
}

}  // namespace

void AcceptWideMenuIds() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    PreviousAssertHandler() = wxSetAssertHandler(PassWideMenuIds);
}

bool LoadUiResources(std::string_view programFolder) {
    if (!UiFolder().empty()) return true;
    AcceptWideMenuIds();
    const std::filesystem::path folder = NativePath(programFolder) / "ui";
    const std::filesystem::path file = folder / "KXAuthor.xrc";
    if (!std::filesystem::is_regular_file(file)) return false;

    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxXmlResource& resources = *wxXmlResource::Get();
    resources.InitAllHandlers();
    // The names must take their ids before any lookup of them gives them new ones.
    for (const CommandName& command : COMMAND_NAMES) {
        wxXmlResource::GetXRCID(wxString(command.name.data(), command.name.size()), command.id);
    }
    if (!resources.Load(wxString::FromUTF8(file.string()))) return false;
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

wxBitmap LoadBitmapResource(int id) { return LoadPicture("bitmaps", std::to_string(id)); }

wxBitmap LoadBitmapResource(std::string_view name) { return LoadPicture("bitmaps", std::string(name)); }

wxBitmap LoadIconResource(int id) { return LoadPicture("icons", std::to_string(id)); }

}  // namespace kx
