// The categories and pages of DB teaching materials in the tables subjectinfo and kyouzaiinfo.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_connection.h"
#include "database/db_error.h"

namespace kx {

class CKXAuthorApp;
class DbSession;
class SecretStore;

/// The points of a DB save that its tests reach through CDbMaterialTables::m_onStep, in order:
/// each page file written whole, the transaction about to begin (it may wait there for another
/// program's save of the category), the rows written (not yet committed), the rows committed,
/// the connection closing, each file that the material no longer uses removed.
enum class DbSaveStep { PageWritten, Locking, RowsWritten, Committed, Closing, FileRemoved };

/// What a save does around the commit of its rows.
struct DbCommitSteps {
    /// Under the transaction's lock, once the rows are written and right before the commit:
    /// false (after a message) rolls the rows back instead.
    std::function<bool()> beforeCommit;
    /// When the database does not take the commit.
    std::function<void()> afterFailedCommit;
};

/// How an operation waits, between its tries, for another program's transaction of its category
/// (DbSession::BeginExclusive): the program keeps its windows painting under a window that tells
/// the wait.
class DbLockWaitHost {
public:
    virtual ~DbLockWaitHost() = default;
    /// milliseconds pass between two tries; the first pause of a wait shows its window.
    virtual void Pause(int milliseconds) = 0;
    /// The wait is over, the lock taken or given up; nothing when no pause was made.
    virtual void EndWait() = 0;
};

/// One page row of a material, as the DB open reads it.
struct DbPageRow {
    int indexNo = 0;
    std::string fileName;  ///< CP932, trailing blanks removed
    int deleteFlag = 0;
};

/// The database operations of the DB save dialog and the DB open on the two tables. Each call
/// of an operation opens its own connection from the "DB" settings (the password from the
/// secret store) and closes it before it returns. Every value travels as a bound parameter;
/// texts are CP932 here and UTF-8 in the database. An operation that fails has shown the
/// failure text with the detail text (and m_strFailureNote) to the author through the
/// application's host and returns false; statements already done stay done unless the operation
/// is one of those that run in a transaction (RegisterCategory, DeleteCategory, ReplaceCategory,
/// UpdateOwnCategory, with m_bUseTransaction), which roll back.
class CDbMaterialTables {
public:
    /// m_bUseTransaction starts from the "DB"/"Transaction" setting (on when it reads 1).
    CDbMaterialTables(CKXAuthorApp& app, SecretStore& secrets);

    // ---- What the DB save dialog hands over ----------------------------------------------------

    /// The proposed page files and the page names, header page first, then the questions.
    std::vector<std::string> m_pageFiles;
    std::vector<std::string> m_pageNames;
    /// The material saves the answer details (reserved1 of the header page: "1" or "0").
    bool m_bAnswerDetails = false;
    /// The score per question exactly as typed (reserved2 of the header page).
    std::string m_strQuestionScore;
    bool m_bUseTransaction = true;
    /// How long a transaction waits for another program's transaction of its category
    /// (DbSession::BeginExclusive) before it gives up.
    int m_nExclusiveWaitSeconds = kDbExclusiveWaitSeconds;
    /// Follows every failure report (with a line break before it) while it is not empty.
    std::string m_strFailureNote;

    // ---- What RegisterCategory, ReplaceCategory and UpdateOwnCategory give back ----------------

    std::vector<std::string> m_savedIndexNos;
    std::vector<std::string> m_savedPageFiles;
    /// RegisterCategory, ReplaceCategory and UpdateOwnCategory: the file names (HTML page and
    /// page file) that the category's rows named when the operation's transaction began, before
    /// its changes.
    std::vector<std::string> m_replacedFiles;
    /// RegisterCategory, ReplaceCategory and UpdateOwnCategory: the file names (HTML page and
    /// page file) that the category's rows name once the operation's rows stand, removed pages
    /// included.
    std::vector<std::string> m_categoryFiles;

