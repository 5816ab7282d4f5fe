// KXSBuilder's message boxes on a virtual display: the import's question about pages without
// their structure file reads Japanese buttons under any desktop language, stands centred on the
// main window (their frames as the author sees them, once the window manager has placed them)
// and is answered with its own "いいえ(N)" (nothing is imported). The page choice is scripted; the question goes through the program's Import
// command. A box with a short text is as wide as its title needs beside a title bar's buttons.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "builder_test_support.h"
#include "builder_texts.h"
#include "gui/gtk_calls.h"
#include "html_import_dlg.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "main_frame.h"
#include "shell/shell_test_support.h"

namespace kx::testing {
/// Keeps the program running until condition holds; false when it still does not after the limit.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit);
}  // namespace kx::testing

namespace kx::sb {
namespace {

using namespace guitest;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(KxsbMessageBoxes, TheImportsQuestionAnswersInJapaneseOverTheMainWindow) {
    testing::RunFolder root{"kxsb"};
    testing::ScopedEnv config{"XDG_CONFIG_HOME", root.Sub("config").string()};
    testing::ScopedEnv tmp{"TMPDIR", root.Sub("tmp").string()};
    // A desktop in the C locale that asks for German messages first.
    testing::ScopedEnv all{"LC_ALL", "C"};
    testing::ScopedEnv language{"LANGUAGE", "de"};
    testing::ScratchFolder pages;
    ScriptedDialogs dialogs;
    dialogs.pages = {test::WriteExportedPage(pages, {.fileName = "with.htm", .title = "with"})};
    const std::string without = pages.Text() + "without.htm";
    std::ofstream(without) << "<html><body>no structure file</body></html>";
    dialogs.pages.push_back(without);

    DialogDriver driver;
    std::vector<std::string> labels;
    wxRect box, mainWindow;
    bool answered = false, importShown = false;
    driver.answer = [&](wxMessageDialogBase& question) {
        question.CallAfter([&] {
            void* window = question.GetHandle();
            // Where the author sees it: its frame, once the window manager has placed it.
            box = testing::PlacedFrameOnScreen(window);
            // The box stands over the main window as the toolkit's window (it is no child of
            // the main window in the class library while it shows).
            wxWindow* main = wxTheApp->GetTopWindow();
            mainWindow = main != nullptr ? testing::PlacedFrameOnScreen(main->GetHandle()) : wxRect();
            labels = ToolkitLabelsIn(window);
            answered = ClickToolkitButton(window, U8(u8"いいえ(N)"));
            if (!answered) ClickToolkitButton(window, "No");
        });
        return wxID_NONE;
    };
    driver.drive = [&](wxDialog& dialog) {
        importShown = importShown || dynamic_cast<CHtmlImportDlg*>(&dialog) != nullptr;
        dialog.EndModal(wxID_CANCEL);
    };
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        testing::RunMenuCommand(*app.GetMainFrame(), ID_FILE_IMPORT);
    }), {});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_TRUE(Has(labels, U8(u8"はい(Y)")));
    EXPECT_TRUE(answered);
    for (const char* other : {"Yes", "No", "Ja", "Nein"}) EXPECT_FALSE(Has(labels, other)) << other;
    EXPECT_FALSE(importShown);  // No: nothing is imported
    const wxPoint centre(box.x + box.width / 2, box.y + box.height / 2);
    const wxPoint mainCentre(mainWindow.x + mainWindow.width / 2, mainWindow.y + mainWindow.height / 2);
    // Within a few pixels: the box is placed before the window manager frames it, by the frame it
    // gives the main window, and a box that cannot be resized has no grip along its bottom edge.
    constexpr int kFrameSlack = 4;
    EXPECT_LE(std::abs(centre.x - mainCentre.x), kFrameSlack) << centre.x << " / " << mainCentre.x;
    EXPECT_LE(std::abs(centre.y - mainCentre.y), kFrameSlack) << centre.y << " / " << mainCentre.y;
}

TEST(KxsbMessageBoxes, AMessageBoxWithAShortTextIsAsWideAsItsTitleNeeds) {
    testing::RunFolder root{"kxsb"};
    testing::ScopedEnv config{"XDG_CONFIG_HOME", root.Sub("config").string()};
    testing::ScopedEnv tmp{"TMPDIR", root.Sub("tmp").string()};
    DialogDriver driver;
    wxRect box;
    int title = 0;
    driver.answer = [&](wxMessageDialogBase& shown) {
        shown.CallAfter([&] {
            void* window = shown.GetHandle();
            testing::WaitUntil([&] { return ToolkitWindowOnScreen(window, box.x, box.y, box.width, box.height); },
                               std::chrono::seconds(20));
            int line = 0;
            static_cast<void>(ToolkitTitleExtent(window, title, line));
            ClickToolkitButton(window, "OK");
        });
        return wxID_NONE;
    };
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        // A box of the program's, as its messages are made: the program's name as the title.
        wxMessageDialog(app.GetMainFrame(), "OK", BuilderTitle(), wxOK | wxICON_WARNING).ShowModal();
    }), {});
    EXPECT_EQ(status, 0);
    ASSERT_EQ(driver.messages.size(), 1u);
    EXPECT_GT(title, 0);
    // The title bar keeps room for an icon and three buttons beside the title.
    EXPECT_GE(box.width, title + 100) << "title " << title;
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
