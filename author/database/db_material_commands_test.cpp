// The DB save and DB open commands against a new SQLite database, with the real database output
// library and scripted dialogs that do what the dialogs do on OK: a material saved, changed,
// saved over its own category and opened back; what the author is told when files are missing,
// damaged or named outside the DB folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_material_dialogs.h"
#include "database/db_material_texts.h"
#include "database/db_material_test_support.h"
#include "database/db_schema.h"
#include "docfile/db_page_test_support.h"
#include "docfile/docfile_test_support.h"
#include "document/kx_message_ids.h"
#include "document/scratch_folder.h"
#include "path/path_codec.h"
#include "publish/publish_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::TestDocument;

using testing::Author;

// Each test gets its own scratch folder, with the database kx.db and the empty page folder db side
// by side in it. An Author made on that folder acts as one running program, so a second Author
// sees only what the first one stored.
class DbMaterialCommands : public ::testing::Test {
protected:
    void SetUp() override {
        CreateSqliteDatabase(scratch.Text() + "kx.db");
        fs::create_directories(Db());
    }
    fs::path Db() const { return NativePath(scratch.Text() + "db"); }
    /// Saves a new material "Quiz" of two questions as category 7.
    void SaveNewMaterial(Author& a) {
        testing::MakeTwoQuestionMaterial(a.t);
        a.t.doc.SetPathName(scratch.Text() + "quiz.kxa", false);
        a.t.doc.OnSaveAsDbMaterial();
        // A failed ASSERT leaves only this helper, not the test that called it; the last message
        // is printed to show why the save failed.
        ASSERT_EQ(a.t.doc.m_bDbSaveDone, 1) << (a.Messages().empty() ? "" : ToUtf8(a.Messages().back()));
    }
    ScratchFolder scratch;
};

