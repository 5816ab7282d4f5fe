// The property and resource panes of KXSBuilder under a virtual display. A package that
// kxsb-package makes from exported pages and a LOM file is opened through File Open; selecting
// the manifest, the organization and the items in the program's tree shows their pages, checks
// and selects the referenced SCO and checks its assets. A made manifest shows the limits: items
// without a reference, case-insensitive dependencies, an asset with several files, the user's
// check marks refused, a resource with too many children, and the preview of a file that is not
// in the package. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bitmap_push_button.h"
#include "builder_test_support.h"
#include "builder_texts.h"
#include "form_views.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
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

/// What the test reads of the panes after one step.
struct PaneLook {
    int formId = 0;
    std::vector<std::string> fields;  ///< the node page's fields 1003, 1004, ...
    std::vector<std::string> metadata;
    bool previewEnabled = false;
    std::vector<bool> scoChecked, assetChecked;
    long scoSelected = -1, assetSelected = -1;
    std::string scoIdentifier, scoHref, assetIdentifier, assetBase;
    std::vector<std::string> scoFiles, scoDependencies, assetFiles;
    std::string scoLocation;  ///< the location on the SCO side's metadata page
};

std::vector<bool> Checks(wxListCtrl& list) {
    std::vector<bool> checks;
    for (long i = 0; i < list.GetItemCount(); ++i) checks.push_back(list.IsItemChecked(i));
    return checks;
}

