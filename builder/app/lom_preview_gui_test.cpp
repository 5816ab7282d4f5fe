// The LOM preview in KXSBuilder under a virtual display: a package that kxsb-package built with
// a LOM file is opened from the command line, the organisation that carries the LOM location is
// selected in the tree, and the metadata page's preview button shows the LOM dialog with the
// file's General and Life Cycle values. A LOM file with values longer than the record's fields
// and more entries than its slots shows them cut.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "builder_test_support.h"
#include "kxsb_gui_test_support.h"
#include "lom_package_for_test.h"
#include "lom_dialog_test_support.h"
#include "bitmap_push_button.h"
#include "form_views.h"
#include "main_frame.h"
#include "organization_view.h"
#include "property_pages.h"
#include "path/path_codec.h"
#include "shell/shell_test_support.h"

namespace kx::sb {
namespace {

namespace fs = std::filesystem;
using namespace guitest;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string Shown(wxWindow& page, int id) { return test::LomShown(page, id); }
void Choose(wxWindow& page, int id, int n) { EXPECT_TRUE(test::LomChoose(page, id, n)) << id; }

/// What the preview showed: the location on the metadata page, and the LOM dialog's fields by
/// a name the test gives them.
struct Preview {
    std::string location;
    bool previewEnabled = false;
    bool previewed = false;
    std::string caption;
    std::map<std::string, std::string> fields;
};

/// Opens the package (with settings and temporary folder below root), selects the organisation
/// in the tree and presses the metadata page's preview button; read looks at the LOM dialog,
/// which is then closed with OK.
Preview PreviewPackageLom(const testing::RunFolder& root, const std::string& zip, DialogDriver& driver,
                          const std::function<void(wxNotebook&, Preview&)>& read) {
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    Preview preview;
    driver.drive = [&](wxDialog& dialog) {
        auto* sheet = wxDynamicCast(dialog.FindWindow(4001), wxNotebook);
        if (sheet != nullptr) {
            preview.caption = dialog.GetTitle().utf8_string();
            read(*sheet, preview);
        }
        Press(dialog, wxID_OK);
    };
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        CMainFrame& frame = *app.GetMainFrame();
        COrganizationView& tree = *frame.GetOrganizationView();
        const wxTreeItemId organization = FindTreeItem(tree, U8(u8"オーガニゼーション [B0]"));
        if (!organization.IsOk()) return;
        tree.SelectItem(organization);
        CMetadataPage& metadata = *frame.GetPropertyView()->MetadataPage();
        preview.location = metadata.FieldText(IDC_FIELD_3);
        wxWindow& button = *metadata.PreviewButton();
        preview.previewEnabled = button.IsEnabled();
        if (!preview.previewEnabled) return;
        wxCommandEvent click(wxEVT_BUTTON, IDC_PREVIEW);
        click.SetEventObject(&button);
        button.GetEventHandler()->ProcessEvent(click);
        preview.previewed = true;
    }), {zip});
    EXPECT_EQ(status, 0);
    return preview;
}