    /// UpdateOwnCategory: when set, the state (ReadMaterialPages) that the category must still
    /// have under the transaction's lock before its rows change. When it has another, nothing
    /// changes: m_bStateChanged is set, m_foundState and m_foundMaterialName tell what stands,
    /// and the operation gives false without a message.
    std::optional<std::string> m_expectedState;
    bool m_bStateChanged = false;
    std::string m_foundState;
    /// The name of the header page's row (the material's root) in m_foundState.
    std::string m_foundMaterialName;
    /// The first page file of the rows read last (ReadMaterialState) that is there but could not
    /// be read; empty when every one could.
    std::string m_unreadablePage;
    /// UpdateOwnCategory: set to such a page file when it stopped on one before changing a row
    /// (whether another program saved over it is not known), without a message.
    std::string m_strStateUnreadable;
    /// RegisterCategory, ReplaceCategory and UpdateOwnCategory: the state of the category as the
    /// operation's rows leave it.
    std::string m_savedState;
    /// The content (ContentDigest) of each page file (".kxa") that a save wrote, by name: what
    /// the count of the category's saves keeps of them (db_save_count.h).
    std::map<std::string, std::string> m_writtenDigests;

    /// The page files (".kxa") that a save wrote, which the rows it inserts or revives take
    /// instead of the names of MakeDetailFileName: one per entry of m_pageFiles for
    /// RegisterCategory and ReplaceCategory, one per new page for UpdateOwnCategory. A missing
    /// or empty entry: MakeDetailFileName.
    std::vector<std::string> m_writtenPageFiles;
    /// The program's wait between the tries for another program's transaction; null: the thread
    /// sleeps between them.
    DbLockWaitHost* m_pLockWait = nullptr;
    /// Tests only: called at each DbSaveStep; empty in the program.
    std::function<void(DbSaveStep)> m_onStep;

    // ---- Operations, each on a connection of its own ------------------------------------------

    /// Appends the code and name of every category, in the database's order.
    bool ReadCategories(std::vector<std::string>& codes, std::vector<std::string>& names);
    /// The same list for the DB open dialog, which tells any failure as a failed connection.
    bool ReadCategoriesToOpen(std::vector<std::string>& codes, std::vector<std::string>& names);
    /// score = the leading digits of the first stored reserved2 of the category (0 when empty
    /// or not a number); unchanged when the category stores none.
    bool ReadCategoryScore(std::string_view code, int& score);
    /// maxCode = the larger of its value and every category code.
    bool ReadMaxCategoryCode(int& maxCode);
    bool RenameCategory(std::string_view code, std::string_view name);
    /// Deletes the category row, its page rows and, once that is committed, their page files (a
    /// failed file deletion is reported but does not fail the operation).
    bool DeleteCategory(std::string_view code);
    /// Inserts the category (refused with a message when its code is taken) and one page row
    /// per page of m_pageFiles; fills m_savedIndexNos and m_savedPageFiles. commit runs around
    /// the commit (in a transaction only).
    bool RegisterCategory(std::string_view code, std::string_view name, const DbCommitSteps& commit = {});
    /// DeleteCategory and RegisterCategory in one transaction (with m_bUseTransaction): the
    /// category of code is registered again under name with the pages of m_pageFiles. Its old
    /// page files stay: m_replacedFiles names them for the caller, which removes those that the
    /// new rows do not name once its new pages stand.
    bool ReplaceCategory(std::string_view code, std::string_view name, const DbCommitSteps& commit = {});
    /// The save of a material into its own category, in one transaction (with
    /// m_bUseTransaction): every page row whose index number is in dropped gets deleteflag 1, in
    /// kept deleteflag 0 (the header row gets the answer-details flag and the score, the other
    /// rows touched empty texts); the rows of renamedIndexNos that exist get renamedNames and,
    /// where renamedFiles has a non-empty entry, that page file (its HTML page ".htm") as their
    /// file; one new row per entry of newNames, numbered after the highest index number of the
    /// category (removed pages included) and named by m_writtenPageFiles or from newFiles.
    /// m_savedIndexNos and m_savedPageFiles get the new pages.
    bool UpdateOwnCategory(std::string_view code, const std::vector<std::string>& dropped,
                           const std::vector<std::string>& kept, const std::vector<std::string>& renamedIndexNos,
                           const std::vector<std::string>& renamedNames, const std::vector<std::string>& renamedFiles,
                           const std::vector<std::string>& newNames, const std::vector<std::string>& newFiles,
                           const DbCommitSteps& commit = {});
    /// The page rows of a material for the DB open, by index number; with state, its state read
    /// on the same connection: every column of the category's page rows (removed pages
    /// included), and the count of the category's saves (db_save_count.h) where it vouches for
    /// those rows, else the content (ContentDigest) of the page file that each row names. Any
    /// save that changes a row or a page changes it. Nothing is read of the page files that the
    /// count vouches for.
    bool ReadMaterialPages(std::string_view code, std::vector<DbPageRow>& pages, std::string* state = nullptr);

