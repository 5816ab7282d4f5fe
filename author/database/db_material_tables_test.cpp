// The operations on the category and page tables against a new SQLite database.
#include "database/db_material_tables.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "archive/archive.h"
#include "database/db_save_pages.h"
#include "database/db_test_support.h"
#include "database/db_texts.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The tables over the fixture's database, with a material of a root and three questions.
class MaterialTables : public db_test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Entry i of m_pageFiles and entry i of m_pageNames describe the same page, the header
        // first. A registration of these four gives the index numbers 0 to 3.
        tables.m_pageFiles = {"page0.kxa", "page1.kxa", "page2.kxa", "page3.kxa"};
        tables.m_pageNames = {Cp932Literal(u8"教材"), "Q1", "Q2", "Q3"};
        // Only the header row stores these two. A registration puts "1" into its reserved1 and
        // "10" into its reserved2, while the question rows get empty texts there.
        tables.m_bAnswerDetails = true;
        tables.m_strQuestionScore = "10";
    }

    // A page row as the database holds it, without the conversion to CP932 that the operations
    // make. Texts are therefore compared in UTF-8, and a NULL stays distinct from an empty text.
    struct PageRow {
        int indexNo;
        int deleteFlag;
        std::string name;       // UTF-8 as stored
        std::string fileName;
        std::string reserved1;  // "<NULL>" for NULL
        std::string reserved2;
    };
    // Reads the rows through Sql() and not through the operations under test, so a check does not
    // lean on the code it checks. Removed pages come too. The position in the result equals the
    // index number only while the numbers have no gap: with rows 0 to 3 and 7, rows[4] is page 7.
    std::vector<PageRow> PageRows(int code) {
        std::vector<PageRow> out;
        soci::rowset<soci::row> rows = (Sql().prepare << "SELECT indexno,deleteflag,name,filename,reserved1,reserved2 "
                                                         "FROM kyouzaiinfo WHERE code=:code ORDER BY indexno",
                                        soci::use(code));
        for (const soci::row& row : rows) {
            // SOCI throws when a NULL is fetched as a plain value, so the indicator is asked
            // first. The two integer columns have no such guard: a row read here needs an indexno
            // and a deleteflag.
            const auto text = [&](std::size_t i) {
                return row.get_indicator(i) == soci::i_null ? std::string("<NULL>") : row.get<std::string>(i);
            };
            out.push_back({row.get<int>(0), row.get<int>(1), text(2), text(3), text(4), text(5)});
        }
        return out;
    }
    /// Inserts a trigger that fails every statement of kind ("INSERT", "DELETE", ...) on the
    /// table when the condition holds, as a database refusing a statement would.
    void FailOn(const std::string& kind, const std::string& table, const std::string& condition) {
        // RAISE(ABORT) undoes the refused statement alone and leaves an open transaction and its
        // earlier statements as they are, so a rollback that a test sees is the operation's own.
        // The trigger fires per row, so a DELETE that meets no row passes. Its name is fixed: a
        // second one needs the first dropped.
        Sql() << "CREATE TRIGGER refuse BEFORE " + kind + " ON " + table + " WHEN " + condition +
                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
    }

    // One object serves the whole test, so its result members, such as m_savedPageFiles, hold what
    // the last operation that filled them left. It refers to app and secrets of the base fixture,
    // which are constructed before it and destroyed after it.
    CDbMaterialTables tables{app, secrets};
};

TEST_F(MaterialTables, ANewCategoryGetsOneRowPerPageNumberedFromTheHeader) {
    ASSERT_TRUE(tables.RegisterCategory("12", Cp932Literal(u8"分類 A")));
    EXPECT_TRUE(Messages().empty());

    const std::vector<PageRow> rows = PageRows(12);
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].indexNo, i);
        EXPECT_EQ(rows[i].deleteFlag, 0);
        // The row stores the HTML name, while m_savedPageFiles gives the same stem with the
        // extension of the proposed page. For page 0 of category 12 the row has
        // kxa_rand_1_1_12_0.htm and the list kxa_rand_1_1_12_0.kxa.
        EXPECT_EQ(rows[i].fileName, "kxa_rand_1_1_12_" + std::to_string(i) + ".htm");
        EXPECT_EQ(rows[i].reserved1, i == 0 ? "1" : "");
        EXPECT_EQ(rows[i].reserved2, i == 0 ? "10" : "");
    }
    EXPECT_EQ(rows[0].name, "教材");  // UTF-8 in the database
    EXPECT_EQ(tables.m_savedIndexNos, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(tables.m_savedPageFiles, (std::vector<std::string>{"kxa_rand_1_1_12_0.kxa", "kxa_rand_1_1_12_1.kxa",
                                                                 "kxa_rand_1_1_12_2.kxa", "kxa_rand_1_1_12_3.kxa"}));

    std::vector<std::string> codes, names;
    ASSERT_TRUE(tables.ReadCategories(codes, names));
    EXPECT_EQ(codes, std::vector<std::string>{"12"});
    EXPECT_EQ(names, std::vector<std::string>{Cp932Literal(u8"分類 A")});  // CP932 again
    // The id and type of 1 are the same pair that the page file names carry after "kxa_rand". The
    // notes of a new category stay NULL, unlike reserved1 and reserved2 of its question pages,
    // which get empty texts.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE id=1 AND type=1 AND code=12 AND sortno=0 AND status=0 "
                    "AND note1 IS NULL AND note2 IS NULL"),
              1);
}

