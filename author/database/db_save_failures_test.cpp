// The DB save over another category and into the material's own, with a failure at each of its
// steps (a page that cannot be written, another program's save holding the category, a commit
// the database refuses, an old file that cannot be removed), with the program ended at each of
// its steps (a child process that kills itself there), and with a second program's save (a
// child process) run at each of its steps. Against SQLite and, when the run has one, the private
// PostgreSQL server. After each, the DB open reads one whole material, whose rows and page files
// agree; the next save removes the page files of the category that no row names once they are
// old enough that no save can still own them, and nothing else of the DB folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sqlite3.h>

#include "database/db_material_tables.h"
#include "database/db_material_test_support.h"
#include "database/db_material_texts.h"
#include "database/db_save_count.h"
#include "database/db_save_pages.h"
#include "database/db_save_steps.h"
#include "database/db_test_store.h"
#include "database/db_text_rules.h"
#include "database/db_texts.h"
#include "docfile/db_page_test_support.h"
#include "document/preloaded_case_test_support.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Author;

enum class Step { WritingAPage, TheLock, TheCommit, ARemoval };
enum class Into { OtherCategory, OwnCategory };

/// The names of the root and the questions of the old material, and of the new one saved over it
/// into the own category (every page changed, one added) or from another document.
const std::vector<std::string> kOldNames{"A", "A1", "A2", "A3"};
const std::vector<std::string> kOwnNames{"B", "B1", "B2", "B3", "B4"};
const std::vector<std::string> kOtherNames{"C", "C1", "C2"};
/// Files of the DB folder that are not page files of category 1: no save removes them.
const char* const kUnrelatedFiles[] = {"notes.kxa", "kxa_rand_1_1_10_0.htm", "kxa_rand_1_1_1_2_notes.kxa",
                                       "kxa_rand_1_1_1_2_0BADF00D.kxa"};

/// Gives the root and the questions of t the names, in tree order.
void NameMaterial(testing::TestDocument& t, const std::vector<std::string>& names) {
    std::size_t i = 0;
    for (ItemPosition pos = ItemPosition::Begin(t.doc.m_items); pos.IsNode() && i < names.size(); pos = pos.Next()) {
        if (pos->Kind != ITEM_ROOT && pos->Kind != ITEM_QUESTION) continue;
        pos->Name = names[i++];
        if (pos->Kind == ITEM_QUESTION) t.doc.MarkQuestionChanged(pos);
    }
}

/// The DB save of one document run by a second program: a child process made now, which starts
/// the save when told, says when the save is about to begin its transaction, and reports at its
/// end whether it was done and what it showed.
class SaveInChild {
public:
    struct Report {
        bool done = false;
        bool modified = false;  ///< the document was left modified
        std::vector<std::string> messages;
        std::vector<std::string> questions;
    };

    explicit SaveInChild(Author& author) {
        if (::pipe(go_) != 0 || ::pipe(back_) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            alarm(120);  // a save that waits for ever ends too
            ::close(go_[1]);
            ::close(back_[0]);
            char start = 0;
            if (::read(go_[0], &start, 1) != 1) _exit(4);
            author.dialogs.onStep = [this](DbSaveStep step) {
                if (step == DbSaveStep::Locking) Send("L");
            };
            author.t.doc.OnSaveAsDbMaterial();
            std::string report = author.t.doc.m_bDbSaveDone == 1 ? "D" : "F";
            report += author.t.doc.IsModified() ? "M" : "U";
            for (const auto& call : author.t.host.calls) {
                if (call.kind == RecordingDocumentHost::CallKind::ShowMessage) report += "S" + call.text + '\0';
                if (call.kind == RecordingDocumentHost::CallKind::Ask) report += "A" + call.text + '\0';
            }
            Send(report);
            _exit(0);
        }
        ::close(go_[0]);
        ::close(back_[1]);
    }
    ~SaveInChild() {
        if (pid_ <= 0) return;
        ::close(go_[1]);  // a child never started ends
        Finish();
    }
    SaveInChild(const SaveInChild&) = delete;
    SaveInChild& operator=(const SaveInChild&) = delete;

    [[nodiscard]] bool Made() const { return pid_ > 0; }
    void Start() {
        if (!started_) started_ = ::write(go_[1], "g", 1) == 1;
    }
    /// Waits (at most a few seconds) until the save is about to begin its transaction.
    void AwaitTransaction() {
        pollfd in{.fd = back_[0], .events = POLLIN, .revents = 0};
        if (::poll(&in, 1, 5000) != 1) return;
        char mark = 0;
        if (::read(back_[0], &mark, 1) == 1 && mark != 'L') received_ += mark;
    }
    /// Starts the save when it was not started, waits for its end and gives its report.
    Report Finish() {
        Start();
        char bytes[4096];
        for (ssize_t n; (n = ::read(back_[0], bytes, sizeof bytes)) > 0;) received_.append(bytes, static_cast<std::size_t>(n));
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = 0;
        ::close(back_[0]);
        Report report;
        std::string text = received_.substr(std::min(received_.find_first_not_of('L'), received_.size()));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) << "status " << status;
        if (text.empty()) return report;
        report.done = text.front() == 'D';
        report.modified = text.size() > 1 && text[1] == 'M';
        for (std::size_t at = 2, end; (end = text.find('\0', at)) != std::string::npos; at = end + 1) {
            (text[at] == 'A' ? report.questions : report.messages).push_back(text.substr(at + 1, end - at - 1));
        }
        return report;
    }

private:
    void Send(const std::string& bytes) const {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t n = ::write(back_[1], bytes.data() + at, bytes.size() - at);
            if (n <= 0) return;
            at += static_cast<std::size_t>(n);
        }
    }

    int go_[2] = {-1, -1};
    int back_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool started_ = false;
    std::string received_;
};

bool Shows(const std::vector<std::string>& messages, const std::string& text) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

/// The texts of the questions the author was asked.
std::vector<std::string> Questions(const Author& author) {
    std::vector<std::string> texts;
    for (const auto& call : author.t.host.calls) {
        if (call.kind == RecordingDocumentHost::CallKind::Ask) texts.push_back(call.text);
    }
    return texts;
}

/// The question of a save into the material's own category that another program saved since,
/// naming the material it holds now.
std::string SavedElsewhereQuestion(const std::string& code, const std::string& materialName) {
    std::vector<char> text(MSG_DB_SAVED_ELSEWHERE.size() + code.size() + materialName.size() + 1);
    std::snprintf(text.data(), text.size(), MSG_DB_SAVED_ELSEWHERE.c_str(), code.c_str(), materialName.c_str());
    return text.data();
}