// Follows one material through a first save, a partial second save and an open by another Author.
// The three pages are the header, index number 0, and the two questions, 1 and 2.
TEST_F(DbMaterialCommands, AMaterialIsSavedChangedSavedAgainAndOpenedBack) {
    Author author(scratch);
    SaveNewMaterial(author);
    CKXAuthorDoc& doc = author.t.doc;
    ASSERT_EQ(author.dialogs.requests.size(), 1u);
    EXPECT_EQ(author.dialogs.requests[0].pageFiles, (std::vector<std::string>{"Quiz_0.kxa", "Quiz_1.kxa", "Quiz_2.kxa"}));
    // A first save has the state "2" for every page; the second save below shows "1" for a page
    // written again and "0" for one left alone.
    EXPECT_EQ(author.dialogs.requests[0].pageStates, (std::vector<std::string>{"2", "2", "2"}));
    // Each page has two files, the .kxa and the .htm, so three pages make six files. The last
    // number in the name is the page's index number.
    for (int i = 0; i < 3; ++i) {
        for (const char* ext : {".kxa", ".htm"}) {
            EXPECT_TRUE(fs::exists(Db() / ("kxa_rand_1_1_7_" + std::to_string(i) + ext))) << i << ext;
        }
    }
    EXPECT_EQ(author.t.app.m_bDbMaterial, 1);
    EXPECT_EQ(doc.GetTitle(), "[" + Cp932Literal(u8"DB教材") + ": #7, Quiz]");
    EXPECT_TRUE(doc.GetPathName().ends_with(DB_UNTITLED_NAME));
    EXPECT_EQ(doc.m_dbPageIndexNos, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(doc.m_strDbCategoryCode, "7");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(author.Messages().back(), MSG_DB_SAVE_DONE);
    EXPECT_FALSE(author.dialogs.open);

    // The second question changes; the first stays as it was and is not written again.
    ItemPosition second = author.t.At(4);
    ASSERT_EQ(second->Kind, ITEM_QUESTION);
    second->Name = "Q2 changed";
    doc.MarkQuestionChanged(second);
    // The write time is taken before the second save, so that a page file written again without
    // need would show as a later time.
    const fs::file_time_type firstWritten = fs::last_write_time(Db() / "kxa_rand_1_1_7_1.kxa");
    doc.OnSaveAsDbMaterial();
    ASSERT_EQ(doc.m_bDbSaveDone, 1);
    ASSERT_EQ(author.dialogs.requests.size(), 2u);
    // Only the second question was marked as changed, yet the header has state "1" as well; the
    // first question has "0" and its file keeps its time.
    EXPECT_EQ(author.dialogs.requests[1].pageStates, (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(fs::last_write_time(Db() / "kxa_rand_1_1_7_1.kxa"), firstWritten);

    // A fresh document opens the material back as it was saved.
    Author reader(scratch);
    reader.t.doc.OnNewDocument();
    reader.t.doc.OnOpenDbMaterial();
    EXPECT_EQ(reader.t.app.m_bDbMaterial, 1) << (reader.Messages().empty() ? "" : ToUtf8(reader.Messages().back()));
    testing::ExpectSameContent(doc, reader.t.doc);
    EXPECT_EQ(reader.t.doc.m_dbPageFiles, doc.m_dbPageFiles);
    EXPECT_EQ(reader.t.doc.m_dbPageIndexNos, doc.m_dbPageIndexNos);
    EXPECT_EQ(reader.t.doc.GetTitle(), doc.GetTitle());
    EXPECT_TRUE(reader.Messages().empty());
}

// The pages join the opened material with the automatic preview off, and the author's switch
// stands as it was afterwards, a page loading or not, never stored or sent to the main window as
// a switch. (The open sent the switch twice without looking: a first one refused during a load
// left the author's automatic preview off.)
TEST_F(DbMaterialCommands, TheOpenReadsThePagesWithTheAutomaticPreviewOffAndSetsTheAuthorsBack) {
    // One saved material is opened in four cases, automatic preview on or off and a page loading
    // or not. Each case has a fresh reader, so no switch is carried over from the case before.
    Author author(scratch);
    SaveNewMaterial(author);
    for (const bool autoPreview : {true, false}) {
        for (const bool loading : {false, true}) {
            SCOPED_TRACE(std::string(autoPreview ? "on" : "off") + (loading ? ", a page loading" : ""));
            Author reader(scratch);
            reader.t.app.m_bAutoPreview = reader.t.app.m_bAutoPreviewBefore = autoPreview ? 1 : 0;
            reader.t.app.m_bPreviewBusy = loading ? 1 : 0;
            std::vector<std::int32_t> whileReading;
            // The wait cursor turning on serves as the moment to look at the switch during the
            // open. The list must be exactly one 0: the cursor was turned on once, and the preview
            // was off by then.
            reader.t.host.whileTurningWaitCursor = [&](bool on) {
                if (on) whileReading.push_back(reader.t.app.m_bAutoPreview);
            };
            reader.t.doc.OnNewDocument();
            reader.t.doc.OnOpenDbMaterial();
            EXPECT_EQ(reader.t.app.m_bDbMaterial, 1) << reader.LastMessage();
            EXPECT_EQ(whileReading, std::vector<std::int32_t>{0});
            EXPECT_EQ(reader.t.app.m_bAutoPreview, autoPreview ? 1 : 0);
            // Neither the stored profile nor a WM_COMMAND to the frame may show the change, which
            // is temporary and not a choice of the author.
            EXPECT_FALSE(reader.t.profile.HasValue("Auto Preview", "Switch"));
            for (const auto& call : reader.t.host.calls) {
                EXPECT_FALSE(call.kind == RecordingDocumentHost::CallKind::SendToFrame && call.message == WM_COMMAND &&
                             call.wParam == ID_VIEW_AUTO_PREVIEW);
            }
        }
    }
}

TEST_F(DbMaterialCommands, TwoFilesOfOneNameLandInTheFolderUnderTwoNames) {
    Author author(scratch);
    testing::MakeTwoQuestionMaterial(author.t);
    // Three images come from two folders, and the third names the same file as the first. So two
    // files are expected in the DB folder, not three: a/pic.gif keeps its name and b/pic.gif
    // becomes pic2.gif.
    for (const char* folder : {"a", "b", "a"}) {
        const std::string path = scratch.Text() + folder + "/pic.gif";
        fs::create_directories(NativePath(scratch.Text() + folder));
        // The folder's letter ends the bytes, "GIF89aa" for a and "GIF89ab" for b, so the checks
        // below can tell which file was copied under which name.
        std::ofstream(NativePath(path), std::ios::binary) << "GIF89a" << folder;
        const ItemPosition image = author.t.Add(ITEM_IMAGE, 2);
        ImageRecord record;
        author.t.doc.GetImageRecord(image->RecordIndex, record);
        record.Path = path;
        author.t.doc.SetImageRecord(image->RecordIndex, record);
    }
    author.t.doc.SetPathName(scratch.Text() + "quiz.kxa", false);
    author.t.doc.OnSaveAsDbMaterial();
    ASSERT_EQ(author.t.doc.m_bDbSaveDone, 1) << author.LastMessage();

    auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(Db() / "pic.gif"), "GIF89aa");
    EXPECT_EQ(bytes(Db() / "pic2.gif"), "GIF89ab");
    // The clash of names is settled by the new name, without asking the author about overwriting.
    EXPECT_EQ(author.t.host.CountOf(RecordingDocumentHost::CallKind::AskOverwrite), 0u);
    // The page has to refer to the names in the folder, or both pictures would show as one.
    const std::string page = bytes(Db() / "kxa_rand_1_1_7_2.htm");
    EXPECT_NE(page.find("\"pic.gif\""), std::string::npos);
    EXPECT_NE(page.find("\"pic2.gif\""), std::string::npos);
}

// Index numbers are not used again. With pages 0, 1 and 2 saved, removing question 1 and adding
// another leaves 0 and 2 and gives the new page 3; page 1 is reported to the dialog as dropped.
TEST_F(DbMaterialCommands, RemovedAndAddedQuestionsOfAnOpenedMaterial) {
    Author author(scratch);
    SaveNewMaterial(author);
    CKXAuthorDoc& doc = author.t.doc;
    ItemPosition first = author.t.At(1);
    ItemPosition after;
    doc.EraseItemNodes(first, author.t.At(4), after);  // the first question with its answers
    testing::AddDbQuestion(author.t, 30);
    doc.OnSaveAsDbMaterial();
    ASSERT_EQ(doc.m_bDbSaveDone, 1);
    EXPECT_EQ(author.dialogs.requests[1].droppedIndexNos, std::vector<std::string>{"1"});
    EXPECT_EQ(author.dialogs.requests[1].pageFiles.back(), "Quiz_3.kxa");
    EXPECT_EQ(doc.m_dbPageIndexNos, (std::vector<std::string>{"0", "2", "3"}));
    EXPECT_EQ(doc.m_dbPageFiles.back(), "kxa_rand_1_1_7_3.kxa");
    EXPECT_TRUE(fs::exists(Db() / "kxa_rand_1_1_7_3.htm"));
}

// A program folder without the page library makes the page writing fail. Afterwards there must be
// no page file, no row and no open dialog, and the document must not count as a DB material.
TEST_F(DbMaterialCommands, APageThatCannotBeWrittenFailsTheSaveAndRestoresTheWindow) {
    Author author(scratch);
    const fs::path program = NativePath(scratch.Text() + "program");  // no page library there
    fs::create_directories(program);
    author.t.app.SetProgramFolder(PathText(program));
    testing::MakeTwoQuestionMaterial(author.t);
    author.t.doc.OnSaveAsDbMaterial();
    EXPECT_EQ(author.t.doc.m_bDbSaveDone, 0);
    EXPECT_TRUE(author.Messages().back().starts_with(MSG_DB_SAVE_FAILED)) << author.LastMessage();
    EXPECT_NE(author.Messages().back().find(MSG_DB_SAVE_KEPT_BEFORE), std::string::npos);
    EXPECT_TRUE(fs::is_empty(Db()));  // no page written part-way is left
    DbSession session = DbSession::OpenSqliteFile(NativePath(scratch.Text() + "kx.db"));
    // Starts at -1, so a query that fetched nothing cannot pass for a count of 0.
    int rows = -1;
    session.Sql() << "SELECT COUNT(*) FROM kyouzaiinfo", soci::into(rows);
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(author.dialogs.open);
    const auto resets = author.t.host.CallsOf(RecordingDocumentHost::CallKind::ResetStatusText);
    ASSERT_FALSE(resets.empty());
    // The last reset of the status text has to be the idle one, or the window would go on showing
    // a save in progress.
    EXPECT_TRUE(resets.back().idle);
    EXPECT_EQ(author.t.app.m_bDbMaterial, 0);
}

// A file name that leads out of the DB folder is tried from both sides: first in a database row
// that is opened, then in the document's own list that is saved.
TEST_F(DbMaterialCommands, RowsNamingFilesOutsideTheFolderAreMissingAndNeverWritten) {
    Author author(scratch);
    SaveNewMaterial(author);
    // This file lies where "../x.kxa" leads from the DB folder. It exists, so the open must report
    // it as missing because of its name and not because nothing is there.
    std::ofstream(NativePath(scratch.Text() + "x.kxa")) << "outside";
    {
        DbSession session = DbSession::OpenSqliteFile(NativePath(scratch.Text() + "kx.db"));
        session.Sql() << "UPDATE kyouzaiinfo SET filename='../x.htm' WHERE indexno=2";
    }
    Author reader(scratch);
    reader.t.doc.OnNewDocument();
    reader.t.doc.OnOpenDbMaterial();
    EXPECT_EQ(reader.t.app.m_bDbMaterial, 0);
    ASSERT_EQ(reader.Messages().size(), 1u);
    // The row names the .htm, while the message names the .kxa that the open would have read.
    EXPECT_NE(reader.Messages()[0].find("../x.kxa\n"), std::string::npos);

    // The material's own lists naming such a file: the page is written under a name of its own
    // in the DB folder, which the row takes; the file outside is never written nor removed.
    author.t.doc.m_dbPageFiles[2] = "../x.kxa";
    author.t.doc.MarkQuestionChanged(author.t.At(4));
    // Cleared so that the 1 checked below can only come from this save and not from the one
    // before.
    author.t.doc.m_bDbSaveDone = 0;
    // The rows changed since this program saved them: the author is asked, and replaces them.
    author.t.host.askAnswers = {AskAnswer::No, AskAnswer::Yes};
    author.t.doc.OnSaveAsDbMaterial();
    EXPECT_EQ(author.t.doc.m_bDbSaveDone, 1) << author.LastMessage();
    // The save replaces the bad name in the document's list too, which lets a later save start
    // from a plain file name.
    EXPECT_TRUE(IsPlainFileNameText(author.t.doc.m_dbPageFiles[2])) << author.t.doc.m_dbPageFiles[2];
    std::ifstream in(NativePath(scratch.Text() + "x.kxa"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
    // A fresh open proves that the row took the new name: the same material was refused above.
    Author again(scratch);
    again.t.doc.OnNewDocument();
    again.t.doc.OnOpenDbMaterial();
    EXPECT_EQ(again.t.app.m_bDbMaterial, 1) << again.LastMessage();
}

TEST_F(DbMaterialCommands, ASaveWhoseConnectionFailsToCloseAfterItsCommitStands) {
    Author author(scratch);
    SaveNewMaterial(author);
    CKXAuthorDoc& doc = author.t.doc;
    testing::AddDbQuestion(author.t, 30);
    // The connection of the rows fails as it closes, once they are committed.
    bool committed = false;
    // The step hook throws at the first Closing that follows a Committed. Clearing the flag before
    // the throw makes it happen once, and a connection closed before the commit is left alone.
    author.dialogs.onStep = [&](DbSaveStep step) {
        if (step == DbSaveStep::Committed) committed = true;
        if (step == DbSaveStep::Closing && committed) {
            committed = false;
            throw std::runtime_error("the connection did not close");
        }
    };
    doc.m_bDbSaveDone = 0;
    doc.OnSaveAsDbMaterial();
    // Once the rows are committed, the failure to close must not turn the save into a failed one:
    // the document has to take over the new index number 3, or it would not know that its page is
    // stored.
    EXPECT_EQ(doc.m_bDbSaveDone, 1);
    EXPECT_EQ(author.Messages().back(), MSG_DB_SAVE_DONE) << author.LastMessage();
    EXPECT_EQ(doc.m_dbPageIndexNos, (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(author.t.At(7)->DbQuestionId, 3);
    EXPECT_FALSE(doc.IsModified());

    // The next save updates the new page's row: no page is inserted twice.
    author.dialogs.onStep = {};
    // Item 7 is the added question, behind the header and two questions of three items each.
    doc.MarkQuestionChanged(author.t.At(7));
    doc.OnSaveAsDbMaterial();
    ASSERT_EQ(doc.m_bDbSaveDone, 1) << author.LastMessage();
    DbSession session = DbSession::OpenSqliteFile(NativePath(scratch.Text() + "kx.db"));
    int rows = -1;
    session.Sql() << "SELECT COUNT(*) FROM kyouzaiinfo", soci::into(rows);
    // Three pages and the added one make 4 rows; a second insert of the new page would give 5.
    EXPECT_EQ(rows, 4);
}

// Two opens fail in turn, the first on a header file that holds garbage, the second on a header
// row flagged as deleted. The reader's own material, named "mine", must survive both.
TEST_F(DbMaterialCommands, AMissingOrUnreadableHeaderLeavesTheOpenMaterial) {
    Author author(scratch);
    SaveNewMaterial(author);
    Author reader(scratch);
    reader.t.doc.OnNewDocument();
    reader.t.doc.m_items.front().Name = "mine";

    std::ofstream(Db() / "kxa_rand_1_1_7_0.kxa", std::ios::trunc) << "garbage";
    reader.t.doc.OnOpenDbMaterial();
    {
        DbSession session = DbSession::OpenSqliteFile(NativePath(scratch.Text() + "kx.db"));
        session.Sql() << "UPDATE kyouzaiinfo SET deleteflag=1 WHERE indexno=0";
    }
    reader.t.doc.OnOpenDbMaterial();
    // The messages are copied after both opens, so the first belongs to the damaged file and the
    // second to the missing row.
    const std::vector<std::string> messages = reader.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].find(Cp932Literal(u8"読み込めないため")) != std::string::npos);
    EXPECT_EQ(messages[1], MSG_DB_NO_HEADER_ROW);
    EXPECT_EQ(reader.t.doc.m_items.front().Name.str(), "mine");
    EXPECT_EQ(reader.t.app.m_bDbMaterial, 0);
}

// The dialog hands over the header row last here. The open must find it by its index number 0 and
// still put the pages in the order 0, 1, 2.
TEST_F(DbMaterialCommands, TheHeaderIsTheRowOfIndexNumberZeroWhereverItComes) {
    Author author(scratch);
    SaveNewMaterial(author);
    Author reader(scratch);
    reader.dialogs.headerLast = true;
    reader.t.doc.OnNewDocument();
    reader.t.doc.OnOpenDbMaterial();
    ASSERT_EQ(reader.t.app.m_bDbMaterial, 1) << (reader.Messages().empty() ? "" : ToUtf8(reader.Messages().back()));
    testing::ExpectSameContent(author.t.doc, reader.t.doc);
    EXPECT_EQ(reader.t.doc.m_dbPageIndexNos, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(reader.Messages().empty());
}

// A damaged question page does not stop the open, unlike a damaged header. The material opens
// without that question, and the next save must not take its absence for a removal by the author.
TEST_F(DbMaterialCommands, AnUnreadablePageIsReportedAndKeptOnTheNextSave) {
    Author author(scratch);
    SaveNewMaterial(author);
    std::ofstream(Db() / "kxa_rand_1_1_7_1.kxa", std::ios::trunc) << "garbage";
    Author reader(scratch);
    reader.t.doc.OnNewDocument();
    reader.t.doc.OnOpenDbMaterial();
    ASSERT_EQ(reader.t.app.m_bDbMaterial, 1);
    EXPECT_EQ(reader.t.doc.m_dbPageIndexNos, (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(reader.t.doc.CountItemsOfKind(ITEM_QUESTION), 1);
    EXPECT_NE(reader.Messages().back().find("kxa_rand_1_1_7_1.kxa\n"), std::string::npos);

    reader.t.doc.OnSaveAsDbMaterial();
    ASSERT_EQ(reader.t.doc.m_bDbSaveDone, 1);
    // Page 1 is no longer in the document's lists, yet it must not be named as dropped; otherwise
    // its row would be flagged as deleted, which the count of flagged rows below would show.
    EXPECT_TRUE(reader.dialogs.requests[0].droppedIndexNos.empty());
    DbSession session = DbSession::OpenSqliteFile(NativePath(scratch.Text() + "kx.db"));
    int removed = -1;
    session.Sql() << "SELECT COUNT(*) FROM kyouzaiinfo WHERE deleteflag<>0", soci::into(removed);
    EXPECT_EQ(removed, 0);
}

}  // namespace
}  // namespace kx