TEST_F(MaterialTables, ATakenCodeIsRefusedAndRolledBack) {
    Sql() << "INSERT INTO subjectinfo (id,type,code,sortno,status,name) VALUES (1,1,5,0,0,'old')";
    EXPECT_FALSE(tables.RegisterCategory("5", "new"));
    // The whole message is compared, since a refusal for a taken code has no detail text after it,
    // unlike the report of a failed statement.
    EXPECT_EQ(Messages(), std::vector<std::string>{DB_CATEGORY_CODE_TAKEN});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE name='old'"), 1);
}

TEST_F(MaterialTables, AFailedPageInsertKeepsTheCompletedStepsOnlyWithoutTransaction) {
    for (const bool transaction : {true, false}) {
        SCOPED_TRACE(transaction);
        Sql() << "DELETE FROM subjectinfo";
        Sql() << "DELETE FROM kyouzaiinfo";
        // FailOn creates its trigger under the same name in both rounds, so the one of the first
        // round has to go before the second. IF EXISTS lets the first round pass, where there is
        // none yet.
        Sql() << "DROP TRIGGER IF EXISTS refuse";
        FailOn("INSERT", "kyouzaiinfo", "NEW.indexno = 2");
        // Without this the report of the first round would still be among the messages, and the
        // second round would count two.
        host.calls.clear();
        tables.m_bUseTransaction = transaction;

        EXPECT_FALSE(tables.RegisterCategory("9", "material"));
        const std::vector<std::string> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].starts_with(DB_MATERIAL_INSERT_FAILED + Cp932Literal(u8"詳細情報\n")));
        EXPECT_NE(messages[0].find("refused by the test\n"), std::string::npos) << messages[0];
        // The insert of page 2 fails after the category row and the pages 0 and 1 went in. Without
        // a transaction each of those statements stands by itself, which leaves one category row
        // and two page rows; with one, the rollback takes them back and both counts are 0.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo"), transaction ? 0 : 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo"), transaction ? 0 : 2);
    }
}

TEST_F(MaterialTables, AFailedDeletionLeavesTheOldRowsAndFiles) {
    ASSERT_TRUE(tables.RegisterCategory("3", "material"));
    for (const std::string& file : tables.m_savedPageFiles) Touch(file);
    // The condition "1" holds for each row, so the deletion of the page rows fails at the first
    // one.
    FailOn("DELETE", "kyouzaiinfo", "1");

    EXPECT_FALSE(tables.DeleteCategory("3"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].starts_with(DB_MATERIAL_DELETE_FAILED));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE code=3"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=3"), 4);
    // A deleted file could not be rolled back, which is why the files go only after the rows are
    // committed. A deletion that fails before its commit must leave them on disk.
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "kxa_rand_1_1_3_0.kxa"));
}

TEST_F(MaterialTables, DeletingACategoryRemovesItsRowsAndPageFiles) {
    ASSERT_TRUE(tables.RegisterCategory("4", "material"));
    ASSERT_TRUE(tables.RegisterCategory("40", "other"));
    // The second registration has overwritten m_savedPageFiles, so the files of category 4 are
    // named by hand below. The codes 4 and 40 share their first digit: a comparison by prefix, of
    // codes or of file names, would take the files of 40 along.
    for (const std::string& file : tables.m_savedPageFiles) Touch(file);  // those of 40
    for (int i = 0; i < 4; ++i) {
        Touch("kxa_rand_1_1_4_" + std::to_string(i) + ".kxa");
        // A page row names one file but stands for two, the HTML page and the page file. Both are
        // put on disk, and one of each kind is checked after the deletion.
        Touch("kxa_rand_1_1_4_" + std::to_string(i) + ".htm");
    }

    ASSERT_TRUE(tables.DeleteCategory("4"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE code=4"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=4"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=40"), 4);
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "kxa_rand_1_1_4_0.htm"));
    EXPECT_FALSE(std::filesystem::exists(scratch.path / "kxa_rand_1_1_4_3.kxa"));
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "kxa_rand_1_1_40_0.kxa"));
}

