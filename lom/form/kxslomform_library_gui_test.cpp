// libKXSLomForm.so as its caller sees it, under a virtual display: loaded with dlopen, every
// export found by name and called through C. A lent record is shown on the LOM dialog's General
// and Life Cycle pages and is neither changed nor kept; the index selectors and vocabularies
// behave as a user sees them; OK answers 1 and Cancel 0.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/gui_test_support.h"
#include "kxslomform.h"
#include "lom_dialog_test_support.h"
#include "lom_metadata.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The library loaded once, with its exports looked up by name.
struct Library {
    // RTLD_NOW resolves every function the library needs while it is being loaded, so a missing
    // dependency shows up here as a null handle and not at some later call. This member has to
    // stay first: members are initialised in declaration order, and each pointer below is looked
    // up through it.
    void* handle = dlopen(KX_LOM_FORM_LIBRARY, RTLD_NOW | RTLD_LOCAL);

    template <typename Fn>
    Fn Get(const char* name) const {
        // A null handle is never passed to dlsym, which could take it for a search of the whole
        // program and find some other symbol of that name. The null result then fails the
        // expectation with the loader's own message.
        void* symbol = handle ? dlsym(handle, name) : nullptr;
        EXPECT_NE(symbol, nullptr) << name << ": " << (handle ? "" : dlerror());
        return reinterpret_cast<Fn>(symbol);
    }

    // The pointer types come from the exported header through decltype, which does not evaluate
    // its operand, so the test follows a changed signature without linking against the library.
    decltype(&KXSLF_Disp) Disp = Get<decltype(&KXSLF_Disp)>("KXSLF_Disp");
    decltype(&KXSLF_Attach) Attach = Get<decltype(&KXSLF_Attach)>("KXSLF_Attach");
    decltype(&KXSLF_Detach) Detach = Get<decltype(&KXSLF_Detach)>("KXSLF_Detach");
    decltype(&KXSLF_GetLastError) GetLastError = Get<decltype(&KXSLF_GetLastError)>("KXSLF_GetLastError");
    decltype(&KXSLF_GetLastErrorEx) GetLastErrorEx = Get<decltype(&KXSLF_GetLastErrorEx)>("KXSLF_GetLastErrorEx");
    decltype(&KXSLF_GetErrorReport) GetErrorReport = Get<decltype(&KXSLF_GetErrorReport)>("KXSLF_GetErrorReport");
    decltype(&KXSLF_GetErrorReportEx) GetErrorReportEx =
        Get<decltype(&KXSLF_GetErrorReportEx)>("KXSLF_GetErrorReportEx");
};

// Loaded on the first call and shared by all tests, so a record attached or an error left by one
// test is still there for the next one in the same process.
const Library& Lib() {
    static Library library;
    return library;
}

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
// Record texts are code page 932 while the controls are read back as UTF-8, so input goes through
// J and expected values through U8.
std::string J(const char8_t* text) { return Cp932Literal(text); }

/// A zero-filled record on the heap, as the package builder allocates it.
struct ZeroedRecord {
    // One buffer holds all nine blocks, so comparing it with an earlier copy detects a write to
    // any of them. The block pointers in the record lie outside it.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(LomMetadataTotalBytes(), 0);
    LomMetadata record{};

    // Each block starts where the previous one ends: block 2 lies at the summed sizes of blocks 0
    // and 1. A memberwise copy of this struct would keep pointers into the original's buffer, so
    // tests copy only the bytes.
    ZeroedRecord() {
        std::size_t offset = 0;
        void* blocks[LOM_CATEGORY_COUNT];
        for (int i = 0; i < LOM_CATEGORY_COUNT; ++i) {
            blocks[i] = bytes.data() + offset;
            offset += LOM_CATEGORY_LAYOUT[i].entryCount * LOM_CATEGORY_LAYOUT[i].entrySize;
        }
        // Relies on LomMetadata being laid out as the block pointers in LOM order, with nothing
        // before or between them.
        std::memcpy(&record, blocks, sizeof blocks);
    }
    LomGeneral& g() { return *record.general; }
    LomLifeCycle& l() { return *record.lifeCycle; }
};

