// The pictures of the main window's menus under a virtual display: the commands of the three
// toolbars show the toolbar's picture beside them in the toolkit's menus, the others none; the
// items keep their place, text and command; a change of the system colours puts the pictures
// on again. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>


#include <wx/image.h>
#include <wx/menu.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "constants/kx_constants.h"
#include "shell/command_ids.h"
#include "document/kx_author_doc.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/ui_resources.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// The toolkit's side of a menu item.
struct ToolkitItem {
    std::string type;      ///< the toolkit's class of the item
    bool picture = false;  ///< it shows a picture
};

ToolkitItem ToolkitItemOf(const wxMenuItem& item) {
    GtkWidget* widget = item.GetMenuItem();
    if (widget == nullptr) return {};
    ToolkitItem out{G_OBJECT_TYPE_NAME(widget)};
    // The toolkit's menu items with pictures are deprecated, and they are what the menus show.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    out.picture = out.type == "GtkImageMenuItem" && gtk_image_menu_item_get_image(GTK_IMAGE_MENU_ITEM(widget)) != nullptr;
    G_GNUC_END_IGNORE_DEPRECATIONS
    return out;
}

/// The pixels of a picture, to compare two pictures by.
std::string PixelsOf(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk()) return {};
    std::string pixels(reinterpret_cast<const char*>(image.GetData()),
                       static_cast<std::size_t>(image.GetWidth() * image.GetHeight() * 3));
    if (image.HasAlpha()) {
        pixels.append(reinterpret_cast<const char*>(image.GetAlpha()),
                      static_cast<std::size_t>(image.GetWidth() * image.GetHeight()));
    }
    return pixels;
}

/// The picture of command on toolbar name of the resources.
std::string ToolbarPixels(const char* name, int command) {
    if (const auto pictures = LoadToolBarPictures(name)) {
        for (const auto& [id, picture] : pictures->buttons) {
            if (id == command) return PixelsOf(picture);
        }
    }
    return {};
}

TEST(MenuPictures, ToolbarCommandsShowTheirPicturesInTheMenus) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}});
    MessageRecorder messages;

    struct Seen {
        ToolkitItem toolkit;
        bool samePicture = false;
        int position = -1;
        std::string text;
    };
    std::map<int, Seen> seen;
    ToolkitItem boldItem, afterColours;
    bool boldChecked = false;
    std::size_t itemsBefore = 0, itemsAfterMenu = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        wxMenuBar& bar = *frame.GetMenuBar();
        const struct {
            int command;
            const char* toolbar;  ///< null: on no toolbar
        } commands[] = {
            {ID_FILE_NEW, "TOOLBAR_MAIN"},        {ID_FILE_OPEN, "TOOLBAR_MAIN"},
            {ID_FILE_CLOSE, nullptr},             {ID_FILE_SAVE_AS_WEB, "TOOLBAR_MAIN"},
            {ID_EDIT_PROPERTY_NEXT, "TOOLBAR_MAIN"}, {ID_EDIT_PROPERTY_JUMP, nullptr},
            {ID_INSERT_IMAGE, "TOOLBAR_INSERT"},  {ID_INSERT_CLOZE_WIZARD, "TOOLBAR_INSERT"},
            {ID_FORMAT_COLOR, "TOOLBAR_FORMAT"},  {ID_APP_EXIT, nullptr},
        };
        for (const auto& c : commands) {
            wxMenu* menu = nullptr;
            wxMenuItem* item = bar.FindItem(c.command, &menu);
            if (item == nullptr || menu == nullptr) continue;
            Seen& s = seen[c.command];
            s.toolkit = ToolkitItemOf(*item);
            s.samePicture = c.toolbar != nullptr && item->GetBitmap().IsOk() &&
                            PixelsOf(item->GetBitmap()) == ToolbarPixels(c.toolbar, c.command);
            s.position = menu->GetMenuItems().IndexOf(item);
            s.text = item->GetItemLabel().utf8_string();
        }
        // A check item keeps its mark and its state.
        if (wxMenuItem* bold = bar.FindItem(ID_FORMAT_BOLD)) boldItem = ToolkitItemOf(*bold);

        // A command chosen in the menu from an item with a picture still runs: "インデント"
        // inserts a section into the material.
        CKXAuthorDoc& doc = *app.GetDocument();
        itemsBefore = doc.m_items.size();
        if (wxMenuItem* unit = bar.FindItem(ID_INSERT_UNIT)) {
            gtk_menu_item_activate(GTK_MENU_ITEM(unit->GetMenuItem()));
        }
        WaitUntil([&] { return doc.m_items.size() != itemsBefore; });
        itemsAfterMenu = doc.m_items.size();

        // New system colours: the pictures are loaded and put on again.
        wxSysColourChangedEvent colours;
        colours.SetEventObject(&frame);
        frame.ProcessWindowEvent(colours);
        if (wxMenuItem* item = bar.FindItem(ID_FILE_NEW)) afterColours = ToolkitItemOf(*item);
        boldChecked = bar.FindItem(ID_FORMAT_BOLD) != nullptr && bar.FindItem(ID_FORMAT_BOLD)->IsCheckable();
    });
    EXPECT_EQ(status, 0);

    for (const int command : std::initializer_list<int>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE_AS_WEB, ID_EDIT_PROPERTY_NEXT,
                              ID_INSERT_IMAGE, ID_INSERT_CLOZE_WIZARD, ID_FORMAT_COLOR}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(seen[command].toolkit.picture);
        EXPECT_TRUE(seen[command].samePicture);
    }
    for (const int command : std::initializer_list<int>{ID_FILE_CLOSE, ID_EDIT_PROPERTY_JUMP, ID_APP_EXIT}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(seen[command].toolkit.type, "GtkMenuItem");
        EXPECT_FALSE(seen[command].toolkit.picture);
    }
    // The items keep their places and texts.
    EXPECT_EQ(seen[ID_FILE_NEW].position, 0);
    EXPECT_EQ(seen[ID_FILE_OPEN].position, 2);
    EXPECT_EQ(seen[ID_FILE_CLOSE].position, 5);
    EXPECT_EQ(seen[ID_FILE_NEW].text, U8(u8"新規作成(&N)\tCtrl+N"));
    EXPECT_EQ(seen[ID_INSERT_IMAGE].text, U8(u8"図(&3)"));

    EXPECT_EQ(boldItem.type, "GtkCheckMenuItem");
    EXPECT_TRUE(boldChecked);
    EXPECT_EQ(itemsAfterMenu, itemsBefore + 1);
    EXPECT_TRUE(afterColours.picture);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