TEST_F(MaterialTables, ReplacingACategoryThatFailsPartWayLosesNoPageFile) {
    // Category 3 holds another material of four pages, 30 a third one; the material saved over
    // 3 has three pages, and the insert of its third page row fails.
    const auto exists = [&](const std::string& name) { return std::filesystem::exists(scratch.path / name); };
    for (const bool transaction : {true, false}) {
        SCOPED_TRACE(transaction);
        Sql() << "DELETE FROM subjectinfo";
        Sql() << "DELETE FROM kyouzaiinfo";
        Sql() << "DROP TRIGGER IF EXISTS refuse";
        // The round before left the three pages of the replacing material here; both old materials
        // need four again.
        tables.m_pageFiles = {"page0.kxa", "page1.kxa", "page2.kxa", "page3.kxa"};
        ASSERT_TRUE(tables.RegisterCategory("3", "other"));
        ASSERT_TRUE(tables.RegisterCategory("30", "third"));
        for (const std::string code : {"3", "30"}) {
            for (int i = 0; i < 4; ++i) {
                Touch("kxa_rand_1_1_" + code + "_" + std::to_string(i) + ".kxa");
                Touch("kxa_rand_1_1_" + code + "_" + std::to_string(i) + ".htm");
            }
        }
        FailOn("INSERT", "kyouzaiinfo", "NEW.indexno = 2");
        host.calls.clear();
        tables.m_bUseTransaction = transaction;
        // The new material is one page shorter than the old one, so no new row will name the files
        // of the old page 3. The page count follows m_pageFiles; the fourth entry of m_pageNames
        // is simply not used.
        tables.m_pageFiles = {"new0.kxa", "new1.kxa", "new2.kxa"};

        EXPECT_FALSE(tables.ReplaceCategory("3", "new"));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(Messages()[0].starts_with(DB_MATERIAL_INSERT_FAILED)) << Messages()[0];
        for (const std::string code : {"3", "30"}) {
            for (int i = 0; i < 4; ++i) {
                EXPECT_TRUE(exists("kxa_rand_1_1_" + code + "_" + std::to_string(i) + ".kxa")) << code << " " << i;
                EXPECT_TRUE(exists("kxa_rand_1_1_" + code + "_" + std::to_string(i) + ".htm")) << code << " " << i;
            }
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=30"), 4);
        // Only a transaction brings the old rows back. Without one, the old rows are gone by now
        // and the category stands under its new name with the pages 0 and 1.
        if (transaction) {
            // Nothing of the other material changed in the database either.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=3"), 4);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE code=3 AND name='other'"), 1);
        }

        // Once the database takes the rows, the new rows name the pages the save puts in place;
        // the other material's page files stay for the save, which removes those the new rows
        // do not name once its pages stand.
        Sql() << "DROP TRIGGER refuse";
        host.calls.clear();
        // The second attempt starts from what the first one left, which shows in m_replacedFiles,
        // two names per row: after a rollback four old rows give 8 names, without a transaction
        // the two rows of the failed attempt give 4.
        ASSERT_TRUE(tables.ReplaceCategory("3", "new"));
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(tables.m_savedPageFiles,
                  (std::vector<std::string>{"kxa_rand_1_1_3_0.kxa", "kxa_rand_1_1_3_1.kxa", "kxa_rand_1_1_3_2.kxa"}));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE code=3"), 3);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo WHERE code=3 AND name='new'"), 1);
        EXPECT_TRUE(exists("kxa_rand_1_1_3_0.kxa"));
        // Page 3 has no row any more, yet its file is still there: ReplaceCategory changes rows
        // only and leaves the removal to its caller.
        EXPECT_TRUE(exists("kxa_rand_1_1_3_3.htm"));
        // Without a transaction the failed attempt had taken the rows of the old pages 2 and 3
        // already: their files are no longer named by any row.
        EXPECT_EQ(tables.m_replacedFiles.size(), transaction ? 8u : 4u);
        EXPECT_TRUE(exists("kxa_rand_1_1_30_3.htm"));
    }
}

TEST_F(MaterialTables, PageFilesAreDeletedInsideAFolderWhoseNameEndsInABackslashByte) {
    // The second byte of "表" is the byte of '\': the folder still takes its separator.
    const std::filesystem::path folder = scratch.path / u8"教材表";
    std::filesystem::create_directories(folder);
    profile.WriteString("DB", "Path", PathText(folder));
    ASSERT_TRUE(tables.RegisterCategory("6", "material"));
    const auto inside = [&](int i) { return folder / ("kxa_rand_1_1_6_" + std::to_string(i) + ".kxa"); };
    // The path that results when the last byte of the folder name is mistaken for a separator:
    // folder name and file name run together into one file in the parent folder.
    const auto beside = [&](int i) {
        return scratch.path / (std::filesystem::path(u8"教材表") += "kxa_rand_1_1_6_" + std::to_string(i) + ".kxa");
    };
    for (int i = 0; i < 4; ++i) {
        for (const std::filesystem::path& page : {inside(i), beside(i)}) {
            std::ofstream(page) << "x";
            std::ofstream(std::filesystem::path(page).replace_extension(".htm")) << "x";
        }
    }

    ASSERT_TRUE(tables.DeleteCategory("6"));
    EXPECT_TRUE(Messages().empty());
    for (int i = 0; i < 4; ++i) {
        // With a missing separator both checks would turn round: the files inside would stay and
        // those beside the folder would be deleted.
        EXPECT_FALSE(std::filesystem::exists(inside(i))) << i;
        EXPECT_TRUE(std::filesystem::exists(beside(i))) << i;
    }
}

