// KXSBuilder's panes and file choices under a virtual display, through the program's own
// commands: after New and Close the property pane shows the page of the node then selected; at
// the size the program starts with (and after 最適化) the tree's labels and the resource lists'
// column titles show whole; and the desktop's file choices of Open, the import, its Add and its
// LOM browse button open in the folder their kind chose from last, also in a later run; settings
// that cannot be stored are told.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/renderer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "builder_test_support.h"
#include "constants/framework_command_ids.h"
#include "form_views.h"
#include "gui/file_dialog_folder.h"
#include "gui/layout_check.h"
#include "html_import_dlg.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "main_frame.h"
#include "organization_view.h"
#include "path/path_codec.h"
#include "property_pages.h"
#include "resource_pages.h"
#include "shell/shell_test_support.h"

namespace kx::sb {
namespace {

namespace fs = std::filesystem;
using namespace guitest;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
wxString Native(const fs::path& path) { return wxString::FromUTF8(reinterpret_cast<const char*>(path.u8string().c_str())); }

/// A package of two exported pages made by kxsb-package in folder; its path text.
std::string MakePackage(const fs::path& folder, const std::string& name) {
    kx::testing::ScratchFolder pages;
    const std::string page1 = kx::test::WriteExportedPage(
        pages, {.fileName = "quiz1.htm", .title = Cp932Literal(u8"問題 1"), .masteryScore = "80",
                .supportFiles = {{"KXAuthorIE31004.asp", ""}}, .mediaFiles = {{"fig1.jpg", ""}}});
    const std::string page2 =
        kx::test::WriteExportedPage(pages, {.fileName = "quiz2.htm", .title = Cp932Literal(u8"問題 2")});
    const std::string zip = PathText(folder / name);
    if (!RunPackageTool({"--title", U8(u8"講座"), zip, ToUtf8(page1), ToUtf8(page2)})) return {};
    return zip;
}

/// A run with settings and a temporary folder of its own, and a package of two exported pages.
struct PackageRun {
    testing::RunFolder root{"kxsb_views"};
    testing::ScopedEnv config{"XDG_CONFIG_HOME", root.Sub("config").string()};
    testing::ScopedEnv tmp{"TMPDIR", root.Sub("tmp").string()};
    std::string zip = MakePackage(root.Sub("packages"), "course.zip");
};

/// The package run with its file choice scripted (File Open gives the package) and its message
/// boxes answered.
struct ScriptedRun : PackageRun {
    ScriptedDialogs dialogs;
    DialogDriver driver;
    ScriptedRun() { dialogs.openPath = zip; }
};

/// What the property pane shows.
struct PropertyLook {
    int formId = 0;
    std::string selected;  ///< the label of the tree's selected node
    std::string caption;   ///< the caption of the node page
    std::vector<std::string> fields;
};

PropertyLook LookAtProperty(CMainFrame& frame) {
    PropertyLook look;
    COrganizationView& tree = *frame.GetOrganizationView();
    if (tree.GetSelection().IsOk()) look.selected = tree.GetItemText(tree.GetSelection()).utf8_string();
    CParentFormView& property = *frame.GetPropertyView();
    look.formId = property.FormId();
    look.caption = property.NodePage()->Caption().utf8_string();
    for (int id : {IDC_FIELD_1, IDC_FIELD_2}) look.fields.push_back(property.NodePage()->FieldText(id));
    return look;
}

/// The tree's labels (of its open branches) that do not show whole in its client area.
std::vector<std::string> CutLabels(COrganizationView& tree) {
    std::vector<std::string> cut;
    const int width = tree.GetClientSize().GetWidth();
    std::vector<wxTreeItemId> open{tree.GetRootItem()};
    while (!open.empty()) {
        const wxTreeItemId parent = open.back();
        open.pop_back();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree.GetFirstChild(parent, cookie); c.IsOk(); c = tree.GetNextChild(parent, cookie)) {
            wxRect text;
            if (tree.GetBoundingRect(c, text, true) && (text.GetLeft() < 0 || text.GetRight() >= width)) {
                std::ostringstream line;
                line << tree.GetItemText(c).utf8_string() << " at " << text.GetLeft() << " to " << text.GetRight()
                     << " of " << width;
                cut.push_back(line.str());
            }
            if (tree.IsExpanded(c)) open.push_back(c);
        }
    }
    return cut;
}

/// The column titles of a list that its columns cut: a title needs its text and the header's
/// margin on both sides, and its column must end inside the list and inside the pane's visible
/// area (a form wider than its pane is scrolled).
std::vector<std::string> CutTitles(wxListCtrl& list, wxWindow& pane) {
    const int visible = std::min(list.ClientToScreen(wxPoint(list.GetClientSize().GetWidth(), 0)).x,
                                 pane.ClientToScreen(wxPoint(pane.GetClientSize().GetWidth(), 0)).x);
    std::vector<std::string> cut;
    const int margin = wxRendererNative::Get().GetHeaderButtonMargin(&list);
    int right = 0;
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, column);
        const std::string title = column.GetText().utf8_string();
        const int needed = list.GetTextExtent(column.GetText()).GetWidth() + 2 * margin;
        const int width = list.GetColumnWidth(c);
        right += width;
        if (width < needed) {
            cut.push_back(title + " is " + std::to_string(width) + " wide, its title needs " + std::to_string(needed));
        }
        const int end = list.ClientToScreen(wxPoint(right, 0)).x;
        if (end > visible) cut.push_back(title + " ends " + std::to_string(end - visible) + " pixels out of sight");
    }
    // The identifiers of the first column beside their check boxes: the list draws a row's text
    // after its indent of 2, the box with 5 on either side, and keeps 8 at the column's end.
    const int box = wxRendererNative::Get().GetCheckBoxSize(&list).GetWidth();
    for (long row = 0; row < list.GetItemCount(); ++row) {
        const wxString identifier = list.GetItemText(row);
        if (list.GetColumnWidth(0) < 2 + box + 10 + list.GetTextExtent(identifier).GetWidth() + 8) {
            cut.push_back(identifier.utf8_string() + " is wider than its column");
        }
    }
    return cut;
}