/// Hands each dialog the library shows to drive once its modal loop runs.
class DialogDriver : public wxModalDialogHook {
public:
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }
    std::function<void(wxDialog&)> drive;
    int shown = 0;

protected:
    // Runs before the modal loop starts, so the work is queued with CallAfter and done once the
    // loop handles events. Returning wxID_NONE lets the dialog open normally; another value would
    // become the result of ShowModal without showing it.
    int Enter(wxDialog* dialog) override {
        ++shown;
        wxTheApp->CallAfter([this, dialog] {
            if (drive) drive(*dialog);
            // If drive has pressed OK or Cancel the dialog is no longer modal and its result
            // stands. Otherwise this ends it, so that a test cannot wait forever for a user.
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

std::string Shown(wxWindow& page, int id) { return test::LomShown(page, id); }

// A failed ASSERT returns from this helper only; the calling lambda carries on and its later
// readings are still collected.
void Choose(wxWindow& page, int id, int n) { ASSERT_TRUE(test::LomChoose(page, id, n)) << id; }

void Type(wxWindow& page, int id, const std::string& text) {
    if (auto* edit = wxDynamicCast(page.FindWindow(id), wxTextCtrl)) edit->SetValue(wxString::FromUTF8(text));
}

// The button's handler gets the click first; left unhandled there, it travels up to the dialog,
// whose default handling ends the modal loop with this id. The dialog must contain a control with
// that id.
void Press(wxDialog& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog.FindWindow(id));
    dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

/// The sheet of a LOM dialog.
wxNotebook& Sheet(wxDialog& dialog) { return *wxDynamicCast(dialog.FindWindow(4001), wxNotebook); }

/// The window the dialog is shown over.
wxFrame& Parent() {
    // Created on first use because a window needs the running application, which does not exist
    // yet when namespace-scope objects are initialised.
    static wxFrame* frame = [] {
        auto* f = new wxFrame(nullptr, wxID_ANY, "caller");
        f->Show();
        return f;
    }();
    return *frame;
}

TEST(KXSLomFormLibrary, AFreshLibraryHasNoErrorAndDetachesHarmlessly) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr);
    EXPECT_EQ(lib.GetLastError(), 0);
    EXPECT_EQ(lib.GetLastErrorEx(), 0);
    char report[KXSLF_REPORT_SIZE];
    // The buffer starts full of 'x', so reading back an empty string proves that the export wrote
    // a terminator.
    std::memset(report, 'x', sizeof report);
    lib.GetErrorReport(report);
    EXPECT_STREQ(report, "");
    std::memset(report, 'x', sizeof report);
    lib.GetErrorReportEx(report);
    EXPECT_STREQ(report, "");
    EXPECT_EQ(lib.Detach(), 1);
    EXPECT_EQ(lib.Detach(), 1);
    EXPECT_EQ(lib.Attach(nullptr), 1);
}

TEST(KXSLomFormLibrary, ShowsTheLentRecordAndWritesNothingBack) {
    const Library& lib = Lib();
    ZeroedRecord r;
    CopyToFixedField(r.g().title, J(u8"情報セキュリティ入門"));
    CopyToFixedField(r.g().catalog[0], "ISBN");
    CopyToFixedField(r.g().entry[0], "4-00");
    // Each slot gets its own text, so the value shown tells which slot was read: entry 2 of the
    // selector must give K3.
    for (int i = 0; i < 10; ++i) CopyToFixedField(r.g().keyword[i], "K" + std::to_string(i + 1));
    CopyToFixedField(r.g().description[0], "line 1\nline 2");
    CopyToFixedField(r.g().structure, "LINEAR");
    // Not an aggregation level of the vocabulary, so the list is expected to fall back to its
    // unselected entry. LINEAR and unknown, in contrast, must find the labels with Linear and
    // Unknown although the case differs.
    CopyToFixedField(r.g().aggregationLevel, "7");
    CopyToFixedField(r.l().version, "2.0");
    CopyToFixedField(r.l().status, "Final");
    CopyToFixedField(r.l().role[0], "Editor");
    CopyToFixedField(r.l().role[1], "unknown");
    // The text names its position counted from 1: V1.3 is contribution 1, entity 3, stored at
    // [0][2].
    CopyToFixedField(r.l().vcard[0][2], "V1.3");
    CopyToFixedField(r.l().vcard[1][0], "V2.1");
    CopyToFixedField(r.l().date[1], "2003-05-15");
    // Taken before Attach, so a write by any of the library calls that follow would show up as a
    // difference.
    const std::vector<unsigned char> before = r.bytes;
    ASSERT_EQ(lib.Attach(&r.record), 1);

    DialogDriver driver;
    std::map<std::string, std::string> first, second;
    std::vector<std::string> tabs;
    std::string caption;
    // Runs inside Disp, while the dialog is open. It only gathers what is shown; the comparisons
    // come after both dialogs have closed.
    driver.drive = [&](wxDialog& dialog) {
        caption = dialog.GetTitle().utf8_string();
        wxNotebook& sheet = Sheet(dialog);
        for (std::size_t i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetPageText(i).utf8_string());
        wxWindow& general = *sheet.GetPage(0);
        wxWindow& lifeCycle = *sheet.GetPage(1);
        first["title"] = Shown(general, 4002);
        first["catalog index"] = Shown(general, 4003);
        first["description index"] = Shown(general, 4008);
        first["description"] = Shown(general, 4009);
        first["structure"] = Shown(general, 4018);
        first["aggregation"] = Shown(general, 4019);
        Choose(general, 4013, 2);
        first["keyword 3"] = Shown(general, 4010);
        first["version"] = Shown(lifeCycle, 4004);
        first["status"] = Shown(lifeCycle, 4005);
        first["role"] = Shown(lifeCycle, 4007);
        Choose(lifeCycle, 4010, 2);
        first["vcard 1.3"] = Shown(lifeCycle, 4008);
        // Entity 3 is still chosen at this point. Changing the contribution must take the entity
        // back to 1, so the text becomes V2.1 from [1][0] and not the empty slot [1][2].
        Choose(lifeCycle, 4006, 1);
        first["entity after contribution 2"] = Shown(lifeCycle, 4010);
        first["vcard 2.1"] = Shown(lifeCycle, 4008);
        first["date 2"] = Shown(lifeCycle, 4009);
        first["role 2"] = Shown(lifeCycle, 4007);
        // What the user types or chooses stays on the dialog.
        Type(general, 4002, "typed");
        Choose(general, 4018, 1);
        Press(dialog, wxID_CANCEL);
    };
    EXPECT_EQ(lib.Disp(&Parent(), "T"), 0);
    EXPECT_EQ(r.bytes, before);

    // The second dialog is built afresh from the record that is still attached, so the typed title
    // and the other structure chosen in the first must be gone.
    driver.drive = [&](wxDialog& dialog) {
        wxWindow& general = *Sheet(dialog).GetPage(0);
        second["title"] = Shown(general, 4002);
        second["structure"] = Shown(general, 4018);
        Press(dialog, wxID_OK);
    };
    EXPECT_EQ(lib.Disp(&Parent(), ""), 1);
    EXPECT_EQ(lib.Detach(), 1);
    EXPECT_EQ(r.bytes, before);
    // Both calls really opened a dialog, so the 0 above came from Cancel and not from a dialog
    // that failed to appear.
    EXPECT_EQ(driver.shown, 2);

    // The caption stays fixed although the first call passed "T": the dialog stores that title
    // without showing it.
    EXPECT_EQ(caption, U8(u8"LOM 情報"));
    EXPECT_EQ(tabs, (std::vector<std::string>{U8(u8"1. 一般*"), U8(u8"2. ライフサイクル"), U8(u8"3. メタメタデータ*"),
                                              U8(u8"4. 技術的事項*"), U8(u8"5. 教育的事項"), U8(u8"6. 権利*"),
                                              U8(u8"7. 他のオプジェクトとの関連"), U8(u8"8. 注釈"), U8(u8"9. 分類体系")}));
    const std::map<std::string, std::string> expected = {
        {"title", U8(u8"情報セキュリティ入門")},
        {"catalog index", "1"},
        {"description index", "1*"},
        {"description", "line 1\nline 2"},
        {"structure", U8(u8"直線型(Linear)")},
        {"aggregation", U8(u8"--- 未選択 ---")},
        {"keyword 3", "K3"},
        {"version", "2.0"},
        {"status", U8(u8"最終版(Final)")},
        {"role", U8(u8"編集者(Editor)")},
        {"vcard 1.3", "V1.3"},
        {"entity after contribution 2", "1"},
        {"vcard 2.1", "V2.1"},
        {"date 2", "2003-05-15"},
        {"role 2", U8(u8"不明(Unknown)")},
    };
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, (std::map<std::string, std::string>{{"title", U8(u8"情報セキュリティ入門")},
                                                          {"structure", U8(u8"直線型(Linear)")}}));
}