long Selected(wxListCtrl& list) { return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

PaneLook Look(CMainFrame& frame, std::initializer_list<int> fieldIds) {
    PaneLook look;
    CParentFormView& property = *frame.GetPropertyView();
    look.formId = property.FormId();
    for (int id : fieldIds) look.fields.push_back(property.NodePage()->FieldText(id));
    for (int id : {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_3}) look.metadata.push_back(property.MetadataPage()->FieldText(id));
    look.previewEnabled = property.MetadataPage()->PreviewButton()->IsEnabled();
    CResourceFormView& resources = *frame.GetResourceView();
    look.scoChecked = Checks(*resources.ScoPage()->List());
    look.assetChecked = Checks(*resources.AssetPage()->List());
    look.scoSelected = Selected(*resources.ScoPage()->List());
    look.assetSelected = Selected(*resources.AssetPage()->List());
    look.scoIdentifier = resources.ScoPropertyPage()->FieldText(IDC_FIELD_1);
    look.scoHref = resources.ScoPropertyPage()->FieldText(IDC_FIELD_2);
    look.scoFiles = resources.ScoPropertyPage()->ListTexts(IDC_FILES);
    look.scoDependencies = resources.ScoPropertyPage()->ListTexts(IDC_DEPENDENCIES);
    look.assetIdentifier = resources.AssetPropertyPage()->FieldText(IDC_FIELD_1);
    look.assetBase = resources.AssetPropertyPage()->FieldText(IDC_FIELD_2);
    look.assetFiles = resources.AssetPropertyPage()->ListTexts(IDC_FILES);
    look.scoLocation = resources.MetadataPage(0)->FieldText(IDC_FIELD_3);
    return look;
}

/// Selects the tree node labelled label as a click does; false when there is none.
bool SelectNode(CMainFrame& frame, const char8_t* label) {
    const wxTreeItemId item = FindTreeItem(*frame.GetOrganizationView(), U8(label));
    if (!item.IsOk()) return false;
    frame.GetOrganizationView()->SelectItem(item);
    return true;
}

/// Selects a row of a resource list as a click does (its tab first).
void ClickRow(CResourceFormView& view, int list, long row) {
    view.Sheet()->SetSelection(list == 0 ? 0 : 3);
    wxListCtrl& control = *(list == 0 ? static_cast<CResourceListPage*>(view.ScoPage()) : view.AssetPage())->List();
    control.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

/// A double click on a row of a resource list (the list's activation notification).
void DoubleClickRow(CResourceListPage& page, long row) {
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, page.List()->GetId());
    activated.SetEventObject(page.List());
    activated.m_itemIndex = row;
    page.List()->GetEventHandler()->ProcessEvent(activated);
}

TEST(KxsbPanes, APackageOfExportedPagesShowsItsManifestItemsAndResources) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    kx::testing::ScratchFolder pages;
    const std::string page1 = kx::test::WriteExportedPage(
        pages, {.fileName = "quiz1.htm", .title = Cp932Literal(u8"問題 1"), .masteryScore = "80",
                .maxTimeAllowed = "0000:30:00", .supportFiles = {{"KXAuthorIE31004.asp", ""}},
                .mediaFiles = {{"fig1.jpg", ""}, {"clip.avi", ""}}});
    const std::string page2 = kx::test::WriteExportedPage(
        pages, {.fileName = "quiz2.htm", .title = Cp932Literal(u8"問題 2"), .masteryScore = "60",
                .mediaFiles = {{"fig2.jpg", ""}}});
    const std::string lom = pages.MakeFile("course_lom.xml", "<lom/>");
    const std::string zip = PathText(root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({"--title", U8(u8"講座"), "--lom", ToUtf8(lom), zip, ToUtf8(page1), ToUtf8(page2)}));

    ScriptedDialogs dialogs;
    dialogs.openPath = zip;
    DialogDriver driver;
    PaneLook manifest, organization, item2, item1, asset;
    std::vector<std::string> scoRows, assetRows, assetFileColumn;
    int refused = -1, pageAfterScoDoubleClick = -1, pageAfterAssetDoubleClick = -1;
    bool assetKeptItsMark = false;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        // The opened manifest is selected by the program itself.
        manifest = Look(frame, {IDC_FIELD_1, IDC_FIELD_2});
        CResourceFormView& resources = *frame.GetResourceView();
        scoRows = Rows(*resources.ScoPage()->List());
        assetRows = Rows(*resources.AssetPage()->List());
        for (long row = 0; row < resources.AssetPage()->List()->GetItemCount(); ++row) {
            assetFileColumn.push_back(resources.AssetPage()->List()->GetItemText(row, 1).utf8_string());
        }
        if (!SelectNode(frame, u8"オーガニゼーション [B0]")) return;
        organization = Look(frame, {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_3});
        if (!SelectNode(frame, u8"アイテム [S100002]")) return;
        item2 = Look(frame, {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_3, IDC_FIELD_4, IDC_FIELD_5, IDC_FIELD_7, IDC_FIELD_8,
                             IDC_FIELD_9, IDC_FIELD_10});
        if (!SelectNode(frame, u8"アイテム [S100001]")) return;
        item1 = Look(frame, {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_10});
        // The user picks the first asset row: its properties show, the SCO keeps its mark.
        ClickRow(resources, 1, 0);
        asset = Look(frame, {IDC_FIELD_1});
        // A click on the check box of a row the user has not picked changes nothing.
        wxListCtrl& assets = *resources.AssetPage()->List();
        const long last = assets.GetItemCount() - 1;
        const bool before = assets.IsItemChecked(last);
        assets.CheckItem(last, !before);
        assetKeptItsMark = assets.IsItemChecked(last) == before;
        refused = resources.AssetPage()->List()->RefusedChecks();
        DoubleClickRow(*resources.ScoPage(), 0);
        pageAfterScoDoubleClick = resources.Sheet()->ActivePage();
        DoubleClickRow(*resources.AssetPage(), 0);
        pageAfterAssetDoubleClick = resources.Sheet()->ActivePage();
    }), {});
    EXPECT_EQ(status, 0);
    for (const std::string& m : driver.messages) ADD_FAILURE() << "message box: " << m;

    EXPECT_EQ(manifest.formId, IDD_MANIFEST_FORM);
    EXPECT_EQ(manifest.fields, (std::vector<std::string>{"KexomindAuthorManifest", "1.1"}));
    EXPECT_EQ(manifest.metadata, (std::vector<std::string>{"ADL SCORM", "1.2", ""}));
    EXPECT_FALSE(manifest.previewEnabled);
    EXPECT_EQ(scoRows, (std::vector<std::string>{"R_S100001", "R_S100002"}));
    EXPECT_EQ(assetRows, (std::vector<std::string>{"R_D1", "R_D2", "R_A1", "R_A2", "R_A3"}));
    ASSERT_EQ(assetFileColumn.size(), 5U);
    EXPECT_EQ(assetFileColumn[2], "s1/fig1.jpg");

    // The organization's title is a child element; the LOM file's name is its metadata location.
    EXPECT_EQ(organization.formId, IDD_ORGANIZATION_FORM);
    EXPECT_EQ(organization.fields, (std::vector<std::string>{"B0", "", U8(u8"講座")}));
    EXPECT_EQ(organization.metadata, (std::vector<std::string>{"ADL SCORM", "1.2", "course_lom.xml"}));
    EXPECT_TRUE(organization.previewEnabled);

    EXPECT_EQ(item2.formId, IDD_ITEM_FORM);
    EXPECT_EQ(item2.fields, (std::vector<std::string>{"S100002", "R_S100002", "true", "", U8(u8"問題 2"), "S100001", "",
                                                      "continue,no message", "60"}));
    // The referenced SCO is checked and selected; its assets are checked.
    EXPECT_EQ(item2.scoChecked, (std::vector<bool>{false, true}));
    EXPECT_EQ(item2.scoSelected, 1);
    EXPECT_EQ(item2.assetChecked, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(item2.scoIdentifier, "R_S100002");
    EXPECT_EQ(item2.scoHref, "s2/quiz2.htm");
    EXPECT_EQ(item2.scoFiles, std::vector<std::string>{"s2/quiz2.htm"});
    EXPECT_EQ(item2.scoDependencies, (std::vector<std::string>{"R_A3", "R_D2"}));  // sorted

    EXPECT_EQ(item1.fields, (std::vector<std::string>{"S100001", "R_S100001", "80"}));
    EXPECT_EQ(item1.scoChecked, (std::vector<bool>{true, false}));
    EXPECT_EQ(item1.assetChecked, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(item1.scoDependencies, (std::vector<std::string>{"R_A1", "R_A2", "R_D1"}));

    EXPECT_EQ(asset.assetIdentifier, "R_D1");
    EXPECT_EQ(asset.assetSelected, 0);
    EXPECT_EQ(asset.scoChecked, (std::vector<bool>{true, false}));
    EXPECT_EQ(asset.scoIdentifier, "R_S100001");
    EXPECT_FALSE(asset.assetFiles.empty());

    EXPECT_TRUE(assetKeptItsMark);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(pageAfterScoDoubleClick, 1);
    EXPECT_EQ(pageAfterAssetDoubleClick, 4);
}

/// n characters of two bytes each in CP932 (UTF-8).
std::string LongTitle(int n) {
    std::string title;
    for (int i = 0; i < n; ++i) title += U8(u8"あ");
    return title;
}

/// A manifest made for the limits of the panes: a plain item with a title of 1,200 bytes, an
/// item whose SCO depends on an asset written in other case, an asset of three files under a
/// base, a resource of 128 arrays and one of 129.
std::string LimitsManifest() {
    std::string full, over;
    for (int i = 0; i < 127; ++i) full += "<file href=\"f" + std::to_string(i) + ".gif\"/>";
    for (int i = 0; i < 128; ++i) over += "<file href=\"o" + std::to_string(i) + ".gif\"/>";
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="M1" version="1.2" xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
 <organizations default="ORG1">
  <organization identifier="ORG1" structure="hierarchical">
   <title>Course One</title>
   <item identifier="I_SCO" identifierref="R_SCO" isvisible="false" adlcp:parameters="?a=1"><title>Sco item</title></item>
   <item identifier="I_PLAIN"><title>)" + LongTitle(600) + R"(</title></item>
  </organization>
 </organizations>
 <resources>
  <resource identifier="R_SCO" type="webcontent" adlcp:scormtype="sco" href="s/index.htm">
   <metadata><schema>ADL SCORM</schema><schemaversion>1.2</schemaversion><adlcp:location>sco_lom.xml</adlcp:location></metadata>
   <file href="s/index.htm"/>
   <dependency identifierref="r_three"/>
  </resource>
  <resource identifier="R_THREE" type="webcontent" adlcp:scormtype="asset" xml:base="media/">
   <file href="c.gif"/><file href="a.gif"/><file href="b.gif"/>
  </resource>
  <resource identifier="R_FULL" type="webcontent" adlcp:scormtype="asset">)" +
           full + R"(</resource>
  <resource identifier="R_OVER" type="webcontent" adlcp:scormtype="asset">)" +
           over + R"(</resource>
 </resources>
