// What the operations on the two tables share: the connection and statement runners and the
// conversions of values between the program and the database. Used only by their sources.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_error.h"
#include "database/db_material_tables.h"
#include "database/db_save_count.h"
#include "database/db_settings.h"
#include "database/db_text_rules.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"
#include "secret/secret_wipe.h"
#include "text/cp932.h"

namespace kx {

namespace db_values {

/// A CP932 text as the database keeps it.
inline std::string ToDb(std::string_view cp932) { return ToUtf8(cp932); }

/// A text from the database in CP932 (a character without a CP932 form becomes '?'); NULL is
/// empty.
inline std::string FromDb(const std::string& utf8, soci::indicator indicator) {
    return indicator == soci::i_ok ? ToCp932(utf8) : std::string();
}

/// A category code or index number given as text: decimal digits only, at most nine.
/// DbError otherwise, so that no other text reaches a statement.
inline int Number(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) {
        throw DbError(DB_BAD_CODE + std::string(text));
    }
    return std::stoi(std::string(text));
}

}  // namespace db_values

/// Ends the wait of host (when one is set) as it goes.
class LockWaitEnded {
public:
    explicit LockWaitEnded(DbLockWaitHost* host) : host_(host) {}
    ~LockWaitEnded() {
        if (host_ != nullptr) host_->EndWait();
    }
    LockWaitEnded(const LockWaitEnded&) = delete;
    LockWaitEnded& operator=(const LockWaitEnded&) = delete;

private:
    DbLockWaitHost* host_;
};

template <class Body>
bool CDbMaterialTables::WithConnection(Body&& body) {
    // The password is read for each connection and kept while it is open, for the reports to
    // mask; one that cannot be read stops the operation before it connects (its reason told).
    DbSettings settings(m_app, m_secrets);
    std::optional<std::string> password = settings.GetPassword();
    if (!password) return false;
    m_strPassword.swap(*password);
    const SecretWipedAtScopeEnd wipe(m_strPassword);
    std::optional<bool> done;
    try {
        DbSession session = settings.OpenConnection(m_strPassword);
        done = body(session);
        Reach(DbSaveStep::Closing);
        session.Close();
        return *done;
    } catch (const std::exception& error) {
        // The work is over, committed or rolled back, when the connection fails to close: it
        // stands as body ended it.
        if (done) return *done;
        // The connection goes with the session object, without a rollback of its own: the
        // database drops a transaction that was neither committed nor rolled back.
        m_app.Host().ShowMessage(DB_CONNECT_FAILED + FormatFailure("", error), MessageIcon::None);
        return false;
    }
}

template <class Steps>
bool CDbMaterialTables::InTransaction(std::string_view code, const DbCommitSteps& commit, Steps&& steps) {
    return WithConnection([&](DbSession& session) {
        // Before the transaction, whose statements must not fail on a table that is not there.
        if (!RunStatement(DB_CATEGORY_SEARCH_FAILED, [&] { m_bSaveCounts = MakeSaveCountTable(session); })) {
            return false;
        }
        m_knownDigests.clear();  // known only of what this operation reads
        if (m_bUseTransaction) {
            // One transaction of a category at a time, whichever program runs it: each reads the
            // rows and files as the one before it left them.
            int key = 0;
            if (!RunStatement(DB_CATEGORY_SEARCH_FAILED, [&] { key = db_values::Number(code); })) return false;
            Reach(DbSaveStep::Locking);
            DbLockPause pause;
            if (m_pLockWait != nullptr) pause = [this](int milliseconds) { m_pLockWait->Pause(milliseconds); };
            if (!RunStatement(DB_SAVE_LOCK_FAILED, [&] {
                    const LockWaitEnded ended(m_pLockWait);  // before a failure is told
                    session.BeginExclusive(key, m_nExclusiveWaitSeconds, pause);
                })) {
                return false;
            }
        }
        return EndTransaction(session, steps(session), commit);
    });
}

template <class Step>
bool CDbMaterialTables::RunStatement(const std::string& failureText, Step&& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        Report(failureText, error);
        return false;
    }
}

}  // namespace kx