TEST(KxsbLomPreview, ShowsTheGeneralAndLifeCycleValuesOfThePackagesLomFile) {
    testing::RunFolder root("kxsb-lom");
    const std::string zip = BuildLomPackage(root, std::string(KX_LOM_TESTDATA) + "/lom_course.xml", "course_lom.xml");
    DialogDriver driver;
    const Preview p = PreviewPackageLom(root, zip, driver, [](wxNotebook& sheet, Preview& p) {
        wxWindow& general = *sheet.GetPage(0);
        wxWindow& lifeCycle = *sheet.GetPage(1);
        p.fields["tabs"] = std::to_string(sheet.GetPageCount());
        p.fields["title"] = Shown(general, 4002);
        p.fields["catalog"] = Shown(general, 4004);
        p.fields["entry"] = Shown(general, 4005);
        p.fields["language"] = Shown(general, 4007);
        p.fields["structure"] = Shown(general, 4018);
        p.fields["aggregation"] = Shown(general, 4019);
        Choose(general, 4003, 1);
        p.fields["catalog 2"] = Shown(general, 4004);
        p.fields["version"] = Shown(lifeCycle, 4004);
        p.fields["status"] = Shown(lifeCycle, 4005);
        p.fields["role"] = Shown(lifeCycle, 4007);
        p.fields["vcard"] = Shown(lifeCycle, 4008);
        p.fields["date"] = Shown(lifeCycle, 4009);
        Choose(lifeCycle, 4006, 1);
        Choose(lifeCycle, 4010, 2);
        p.fields["role 2"] = Shown(lifeCycle, 4007);
        p.fields["vcard 2.3"] = Shown(lifeCycle, 4008);
        p.fields["date 2"] = Shown(lifeCycle, 4009);
    });
    EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
    EXPECT_EQ(p.location, "course_lom.xml");
    EXPECT_TRUE(p.previewEnabled);
    ASSERT_TRUE(p.previewed);
    EXPECT_EQ(p.caption, U8(u8"LOM 情報"));
    const std::map<std::string, std::string> expected = {
        {"tabs", "9"},
        {"title", U8(u8"情報セキュリティ入門")},
        {"catalog", "ISBN"},
        {"entry", "4-00-000001-1"},
        {"language", "ja"},
        {"structure", U8(u8"階層型(Hierarchical)")},
        {"aggregation", U8(u8"2-データ構造の基本要素")},
        {"catalog 2", U8(u8"社内教材番号")},
        {"version", "1.0"},
        {"status", U8(u8"最終版(Final)")},
        {"role", U8(u8"製作者(Author)")},
        {"vcard", U8(u8"BEGIN:VCARD FN:山田 太郎 END:VCARD")},
        {"date", "2003-04-01"},
        {"role 2", U8(u8"発行者(Publisher)")},
        {"vcard 2.3", U8(u8"BEGIN:VCARD FN:高橋 次郎 END:VCARD")},
        {"date 2", "2003-05-15"},
    };
    EXPECT_EQ(p.fields, expected);
}

TEST(KxsbLomPreview, ALomFileTooLongForTheRecordShowsItsValuesCut) {
    testing::RunFolder root("kxsb-lom");
    const std::string zip = BuildLomPackage(root, test::BuilderFixturePath("lom_overflowing.xml"), "big_lom.xml");
    DialogDriver driver;
    const Preview p = PreviewPackageLom(root, zip, driver, [](wxNotebook& sheet, Preview& p) {
        wxWindow& general = *sheet.GetPage(0);
        wxWindow& lifeCycle = *sheet.GetPage(1);
        p.fields["title"] = Shown(general, 4002);
        p.fields["structure"] = Shown(general, 4018);
        Choose(general, 4003, 9);
        p.fields["catalog 10"] = Shown(general, 4004);
        p.fields["description"] = std::to_string(Shown(general, 4009).size());
        p.fields["version"] = Shown(lifeCycle, 4004);
        Choose(lifeCycle, 4010, 39);
        p.fields["vcard 1.40"] = Shown(lifeCycle, 4008);
        Choose(lifeCycle, 4006, 29);
        p.fields["role 30"] = Shown(lifeCycle, 4007);
        p.fields["date 30"] = Shown(lifeCycle, 4009);
    });
    EXPECT_TRUE(driver.messages.empty()) << driver.messages.front();
    ASSERT_TRUE(p.previewed);
    const std::map<std::string, std::string> expected = {
        {"title", std::string(1006, 'T')},
        {"structure", U8(u8"--- 未選択 ---")},  // the cut value names no structure
        {"catalog 10", "C10"},
        {"description", std::to_string(1003 * 3)},  // 1,003 three-byte characters in UTF-8
        {"version", std::string(49, 'V')},
        {"vcard 1.40", "VC1.40"},
        {"role 30", U8(u8"編集者(Editor)")},
        {"date 30", "D30"},
    };
    EXPECT_EQ(p.fields, expected);
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