TEST_F(MaterialTables, PageFilesAlreadyGoneAreListedUpToTenAndCounted) {
    // Six pages make twelve file names, two more than one message lists. The pages 0 to 4 fill the
    // ten lines and the two files of page 5 are only counted.
    tables.m_pageFiles.assign(6, "p.kxa");
    tables.m_pageNames.assign(6, "p");
    ASSERT_TRUE(tables.RegisterCategory("8", "material"));  // 12 files, none on disk

    ASSERT_TRUE(tables.DeleteCategory("8"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo"), 0);
    ASSERT_EQ(Messages().size(), 1u);
    const std::string folder = PathText(scratch.path) + "\\";
    std::string expected = DB_DETAIL_DELETE_FAILED;
    for (int i = 0; i < 5; ++i) {
        // The number in brackets is the system's error, 2 being ENOENT. The names come in the
        // order of the rows, the HTML page before the page file.
        expected += folder + "kxa_rand_1_1_8_" + std::to_string(i) + ".htm (2)\n";
        expected += folder + "kxa_rand_1_1_8_" + std::to_string(i) + ".kxa (2)\n";
    }
    expected += Cp932Literal(u8"その他 2個の DB 教材の詳細情報ファイル...");
    EXPECT_EQ(Messages()[0], expected);
}

TEST_F(MaterialTables, LeftoverRowsAreRevivedAndTheOthersInserted) {
    // Page rows without a row in subjectinfo do not make the code taken, so the registration goes
    // ahead and meets them. Index 1 is a page that the new material has as well, index 7 lies
    // beyond its last page.
    Sql() << "INSERT INTO kyouzaiinfo VALUES (1,1,6,1,1,'gone','old_1.htm',NULL,NULL)";
    Sql() << "INSERT INTO kyouzaiinfo VALUES (1,1,6,7,1,'far','old_7.htm',NULL,NULL)";
    ASSERT_TRUE(tables.RegisterCategory("6", "again"));

    const std::vector<PageRow> rows = PageRows(6);
    // The rows 0, 2 and 3 are inserted and row 1 is taken over in place, which with the leftover
    // row 7 makes five. A plain insert of all four pages would have given six.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].name, "Q1");
    EXPECT_EQ(rows[1].deleteFlag, 0);
    EXPECT_EQ(rows[1].fileName, "kxa_rand_1_1_6_1.htm");  // named by category and number
    EXPECT_EQ(rows[2].fileName, "kxa_rand_1_1_6_2.htm");
    EXPECT_EQ(rows[4].indexNo, 7);
    EXPECT_EQ(rows[4].deleteFlag, 1);  // not a page of this material: left alone
    EXPECT_EQ(tables.m_savedPageFiles[1], "kxa_rand_1_1_6_1.kxa");

    // Another category whose material has the same name revives its rows under its own names.
    Sql() << "INSERT INTO kyouzaiinfo VALUES (1,1,16,1,1,'gone','old_1.htm',NULL,NULL)";
    ASSERT_TRUE(tables.RegisterCategory("16", "again"));
    EXPECT_EQ(tables.m_savedPageFiles[1], "kxa_rand_1_1_16_1.kxa");
}

TEST_F(MaterialTables, RowsNamingFilesOutsideTheFolderDeleteNothing) {
    const std::filesystem::path folder = scratch.path / "db";
    std::filesystem::create_directories(folder / "sub");
    profile.WriteString("DB", "Path", PathText(folder));
    // Both extensions are put there because each row also stands for the page file beside its HTML
    // page: '../x.htm' must spare x.kxa too.
    for (const char* outside : {"x.htm", "x.kxa", "y.htm", "y.kxa"}) Touch(outside);
    std::ofstream(folder / "sub" / "z.htm") << "x";
    Sql() << "INSERT INTO subjectinfo VALUES (1,1,5,0,0,'crafted',NULL,NULL)";
    // Three ways for a stored name to leave the folder itself: a step to the parent, a full path,
    // and a subfolder.
    Sql() << "INSERT INTO kyouzaiinfo VALUES (1,1,5,0,0,'a','../x.htm',NULL,NULL)";
    Sql() << "INSERT INTO kyouzaiinfo VALUES (1,1,5,1,0,'b','" + PathText(scratch.path / "y.htm") + "',NULL,NULL)";
    Sql() << "INSERT INTO kyouzaiinfo VALUES (1,1,5,2,0,'c','sub\\z.htm',NULL,NULL)";

    // The operation still succeeds and the rows go. A file that cannot be deleted is only
    // reported, since the rows are already committed by then.
    ASSERT_TRUE(tables.DeleteCategory("5"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo"), 0);
    for (const char* outside : {"x.htm", "x.kxa", "y.htm", "y.kxa"}) {
        EXPECT_TRUE(std::filesystem::exists(scratch.path / outside)) << outside;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "sub" / "z.htm"));
    ASSERT_EQ(Messages().size(), 1u);
    // The error 22 is EINVAL and not the 2 of an absent file: the name is refused as a name,
    // although x.htm does exist at that place.
    EXPECT_NE(Messages()[0].find(PathText(folder) + "\\../x.htm (22)\n"), std::string::npos) << Messages()[0];
}

TEST_F(MaterialTables, RemovedPagesAreFlaggedAndNewPagesNumberedAfterTheHighest) {
    ASSERT_TRUE(tables.RegisterCategory("2", "material"));
    tables.m_bAnswerDetails = false;
    tables.m_strQuestionScore = "5";
    // Page 3 is dropped and 0 to 2 are kept. Of the renamed rows, 1 gets a name and a file, 2 has
    // an empty file entry and keeps its own, and 9 does not exist, which is no error. The highest
    // index number is 3, the dropped page included, so N1 and N2 become 4 and 5.
    ASSERT_TRUE(tables.UpdateOwnCategory("2", {"3"}, {"0", "1", "2"}, {"1", "2", "9"}, {"renamed", "Q2", "nobody"},
                                         {"kxa_rand_1_1_2_1_0badf00d.kxa", "", "x.kxa"}, {"N1", "N2"},
                                         {"a.kxa", "b.kxa"}));
    // The removed page keeps its number: the new ones follow it.
    EXPECT_EQ(tables.m_savedIndexNos, (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(tables.m_savedPageFiles, (std::vector<std::string>{"kxa_rand_1_1_2_4.kxa", "kxa_rand_1_1_2_5.kxa"}));

    const std::vector<PageRow> rows = PageRows(2);
    ASSERT_EQ(rows.size(), 6u);
    // The header takes the new flag and score because index 0 is in the kept list.
    EXPECT_EQ(rows[0].reserved1, "0");
    EXPECT_EQ(rows[0].reserved2, "5");
    EXPECT_EQ(rows[1].name, "renamed");
    EXPECT_EQ(rows[1].fileName, "kxa_rand_1_1_2_1_0badf00d.htm");  // the file written for it
    EXPECT_EQ(rows[1].reserved2, "");
    EXPECT_EQ(rows[2].fileName, "kxa_rand_1_1_2_2.htm");  // no new file: the row keeps its own
    EXPECT_EQ(rows[3].deleteFlag, 1);
    // A page added by UpdateOwnCategory leaves reserved1 NULL, while RegisterCategory stores an
    // empty text for a question page.
    EXPECT_EQ(rows[4].reserved1, "<NULL>");
    EXPECT_EQ(rows[5].name, "N2");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM kyouzaiinfo WHERE name='nobody'"), 0);
    EXPECT_TRUE(Messages().empty());

    std::vector<DbPageRow> pages;
    ASSERT_TRUE(tables.ReadMaterialPages("2", pages));
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[0].indexNo, 0);
    EXPECT_EQ(pages[0].fileName, "kxa_rand_1_1_2_0.htm");
    EXPECT_EQ(pages[3].deleteFlag, 1);
}

TEST_F(MaterialTables, ASaveIntoTheOwnCategoryThatFailsPartWayChangesNoRow) {
    ASSERT_TRUE(tables.RegisterCategory("2", "material"));
    // The two new pages would get the numbers 4 and 5. Refusing the second lets the flags, the
    // rename and the insert of page 4 happen first, so that there is something to roll back.
    FailOn("INSERT", "kyouzaiinfo", "NEW.indexno = 5");
    tables.m_bUseTransaction = true;
    tables.m_strFailureNote = "kept";
    EXPECT_FALSE(tables.UpdateOwnCategory("2", {"3"}, {"0", "1", "2"}, {"1"}, {"renamed"}, {"q.kxa"}, {"N1", "N2"},
                                          {"a.kxa", "b.kxa"}));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].starts_with(DB_MATERIAL_ADD_FAILED)) << Messages()[0];
    // The note comes last, after the detail text and on a line of its own.
    EXPECT_TRUE(Messages()[0].ends_with("\nkept")) << Messages()[0];
    const std::vector<PageRow> rows = PageRows(2);
    ASSERT_EQ(rows.size(), 4u);
    // Name and file of page 1 and the flag of page 3 were changed by separate steps before the
    // failed insert; each has to be back at its registered value.
    EXPECT_EQ(rows[1].name, "Q1");
    EXPECT_EQ(rows[1].fileName, "kxa_rand_1_1_2_1.htm");
    EXPECT_EQ(rows[3].deleteFlag, 0);
    EXPECT_EQ(rows[0].reserved2, "10");
}

TEST_F(MaterialTables, AConnectionThatFailsToCloseLeavesTheOperationAsItEnded) {
    // The connection fails as it closes, after the work of the operation is over.
    std::vector<DbSaveStep> steps;
    // The hook stays set for the rest of the test, so each later operation also fails while it
    // closes its connection.
    tables.m_onStep = [&](DbSaveStep step) {
        steps.push_back(step);
        if (step == DbSaveStep::Closing) throw std::runtime_error("the connection did not close");
    };
    EXPECT_TRUE(tables.RegisterCategory("2", "material"));
    // PageWritten and FileRemoved do not occur, because a registration writes rows and touches no
    // page file. Closing comes after Committed, so an error there can no longer change what the
    // database holds.
    EXPECT_EQ(steps, (std::vector<DbSaveStep>{DbSaveStep::Locking, DbSaveStep::RowsWritten, DbSaveStep::Committed,
                                              DbSaveStep::Closing}));
    EXPECT_EQ(PageRows(2).size(), 4u);
    EXPECT_TRUE(tables.RenameCategory("2", "renamed"));
    std::vector<std::string> codes, names;
    EXPECT_TRUE(tables.ReadCategories(codes, names));
    EXPECT_EQ(names, std::vector<std::string>{"renamed"});
    // A failed operation stays failed, told once.
    EXPECT_FALSE(tables.RegisterCategory("2", "again"));
    // Exactly one message in the whole test: the refusal. None of the failed closings, neither
    // those after a success nor the one after this refusal, adds a report.
    EXPECT_TRUE(Messages().size() == 1 && Messages()[0] == DB_CATEGORY_CODE_TAKEN) << Messages().size();
}

TEST_F(MaterialTables, StoredScoreAndHighestCodeAreRead) {
    Sql() << "INSERT INTO subjectinfo (id,type,code) VALUES (1,1,3)";
    Sql() << "INSERT INTO subjectinfo (id,type,code) VALUES (1,1,41)";
    // The operations work on id 1 and type 1 only. If this row counted, the highest code below
    // would be 999 and not 41.
    Sql() << "INSERT INTO subjectinfo (id,type,code) VALUES (2,1,999)";  // not ours
    Sql() << "INSERT INTO kyouzaiinfo (id,type,code,indexno,reserved2) VALUES (1,1,1,0,'12abc')";
    Sql() << "INSERT INTO kyouzaiinfo (id,type,code,indexno,reserved2) VALUES (1,1,2,0,'')";
    Sql() << "INSERT INTO kyouzaiinfo (id,type,code,indexno,reserved2) VALUES (1,1,3,0,NULL)";
    struct Case {
        const char* code;
        int expected;
    };
    // "12abc" gives its leading digits, 12, and an empty text gives 0. For category 3 the column
    // is NULL and category 77 has no row at all: both store no score, so the caller's value stays.
    for (const Case& c : {Case{"1", 12}, Case{"2", 0}, Case{"3", -1}, Case{"77", -1}}) {
        SCOPED_TRACE(c.code);
        // Leading digits never make a negative number, so -1 tells a score left unchanged from a
        // stored one that reads as 0.
        int score = -1;
        ASSERT_TRUE(tables.ReadCategoryScore(c.code, score));
        EXPECT_EQ(score, c.expected);
    }
    int maxCode = 0;
    ASSERT_TRUE(tables.ReadMaxCategoryCode(maxCode));
    EXPECT_EQ(maxCode, 41);
}

TEST_F(MaterialTables, QuotesAndSqlTextInNamesAreStoredAsTheyAre) {
    const std::string names[] = {
        "O'Brien's material",
        "x'); DROP TABLE subjectinfo; --",
        "\" OR 1=1 --",
        Cp932Literal(u8"表示"),  // its second byte is a backslash in CP932
    };
    ASSERT_TRUE(tables.RegisterCategory("1", "first"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tables.RenameCategory("1", name));
        // A save may consist of a rename alone: the empty lists change no flag and add no page,
        // and with no entry in the list of files row 1 keeps its file. The same text so passes
        // through a statement on each of the two tables.
        ASSERT_TRUE(tables.UpdateOwnCategory("1", {}, {}, {"1"}, {name}, {}, {}, {}));
        std::vector<std::string> codes, read;
        ASSERT_TRUE(tables.ReadCategories(codes, read));
        EXPECT_EQ(read, std::vector<std::string>{name});
        EXPECT_EQ(PageRows(1)[1].name, ToUtf8(name));
    }
    // The count also shows that the table is still there: the DROP TABLE inside a name was stored
    // as text and not run.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM subjectinfo"), 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MaterialTables, CodesThatAreNotNumbersNeverReachAStatement) {
    EXPECT_FALSE(tables.RenameCategory("1 OR 1=1", "x"));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].starts_with(DB_CATEGORY_UPDATE_FAILED));
    EXPECT_NE(Messages()[0].find(DB_BAD_CODE + "1 OR 1=1"), std::string::npos);
    // Nor does one reach the lock of a save: it is told as what it is.
    EXPECT_FALSE(tables.RegisterCategory("1 OR 1=1", "x"));
    ASSERT_EQ(Messages().size(), 2u);
    // The same bad code is told under the step that meets it first: a rename reports a failed
    // update, a registration a failed category search.
    EXPECT_TRUE(Messages()[1].starts_with(DB_CATEGORY_SEARCH_FAILED));
    EXPECT_NE(Messages()[1].find(DB_BAD_CODE + "1 OR 1=1"), std::string::npos);
}

