// The LOM form library's state: lending a record, showing the dialog through its runner, and
// the error state that no operation sets.
#include "kxs_lom_form_app.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "text/cp932.h"

namespace kx {
namespace {

/// A zero-filled record on the heap, as the package builder allocates it.
struct ZeroedRecord {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(LomMetadataTotalBytes(), 0);
    LomMetadata record{};

    ZeroedRecord() {
        void* blocks[LOM_CATEGORY_COUNT];
        std::size_t offset = 0;
        for (int i = 0; i < LOM_CATEGORY_COUNT; ++i) {
            blocks[i] = bytes.data() + offset;
            offset += LOM_CATEGORY_LAYOUT[i].entryCount * LOM_CATEGORY_LAYOUT[i].entrySize;
        }
        static_assert(sizeof(LomMetadata) == sizeof(blocks));
        std::memcpy(&record, blocks, sizeof blocks);
    }
};

/// A dialog that answers as told and remembers what it was shown.
class FakeDialog final : public LomDialogRunner {
public:
    bool ok = true;
    int runs = 0;
    std::string shownTitle;
    bool RunLomDialog(void*, std::string_view title, CKXSLomFormApp& app) override {
        ++runs;
        shownTitle = std::string(title);
        const LomGeneral* general = app.General() ? app.General()->EntryAt(0) : nullptr;
        shownGeneralTitle = general ? general->title : "<none>";
        return ok;
    }
    std::string shownGeneralTitle;
};

TEST(KXSLomFormApp, AttachDispDetach) {
    ZeroedRecord r;
    CopyToFixedField(r.record.general->title, Cp932Literal(u8"教材"));
    const std::vector<unsigned char> before = r.bytes;
    FakeDialog dialog;
    CKXSLomFormApp app(dialog);

    EXPECT_EQ(app.Attach(&r.record), 1);
    for (int i = 0; i < LOM_CATEGORY_COUNT; ++i) EXPECT_NE(app.Binder(i), nullptr) << i;
    EXPECT_EQ(app.LifeCycle()->EntryAt(0), r.record.lifeCycle);
    EXPECT_EQ(app.LifeCycle()->EntryAt(0)->contributeIndex, 0);

    int parent = 0;
    EXPECT_EQ(app.Disp(&parent, "T"), 1);
    EXPECT_EQ(app.m_hParent, &parent);
    EXPECT_EQ(dialog.shownTitle, "T");
    EXPECT_EQ(dialog.shownGeneralTitle, Cp932Literal(u8"教材"));
    dialog.ok = false;
    EXPECT_EQ(app.Disp(&parent, ""), 0);
    EXPECT_EQ(dialog.runs, 2);

    EXPECT_EQ(app.Detach(), 1);
    EXPECT_EQ(app.Detach(), 1);  // twice is harmless
    EXPECT_EQ(app.General(), nullptr);
    EXPECT_EQ(r.bytes, before);  // the record was neither changed nor freed
}

TEST(KXSLomFormApp, NoRecordNoRunnerNoError) {
    CKXSLomFormApp app;
    EXPECT_EQ(app.Attach(nullptr), 1);
    EXPECT_EQ(app.Binder(0), nullptr);
    EXPECT_EQ(app.Binder(9), nullptr);
    EXPECT_EQ(app.Disp(nullptr, "x"), 0);  // nothing to show it on: as a cancelled dialog
    EXPECT_EQ(app.GetLastError(), 0);
    EXPECT_EQ(app.GetLastErrorEx(), 0);
    EXPECT_EQ(app.m_strErrorReport, "");
    EXPECT_EQ(app.m_strErrorReportEx, "");
}

TEST(KXSLomFormApp, ANullRecordIsAcceptedAndBindsNothing) {
    ZeroedRecord r;
    CopyToFixedField(r.record.general->title, "lent");
    FakeDialog dialog;
    CKXSLomFormApp app(dialog);
    ASSERT_EQ(app.Attach(&r.record), 1);
    EXPECT_EQ(app.Attach(nullptr), 1);
    for (int i = 0; i < LOM_CATEGORY_COUNT; ++i) EXPECT_EQ(app.Binder(i), nullptr) << i;
    EXPECT_EQ(app.Disp(nullptr, "T"), 1);
    EXPECT_EQ(dialog.shownGeneralTitle, "<none>");  // the dialog has no data, not the earlier record
    EXPECT_EQ(app.GetLastError(), 0);
}

TEST(KXSLomFormApp, ReportTextsAreCodePage932) {
    EXPECT_EQ(LomFormUndefinedExceptionText(), "\x96\xA2\x92\xE8\x8B\x60\x82\xCC\x97\xE1\x8A\x4F\x82\xC5\x82\xB7\x81\x42");
    EXPECT_EQ(LomFormSystemExceptionText(), Cp932Literal(u8"システムの例外です。"));
    EXPECT_EQ(LomFormCommandFailedText(), Cp932Literal(u8"コマンドの実行に失敗しました。"));
}

}  // namespace
}  // namespace kx
