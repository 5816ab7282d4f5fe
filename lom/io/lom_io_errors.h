// The error state of the LOM and manifest reader library: the code and report of the last
// failing call, which the caller fetches after a failure.
#pragma once

#include <string>

#include "kxslomio.h"

namespace kx {

struct XmlParseError;

/// The last failure of the library. Only a new load resets it; the readers set it.
struct LomIoErrorState {
    int m_nLastError = 0;
    int m_nLastErrorEx = 0;
    std::string m_strErrorReport;    // CP932
    std::string m_strErrorReportEx;  // CP932

    /// Back to no error, as a load starts.
    void ResetErrors();
    /// KXSLI_ERROR_MODULE with "LOM/IMS 入出力モジュールで例外が発生しました。".
    void SetModuleError();
    /// KXSLI_ERROR_NOT_XML or KXSLI_ERROR_XML_SYNTAX with the parse-error report.
    void SetParseError(const XmlParseError& error);
};

/// "LOM/IMS 入出力モジュールで例外が発生しました。" (CP932).
[[nodiscard]] const std::string& LomIoModuleReport();
/// "XML の記述に文法的な誤りがあります。" (CP932).
[[nodiscard]] const std::string& LomIoSyntaxMessage();
/// The report of a parse error: "%s (%d行目)\n\n%s" with the syntax message, the parser's line
/// plus 1 and the parser's reason (CP932).
[[nodiscard]] std::string FormatParseErrorReport(const XmlParseError& error);

}  // namespace kx