/// The answers of a save: No to the check before it, then answer to whatever else it asks.
void AnswerTheSave(Author& author, AskAnswer answer) {
    author.t.host.askAnswers = {AskAnswer::No, answer, answer};
}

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

    /// A new DB folder and store holding the old material as category 1 (saved by first), with
    /// the files of kUnrelatedFiles beside it; saver is made ready to save the new material into.
    void MakeOldMaterial(Author& first, Author& second, Into into) {
        fs::remove_all(Db());
        fs::create_directories(Db());
        db_test::ConfigureTestStore(first.t.app, first.t.app.Secrets(), Db(), GetParam());
        testing::MakeTwoQuestionMaterial(first.t);
        testing::AddDbQuestion(first.t, 30);
        NameMaterial(first.t, kOldNames);
        first.dialogs.newCode = "1";
        first.t.doc.OnSaveAsDbMaterial();
        ASSERT_EQ(first.t.doc.m_bDbSaveDone, 1) << first.LastMessage();
        for (const char* name : kUnrelatedFiles) std::ofstream(Db() / name) << name;

        second.UseStoreOf(first);
        if (into == Into::OwnCategory) {
            testing::AddDbQuestion(first.t, 40);
            NameMaterial(first.t, kOwnNames);
        } else {
            testing::MakeTwoQuestionMaterial(second.t);
            NameMaterial(second.t, kOtherNames);
            second.dialogs.overCode = "1";
        }
        Saver(first, second, into).t.doc.m_bDbSaveDone = 0;
    }
    static Author& Saver(Author& first, Author& second, Into into) { return into == Into::OwnCategory ? first : second; }
    static const std::vector<std::string>& NewNames(Into into) {
        return into == Into::OwnCategory ? kOwnNames : kOtherNames;
    }

    /// The category (1 unless code says) as the DB open finds it: every row in use names a page
    /// file and an HTML page that exist, the open reads them all without a word, and each page
    /// read carries the name its row gives. Returns the names of the root and the questions read.
    std::vector<std::string> OpenCategory(Author& store, const std::string& code = "1") {
        CDbMaterialTables tables(store.t.app, store.t.app.Secrets());
        std::vector<DbPageRow> rows;
        EXPECT_TRUE(tables.ReadMaterialPages(code, rows));
        for (const DbPageRow& row : rows) {
            if (row.deleteFlag != 0) continue;
            EXPECT_TRUE(fs::is_regular_file(Db() / row.fileName)) << row.fileName;
            EXPECT_TRUE(fs::is_regular_file(Db() / CKXAuthorApp::ChangeExtension(row.fileName, ".kxa"))) << row.fileName;
        }
        Author reader;
        reader.UseStoreOf(store);
        reader.dialogs.openCode = code;
        reader.t.doc.OnNewDocument();
        reader.t.doc.OnOpenDbMaterial();
        EXPECT_EQ(reader.t.app.m_bDbMaterial, 1) << reader.LastMessage();
        EXPECT_TRUE(reader.Messages().empty()) << reader.LastMessage();
        std::vector<std::string> read;
        for (const ItemNode& node : reader.t.doc.m_items) {
            if (node.Kind == ITEM_ROOT || node.Kind == ITEM_QUESTION) read.push_back(node.Name.str());
        }
        DbSession session = DbSettings(store.t.app, store.t.app.Secrets()).OpenConnection();
        const int number = std::stoi(code);
        soci::rowset<std::string> names = (session.Sql().prepare << "SELECT name FROM kyouzaiinfo "
                                                                    "WHERE code=:code AND deleteflag=0 ORDER BY indexno",
                                           soci::use(number));
        std::vector<std::string> stored(names.begin(), names.end());
        for (std::string& name : stored) name = TrimRight(ToCp932(name));
        EXPECT_EQ(stored, read) << "the rows name other pages than the files hold";
        return read;
    }

    /// Every page file of the category (1 unless code says) in the DB folder is named by a row of
    /// the category, and the unrelated files are there as they were written.
    void ExpectOnlyNamedPageFiles(Author& store, const std::string& code = "1") {
        CDbMaterialTables tables(store.t.app, store.t.app.Secrets());
        std::vector<DbPageRow> rows;
        ASSERT_TRUE(tables.ReadMaterialPages(code, rows));
        std::vector<std::string> named;
        for (const DbPageRow& row : rows) {
            named.push_back(row.fileName);
            named.push_back(CKXAuthorApp::ChangeExtension(row.fileName, ".kxa"));
        }
        const std::map<std::string, std::string> files = PageFiles();
        for (const auto& [name, bytes] : files) {
            if (!IsPageFileOfCategory(name, code)) continue;
            EXPECT_NE(std::find(named.begin(), named.end(), name), named.end()) << name << " is named by no row";
        }
        for (const char* name : kUnrelatedFiles) {
            EXPECT_TRUE(files.contains(name) && files.at(name) == name) << name;
        }
    }

    /// Every file of the DB folder as if written long before any save that runs now.
    void AgeFolder() const {
        const auto then = fs::file_time_type::clock::now() - kAbandonedPageAge - std::chrono::hours(1);
        for (const auto& entry : fs::directory_iterator(Db())) fs::last_write_time(entry.path(), then);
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
            case Step::TheLock: {
                // Another program's save of the category that holds its transaction past the wait.
                auto session = std::make_shared<DbSession>(DbSettings(author.t.app, author.t.app.Secrets()).OpenConnection());
                session->BeginExclusive(1);
                author.dialogs.exclusiveWaitSeconds = 1;
                return [session, &author] {
                    session->Sql().rollback();
                    author.dialogs.exclusiveWaitSeconds = kDbExclusiveWaitSeconds;
                };
            }
            case Step::TheCommit: {
                auto session = std::make_shared<DbSession>(db_test::AdministratorSession(author.t.app, author.t.app.Secrets()));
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
    struct Case {
        const char* what;
        Step step;
        Into into;
    };
    const Case cases[] = {
        {"another category, a page not written", Step::WritingAPage, Into::OtherCategory},
        {"another category, another program's save holding the lock", Step::TheLock, Into::OtherCategory},
        {"another category, the commit refused", Step::TheCommit, Into::OtherCategory},
        {"another category, an old page not removed", Step::ARemoval, Into::OtherCategory},
        {"the own category, a page not written", Step::WritingAPage, Into::OwnCategory},
        {"the own category, another program's save holding the lock", Step::TheLock, Into::OwnCategory},
        {"the own category, the commit refused", Step::TheCommit, Into::OwnCategory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Author first, second;
        MakeOldMaterial(first, second, c.into);
        Author& saver = Saver(first, second, c.into);
        const std::map<std::string, std::string> before = PageFiles();

        const std::function<void()> release = Arrange(c.step, saver);
        saver.t.doc.OnSaveAsDbMaterial();
        release();

        if (c.step == Step::ARemoval) {
            EXPECT_EQ(saver.t.doc.m_bDbSaveDone, 1) << saver.LastMessage();
            const std::string told = saver.Messages().back();
            EXPECT_TRUE(told.starts_with(MSG_DB_SAVE_DONE_LEFTOVERS)) << saver.LastMessage();
            EXPECT_NE(told.find("kxa_rand_1_1_1_3.htm ("), std::string::npos) << saver.LastMessage();
            EXPECT_EQ(OpenCategory(first), NewNames(c.into));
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
            // Every file is as it was. The pages of a save whose commit failed may stay, as
            // files that no row names.
            const std::map<std::string, std::string> after = PageFiles();
            for (const auto& [name, bytes] : before) {
                EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name;
            }
            if (c.step == Step::TheLock) {
                // The save that waited in vain says why, and takes its pages back.
                EXPECT_TRUE(Shows(saver.Messages(), DB_SAVE_LOCK_FAILED)) << saver.LastMessage();
            }
            if (c.step == Step::WritingAPage || c.step == Step::TheLock) {
                EXPECT_EQ(after.size(), before.size());
            }
            EXPECT_EQ(OpenCategory(first), kOldNames);

            // Once nothing stands in the way the same save replaces it; the pages of the refused
            // commit go with it once they are old enough that no save can still own them.
            AgeFolder();
            saver.t.doc.OnSaveAsDbMaterial();
            ASSERT_EQ(saver.t.doc.m_bDbSaveDone, 1) << saver.LastMessage();
            EXPECT_EQ(saver.Messages().back(), MSG_DB_SAVE_DONE);
            EXPECT_EQ(OpenCategory(first), NewNames(c.into));
        }
        ExpectOnlyNamedPageFiles(first);
    }
}

TEST_P(DbSaveFailures, AProgramEndedAtAnyStepLeavesOneWholeMaterialAndTheNextSaveTidiesUp) {
    struct Case {
        const char* what;
        DbSaveStep step;
        int nth;  // the step reached this many times
    };
    const Case cases[] = {
        {"the first page written", DbSaveStep::PageWritten, 1},
        {"the second page written", DbSaveStep::PageWritten, 2},
        {"the transaction about to begin", DbSaveStep::Locking, 1},
        {"the rows written, not committed", DbSaveStep::RowsWritten, 1},
        {"the rows committed", DbSaveStep::Committed, 1},
        {"the first old file removed", DbSaveStep::FileRemoved, 1},
    };
    for (const Into into : {Into::OtherCategory, Into::OwnCategory}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(into == Into::OwnCategory ? "the own category, " : "another category, ") + c.what);
            Author first, second;
            MakeOldMaterial(first, second, into);
            Author& saver = Saver(first, second, into);

            std::fflush(nullptr);
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                alarm(120);  // a save that waits for ever ends too
                int reached = 0;
                saver.dialogs.onStep = [&](DbSaveStep step) {
                    if (step == c.step && ++reached == c.nth) std::raise(SIGKILL);
                };
                saver.t.doc.OnSaveAsDbMaterial();
                _exit(3);  // the step never came
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

            // One whole material: the old one until the commit, the new one from it on.
            const bool committed = c.step == DbSaveStep::Committed || c.step == DbSaveStep::FileRemoved;
            const std::vector<std::string> standing = committed ? NewNames(into) : kOldNames;
            EXPECT_EQ(OpenCategory(first), standing);

            // The next save of the material, once they are old, removes the files that no row
            // names.
            AgeFolder();
            Author next;
            next.UseStoreOf(first);
            next.dialogs.openCode = "1";
            next.t.doc.OnNewDocument();
            next.t.doc.OnOpenDbMaterial();
            next.t.doc.OnSaveAsDbMaterial();
            ASSERT_EQ(next.t.doc.m_bDbSaveDone, 1) << next.LastMessage();
            EXPECT_EQ(next.Messages().back(), MSG_DB_SAVE_DONE);
            EXPECT_EQ(OpenCategory(first), standing);
            ExpectOnlyNamedPageFiles(first);
        }
    }
}

