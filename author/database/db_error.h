// How a failure of the teaching-material database is told to the author.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kx {

/// What a failed database call reports: a code, what the code means (empty when the failure
/// has no code), where it came from and the database's own description. CP932 texts; never a password.
struct DbErrorInfo {
    std::uint32_t code = 0;
    std::string meaning;
    std::string source;
    std::string description;
};

/// A failure found by this program before or around the database (a connection string it does
/// not accept, a missing file, a file that is no database). The description is CP932.
class DbError : public std::runtime_error {
public:
    explicit DbError(const std::string& description) : std::runtime_error(description) {}
};

/// The report of a caught failure: a database error of SOCI, a DbError or any other exception.
/// Every occurrence of secret (a password, CP932) in the texts is masked. database names the
/// database that was being reached, for errors that do not tell it themselves.
[[nodiscard]] DbErrorInfo DescribeDbError(const std::exception& error, std::string_view secret,
                                          std::string_view database = "SOCI");

/// The detail text under a failure message: "詳細情報\n", then "Code = %08lx\n",
/// "Code meaning = %s\n", "Source = %s\n" and "Description = %s\n". A failure without a code
/// (the program's own, whose meaning is empty) has no code lines.
[[nodiscard]] std::string FormatDbError(const DbErrorInfo& info);

}  // namespace kx