TEST(KXSLomFormLibrary, AZeroedRecordShowsEmptyFieldsAndASecondAttachReplacesTheFirst) {
    const Library& lib = Lib();
    ZeroedRecord lent, zeroed;
    CopyToFixedField(lent.g().title, "first");
    // Indexes outside the record's slots show the first value.
    zeroed.g().catalogIndex = 57;
    zeroed.l().contributeIndex = -3;
    // Entity slots run from 0 to 39, so 40 is the first value past the end. With the contribution
    // index also out of range, the text stored at [0][0] must appear.
    zeroed.l().entityIndex = 40;
    CopyToFixedField(zeroed.l().vcard[0][0], "V1.1");
    ASSERT_EQ(lib.Attach(&lent.record), 1);
    ASSERT_EQ(lib.Attach(&zeroed.record), 1);  // no Detach between: the second record is shown

    DialogDriver driver;
    std::map<std::string, std::string> shown;
    driver.drive = [&](wxDialog& dialog) {
        wxWindow& general = *Sheet(dialog).GetPage(0);
        wxWindow& lifeCycle = *Sheet(dialog).GetPage(1);
        // Identifiers are unique only within a page: 4008 is the description selector on General
        // and the vCard text on Life Cycle. Hence the lookup by page and the prefix in each key.
        for (int id : {4002, 4003, 4004, 4006, 4007, 4008, 4009, 4013, 4018, 4019}) {
            shown["general " + std::to_string(id)] = Shown(general, id);
        }
        for (int id : {4004, 4005, 4006, 4007, 4008, 4010}) shown["life " + std::to_string(id)] = Shown(lifeCycle, id);
        wxWindow& rights = *Sheet(dialog).GetPage(5);
        shown["rights 4021"] = Shown(rights, 4021);
        Press(dialog, wxID_OK);
    };
    EXPECT_EQ(lib.Disp(&Parent(), ""), 1);
    EXPECT_EQ(lib.Detach(), 1);
    const std::string none = U8(u8"--- 未選択 ---");
    const std::map<std::string, std::string> expected = {
        {"general 4002", ""},   {"general 4003", "1"}, {"general 4004", ""},     {"general 4006", "1"},
        {"general 4007", ""},   {"general 4008", "1*"}, {"general 4009", ""},    {"general 4013", "1"},
        {"general 4018", none}, {"general 4019", none}, {"life 4004", ""},       {"life 4005", none},
        {"life 4006", "1"},     {"life 4007", none},    {"life 4008", "V1.1"},   {"life 4010", "1"},
        {"rights 4021", ""},  // the pages without data have nothing chosen
    };
    EXPECT_EQ(shown, expected);
}


// A process that ends with a record still attached (no KXSLF_Detach) exits cleanly: the
// library's state is released at exit without touching the record or a window.
TEST(KXSLomFormLibrary, AProcessEndingWithARecordAttachedExitsCleanly) {
    const Library& lib = Lib();
    ASSERT_NE(lib.handle, nullptr);
    // The statement runs in a child process, so the record attached there does not reach this one.
    // The record is deliberately not deleted, since the library still borrows it when std::exit
    // runs the static destructors. A crash in them would end the child by a signal instead of code
    // 0.
    EXPECT_EXIT(
        {
            auto* r = new ZeroedRecord;
            lib.Attach(&r->record);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