/// The steps of a save at which a second program's save of the same category runs: between
/// two pages written, right before the transaction begins, while the rows of the transaction
/// wait for their commit (the second save then waits for the first), once they are committed,
/// while the old files are removed.
struct Meeting {
    const char* what;
    DbSaveStep step;
    bool secondCommitsFirst;
};
const Meeting kMeetings[] = {
    {"a page written", DbSaveStep::PageWritten, true},
    {"the transaction about to begin", DbSaveStep::Locking, true},
    {"the rows written, not committed", DbSaveStep::RowsWritten, false},
    {"the rows committed", DbSaveStep::Committed, false},
    {"an old file removed", DbSaveStep::FileRemoved, false},
};

/// Runs the save of first's document; at the first time it reaches meeting.step, second's save
/// (a child process made before) runs: whole, or while the first holds its transaction, until
/// it waits for it. Returns the second save's report.
SaveInChild::Report SaveMeeting(Author& first, SaveInChild& second, const Meeting& meeting) {
    bool met = false;
    first.dialogs.onStep = [&](DbSaveStep step) {
        if (step != meeting.step || met) return;
        met = true;
        second.Start();
        if (step != DbSaveStep::RowsWritten) {
            second.Finish();
            return;
        }
        second.AwaitTransaction();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // into its wait for the lock
    };
    first.t.doc.OnSaveAsDbMaterial();
    first.dialogs.onStep = {};
    return second.Finish();
}

TEST_P(DbSaveFailures, TwoProgramsSavingOverOneCategoryBothStandAndTheLastIsWhole) {
    // Over the category from another document; or into the material's own, opened by a second
    // program too, which gives every page it had a new name (the first adds a page).
    const std::vector<std::string> kThirdOther{"D", "D1", "D2", "D3", "D4"};
    const std::vector<std::string> kThirdOwn{"E", "E1", "E2", "E3"};
    for (const Into into : {Into::OtherCategory, Into::OwnCategory}) {
        for (const Meeting& meeting : kMeetings) {
            SCOPED_TRACE(std::string(into == Into::OwnCategory ? "the own category, " : "another category, ") +
                         meeting.what);
            Author first, second, third;
            MakeOldMaterial(first, second, into);
            Author& saver = Saver(first, second, into);
            third.UseStoreOf(first);
            if (into == Into::OwnCategory) {
                third.dialogs.openCode = "1";
                third.t.doc.OnNewDocument();
                third.t.doc.OnOpenDbMaterial();
                ASSERT_EQ(third.t.app.m_bDbMaterial, 1) << third.LastMessage();
                NameMaterial(third.t, kThirdOwn);
            } else {
                testing::MakeTwoQuestionMaterial(third.t);
                testing::AddDbQuestion(third.t, 40);
                testing::AddDbQuestion(third.t, 50);
                NameMaterial(third.t, kThirdOther);
                third.dialogs.overCode = "1";
            }

            // Into the own category, the save that comes second finds the material saved by the
            // other since it was opened or saved here: the author is asked and replaces it.
            saver.t.host.calls.clear();
            AnswerTheSave(saver, AskAnswer::Yes);
            AnswerTheSave(third, AskAnswer::Yes);
            SaveInChild child(third);
            ASSERT_TRUE(child.Made());
            const SaveInChild::Report report = SaveMeeting(saver, child, meeting);

            const std::vector<std::string> savedFirst{MSG_DB_ASK_CHECK};
            if (into == Into::OwnCategory) {
                const std::vector<std::string> savedSecond{
                    MSG_DB_ASK_CHECK,
                    SavedElsewhereQuestion("1", meeting.secondCommitsFirst ? kThirdOwn[0] : kOwnNames[0])};
                EXPECT_EQ(Questions(saver), meeting.secondCommitsFirst ? savedSecond : savedFirst);
                EXPECT_EQ(report.questions, meeting.secondCommitsFirst ? savedFirst : savedSecond);
            } else {
                EXPECT_EQ(Questions(saver), savedFirst);
                EXPECT_EQ(report.questions, savedFirst);
            }
            EXPECT_EQ(saver.t.doc.m_bDbSaveDone, 1) << saver.LastMessage();
            EXPECT_EQ(saver.Messages().back(), MSG_DB_SAVE_DONE) << saver.LastMessage();
            EXPECT_TRUE(report.done);
            EXPECT_TRUE(!report.messages.empty() && report.messages.back() == MSG_DB_SAVE_DONE)
                << (report.messages.empty() ? std::string() : ToUtf8(report.messages.back()));
            // The material of the save that committed last; in the own category the page that
            // the first added stays, since the second knew nothing of it.
            std::vector<std::string> last = meeting.secondCommitsFirst ? NewNames(into)
                                             : into == Into::OwnCategory ? kThirdOwn
                                                                         : kThirdOther;
            if (into == Into::OwnCategory && !meeting.secondCommitsFirst) last.push_back(kOwnNames.back());
            EXPECT_EQ(OpenCategory(first), last);
            ExpectOnlyNamedPageFiles(first);
        }
    }
}

/// The moment a connection's statement waits for another connection's transaction: SQLite calls
/// the connection's busy handler, which tells it and holds the statement until let go; on
/// PostgreSQL a third connection sees the server's lock wait.
class LockWaitSeen {
public:
    LockWaitSeen(DbSession& waiting, DbSession& watcher) : watcher_(watcher) {
        if (waiting.Sql().get_backend_name() != "sqlite3") return;
        sqlite_api::sqlite3* db = static_cast<soci::sqlite3_session_backend*>(waiting.Sql().get_backend())->conn_;
        sqlite_api::sqlite3_busy_handler(db, &LockWaitSeen::Busy, this);
        sqlite_ = true;
    }
    /// Until the statement waits, or over tells that it ended without waiting.
    void Await(const std::atomic<bool>& over) {
        if (sqlite_) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return waiting_ || over; });
            return;
        }
        for (;;) {
            int waiting = 0;
            watcher_.Sql() << "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type='Lock'", soci::into(waiting);
            if (waiting > 0 || over) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /// Lets the waiting statement try again (the other transaction has ended).
    void LetGo() {
        const std::lock_guard lock(mutex_);
        let_ = true;
        changed_.notify_all();
    }
    /// Wakes Await when the statement ended without waiting.
    void Ended() {
        const std::lock_guard lock(mutex_);
        changed_.notify_all();
    }

private:
    static int Busy(void* self, int) {
        auto& seen = *static_cast<LockWaitSeen*>(self);
        std::unique_lock lock(seen.mutex_);
        seen.waiting_ = true;
        seen.changed_.notify_all();
        seen.changed_.wait(lock, [&] { return seen.let_; });
        return 1;
    }

    DbSession& watcher_;
    bool sqlite_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool let_ = false;
};