</manifest>
)";
}

/// Runs the program on a package of manifest and its SCO page, opened through File Open, and
/// lets look read the frame. The program's exit status.
int RunOnManifestPackage(const std::string& manifest, const std::function<void(CMainFrame&)>& look) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    const std::string zip = PathText(root.Sub("in")) + "/package.zip";
    kx::test::WriteZip(zip, {{"imsmanifest.xml", manifest}, {"s/index.htm", "<html/>"}});
    ScriptedDialogs dialogs;
    dialogs.openPath = zip;
    return StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        look(frame);
    }), {});
}

// A click into an item's page as soon as the selection of another item shows it (the page of the
// same kind made again) reaches the field under the pointer. (The page made anew had no place on
// the display until the frame after the command: the click went to the panes' splitter.)
TEST(KxsbPanes, AClickIntoAnItemsPageAsSoonAsItShowsReachesTheFieldUnderThePointer) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    kx::testing::ScratchFolder pages;
    const std::string page1 = kx::test::WriteExportedPage(pages, {.fileName = "quiz1.htm", .title = "q1"});
    const std::string page2 = kx::test::WriteExportedPage(pages, {.fileName = "quiz2.htm", .title = "q2"});
    const std::string zip = PathText(root.Sub("out")) + "/course.zip";
    ASSERT_TRUE(RunPackageTool({"--title", "t", zip, ToUtf8(page1), ToUtf8(page2)}));

    ScriptedDialogs dialogs;
    dialogs.openPath = zip;
    DialogDriver driver;
    std::vector<int> forms;
    std::vector<bool> keysElsewhere, reached;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        const auto shown = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        kx::RunEventsUntil([&] { return frame.IsShownOnScreen() || std::chrono::steady_clock::now() > shown; });
        if (!SelectNode(frame, u8"アイテム [S100001]")) return;
        for (const char8_t* node : {u8"アイテム [S100002]", u8"アイテム [S100001]", u8"アイテム [S100002]"}) {
            frame.GetOrganizationView()->SetFocus();
            kx::RunEventsFor(100);
            if (!SelectNode(frame, node)) return;
            wxWindow* field = frame.GetPropertyView()->NodePage()->FindWindow(IDC_FIELD_2);
            if (field == nullptr) return;
            forms.push_back(frame.GetPropertyView()->FormId());
            keysElsewhere.push_back(wxWindow::FindFocus() != field);
            // At once, and the click waiting among the program's events before it has handled
            // anything more, as when the author clicks while the program is still at work.
            const wxRect place = field->GetScreenRect();
            if (!kx::testing::FakeClickAt(place.GetPosition() + place.GetSize() / 2)) return;
            kx::testing::SyncWithDisplay();
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            kx::RunEventsUntil([&] { return wxWindow::FindFocus() == field || std::chrono::steady_clock::now() > limit; });
            reached.push_back(wxWindow::FindFocus() == field);
        }
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(forms, std::vector<int>(3, IDD_ITEM_FORM));
    EXPECT_EQ(keysElsewhere, std::vector<bool>(3, true));
    EXPECT_EQ(reached, std::vector<bool>(3, true));
}

