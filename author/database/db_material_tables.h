// The categories and pages of DB teaching materials in the tables subjectinfo and kyouzaiinfo.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/db_error.h"

namespace kx {

class CKXAuthorApp;
class DbSession;
class SecretStore;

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
/// failure text with the detail text to the author through the application's host and returns
/// false; statements already done stay done unless the operation is one of the three that run in
/// a transaction (RegisterCategory, DeleteCategory, ReplaceCategory, with m_bUseTransaction),
/// which roll back.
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

    // ---- What RegisterCategory gives back ------------------------------------------------------

    std::vector<std::string> m_savedIndexNos;
    std::vector<std::string> m_savedPageFiles;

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
    /// per page of m_pageFiles; fills m_savedIndexNos and m_savedPageFiles.
    bool RegisterCategory(std::string_view code, std::string_view name);
    /// DeleteCategory and RegisterCategory in one transaction (with m_bUseTransaction): the
    /// category of code is registered again under name with the pages of m_pageFiles. Its old
    /// page files are deleted only once that is committed, so a failure part-way loses none of
    /// them (and, in a transaction, none of its rows).
    bool ReplaceCategory(std::string_view code, std::string_view name);
    /// Every page row of the category whose index number is in dropped gets deleteflag 1, in
    /// kept deleteflag 0; the header row gets the answer-details flag and the score, the other
    /// rows touched get empty texts.
    bool UpdateDeleteFlags(std::string_view code, const std::vector<std::string>& dropped,
                           const std::vector<std::string>& kept);
    /// Renames the pages of the index numbers that have rows; the others are skipped.
    bool UpdatePageNames(std::string_view code, const std::vector<std::string>& indexNos,
                         const std::vector<std::string>& names);
    /// maxIndexNo = the larger of its value and every index number of the category (removed
    /// pages included).
    bool ReadMaxIndexNo(std::string_view code, int& maxIndexNo);
    /// One row per entry of indexNos (only their count is used), numbered firstIndexNo on, named
    /// from names and pageFiles; appends each number and page file to the output lists.
    bool InsertNewPageRows(std::string_view code, int firstIndexNo, const std::vector<std::string>& indexNos,
                           const std::vector<std::string>& names, const std::vector<std::string>& pageFiles,
                           std::vector<std::string>& outIndexNos, std::vector<std::string>& outPageFiles);
    /// The page rows of a material for the DB open, by index number.
    bool ReadMaterialPages(std::string_view code, std::vector<DbPageRow>& pages);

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

private:
    // Steps on the connection of the operation that calls them.
    bool DeleteCategoryRow(DbSession& session, std::string_view code);
    /// Deletes the page rows; files receives the names of their page files (HTML page and page
    /// file of each row), which the caller deletes once the deletion is committed.
    bool DeleteMaterialRows(DbSession& session, std::string_view code, std::vector<std::string>& files);
    bool InsertCategoryRow(DbSession& session, std::string_view code, std::string_view name);
    bool WriteMaterialRows(DbSession& session, std::string_view code, std::vector<std::string>& outIndexNos,
                           std::vector<std::string>& outPageFiles);

    /// Opens the connection, runs body on it and closes it. A failure that body does not catch
    /// itself is reported as "データベースに接続できません。" and gives false.
    template <class Body>
    bool WithConnection(Body&& body);
    /// Runs one statement; a failure is reported with failureText and gives false.
    template <class Step>
    bool RunStatement(const std::string& failureText, Step&& step);
    /// Ends a transactional operation: commit when ok, else roll back; the result is ok.
    bool EndTransaction(DbSession& session, bool ok);
    void Report(const std::string& failureText, const std::exception& error);
    [[nodiscard]] std::string Password();
    /// The name of the database the settings name ("SQLite", "PostgreSQL"), for the reports.
    [[nodiscard]] std::string DatabaseName();

    CKXAuthorApp& m_app;
    SecretStore& m_secrets;
};

}  // namespace kx