TEST_P(DbSaveFailures, TwoSavesAdvancingTheCountAtOnceAdvanceItTwice) {
    // The second save's advance comes while the first's transaction holds the count it advanced:
    // it adds to that count once the first commits, never to the one it could read before.
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "a count there before" : "the first count of the category");
        Author store;
        fs::remove_all(Db());
        fs::create_directories(Db());
        db_test::ConfigureTestStore(store.t.app, store.t.app.Secrets(), Db(), GetParam());
        const auto open = [&] { return DbSettings(store.t.app, store.t.app.Secrets()).OpenConnection(); };
        DbSession first = open(), second = open(), watcher = open();
        ASSERT_TRUE(MakeSaveCountTable(first));
        const long long before = counted ? 1 : 0;
        if (counted) {
            EXPECT_EQ(AdvanceSaveCount(first, 1, "rows 0", ""), 1);
        }

        first.Sql().begin();
        EXPECT_EQ(AdvanceSaveCount(first, 1, "rows 1", "pages 1"), before + 1);
        LockWaitSeen seen(second, watcher);
        std::atomic<bool> over = false;
        long long secondCount = 0;
        std::string secondFailure;
        std::thread other([&] {
            try {
                const bool sqlite = second.Sql().get_backend_name() == "sqlite3";
                if (!sqlite) second.Sql().begin();
                secondCount = AdvanceSaveCount(second, 1, "rows 2", "pages 2");
                if (!sqlite) second.Sql().commit();
            } catch (const std::exception& error) {
                secondFailure = error.what();
            }
            over = true;
            seen.Ended();
        });
        seen.Await(over);
        first.Sql().commit();
        seen.LetGo();
        other.join();

        EXPECT_EQ(secondFailure, "");
        EXPECT_EQ(secondCount, before + 2);
        const std::optional<DbSaveCount> count = ReadSaveCount(watcher, 1);
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(count->count, before + 2);
        EXPECT_EQ(count->rows, "rows 2");
        EXPECT_EQ(count->pages, "pages 2");
    }
}