TEST_F(MaterialTables, AnUnreachableDatabaseIsReportedAsNoConnection) {
    // SQLite recognises a database by the header at the start of its file, so this text makes the
    // file unusable while it still exists.
    std::ofstream(databaseFile, std::ios::trunc) << "garbage that is no database";
    int maxCode = 0;
    EXPECT_FALSE(tables.ReadMaxCategoryCode(maxCode));
    // Each call opens its own connection from the settings, so the changed string already counts
    // for the next operation on the same object.
    profile.WriteString("DB", "Connection", "Provider=SQLOLEDB.1;Password=x");
    std::vector<std::string> codes, names;
    EXPECT_FALSE(tables.ReadCategories(codes, names));

    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with(DB_CONNECT_FAILED));
    EXPECT_NE(messages[0].find(DB_FILE_NOT_DATABASE), std::string::npos) << messages[0];
    EXPECT_TRUE(messages[1].starts_with(DB_CONNECT_FAILED));
    EXPECT_NE(messages[1].find(DB_BAD_CONNECTION_STRING), std::string::npos);
    // A connection string can carry a password, so the report names the problem without quoting
    // the string.
    EXPECT_EQ(messages[1].find("Password=x"), std::string::npos);
}

TEST_F(MaterialTables, ADatabaseWithoutTheTablesFailsTheStatement) {
    std::filesystem::remove(databaseFile);
    // SQLite takes a file of zero bytes as a valid empty database. The connection therefore
    // succeeds and the failure only comes with the first statement, which gives another message
    // than the garbage file does.
    std::ofstream(databaseFile).flush();  // an empty file: a database without tables
    std::vector<std::string> codes, names;
    EXPECT_FALSE(tables.ReadCategories(codes, names));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].starts_with(DB_CATEGORY_SEARCH_FAILED));
    EXPECT_NE(Messages()[0].find("no such table: subjectinfo"), std::string::npos);

    // The DB open dialog tells any failure of its category list as a failed connection.
    EXPECT_FALSE(tables.ReadCategoriesToOpen(codes, names));
    ASSERT_EQ(Messages().size(), 2u);
    // The same missing table as above: only the leading failure text differs between the two
    // calls, the detail text still tells the cause.
    EXPECT_TRUE(Messages()[1].starts_with(DB_CONNECT_FAILED)) << ToUtf8(Messages()[1]);
    EXPECT_NE(Messages()[1].find("no such table: subjectinfo"), std::string::npos);
}

