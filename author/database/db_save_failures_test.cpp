// The DB save over another category and into the material's own, with a failure at each of its
// steps: a page that cannot be written, a commit the database refuses, an old file that cannot
// be removed. Against SQLite and, when the run has one, the private PostgreSQL server. After
// each, every file the category's rows name exists and the DB open reads one whole material: the
// old one after a failure, the new one once the rows stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "database/db_material_tables.h"
#include "database/db_material_test_support.h"
#include "database/db_material_texts.h"
#include "database/db_test_store.h"
#include "database/db_texts.h"
#include "docfile/db_page_test_support.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Author;

enum class Step { WritingAPage, TheCommit, ARemoval };
enum class Into { OtherCategory, OwnCategory };

struct Case {
    const char* what;
    Step step;
    Into into;
};

class DbSaveFailures : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override {
        if (GetParam() == DbKind::Postgresql && !db_test::PostgresTestServer()) {
            GTEST_SKIP() << "no PostgreSQL server for this run";
        }
    }

    fs::path Db() const { return NativePath(scratch.Text() + "db"); }

    /// The page files of the DB folder with their bytes (the SQLite database left out).
    std::map<std::string, std::string> PageFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Db())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("kx.db")) continue;
            std::string bytes = "(folder)";
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            }
            files[name] = bytes;
        }
        return files;
    }

    /// Category 1 as the DB open finds it: every row in use names a page file and an HTML page
    /// that exist, and the open reads them all into a material of questions questions.
    void ExpectCategoryOpens(Author& store, int questions) {
        CDbMaterialTables tables(store.t.app, store.t.app.Secrets());
        std::vector<DbPageRow> rows;
        ASSERT_TRUE(tables.ReadMaterialPages("1", rows));
        for (const DbPageRow& row : rows) {
            if (row.deleteFlag != 0) continue;
            EXPECT_TRUE(fs::is_regular_file(Db() / row.fileName)) << row.fileName;
            EXPECT_TRUE(fs::is_regular_file(Db() / CKXAuthorApp::ChangeExtension(row.fileName, ".kxa"))) << row.fileName;
        }
        Author reader;
        reader.UseStoreOf(store);
        reader.dialogs.openCode = "1";
        reader.t.doc.OnNewDocument();
        reader.t.doc.OnOpenDbMaterial();
        EXPECT_EQ(reader.t.app.m_bDbMaterial, 1) << reader.LastMessage();
        EXPECT_TRUE(reader.Messages().empty()) << reader.LastMessage();
        EXPECT_EQ(reader.t.doc.CountItemsOfKind(ITEM_QUESTION), questions);
    }

    /// Arranges the failure of step in the store (and the program) of author; the returned
    /// function takes it back.
    std::function<void()> Arrange(Step step, Author& author) {
        switch (step) {
            case Step::WritingAPage: {
                // The page library is not in the program folder.
                const fs::path empty = NativePath(scratch.Text() + "program");
                fs::create_directories(empty);
                author.t.app.SetProgramFolder(PathText(empty));
                return [&author] { author.t.app.SetProgramFolder(KX_PROGRAM_DIR); };
            }
            case Step::TheCommit: {
                auto session = std::make_shared<DbSession>(DbSettings(author.t.app, author.t.app.Secrets()).OpenConnection());
                if (GetParam() == DbKind::Sqlite) {
                    // A reader in the middle of its transaction: the database cannot take the commit.
                    session->Sql().begin();
                    int rows = 0;
                    session->Sql() << "SELECT COUNT(*) FROM kyouzaiinfo", soci::into(rows);
                    return [session] { session->Sql().commit(); };
                }
                // A check the server makes only when the transaction commits.
                session->Sql() << "CREATE OR REPLACE FUNCTION kx_refuse_commit() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$";
                session->Sql() << "DROP TRIGGER IF EXISTS refuse_commit ON kyouzaiinfo";
                session->Sql() << "CREATE CONSTRAINT TRIGGER refuse_commit AFTER INSERT ON kyouzaiinfo "
                                  "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION kx_refuse_commit()";
                return [session] { session->Sql() << "DROP TRIGGER refuse_commit ON kyouzaiinfo"; };
            }
            case Step::ARemoval: {
                // A page of the old material that the new one does not reuse is a folder with a
                // file in it, which cannot be removed.
                const fs::path old = Db() / "kxa_rand_1_1_1_3.htm";
                fs::remove(old);
                fs::create_directories(old / "kept");
                return [old] { fs::remove_all(old); };
            }
        }
        return [] {};
    }

    testing::ScratchFolder scratch;
};