TEST_P(DbSaveFailures, ASaveWhoseCountAnotherSaveAdvancedSinceItsReadOfTheStateAsks) {
    // Between the save's read of the state and its own advance of the count, another program's
    // save advances it (a trigger of the test stands in for it, in the save's transaction, once
    // its header row changes): the save rolls its rows back and asks, and Return keeps what
    // stands.
    Author first, second;
    MakeOldMaterial(first, second, Into::OwnCategory);
    {
        DbSession session = db_test::AdministratorSession(first.t.app, first.t.app.Secrets());
        if (GetParam() == DbKind::Sqlite) {
            session.Sql() << "CREATE TRIGGER other_save AFTER UPDATE ON kyouzaiinfo FOR EACH ROW WHEN NEW.indexno=0 "
                             "BEGIN UPDATE kxsavecount SET savecount=savecount+1 WHERE code=NEW.code; END";
        } else {
            session.Sql() << "CREATE OR REPLACE FUNCTION kx_other_save() RETURNS trigger LANGUAGE plpgsql AS $$ "
                             "BEGIN UPDATE kxsavecount SET savecount=savecount+1 WHERE code=NEW.code; RETURN NEW; END $$";
            session.Sql() << "CREATE TRIGGER other_save AFTER UPDATE ON kyouzaiinfo FOR EACH ROW "
                             "WHEN (NEW.indexno=0) EXECUTE FUNCTION kx_other_save()";
        }
    }
    const long long before = db_test::QueryNumber(first.t.app, first.t.app.Secrets(),
                                                  "SELECT savecount FROM kxsavecount WHERE code=1");
    first.t.host.calls.clear();
    AnswerTheSave(first, AskAnswer::No);
    first.t.doc.OnSaveAsDbMaterial();
    {
        DbSession session = db_test::AdministratorSession(first.t.app, first.t.app.Secrets());
        session.Sql() << (GetParam() == DbKind::Sqlite ? "DROP TRIGGER other_save" : "DROP TRIGGER other_save ON kyouzaiinfo");
    }
    EXPECT_EQ(Questions(first), (std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", kOldNames[0])}));
    EXPECT_EQ(first.t.doc.m_bDbSaveDone, 0) << first.LastMessage();
    EXPECT_EQ(db_test::QueryNumber(first.t.app, first.t.app.Secrets(), "SELECT savecount FROM kxsavecount WHERE code=1"),
              before);
    EXPECT_EQ(OpenCategory(first), kOldNames);
}

TEST_P(DbSaveFailures, TwoProgramsSavingNewCategoriesOfOneCodeOneIsDoneTheOtherToldWhy) {
    const std::vector<std::string> kThirdNames{"D", "D1", "D2", "D3"};
    for (const Meeting& meeting : kMeetings) {
        if (meeting.step == DbSaveStep::FileRemoved) continue;  // a new category replaces no file
        SCOPED_TRACE(meeting.what);
        Author first, second, third;
        MakeOldMaterial(first, second, Into::OtherCategory);
        second.dialogs.overCode.clear();
        second.dialogs.newCode = "7";
        third.UseStoreOf(first);
        testing::MakeTwoQuestionMaterial(third.t);
        testing::AddDbQuestion(third.t, 40);
        NameMaterial(third.t, kThirdNames);
        third.dialogs.newCode = "7";

        SaveInChild child(third);
        ASSERT_TRUE(child.Made());
        const SaveInChild::Report report = SaveMeeting(second, child, meeting);

        // Exactly one is done; the other shows why and keeps its document as it was.
        const bool secondDone = second.t.doc.m_bDbSaveDone == 1;
        EXPECT_NE(secondDone, report.done);
        EXPECT_EQ(secondDone, !meeting.secondCommitsFirst) << second.LastMessage();
        const std::vector<std::string> loser = secondDone ? report.messages : second.Messages();
        EXPECT_TRUE(Shows(loser, DB_CATEGORY_CODE_TAKEN)) << (loser.empty() ? std::string() : ToUtf8(loser.back()));
        const std::vector<std::string> winner = secondDone ? second.Messages() : report.messages;
        EXPECT_TRUE(!winner.empty() && winner.back() == MSG_DB_SAVE_DONE);
        EXPECT_EQ(second.t.app.m_bDbMaterial, secondDone ? 1 : 0);

        // The winner's material is whole and the only one of the code; the loser left no file.
        EXPECT_EQ(OpenCategory(first, "7"), secondDone ? kOtherNames : kThirdNames);
        ExpectOnlyNamedPageFiles(first, "7");
        EXPECT_EQ(OpenCategory(first), kOldNames);
    }
}

TEST_P(DbSaveFailures, ASaveRemovesOnlyTheLeftoversThatNoSaveCanStillOwn) {
    Author first, second;
    MakeOldMaterial(first, second, Into::OtherCategory);
    const struct {
        const char* name;
        bool old;
        bool removed;
    } files[] = {
        // A page of a save that ended long ago, and the hidden files of pages being written then.
        {"kxa_rand_1_1_1_7_0badf00d.kxa", true, true},
        {".kxa_rand_1_1_1_2_0badf00d.htm.Ab12Cd", true, true},
        {".kxa_rand_1_1_1_0.kxa.Zz9Yy8", true, true},
        {".kxnew-Zz9Yy8-kxa_rand_1_1_1_4.kxa", true, true},
        {".kxcopy-Ab12Cd", true, true},  // a picture of a page being copied then
        {".kxcopy-Zz9Yy8", false, false},
        // Another program's save of the category, writing now.
        {"kxa_rand_1_1_1_8_0badf00d.kxa", false, false},
        {"kxa_rand_1_1_1_8_0badf00d.htm", false, false},
        {".kxa_rand_1_1_1_3.kxa.Ab12Cd", false, false},
        {".kxnew-Ab12Cd-kxa_rand_1_1_1_3.kxa", false, false},
        // Not the category's.
        {".kxa_rand_1_1_10_0.kxa.Ab12Cd", true, false},
        {".notes.kxa.Ab12Cd", true, false},
        {".kxcopy-Ab12Cd.txt", true, false},
        // Claimed by a save that still runs, however long ago it wrote them.
        {"kxa_rand_1_1_1_9_0badf00d.kxa", true, false},
        {"kxa_rand_1_1_1_9_0badf00d.htm", true, false},
        {".kxa_rand_1_1_1_9_0badf00d.htm.Qw12Er", true, false},
        {".kxnew-Qw12Er-kxa_rand_1_1_1_9_0badf00d.kxa", true, false},
        // Claimed by saves that are over: no claim.
        {"kxa_rand_1_1_1_11.kxa", true, true},
        {"kxa_rand_1_1_1_12.htm", true, true},
    };
    // The claim files of a save that still runs (its lock held here, as its program holds it),
    // of one that ended long ago and of one that ended just now.
    const struct {
        const char* name;
        const char* claimed;
        bool old;
        bool removed;
    } claims[] = {
        {".kxsave-00000000000000aa", "kxa_rand_1_1_1_9_0badf00d.kxa\n", true, false},
        {".kxsave-00000000000000bb", "kxa_rand_1_1_1_11.kxa\n", true, true},
        {".kxsave-00000000000000cc", "kxa_rand_1_1_1_12.kxa\n", false, false},
    };
    const auto then = fs::file_time_type::clock::now() - kAbandonedPageAge - std::chrono::minutes(1);
    for (const auto& file : files) {
        std::ofstream(Db() / file.name) << file.name;
        if (file.old) fs::last_write_time(Db() / file.name, then);
    }
    for (const auto& claim : claims) {
        std::ofstream(Db() / claim.name) << claim.claimed;
        if (claim.old) fs::last_write_time(Db() / claim.name, then);
    }
    const int running = ::open((Db() / claims[0].name).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    second.t.doc.OnSaveAsDbMaterial();
    ASSERT_EQ(second.t.doc.m_bDbSaveDone, 1) << second.LastMessage();
    EXPECT_EQ(second.Messages().back(), MSG_DB_SAVE_DONE);
    for (const auto& file : files) EXPECT_EQ(fs::exists(Db() / file.name), !file.removed) << file.name;
    for (const auto& claim : claims) EXPECT_EQ(fs::exists(Db() / claim.name), !claim.removed) << claim.name;
    ::close(running);
    EXPECT_EQ(OpenCategory(first), kOtherNames);
}

TEST_P(DbSaveFailures, TheFilesOfASaveStandUntilItsCommitOrItStopsWithTheRowsAsTheyWere) {
    // Each case runs at a step of the first save, after it wrote pages: the page files it wrote
    // aged past the clean-up's age (a day held there, or a clock a day behind another
    // computer's) while another program saves the category, whose clean-up leaves them to the
    // save that still runs; or, under its lock right before the commit, one of its files
    // removed, replaced by another file, or changed in place, which stops it.
    enum class Meddle { AgedAndAnotherSave, Removed, Replaced, Changed };
    struct Case {
        const char* what;
        Meddle meddle;
        DbSaveStep step;
    };
    const Case cases[] = {
        {"aged between two page writes, another program's save", Meddle::AgedAndAnotherSave, DbSaveStep::PageWritten},
        {"aged before the transaction, another program's save", Meddle::AgedAndAnotherSave, DbSaveStep::Locking},
        {"removed under the lock", Meddle::Removed, DbSaveStep::RowsWritten},
        {"replaced by another file under the lock", Meddle::Replaced, DbSaveStep::RowsWritten},
        {"changed in place under the lock", Meddle::Changed, DbSaveStep::RowsWritten},
    };
    const std::vector<std::string> kThirdNames{"D", "D1", "D2", "D3"};
    const std::string stop = MSG_DB_SAVE_STOPPED_FILE_GONE.substr(0, MSG_DB_SAVE_STOPPED_FILE_GONE.find("%s"));
    for (const Into into : {Into::OtherCategory, Into::OwnCategory}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(into == Into::OwnCategory ? "the own category, " : "another category, ") + c.what);
            Author first, second, third;
            MakeOldMaterial(first, second, into);
            Author& saver = Saver(first, second, into);
            third.UseStoreOf(first);
            testing::MakeTwoQuestionMaterial(third.t);
            testing::AddDbQuestion(third.t, 40);
            NameMaterial(third.t, kThirdNames);
            third.dialogs.overCode = "1";
            // The save that finds the other's save asks, and is told Yes: it goes on to its commit.
            AnswerTheSave(saver, AskAnswer::Yes);
            const std::map<std::string, std::string> before = PageFiles();

            // The other program's save, a child process, runs only where it is a case's meddling.
            std::unique_ptr<SaveInChild> child;
            if (c.meddle == Meddle::AgedAndAnotherSave) {
                child = std::make_unique<SaveInChild>(third);
                ASSERT_TRUE(child->Made());
            }
            SaveInChild::Report report;
            std::string meddled, meddledBytes;
            bool met = false;
            saver.dialogs.onStep = [&](DbSaveStep step) {
                if (step != c.step || met) return;
                met = true;
                if (c.meddle == Meddle::AgedAndAnotherSave) {
                    AgeFolder();
                    report = child->Finish();
                    return;
                }
                // The first file of the category that the save wrote.
                for (const auto& [name, bytes] : PageFiles()) {
                    if (IsPageFileOfCategory(name, "1") && !before.contains(name)) {
                        meddled = name;
                        break;
                    }
                }
                ASSERT_FALSE(meddled.empty());
                const fs::path path = Db() / meddled;
                if (c.meddle == Meddle::Removed) {
                    fs::remove(path);
                } else if (c.meddle == Meddle::Replaced) {
                    meddledBytes = "another file";
                    std::ofstream(Db() / "replacement") << meddledBytes;
                    fs::rename(Db() / "replacement", path);
                } else {
                    std::fstream in(path, std::ios::in | std::ios::out | std::ios::binary);
                    const int head = in.get();
                    in.seekp(0);
                    in.put(head == '#' ? '$' : '#');
                    in.close();
                    std::ifstream back(path, std::ios::binary);
                    meddledBytes.assign(std::istreambuf_iterator<char>(back), {});
                }
            };
            saver.t.doc.OnSaveAsDbMaterial();
            saver.dialogs.onStep = {};
            ASSERT_TRUE(met);

            const std::string told = saver.Messages().empty() ? std::string() : saver.Messages().back();
            if (c.meddle == Meddle::AgedAndAnotherSave) {
                // Both saves stand, and the first, which committed last, is whole.
                EXPECT_TRUE(report.done);
                EXPECT_TRUE(!report.messages.empty() && report.messages.back() == MSG_DB_SAVE_DONE);
                EXPECT_EQ(saver.t.doc.m_bDbSaveDone, 1) << ToUtf8(told);
                EXPECT_EQ(told, MSG_DB_SAVE_DONE) << ToUtf8(told);
                EXPECT_EQ(OpenCategory(first), NewNames(into));
            } else {
                // The save stops, says why, and its rows are not committed.
                EXPECT_EQ(saver.t.doc.m_bDbSaveDone, 0);
                EXPECT_TRUE(told.starts_with(MSG_DB_SAVE_FAILED)) << ToUtf8(told);
                EXPECT_NE(told.find(stop), std::string::npos) << ToUtf8(told);
                EXPECT_NE(told.find(MSG_DB_SAVE_KEPT_BEFORE), std::string::npos) << ToUtf8(told);
                EXPECT_EQ(OpenCategory(first), kOldNames);
                EXPECT_NE(told.find("'" + meddled + "'"), std::string::npos) << ToUtf8(told);
                // A file that is no longer the save's own stays as it is.
                const std::map<std::string, std::string> after = PageFiles();
                if (c.meddle != Meddle::Removed) {
                    EXPECT_TRUE(after.contains(meddled) && after.at(meddled) == meddledBytes) << meddled;
                    fs::remove(Db() / meddled);
                }
                // The other files the save wrote went with it; every file of before is as it was.
                for (const auto& [name, bytes] : before) EXPECT_TRUE(after.contains(name) && after.at(name) == bytes) << name;
                EXPECT_LE(after.size(), before.size() + (c.meddle == Meddle::Removed ? 0 : 1));
            }
            ExpectOnlyNamedPageFiles(first);
        }
    }
}

TEST_P(DbSaveFailures, ASaveOverADbMaterialThatAnotherProgramSavedSinceAsksBeforeReplacingIt) {
    // Two programs open the material; one names it "教材PPP", the other "教材QQQ", and both save
    // it: the second to save, whether it met the first's save holding the lock or came after it,
    // is asked, naming what the material holds now. はい replaces it; いいえ stops the save and
    // leaves the document modified.
    const std::string ppp = Cp932Literal(u8"教材PPP");
    const std::string qqq = Cp932Literal(u8"教材QQQ");
    struct Case {
        const char* what;
        DbSaveStep step;  // where the other program's save meets this one's
        bool otherFirst;  // the other program's save commits first
        AskAnswer answer;
    };
    const Case cases[] = {
        {"the other saved before the transaction, はい", DbSaveStep::Locking, true, AskAnswer::Yes},
        {"the other saved before the transaction, いいえ", DbSaveStep::Locking, true, AskAnswer::No},
        {"the other waited for the lock, はい", DbSaveStep::RowsWritten, false, AskAnswer::Yes},
        {"the other waited for the lock, いいえ", DbSaveStep::RowsWritten, false, AskAnswer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Author first, second;
        MakeOldMaterial(first, second, Into::OtherCategory);
        Author a, b;
        for (Author* author : {&a, &b}) ASSERT_NO_FATAL_FAILURE(author->OpenMaterialOf(first));
        a.t.doc.m_items.front().Name = ppp;
        a.t.doc.SetModifiedFlag(true);
        b.t.doc.m_items.front().Name = qqq;
        b.t.doc.SetModifiedFlag(true);
        // The one that saves second answers the question; the first is asked nothing.
        AnswerTheSave(a, c.otherFirst ? c.answer : AskAnswer::No);
        AnswerTheSave(b, c.otherFirst ? AskAnswer::No : c.answer);

        SaveInChild child(b);
        ASSERT_TRUE(child.Made());
        const SaveInChild::Report report = SaveMeeting(a, child, {c.what, c.step, c.otherFirst});

        const std::vector<std::string> notAsked{MSG_DB_ASK_CHECK};
        const auto asked2 = [](const std::string& name) {
            return std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", name)};
        };
        const std::vector<std::string> asked = asked2(c.otherFirst ? qqq : ppp);
        EXPECT_EQ(Questions(a), c.otherFirst ? asked : notAsked);
        EXPECT_EQ(report.questions, c.otherFirst ? notAsked : asked);
        const bool replaced = c.answer == AskAnswer::Yes;
        // Which saves were done, what each said, and which document stays modified.
        const bool aDone = !c.otherFirst || replaced;
        const bool bDone = c.otherFirst || replaced;
        EXPECT_EQ(a.t.doc.m_bDbSaveDone, aDone ? 1 : 0) << a.LastMessage();
        EXPECT_EQ(a.t.doc.IsModified(), !aDone);
        EXPECT_EQ(report.done, bDone);
        EXPECT_EQ(report.modified, !bDone);
        EXPECT_EQ(Shows(a.Messages(), MSG_DB_SAVE_DONE), aDone) << a.LastMessage();
        EXPECT_EQ(Shows(report.messages, MSG_DB_SAVE_DONE), bDone);
        // The stopped save says nothing more: the question told what happened.
        if (!aDone) {
            EXPECT_TRUE(a.Messages().empty()) << a.LastMessage();
        }
        if (!bDone) {
            EXPECT_TRUE(report.messages.empty());
        }

        // The material of the save that committed last, whole.
        const bool pppLast = c.otherFirst == replaced;
        const std::vector<std::string> read = OpenCategory(first);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.front(), pppLast ? ppp : qqq);
        ExpectOnlyNamedPageFiles(first);

        // Saved again, by the program whose save stands last, without a question; by the other,
        // whether it was done or told no, with it again (and told no).
        a.t.host.calls.clear();
        AnswerTheSave(a, AskAnswer::No);
        a.t.doc.m_bDbSaveDone = 0;
        a.t.doc.OnSaveAsDbMaterial();
        EXPECT_EQ(a.t.doc.m_bDbSaveDone, pppLast ? 1 : 0) << a.LastMessage();
        EXPECT_EQ(Questions(a), pppLast ? notAsked : asked2(qqq));
    }
}

/// Gives the first question of author's material the score, as its form does.
void ScoreFirstQuestion(Author& author, int score) {
    for (ItemPosition pos = ItemPosition::Begin(author.t.doc.m_items); pos.IsNode(); pos = pos.Next()) {
        if (pos->Kind != ITEM_QUESTION) continue;
        QuestionRecord question;
        author.t.doc.GetQuestionRecord(pos->RecordIndex, question);
        question.Score = score;
        author.t.doc.SetQuestionRecord(pos->RecordIndex, question);
        author.t.doc.MarkQuestionChanged(pos);
        author.t.doc.SetModifiedFlag(true);
        return;
    }
}

/// The page file (".kxa") that the row of indexNo of category 1 names in the store of author.
std::string PageFileOfRow(Author& author, int indexNo) {
    CDbMaterialTables tables(author.t.app, author.t.app.Secrets());
    std::vector<DbPageRow> rows;
    EXPECT_TRUE(tables.ReadMaterialPages("1", rows));
    for (const DbPageRow& row : rows) {
        if (row.indexNo == indexNo) return CKXAuthorApp::ChangeExtension(row.fileName, ".kxa");
    }
    return {};
}

/// The count of the saves of category 1 and what is kept beside it, as an older program, which
/// counts nothing, leaves them: taken before its saves and put back after them.
class CountKeptAsItWas {
public:
    explicit CountKeptAsItWas(Author& store) : store_(store) {
        DbSession session = DbSettings(store.t.app, store.t.app.Secrets()).OpenConnection();
        session.Sql() << "SELECT savecount,rowstate,pagestate FROM kxsavecount WHERE code=1", soci::into(count_),
            soci::into(rows_), soci::into(pages_);
        EXPECT_TRUE(session.Sql().got_data()) << "this program's save counted nothing";
    }
    void PutBack() {
        DbSession session = DbSettings(store_.t.app, store_.t.app.Secrets()).OpenConnection();
        session.Sql() << "UPDATE kxsavecount SET savecount=:count,rowstate=:rows,pagestate=:pages WHERE code=1",
            soci::use(count_), soci::use(rows_), soci::use(pages_);
    }

private:
    Author& store_;
    long long count_ = 0;
    std::string rows_;
    std::string pages_;
};

TEST_P(DbSaveFailures, ASaveAsksWhenAnotherProgramSavedTwiceSinceLeavingTheRowsAsTheyWere) {
    // Programs a and b open the material; b (a process of its own) changes the first question's
    // score and saves, changes it again and saves: the rows then name the files of the names
    // they named before. Each page file that b wrote (the header page and the first question's)
    // is then the file a saw, rewritten in place with what b's last save wrote, of the same size:
    // the same inode and size, other bytes. a's save of its own change asks, with いいえ as the default, and Return keeps
    // b's save. Whether b counts its saves (this program) or not (an older program, whose saves
    // leave the count and the rows beside it as they were).
    const std::string qqq = Cp932Literal(u8"教材QQQ");
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "this program's saves" : "an older program's saves");
        Author first, second;
        MakeOldMaterial(first, second, Into::OtherCategory);
        Author a, b;
        for (Author* author : {&a, &b}) ASSERT_NO_FATAL_FAILURE(author->OpenMaterialOf(first));
        // The files a saw of the pages b writes (the header page and the first question's) stay,
        // under other names, for their rewrite in place.
        std::vector<std::pair<std::string, fs::path>> held;
        for (const int indexNo : {0, 1}) {
            const std::string page = PageFileOfRow(first, indexNo);
            ASSERT_FALSE(page.empty());
            held.emplace_back(page, NativePath(scratch.Text() + "held" + std::to_string(indexNo) + ".kxa"));
            fs::remove(held.back().second);
            fs::create_hard_link(Db() / page, held.back().second);
        }
        CountKeptAsItWas count(first);

        std::fflush(nullptr);
        const pid_t other = fork();
        if (other == 0) {
            alarm(60);
            for (const int score : {71, 72}) {
                ScoreFirstQuestion(b, score);
                AnswerTheSave(b, AskAnswer::No);
                b.t.doc.m_bDbSaveDone = 0;
                b.t.doc.OnSaveAsDbMaterial();
                if (b.t.doc.m_bDbSaveDone != 1) _exit(1);
            }
            // Asked nothing but the check before each save.
            _exit(Questions(b) == std::vector<std::string>{MSG_DB_ASK_CHECK, MSG_DB_ASK_CHECK} ? 0 : 2);
        }
        ASSERT_GT(other, 0);
        int status = -1;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program's saves: status " << status;
        if (!counted) count.PutBack();
        for (int indexNo = 0; indexNo < 2; ++indexNo) {
            const auto& [page, file] = held[static_cast<std::size_t>(indexNo)];
            ASSERT_EQ(PageFileOfRow(first, indexNo), page) << "the rows name the files they named before";
            std::ifstream in(Db() / page, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ASSERT_EQ(bytes.size(), fs::file_size(file)) << page << " is rewritten with the same size";
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            fs::rename(file, Db() / page);
        }

        // a's own change, saved; Return (the question's default) answers it.
        a.t.doc.m_items.front().Name = qqq;
        a.t.doc.SetModifiedFlag(true);
        AnswerTheSave(a, AskAnswer::No);
        a.t.doc.m_bDbSaveDone = 0;
        a.t.doc.OnSaveAsDbMaterial();
        EXPECT_EQ(Questions(a), (std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", kOldNames[0])}));
        const auto& asked = a.t.host.calls;
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const RecordingDocumentHost::Call& call) {
            return call.kind == RecordingDocumentHost::CallKind::Ask && call.defaultNo;
        })) << "the question's default replaces the other program's save";
        EXPECT_EQ(a.t.doc.m_bDbSaveDone, 0) << a.LastMessage();
        EXPECT_TRUE(a.t.doc.IsModified());

        // b's second save stands, whole.
        Author reader;
        reader.UseStoreOf(first);
        reader.dialogs.openCode = "1";
        reader.t.doc.OnNewDocument();
        reader.t.doc.OnOpenDbMaterial();
        ASSERT_EQ(reader.t.app.m_bDbMaterial, 1) << reader.LastMessage();
        EXPECT_EQ(reader.t.doc.m_items.front().Name.str(), kOldNames[0]);
        int score = -1;
        for (const ItemNode& node : reader.t.doc.m_items) {
            if (node.Kind != ITEM_QUESTION) continue;
            QuestionRecord question;
            reader.t.doc.GetQuestionRecord(node.RecordIndex, question);
            score = question.Score;
            break;
        }
        EXPECT_EQ(score, 72);
        ExpectOnlyNamedPageFiles(first);
    }
}