    // ---- Files and names ----------------------------------------------------------------------

    /// Deletes each name from the DB folder; a name that is not one plain file name is never
    /// deleted and counts as failed. Up to ten failures are listed in one message, the rest
    /// counted. Always true.
    bool DeleteDetailFiles(const std::vector<std::string>& fileNames);
    /// "kxa_rand_<id>_<type>_<code>_<indexNo><extension of proposedPageFile>".
    [[nodiscard]] static std::string MakeDetailFileName(std::string_view id, std::string_view type,
                                                        std::string_view code, int indexNo,
                                                        std::string_view proposedPageFile);
    /// The failure text followed by the detail text of error.
    [[nodiscard]] std::string FormatFailure(const std::string& failureText, const std::exception& error);
    [[nodiscard]] std::string GetAnswerDetailsText() const { return m_bAnswerDetails ? "1" : "0"; }
    [[nodiscard]] std::string GetQuestionScoreText() const { return m_strQuestionScore; }
    /// Whether list holds text, ASCII letters compared without regard to case.
    [[nodiscard]] static bool ContainsNoCase(const std::vector<std::string>& list, std::string_view text);
    /// The DB folder of the settings, as stored.
    [[nodiscard]] std::string DbFolder() const;
    [[nodiscard]] CKXAuthorApp& App() const { return m_app; }
    /// Calls m_onStep with step when it is set.
    void Reach(DbSaveStep step) const {
        if (m_onStep) m_onStep(step);
    }

private:
    // Steps on the connection of the operation that calls them.
    bool DeleteCategoryRow(DbSession& session, std::string_view code);
    /// Deletes the page rows; files receives the names of their page files (HTML page and page
    /// file of each row), which the caller deletes once the deletion is committed.
    bool DeleteMaterialRows(DbSession& session, std::string_view code, std::vector<std::string>& files);
    bool InsertCategoryRow(DbSession& session, std::string_view code, std::string_view name);
    bool WriteMaterialRows(DbSession& session, std::string_view code, std::vector<std::string>& outIndexNos,
                           std::vector<std::string>& outPageFiles);
    bool UpdateDeleteFlagRows(DbSession& session, std::string_view code, const std::vector<std::string>& dropped,
                              const std::vector<std::string>& kept);
    bool UpdatePageNameRows(DbSession& session, std::string_view code, const std::vector<std::string>& indexNos,
                            const std::vector<std::string>& names, const std::vector<std::string>& files);
    /// m_categoryFiles from the category's rows.
    bool ReadCategoryFiles(DbSession& session, std::string_view code);
    /// m_replacedFiles from the category's rows.
    bool ReadReplacedFiles(DbSession& session, std::string_view code);
    bool ReadMaxIndexNo(DbSession& session, std::string_view code, int& maxIndexNo);
    /// The state of ReadMaterialPages; headerName: the name of the row of index number 0.
    bool ReadMaterialState(DbSession& session, std::string_view code, std::string& state, std::string& headerName);
    /// Under the lock, before UpdateOwnCategory changes rows: whether the category still has
    /// m_expectedState (or none is expected). A page file that is there but cannot be read
    /// stops it, m_strStateUnreadable naming the file (m_bStateChanged not set: nothing to ask).
    bool HasExpectedState(DbSession& session, std::string_view code);
    /// m_savedState, once the operation's rows are written; the count of the category's saves
    /// advanced beside them.
    bool ReadSavedState(DbSession& session, std::string_view code);
    /// Whether expected, a state that the count vouched for, is m_foundState but for the look of
    /// page files whose bytes are still what the count's last save left in them.
    [[nodiscard]] bool SameCountedState(const std::string& expected) const;
    /// Whether expected and m_foundState, of which only one was read beside a count, hold the
    /// same rows and page files of the same content (those of a counted state as its count knew
    /// them, the others' read). A page whose content expected does not know differs.
    [[nodiscard]] bool SameContentAcrossCount(const std::string& expected) const;
    bool InsertNewPageRows(DbSession& session, std::string_view code, int firstIndexNo,
                           const std::vector<std::string>& names, const std::vector<std::string>& pageFiles,
                           std::vector<std::string>& outIndexNos, std::vector<std::string>& outPageFiles);