TEST(DetailFileNames, NameFromCategoryIndexAndProposedExtension) {
    // Only the extension is taken from the proposed file; its folder and its stem do not appear in
    // the result.
    EXPECT_EQ(CDbMaterialTables::MakeDetailFileName("1", "1", "12", 0, "C:\\x\\page.kxa"), "kxa_rand_1_1_12_0.kxa");
    // A proposed name without an extension gives a result without one.
    EXPECT_EQ(CDbMaterialTables::MakeDetailFileName("1", "1", "7", 31, "q"), "kxa_rand_1_1_7_31");
    EXPECT_TRUE(CDbMaterialTables::ContainsNoCase({"a", "Ab"}, "aB"));
    // An entry has to match as a whole: "b" is only a part of "Ab".
    EXPECT_FALSE(CDbMaterialTables::ContainsNoCase({"a", "Ab"}, "b"));
}

TEST_F(MaterialTables, APageTakesTheUsualNameUnlessAFileOrARowHasItAndOnlyThoseNamesAreTheCategorys) {
    namespace fs = std::filesystem;
    const std::string folder = PathText(scratch.path);
    int error = 0;
    std::vector<std::string> taken;
    {
        // This object lives in a block of its own because its destruction without a commit is part
        // of the test: it gives back the names taken, which the checks after the block look for.
        DbSavePages pages(folder);
        // Nothing has this name yet, neither on disk nor in the list of row names, so page 3 gets
        // the usual one.
        ASSERT_TRUE(pages.TakeName("12", 3, {}, error));
        // The page file, its HTML page or a row's name taken: a name of its own beside it.
        Touch("kxa_rand_1_1_12_4.htm");
        ASSERT_TRUE(pages.TakeName("12", 4, {}, error));
        ASSERT_TRUE(pages.TakeName("12", 3, {}, error));  // taken a moment ago by the same save
        // No such file is on disk here; the name is taken because a row holds it. The row has the
        // HTML name in capitals, so the comparison must ignore case and cover both files of a
        // page.
        ASSERT_TRUE(pages.TakeName("12", 5, {"KXA_RAND_1_1_12_5.HTM"}, error));
        ASSERT_TRUE(pages.TakeName("12", 4, {}, error));
        taken = pages.Names();
        ASSERT_EQ(taken.size(), 5u);
        EXPECT_EQ(taken[0], "kxa_rand_1_1_12_3.kxa");
        // The first prefix is empty, which any name satisfies, because taken[0] was compared in
        // full above. The others are the usual stem with an underscore, after which the
        // distinguishing part follows.
        const char* const prefixes[] = {"", "kxa_rand_1_1_12_4_", "kxa_rand_1_1_12_3_", "kxa_rand_1_1_12_5_",
                                        "kxa_rand_1_1_12_4_"};
        for (std::size_t i = 0; i < taken.size(); ++i) {
            EXPECT_TRUE(taken[i].starts_with(prefixes[i])) << taken[i];
            EXPECT_TRUE(IsPageFileOfCategory(taken[i], "12")) << taken[i];
            // Both files are there from the moment the name is taken: no other save can take it.
            EXPECT_TRUE(fs::is_regular_file(scratch.path / taken[i])) << taken[i];
            EXPECT_TRUE(fs::is_regular_file(scratch.path / CKXAuthorApp::ChangeExtension(taken[i], ".htm")));
        }
        EXPECT_NE(taken[1], taken[4]);  // chosen at random
    }
    // A save that goes without its commit leaves none of its taken; what was there stays.
    for (const std::string& name : taken) {
        EXPECT_FALSE(fs::exists(scratch.path / name)) << name;
        EXPECT_FALSE(fs::exists(scratch.path / CKXAuthorApp::ChangeExtension(name, ".htm"))) << name;
    }
    EXPECT_TRUE(fs::exists(scratch.path / "kxa_rand_1_1_12_4.htm"));
    // A folder that takes no file: false with the system's reason, nothing taken.
    DbSavePages nowhere(folder + "missing");
    // The text "missing" is joined to the folder name without a separator, so this is a folder
    // beside the scratch folder that does not exist, and creating a file in it gives ENOENT.
    EXPECT_FALSE(nowhere.TakeName("12", 0, {}, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(nowhere.Names().empty());

    const struct {
        const char* name;
        bool ours;
    } names[] = {
        {"kxa_rand_1_1_12_0.kxa", true},      {"kxa_rand_1_1_12_31.htm", true},
        {"kxa_rand_1_1_12_3_0badf00d.kxa", true}, {"kxa_rand_1_1_12_3_0BADF00D.kxa", false},
        {"kxa_rand_1_1_12_3_0badf00.kxa", false}, {"kxa_rand_1_1_12_3_notes.kxa", false},
        {"kxa_rand_1_1_12_.kxa", false},      {"kxa_rand_1_1_1_2_0.kxa", false},
        {"kxa_rand_1_1_120_0.kxa", false},    {"kxa_rand_1_1_12_0.jpg", false},
        {"kxa_rand_1_1_12_0", false},         {"Quiz_0.kxa", false},
        {"~kxa_1_0badf00d_0.kxa", false},     {"kxa_rand_1_1_12_0.kxa.kxa", false},
    };
    // The accepted names have the category code, an index number, optionally eight lowercase
    // hexadecimal digits, and .kxa or .htm. The refused ones miss by one detail each, such as
    // capitals, seven digits, no index number, or the code 120, which merely begins with 12.
    for (const auto& n : names) EXPECT_EQ(IsPageFileOfCategory(n.name, "12"), n.ours) << n.name;

    // The hidden file a page is written to before it takes its name.
    const struct {
        const char* name;
        bool ours;
    } temporary[] = {
        {".kxnew-a1B2c3-kxa_rand_1_1_12_0.kxa", true}, {".kxnew-a1B2c3-kxa_rand_1_1_120_0.kxa", false},
        {".kxa_rand_1_1_12_0.kxa.a1B2c3", true},  {".kxa_rand_1_1_12_3_0badf00d.htm.XXXXXX", true},
        {".kxa_rand_1_1_12_0.kxa.a1B2c", false},  {".kxa_rand_1_1_12_0.kxa.a1B2c_", false},
        {"kxa_rand_1_1_12_0.kxa.a1B2c3", false},  {".kxa_rand_1_1_120_0.kxa.a1B2c3", false},
        {".notes.kxa.a1B2c3", false},             {".kxa_rand_1_1_12_0.kxa", false},
    };
    // Two shapes are accepted: ".kxnew-", six letters or digits, a hyphen and the page name; or a
    // dot, the page name, a dot and six letters or digits. Five characters or an underscore among
    // the six do not match, and the page name inside must belong to the category.
    for (const auto& n : temporary) EXPECT_EQ(IsPageTempFileOfCategory(n.name, "12"), n.ours) << n.name;

    // The very file that a page being written is in until it takes its name.
    Archive page = Archive::CreateForWriting(scratch.path / "kxa_rand_1_1_12_0.kxa");
    std::vector<std::string> hidden;
    // The archive is still open here, so its page has not taken its final name and the hidden file
    // can be found.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) hidden.push_back(name);
    }
    ASSERT_EQ(hidden.size(), 1u);
    // This ties the accepted shapes to the name that Archive really gives its file: if that naming
    // changed, the table above would still pass and only this check would fail.
    EXPECT_TRUE(IsPageTempFileOfCategory(hidden[0], "12")) << hidden[0];
}

}  // namespace
}  // namespace kx