// Only an item references a SCO: after an item with one, selecting the organization, the
// organizations or the manifest leaves no resource row checked or selected and no resource
// shown; the item selected again checks its SCO again.
TEST(KxsbPanes, NodesOtherThanItemsLeaveNoResourceMarkedFromTheItemBefore) {
    DialogDriver driver;
    struct Step {
        const char8_t* node;
        PaneLook look;
    };
    std::vector<Step> steps = {{u8"アイテム [I_SCO]", {}},        {u8"オーガニゼーション [ORG1]", {}},
                               {u8"アイテム [I_SCO]", {}},        {u8"オーガニゼーションズ", {}},
                               {u8"アイテム [I_SCO]", {}},        {u8"マニフェスト [M1]", {}}};
    const int status = RunOnManifestPackage(LimitsManifest(), [&](CMainFrame& frame) {
        for (Step& step : steps) {
            if (!SelectNode(frame, step.node)) return;
            step.look = Look(frame, {IDC_FIELD_1});
        }
    });
    EXPECT_EQ(status, 0);
    for (const Step& step : steps) {
        SCOPED_TRACE(U8(step.node));
        const bool item = U8(step.node).starts_with(U8(u8"アイテム"));
        EXPECT_EQ(step.look.scoChecked, (std::vector<bool>{item}));
        EXPECT_EQ(step.look.scoSelected, item ? 0 : -1);
        ASSERT_FALSE(step.look.assetChecked.empty());
        EXPECT_EQ(step.look.assetChecked[0], item);  // the asset the SCO depends on
        EXPECT_EQ(step.look.scoIdentifier, item ? "R_SCO" : "");
    }
}