    /// Opens the connection and runs steps on it in a transaction (with m_bUseTransaction) that
    /// no other program's transaction of category code runs beside (DbSession::BeginExclusive),
    /// then commit's steps around the commit.
    template <class Steps>
    bool InTransaction(std::string_view code, const DbCommitSteps& commit, Steps&& steps);

    /// Opens the connection, runs body on it and closes it. A failure that body does not catch
    /// itself is reported as "データベースに接続できません。" and gives false; once body has
    /// returned, its result stands whether or not the connection closes cleanly. A password that
    /// cannot be read gives false, its reason told, before anything connects.
    template <class Body>
    bool WithConnection(Body&& body);
    /// Runs one statement; a failure is reported with failureText and gives false.
    template <class Step>
    bool RunStatement(const std::string& failureText, Step&& step);
    /// Ends a transactional operation: when ok, the commit (a failed commit runs
    /// afterFailedCommit and is reported); else a rollback. True when the rows stand.
    bool EndTransaction(DbSession& session, bool ok, const DbCommitSteps& commit);
    void Report(const std::string& failureText, const std::exception& error);
    /// The name of the database the settings name ("SQLite", "PostgreSQL"), for the reports.
    [[nodiscard]] std::string DatabaseName();

    CKXAuthorApp& m_app;
    SecretStore& m_secrets;
    /// The password of the open connection, which the reports mask; wiped when it closes.
    std::string m_strPassword;
    /// Whether the database of the open connection holds the table of the save counts
    /// (db_save_count.h): the states then read the count, and the saves advance it.
    bool m_bSaveCounts = false;
    /// One page row of the state read last (ReadMaterialState): its columns, its page file, that
    /// file's look (PageFileStamp) when the count vouched for the rows, its content (its
    /// PageFileMark, or the count's digest of it; empty where the count knows none), and the line
    /// as the state holds it.
    struct StateLine {
        std::string row;
        std::string page;
        std::string stamp;
        std::string content;
        std::string text;
    };
    std::vector<StateLine> m_stateLines;
    bool m_stateCounted = false;
    /// The count of the category's saves that the state read last found, whatever rows it stood
    /// beside; nothing when no save of this program counted the category.
    std::optional<long long> m_readSaveCount;
    /// The content of the page files of the state read last, by name, where it is known: from
    /// the count, or read.
    std::map<std::string, std::string> m_knownDigests;
};

}  // namespace kx
