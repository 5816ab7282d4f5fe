/*
 * Holds the fixed messages and fills the library's error state. The messages are converted to
 * CP932 on first use and then kept. Setting an error replaces the main code and report but leaves
 * the Ex pair, which a reset clears too.
 */
#include "lom_io_errors.h"

#include "text/cp932.h"
#include "xml_dom.h"

namespace kx {

const std::string& LomIoModuleReport() {
    static const std::string text = Cp932Literal(u8"LOM/IMS 入出力モジュールで例外が発生しました。");
    return text;
}

const std::string& LomIoSyntaxMessage() {
    static const std::string text = Cp932Literal(u8"XML の記述に文法的な誤りがあります。");
    return text;
}

std::string FormatParseErrorReport(const XmlParseError& error) {
    static const std::string lineSuffix = Cp932Literal(u8"行目)\n\n");
    // The parser's line is raised by one, so 4 is reported as 5.
    return LomIoSyntaxMessage() + " (" + std::to_string(error.line + 1) + lineSuffix +
           ToCp932(error.reason);
}

void LomIoErrorState::ResetErrors() {
    m_nLastError = 0;
    m_nLastErrorEx = 0;
    m_strErrorReport.clear();
    m_strErrorReportEx.clear();
}

void LomIoErrorState::SetModuleError() {
    m_nLastError = KXSLI_ERROR_MODULE;
    m_strErrorReport = LomIoModuleReport();
}

void LomIoErrorState::SetParseError(const XmlParseError& error) {
    m_nLastError = error.noTopLevelElement ? KXSLI_ERROR_NOT_XML : KXSLI_ERROR_XML_SYNTAX;
    m_strErrorReport = FormatParseErrorReport(error);
}

}  // namespace kx