TEST(KxsbPanes, TheLimitsOfReferencesMarksAndPreviews) {
    DialogDriver driver;
    std::vector<std::string> scoRows, assetRows, threeColumns, organization;
    std::size_t messagesAfterOpen = 0;
    PaneLook itemSco, itemPlain, three, scoAgain;
    bool previewBeforeChoice = true, previewAfterChoice = false;
    const int status = RunOnManifestPackage(LimitsManifest(), [&](CMainFrame& frame) {
        messagesAfterOpen = driver.messages.size();
        CResourceFormView& resources = *frame.GetResourceView();
        scoRows = Rows(*resources.ScoPage()->List());
        assetRows = Rows(*resources.AssetPage()->List());
        if (resources.AssetPage()->List()->GetItemCount() > 0) {
            for (int column : {0, 1, 2}) threeColumns.push_back(resources.AssetPage()->List()->GetItemText(0, column).utf8_string());
        }
        if (!SelectNode(frame, u8"オーガニゼーション [ORG1]")) return;
        organization = Look(frame, {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_3}).fields;
        if (!SelectNode(frame, u8"アイテム [I_SCO]")) return;
        itemSco = Look(frame, {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_3, IDC_FIELD_4, IDC_FIELD_5});
        if (!SelectNode(frame, u8"アイテム [I_PLAIN]")) return;
        itemPlain = Look(frame, {IDC_FIELD_1, IDC_FIELD_2, IDC_FIELD_5});
        ClickRow(resources, 1, 0);
        three = Look(frame, {IDC_FIELD_1});
        // The preview of a file the package does not hold.
        CAssetPropertyPage& page = *resources.AssetPropertyPage();
        previewBeforeChoice = page.PreviewButton()->IsEnabled();
        auto* files = static_cast<wxListBox*>(page.FindWindow(IDC_FILES));
        files->SetSelection(0);
        wxCommandEvent chosen(wxEVT_LISTBOX, IDC_FILES);
        chosen.SetEventObject(files);
        chosen.SetInt(0);
        files->GetEventHandler()->ProcessEvent(chosen);
        previewAfterChoice = page.PreviewButton()->IsEnabled();
        wxCommandEvent click(wxEVT_BUTTON, IDC_PREVIEW);
        click.SetEventObject(page.PreviewButton());
        page.PreviewButton()->GetEventHandler()->ProcessEvent(click);
        // The refused resource left nothing behind: the SCO shows as it is.
        ClickRow(resources, 0, 0);
        scoAgain = Look(frame, {IDC_FIELD_1});
    });
    EXPECT_EQ(status, 0);

    // 128 arrays (the element and 127 files) are shown; 129 are refused with the error box.
    ASSERT_GE(messagesAfterOpen, 1U);
    EXPECT_EQ(driver.messages[0], U8(u8"アプリケーション エラー\n最大参照数を超えました。"));
    EXPECT_EQ(scoRows, std::vector<std::string>{"R_SCO"});
    EXPECT_EQ(assetRows, (std::vector<std::string>{"R_THREE", "R_FULL"}));
    EXPECT_EQ(threeColumns, (std::vector<std::string>{"R_THREE", "c.gif...", "3"}));

    EXPECT_EQ(organization, (std::vector<std::string>{"ORG1", "hierarchical", "Course One"}));

    EXPECT_EQ(itemSco.fields, (std::vector<std::string>{"I_SCO", "R_SCO", "false", "?a=1", "Sco item"}));
    EXPECT_EQ(itemSco.scoChecked, std::vector<bool>{true});
    EXPECT_EQ(itemSco.scoSelected, 0);
    EXPECT_EQ(itemSco.assetChecked, (std::vector<bool>{true, false}));  // r_three names R_THREE
    EXPECT_EQ(itemSco.scoIdentifier, "R_SCO");
    EXPECT_EQ(itemSco.scoLocation, "sco_lom.xml");  // the resource's own metadata

    // An item without a reference takes every mark, the selection and the resource pages away.
    // A text is kept to 1,023 bytes, cut before a character that would not fit whole.
    EXPECT_EQ(itemPlain.fields, (std::vector<std::string>{"I_PLAIN", "", LongTitle(511)}));
    EXPECT_EQ(itemPlain.scoChecked, std::vector<bool>{false});
    EXPECT_EQ(itemPlain.assetChecked, (std::vector<bool>{false, false}));
    EXPECT_EQ(itemPlain.scoSelected, -1);
    EXPECT_EQ(itemPlain.scoIdentifier, "");
    EXPECT_TRUE(itemPlain.scoFiles.empty());

    EXPECT_EQ(three.assetIdentifier, "R_THREE");
    EXPECT_EQ(three.assetBase, "media/");
    EXPECT_EQ(three.assetFiles, (std::vector<std::string>{"a.gif", "b.gif", "c.gif"}));
    EXPECT_FALSE(previewBeforeChoice);
    EXPECT_TRUE(previewAfterChoice);
    ASSERT_GE(driver.messages.size(), messagesAfterOpen + 1);
    EXPECT_EQ(driver.messages[messagesAfterOpen],
              U8(u8"a.gif\n\nこのファイルはパッケージ交換ファイル(.zip)に含まれていません。"));

    EXPECT_EQ(scoAgain.scoIdentifier, "R_SCO");
    EXPECT_EQ(scoAgain.scoFiles, std::vector<std::string>{"s/index.htm"});
    EXPECT_EQ(scoAgain.scoDependencies, std::vector<std::string>{"r_three"});
    EXPECT_EQ(scoAgain.metadata[2], "");  // the property pane's item has no metadata
}