TEST_P(DbSaveFailures, ASaveAsksWhenAnOlderProgramSavedSinceChangingTheRows) {
    // b saves once without counting (an older program): the rows name a new page file, while the
    // count and the rows beside it stay as they were. a's save asks; answered はい, it replaces
    // b's save and counts again, so that its next save asks nothing.
    Author first, second;
    MakeOldMaterial(first, second, Into::OtherCategory);
    Author a, b;
    for (Author* author : {&a, &b}) ASSERT_NO_FATAL_FAILURE(author->OpenMaterialOf(first));
    CountKeptAsItWas count(first);
    const std::string page = PageFileOfRow(first, 1);
    ScoreFirstQuestion(b, 71);
    AnswerTheSave(b, AskAnswer::No);
    b.t.doc.OnSaveAsDbMaterial();
    ASSERT_EQ(b.t.doc.m_bDbSaveDone, 1) << b.LastMessage();
    count.PutBack();
    ASSERT_NE(PageFileOfRow(first, 1), page);

    const std::string qqq = Cp932Literal(u8"教材QQQ");
    a.t.doc.m_items.front().Name = qqq;
    a.t.doc.SetModifiedFlag(true);
    AnswerTheSave(a, AskAnswer::Yes);
    a.t.doc.OnSaveAsDbMaterial();
    EXPECT_EQ(Questions(a), (std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", kOldNames[0])}));
    EXPECT_EQ(a.t.doc.m_bDbSaveDone, 1) << a.LastMessage();
    EXPECT_EQ(OpenCategory(first).front(), qqq);

    a.t.host.calls.clear();
    a.t.doc.m_items.front().Name = kOldNames[0];
    a.t.doc.SetModifiedFlag(true);
    AnswerTheSave(a, AskAnswer::No);
    a.t.doc.m_bDbSaveDone = 0;
    a.t.doc.OnSaveAsDbMaterial();
    EXPECT_EQ(a.t.doc.m_bDbSaveDone, 1) << a.LastMessage();
    EXPECT_EQ(Questions(a), std::vector<std::string>{MSG_DB_ASK_CHECK});
    ExpectOnlyNamedPageFiles(first);
}

TEST_P(DbSaveFailures, ACountTableOfAnotherShapeIsLeftAloneAndTheSavesStillTellEachOthersSaves) {
    // The store holds a table of the counts' name made for something else (or by another shape
    // of this program): its columns are not the counts'. The authors open and save as in a store
    // without counts, each asked about the other's save, and the table stays as it was.
    Author first, second;
    MakeOldMaterial(first, second, Into::OtherCategory);
    {
        DbSession session = db_test::AdministratorSession(first.t.app, first.t.app.Secrets());
        session.Sql() << "DROP TABLE kxsavecount";
        session.Sql() << "CREATE TABLE kxsavecount (code INTEGER NOT NULL PRIMARY KEY, note TEXT NOT NULL)";
        session.Sql() << "INSERT INTO kxsavecount (code,note) VALUES (1,'kept')";
        if (GetParam() == DbKind::Postgresql) session.Sql() << "GRANT SELECT,INSERT,UPDATE ON kxsavecount TO PUBLIC";
    }
    Author a, b;
    for (Author* author : {&a, &b}) ASSERT_NO_FATAL_FAILURE(author->OpenMaterialOf(first));
    ScoreFirstQuestion(b, 71);
    AnswerTheSave(b, AskAnswer::No);
    b.t.doc.OnSaveAsDbMaterial();
    ASSERT_EQ(b.t.doc.m_bDbSaveDone, 1) << b.LastMessage();
    EXPECT_EQ(Questions(b), std::vector<std::string>{MSG_DB_ASK_CHECK});

    a.t.doc.m_items.front().Name = Cp932Literal(u8"教材QQQ");
    a.t.doc.SetModifiedFlag(true);
    AnswerTheSave(a, AskAnswer::No);
    a.t.doc.OnSaveAsDbMaterial();
    EXPECT_EQ(Questions(a), (std::vector<std::string>{MSG_DB_ASK_CHECK, SavedElsewhereQuestion("1", kOldNames[0])}));
    EXPECT_EQ(a.t.doc.m_bDbSaveDone, 0) << a.LastMessage();
    EXPECT_EQ(db_test::QueryNumber(first.t.app, first.t.app.Secrets(), "SELECT COUNT(*) FROM kxsavecount"), 1);
}

/// Whether this process runs under the library that makes the opens of a chosen file fail.
bool UnderFailOpen() { return testing::UnderPreloadedLibrary(KX_FAIL_OPEN_PRELOAD); }

/// Runs the current test again in a process of its own under the library that makes the opens
/// of a chosen file fail (the tests run as root, which reads a file whatever its permissions);
/// the case passes when that run does.
void RunUnderFailOpen() { testing::RunCaseUnderPreloadedLibrary(KX_FAIL_OPEN_PRELOAD, "KX_FAIL_OPEN_PATH"); }

TEST_P(DbSaveFailures, ASaveOverAPageFileThatCannotBeReadStopsNamingItWithNothingWritten) {
    // A store that an older program saved into, which counts no saves. The material is opened;
    // then one of its page files, still there, cannot be read (a read error, no permission).
    // Whether another program saved over it is not known, so the save of
    // the author's change into the material's own category stops, naming the file, asks nothing
    // (no other program is known to have saved), and leaves the rows, the files and the
    // document's changes as they were. Once the file can be read again, the save goes through
    // without a question.
    if (!UnderFailOpen()) {
        RunUnderFailOpen();
        return;
    }
    const std::string qqq = Cp932Literal(u8"教材QQQ");
    struct Case {
        const char* what;
        const char* error;
        int indexNo;  // the row whose page file cannot be read
    };
    const Case cases[] = {
        {"a question's page, a read error", "EIO", 1},
        {"a question's page, no permission", "EACCES", 2},
        {"the header page, a read error", "EIO", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Author first, second;
        MakeOldMaterial(first, second, Into::OtherCategory);
        {
            DbSession session = db_test::AdministratorSession(first.t.app, first.t.app.Secrets());
            session.Sql() << "DELETE FROM kxsavecount";
        }
        Author a;
        a.UseStoreOf(first);
        a.dialogs.openCode = "1";
        a.t.doc.OnNewDocument();
        a.t.doc.OnOpenDbMaterial();
        ASSERT_EQ(a.t.app.m_bDbMaterial, 1) << a.LastMessage();

        std::string page;
        {
            CDbMaterialTables tables(first.t.app, first.t.app.Secrets());
            std::vector<DbPageRow> rows;
            ASSERT_TRUE(tables.ReadMaterialPages("1", rows));
            for (const DbPageRow& row : rows) {
                if (row.indexNo == c.indexNo) page = CKXAuthorApp::ChangeExtension(row.fileName, ".kxa");
            }
        }
        ASSERT_FALSE(page.empty());
        const std::map<std::string, std::string> filesBefore = PageFiles();

        a.t.doc.m_items.front().Name = qqq;
        a.t.doc.SetModifiedFlag(true);
        AnswerTheSave(a, AskAnswer::Yes);  // a question, were one asked, would replace
        ::setenv("KX_FAIL_OPEN_ERRNO", c.error, 1);
        ::setenv("KX_FAIL_OPEN_PATH", page.c_str(), 1);
        a.t.doc.m_bDbSaveDone = 0;
        a.t.doc.OnSaveAsDbMaterial();
        ::unsetenv("KX_FAIL_OPEN_PATH");

        EXPECT_EQ(a.t.doc.m_bDbSaveDone, 0) << a.LastMessage();
        EXPECT_TRUE(a.t.doc.IsModified());
        EXPECT_EQ(Questions(a), std::vector<std::string>{MSG_DB_ASK_CHECK});
        EXPECT_EQ(a.Messages(), std::vector<std::string>{FormatDbSaveStop(MSG_DB_SAVE_STOPPED_UNREADABLE, page)})
            << a.LastMessage();
        EXPECT_EQ(PageFiles(), filesBefore);
        const std::vector<std::string> read = OpenCategory(first);
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(read.front(), kOldNames[0]);

        a.t.host.calls.clear();
        AnswerTheSave(a, AskAnswer::No);
        a.t.doc.m_bDbSaveDone = 0;
        a.t.doc.OnSaveAsDbMaterial();
        EXPECT_EQ(a.t.doc.m_bDbSaveDone, 1) << a.LastMessage();
        EXPECT_EQ(Questions(a), std::vector<std::string>{MSG_DB_ASK_CHECK});
        EXPECT_EQ(OpenCategory(first).front(), qqq);
        ExpectOnlyNamedPageFiles(first);
    }
}

TEST_P(DbSaveFailures, ASaveOfOneChangedQuestionReadsNoOtherPageOfTheMaterial) {
    // This program opened and saved the material, and counted its saves: the save of one changed
    // question reads no page file but those it writes (the header page and that question's).
    // An unchanged question's page cannot even be opened (a read error), and the save goes
    // through, asking nothing but the check.
    if (!UnderFailOpen()) {
        RunUnderFailOpen();
        return;
    }
    Author first, second;
    MakeOldMaterial(first, second, Into::OtherCategory);
    Author a;
    a.UseStoreOf(first);
    a.dialogs.openCode = "1";
    a.t.doc.OnNewDocument();
    a.t.doc.OnOpenDbMaterial();
    ASSERT_EQ(a.t.app.m_bDbMaterial, 1) << a.LastMessage();
    const std::string unchanged = PageFileOfRow(first, 2);
    ASSERT_FALSE(unchanged.empty());

    for (const int score : {55, 56}) {
        SCOPED_TRACE(score);
        const std::string before = PageFileOfRow(first, 1);
        a.t.host.calls.clear();
        ScoreFirstQuestion(a, score);
        AnswerTheSave(a, AskAnswer::Yes);  // a question, were one asked, would replace
        ::setenv("KX_FAIL_OPEN_ERRNO", "EIO", 1);
        ::setenv("KX_FAIL_OPEN_PATH", unchanged.c_str(), 1);
        a.t.doc.m_bDbSaveDone = 0;
        a.t.doc.OnSaveAsDbMaterial();
        ::unsetenv("KX_FAIL_OPEN_PATH");
        EXPECT_EQ(a.t.doc.m_bDbSaveDone, 1) << a.LastMessage();
        EXPECT_EQ(Questions(a), std::vector<std::string>{MSG_DB_ASK_CHECK});
        EXPECT_EQ(a.Messages(), std::vector<std::string>{MSG_DB_SAVE_DONE}) << a.LastMessage();
        EXPECT_NE(PageFileOfRow(first, 1), before) << "the row names the page this save wrote";
    }
    OpenCategory(first);
    ExpectOnlyNamedPageFiles(first);
}

INSTANTIATE_TEST_SUITE_P(Stores, DbSaveFailures, ::testing::Values(DbKind::Sqlite, DbKind::Postgresql),
                         [](const ::testing::TestParamInfo<DbKind>& info) {
                             return info.param == DbKind::Sqlite ? "Sqlite" : "Postgresql";
                         });

}  // namespace
}  // namespace kx