/// Everything the start size cuts in the tree and the resource lists, one line each.
std::vector<std::string> CutTexts(CMainFrame& frame) {
    kx::testing::WaitUntilLaidOut(frame);
    std::vector<std::string> cut = CutLabels(*frame.GetOrganizationView());
    for (wxListCtrl* list : {frame.GetResourceView()->ScoPage()->List(), frame.GetResourceView()->AssetPage()->List()}) {
        for (const std::string& title : CutTitles(*list, *frame.GetResourceView())) cut.push_back(title);
    }
    return cut;
}

TEST(KxsbViews, NewAndCloseShowThePageOfTheManifestThenSelected) {
    ScriptedRun run;
    ASSERT_FALSE(run.zip.empty());
    std::map<int, PropertyLook> before, after;
    PropertyLook atStart;
    wxSize treeAtStart, propertyAtStart;
    std::vector<std::string> cutAfterOpen;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        kx::testing::WaitUntilLaidOut(frame);
        atStart = LookAtProperty(frame);
        treeAtStart = frame.GetOrganizationView()->GetSize();
        propertyAtStart = frame.GetPropertyView()->GetSize();
        for (int command : {ID_FILE_NEW, ID_FILE_CLOSE}) {
            kx::testing::RunMenuCommand(frame, ID_FILE_OPEN);
            if (command == ID_FILE_NEW) cutAfterOpen = CutTexts(frame);  // the tree widened, the lists narrowed
            COrganizationView& tree = *frame.GetOrganizationView();
            const wxTreeItemId item = FindTreeItem(tree, U8(u8"アイテム [S100001]"));
            if (!item.IsOk()) return;
            tree.SelectItem(item);
            before[command] = LookAtProperty(frame);
            kx::testing::RunMenuCommand(frame, command);
            after[command] = LookAtProperty(frame);
        }
    }), {});
    EXPECT_EQ(status, 0);
    for (const std::string& m : run.driver.messages) ADD_FAILURE() << "message box: " << m;
    // The empty package the program starts with, in panes of the factory sizes.
    EXPECT_EQ(atStart.selected, U8(u8"マニフェスト"));
    EXPECT_EQ(atStart.formId, IDD_MANIFEST_FORM);
    EXPECT_EQ(treeAtStart.GetWidth(), 240);
    EXPECT_EQ(propertyAtStart.GetHeight(), 316);
    EXPECT_EQ(cutAfterOpen, std::vector<std::string>{});
    for (int command : {ID_FILE_NEW, ID_FILE_CLOSE}) {
        SCOPED_TRACE(command == ID_FILE_NEW ? "New" : "Close");
        EXPECT_EQ(before[command].formId, IDD_ITEM_FORM);
        EXPECT_EQ(before[command].fields[0], "S100001");
        // The empty package's one node is selected, and the pane shows its page, empty.
        EXPECT_EQ(after[command].selected, U8(u8"マニフェスト"));
        EXPECT_EQ(after[command].formId, IDD_MANIFEST_FORM);
        EXPECT_EQ(after[command].caption, U8(u8"マニフェスト"));
        EXPECT_EQ(after[command].fields, (std::vector<std::string>{"", ""}));
    }
}