TEST_P(DbSaveFailures, EveryStepLeavesOneWholeMaterial) {
    const Case cases[] = {
        {"another category, a page not written", Step::WritingAPage, Into::OtherCategory},
        {"another category, the commit refused", Step::TheCommit, Into::OtherCategory},
        {"another category, an old page not removed", Step::ARemoval, Into::OtherCategory},
        {"the own category, a page not written", Step::WritingAPage, Into::OwnCategory},
        {"the own category, the commit refused", Step::TheCommit, Into::OwnCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Db());
        fs::create_directories(Db());
        // The old material: three questions saved as category 1.
        Author first;
        db_test::ConfigureTestStore(first.t.app, first.t.app.Secrets(), Db(), GetParam());
        testing::MakeTwoQuestionMaterial(first.t);
        testing::AddDbQuestion(first.t, 30);
        first.dialogs.newCode = "1";
        first.t.doc.OnSaveAsDbMaterial();
        ASSERT_EQ(first.t.doc.m_bDbSaveDone, 1) << first.LastMessage();

        // The new one: another material of two questions over it, or the same with a fourth.
        Author second;
        second.UseStoreOf(first);
        Author& saver = c.into == Into::OwnCategory ? first : second;
        int newQuestions = 4;
        if (c.into == Into::OwnCategory) {
            testing::AddDbQuestion(first.t, 40);
            first.t.doc.MarkQuestionChanged(first.t.At(4));
        } else {
            testing::MakeTwoQuestionMaterial(second.t);
            second.dialogs.overCode = "1";
            newQuestions = 2;
        }
        const std::map<std::string, std::string> before = PageFiles();

        saver.t.doc.m_bDbSaveDone = 0;
        const std::function<void()> release = Arrange(c.step, saver);
        saver.t.doc.OnSaveAsDbMaterial();
        release();

        if (c.step == Step::ARemoval) {
            EXPECT_EQ(saver.t.doc.m_bDbSaveDone, 1) << saver.LastMessage();
            const std::string told = saver.Messages().back();
            EXPECT_TRUE(told.starts_with(MSG_DB_SAVE_DONE_LEFTOVERS)) << saver.LastMessage();
            EXPECT_NE(told.find("kxa_rand_1_1_1_3.htm ("), std::string::npos) << saver.LastMessage();
            ExpectCategoryOpens(first, newQuestions);
        } else {
            EXPECT_EQ(saver.t.doc.m_bDbSaveDone, 0);
            EXPECT_NE(saver.Messages().back().find(MSG_DB_SAVE_KEPT_BEFORE), std::string::npos) << saver.LastMessage();
            if (c.step == Step::TheCommit) {
                // The database was reached: the refused commit is told as such, with its reason.
                const std::vector<std::string> told = saver.Messages();
                EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                                        [](const std::string& m) { return m.starts_with(DB_COMMIT_FAILED); }))
                    << saver.LastMessage();
                EXPECT_TRUE(std::none_of(told.begin(), told.end(),
                                         [](const std::string& m) { return m.starts_with(DB_CONNECT_FAILED); }))
                    << saver.LastMessage();
            }
            EXPECT_EQ(PageFiles(), before);
            ExpectCategoryOpens(first, 3);

            // Once nothing stands in the way the same save replaces it.
            saver.t.doc.OnSaveAsDbMaterial();
            ASSERT_EQ(saver.t.doc.m_bDbSaveDone, 1) << saver.LastMessage();
            EXPECT_EQ(saver.Messages().back(), MSG_DB_SAVE_DONE);
            ExpectCategoryOpens(first, newQuestions);
        }
        for (const auto& [name, bytes] : PageFiles()) EXPECT_FALSE(name.starts_with("~")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DbSaveFailures, ::testing::Values(DbKind::Sqlite, DbKind::Postgresql),
                         [](const ::testing::TestParamInfo<DbKind>& info) {
                             return info.param == DbKind::Sqlite ? "Sqlite" : "Postgresql";
                         });

}  // namespace
}  // namespace kx
