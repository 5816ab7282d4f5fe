/*
 * Turns a caught exception into a DbErrorInfo, and that into the text the author reads.
 * DescribeDbError finds the kind of exception by dynamic_cast, fills code, meaning, source and
 * description from it and converts database texts to CP932. The secret is masked in meaning and
 * description just before the return, so FormatDbError only lays out what it is given and masks
 * nothing itself.
 */
#include "database/db_error.h"

#include <cstdio>

#include <soci/soci.h>
#include <soci/postgresql/soci-postgresql.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "text/cp932.h"

namespace kx {
namespace {

constexpr std::string_view kMask = "********";

/// SOCI's classes of errors, for backends that give no code of their own.
const char* CategoryText(soci::soci_error::error_category category) {
    // The unknown category ends in null, which makes DescribeDbError fall back on UnknownCode.
    switch (category) {
        case soci::soci_error::connection_error: return "connection error";
        case soci::soci_error::invalid_statement: return "invalid statement";
        case soci::soci_error::no_privilege: return "no privilege";
        case soci::soci_error::no_data: return "no data";
        case soci::soci_error::constraint_violation: return "constraint violation";
        case soci::soci_error::unknown_transaction_state: return "unknown transaction state";
        case soci::soci_error::system_error: return "system error";
        case soci::soci_error::unknown: break;
    }
    return nullptr;
}

std::string UnknownCode(std::uint32_t code) {
    char text[32];
    std::snprintf(text, sizeof text, "Unknown error 0x%0lX", static_cast<unsigned long>(code));
    return text;
}

// An empty secret has to return at once: it is found at every position, so the loop would add
// masks without end. The search resumes behind the mask just written, because a secret such as "*"
// would otherwise be found again inside its own mask.
void Mask(std::string& text, std::string_view secret) {
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size())) {
        text.replace(at, secret.size(), kMask);
    }
}

}  // namespace

DbErrorInfo DescribeDbError(const std::exception& error, std::string_view secret, std::string_view database) {
    DbErrorInfo info;
    // Both backend errors derive from soci::soci_error, so they are tried before it; in the other
    // order the SQLite result code and the SQLSTATE would be lost.
    if (const auto* sqlite = dynamic_cast<const soci::sqlite3_soci_error*>(&error)) {
        info.code = static_cast<std::uint32_t>(sqlite->result());
        const char* meaning = sqlite_api::sqlite3_errstr(sqlite->result());
        info.meaning = meaning ? meaning : UnknownCode(info.code);
        info.source = "SQLite";
        info.description = ToCp932(sqlite->get_error_message());
    } else if (const auto* postgres = dynamic_cast<const soci::postgresql_soci_error*>(&error)) {
        // The SQLSTATE is text and goes into the meaning; the number is only SOCI's category.
        info.code = static_cast<std::uint32_t>(postgres->get_error_category());
        info.meaning = "SQLSTATE " + postgres->sqlstate();
        info.source = "PostgreSQL";
        info.description = ToCp932(postgres->get_error_message());
    } else if (const auto* soci = dynamic_cast<const soci::soci_error*>(&error)) {
        info.code = static_cast<std::uint32_t>(soci->get_error_category());
        const char* meaning = CategoryText(soci->get_error_category());
        info.meaning = meaning ? meaning : UnknownCode(info.code);
        info.source = database;
        info.description = ToCp932(soci->get_error_message());
    } else if (dynamic_cast<const DbError*>(&error) != nullptr) {
        // The program's own failures carry no code: nothing for the code lines to say.
        info.source = "KXAuthor";
        info.description = error.what();  // already CP932
    } else {
        info.source = "KXAuthor";
        info.description = ToCp932(error.what());
    }
    // The database echoes what it was given; a password must not reach the screen that way.
    const std::string secretUtf8 = ToUtf8(secret);
    for (std::string* text : {&info.meaning, &info.description}) {
        Mask(*text, secret);
        Mask(*text, secretUtf8);
    }
    return info;
}

std::string FormatDbError(const DbErrorInfo& info) {
    char code[32];
    std::snprintf(code, sizeof code, "Code = %08lx\n", static_cast<unsigned long>(info.code));
    // An empty meaning drops both code lines. With code 5 and meaning "no data" they read "Code =
    // 00000005" and "Code meaning = no data".
    const std::string codeLines = info.meaning.empty() ? std::string() : code + ("Code meaning = " + info.meaning + "\n");
    return Cp932Literal(u8"詳細情報\n") + codeLines + "Source = " + info.source + "\n" + "Description = " +
           info.description + "\n";
}

}  // namespace kx