TEST(KxsbViews, AtTheStartSizeTheTreeLabelsAndTheColumnTitlesShowWhole) {
    ScriptedRun run;
    ASSERT_FALSE(run.zip.empty());
    std::vector<std::string> atStart, afterOpen, afterFit;
    wxSize frameSize, propertySize;
    std::size_t labels = 0;
    // The package named on the command line is opened before the window shows; the second time
    // through File Open, and last the factory layout of 最適化.
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        frameSize = frame.GetSize();
        labels = TreeLines(*frame.GetOrganizationView()).size();
        atStart = CutTexts(frame);
        propertySize = frame.GetPropertyView()->GetSize();
        kx::testing::RunMenuCommand(frame, ID_FILE_CLOSE);
        kx::testing::RunMenuCommand(frame, ID_FILE_OPEN);
        afterOpen = CutTexts(frame);
        kx::testing::RunMenuCommand(frame, ID_VIEW_FIT);
        afterFit = CutTexts(frame);
    }), {ToUtf8(run.zip)});
    EXPECT_EQ(status, 0);
    for (const std::string& m : run.driver.messages) ADD_FAILURE() << "message box: " << m;
    EXPECT_EQ(frameSize, wxSize(778, 642));
    EXPECT_EQ(propertySize.GetHeight(), 316);  // the package opened first keeps the pane's height
    EXPECT_EQ(labels, 5U);
    EXPECT_EQ(atStart, std::vector<std::string>{});
    EXPECT_EQ(afterOpen, std::vector<std::string>{});
    EXPECT_EQ(afterFit, std::vector<std::string>{});
}

/// Answers the desktop's file choices with the file given for their title and keeps the folder
/// each one opened in; the import dialog is handed to drive, other dialogs as DialogDriver does.
class FileChoices : public DialogDriver {
public:
    std::map<std::string, fs::path> files;  ///< by title (UTF-8)
    std::vector<std::string> folders;       ///< the folder each choice opened in, in order

protected:
    int Enter(wxDialog* dialog) override {
        auto* choice = dynamic_cast<wxFileDialog*>(dialog);
        if (choice == nullptr) return DialogDriver::Enter(dialog);
        folders.push_back(choice->GetDirectory().utf8_string());
        const auto file = files.find(choice->GetMessage().utf8_string());
        if (file == files.end()) return wxID_CANCEL;
        // The toolkit's chooser takes the file in once its folder is loaded.
        choice->SetPath(Native(file->second));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Taken(*choice) && std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Taken(*choice) ? wxID_OK : wxID_CANCEL;
    }

private:
    static bool Taken(wxFileDialog& choice) {
        if (!choice.HasFlag(wxFD_MULTIPLE)) return !choice.GetPath().empty();
        wxArrayString paths;
        choice.GetPaths(paths);
        return !paths.empty();
    }
};

const char8_t* const OPEN_TITLE = u8"開く";
const char8_t* const PAGES_TITLE = u8"Kexomind Author 教材 HTML ファイルの取り込み(1/2) - [ファイル選択]";
const char8_t* const LOM_TITLE = u8"LOM ファイルの選択";