/// A SCO that depends on the asset ア (0x83 0x41 in CP932) while the asset ヂ (0x83 0x61) is
/// listed before it: the two differ only in a second byte that is an ASCII letter in one of them.
std::string KatakanaManifest() {
    return U8(u8R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="M1" version="1.2" xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
 <organizations default="ORG1">
  <organization identifier="ORG1"><title>Course</title>
   <item identifier="I1" identifierref="R_SCO"><title>One</title></item>
  </organization>
 </organizations>
 <resources>
  <resource identifier="R_SCO" type="webcontent" adlcp:scormtype="sco" href="s/index.htm">
   <file href="s/index.htm"/><dependency identifierref="ア"/>
  </resource>
  <resource identifier="ヂ" type="webcontent" adlcp:scormtype="asset"><file href="d.gif"/></resource>
  <resource identifier="ア" type="webcontent" adlcp:scormtype="asset"><file href="a.gif"/></resource>
 </resources>
</manifest>
)");
}

TEST(KxsbPanes, ADependencyChecksTheAssetWhoseLabelBeginsWithItsCharactersNotItsBytes) {
    DialogDriver driver;
    std::vector<std::string> assetRows;
    std::vector<std::string> dependencies;
    std::vector<bool> assetChecked;
    const int status = RunOnManifestPackage(KatakanaManifest(), [&](CMainFrame& frame) {
        CResourceFormView& resources = *frame.GetResourceView();
        assetRows = Rows(*resources.AssetPage()->List());
        if (resources.ScoPage()->List()->GetItemCount() == 0) return;
        ClickRow(resources, 0, 0);
        dependencies = resources.ScoPropertyPage()->ListTexts(IDC_DEPENDENCIES);
        assetChecked = Checks(*resources.AssetPage()->List());
    });
    EXPECT_EQ(status, 0);

    EXPECT_EQ(assetRows, (std::vector<std::string>{U8(u8"ヂ"), U8(u8"ア")}));
    EXPECT_EQ(dependencies, std::vector<std::string>{U8(u8"ア")});
    EXPECT_EQ(assetChecked, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