/// The folders of one run's choices: File Open, the import's pages, the import dialog's Add and
/// its LOM browse button, and File Open once more.
std::vector<std::string> ChooseInEveryKind(const fs::path& package, const fs::path& page, const fs::path& lom) {
    FileChoices choices;
    choices.files = {{U8(OPEN_TITLE), package}, {U8(PAGES_TITLE), page}, {U8(LOM_TITLE), lom}};
    // The page chosen again by Add is refused for its name, with a message box.
    choices.drive = [](wxDialog& dialog) {
        Press(dialog, CHtmlImportDlg::IDC_ADD);
        Press(dialog, CHtmlImportDlg::IDC_BROWSE);
        dialog.EndModal(wxID_CANCEL);
    };
    std::string documents;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        documents = FileDialogFolder().utf8_string();
        CMainFrame& frame = *app.GetMainFrame();
        kx::testing::RunMenuCommand(frame, ID_FILE_OPEN);
        kx::testing::RunMenuCommand(frame, ID_FILE_CLOSE);
        kx::testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        kx::testing::RunMenuCommand(frame, ID_FILE_OPEN);
    }), {});
    std::vector<std::string> folders = choices.folders;
    // The documents folder, where a kind opens before its first choice, stands as "documents".
    for (std::string& folder : folders) {
        if (folder == documents) folder = "documents";
    }
    for (const std::string& m : choices.messages) folders.push_back("message box: " + m);
    if (status != 0) folders.push_back("exit status " + std::to_string(status));
    return folders;
}

TEST(KxsbViews, TheFileChoicesOpenWhereTheirKindChoseLastAlsoInALaterRun) {
    PackageRun run;
    ASSERT_FALSE(run.zip.empty());
    const fs::path packages = NativePath(run.zip).parent_path();
    const kx::testing::ScratchFolder pages;
    const std::string page = kx::test::WriteExportedPage(pages, {.fileName = "quiz1.htm", .title = "q"});
    const fs::path pagesFolder = NativePath(page).parent_path();
    const fs::path lomFolder = run.root.Sub("lom");
    std::ofstream(lomFolder / "course_lom.xml") << "<lom/>";
    // The first run ends before the second starts; its folders come back as numbers: 1 where a
    // choice opened in the folder expected.
    const std::vector<std::string> firstExpected = {"documents", "documents", pagesFolder.string(), "documents",
                                                    packages.string()};
    const std::optional<std::vector<int>> first = RunInChildProcess([&] {
        const std::vector<std::string> folders =
            ChooseInEveryKind(packages / "course.zip", NativePath(page), lomFolder / "course_lom.xml");
        std::vector<int> same;
        for (std::size_t i = 0; i < firstExpected.size(); ++i) {
            same.push_back(i < folders.size() && folders[i] == firstExpected[i] ? 1 : 0);
        }
        same.push_back(static_cast<int>(folders.size()));
        return same;
    });
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, (std::vector<int>{1, 1, 1, 1, 1, 6}));

    const std::vector<std::string> second =
        ChooseInEveryKind(packages / "course.zip", NativePath(page), lomFolder / "course_lom.xml");
    // The page Add chose again is refused for its name.
    EXPECT_EQ(second, (std::vector<std::string>{packages.string(), pagesFolder.string(), pagesFolder.string(),
                                                lomFolder.string(), packages.string(),
                                                "message box: " + U8(u8"既に追加しているファイルと名前が同じです。(1個)")}));
}

TEST(KxsbViews, SettingsThatCannotBeStoredAreToldOnce) {
    ScriptedRun run;
    ASSERT_FALSE(run.zip.empty());
    // A file where the settings folder belongs: nothing can be stored under it.
    std::ofstream(run.root.Sub("config") / "TAVRIN") << "not a folder";
    std::size_t toldWhileRunning = 0;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(run.dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        kx::testing::RunMenuCommand(frame, ID_FILE_OPEN);
        toldWhileRunning = run.driver.messages.size();
    }), {});
    EXPECT_EQ(status, 0);
    // The window's factory place, written at the start, told once the start ends; the recent
    // files written at the end fail in the same run of failures and are told no more.
    EXPECT_EQ(toldWhileRunning, 1u);
    ASSERT_EQ(run.driver.messages.size(), 1u);
    EXPECT_TRUE(run.driver.messages[0].starts_with(U8(u8"設定を保存できませんでした。"))) << run.driver.messages[0];
    EXPECT_NE(run.driver.messages[0].find("TAVRIN/KXSBuilder.ini"), std::string::npos) << run.driver.messages[0];
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
