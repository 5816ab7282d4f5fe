// The two page outputs of the library: the complete page of SaveHtmlFile and the DB page
// fragment of SaveHtmlFileForDB, both written with the program's item writers.
#include <algorithm>

#include "kx_author_file_app.h"
#include "kx_author_file_doc.h"
#include "pagegen/html_template_writer.h"

namespace kx {

int CKXAuthorFileDoc::WriteMaterialPage(const std::string& outputPath) {
    BeginOutput();
    const RootRecord& root = FirstRoot();
    const bool hasQuestions = m_nPageQuestionCount > 0;
    const bool abortButton = root.ScormEnabled == 1 && hasQuestions;
    // The library's score button follows its option alone, with or without questions.
    const bool endButton = CountFlaggedAnswers() > 0 || m_fileApp.m_bShowRightWrong == 1;
    const std::unique_ptr<CHtmlTemplateWriter> writer = MakeWriter(outputPath);
    try {
        writer->BeginPage(MaterialPageHead(), false, RUNTIME_ASP_PAGES[m_fileApp.OutputBrowser()]);
        int openQuotes = 0;
        for (ItemPosition pos = ItemPosition::Begin(m_items); pos.IsNode(); pos = pos.Next()) {
            const int kind = pos->Kind;
            const WriteItemFn write =
                kind >= 0 && kind < ITEM_KIND_COUNT ? m_pfnWriteItem[kind] : nullptr;
            if (!write) continue;
            if (kind == ITEM_UNIT) {
                // Each Unit starts its own indentation.
                if (openQuotes > 0) writer->EndBlockquotes(openQuotes);
                openQuotes = std::max(GetBlockquoteDepth(pos), 0);
                if (openQuotes > 0) writer->WriteTextLines(openQuotes, "<blockquote>");
            }
            m_nFirstHiddenValue = -1;
            if ((this->*write)(writer.get(), pos) != 0) {
                writer->AbandonPage();
                return 1;
            }
        }
        if (openQuotes > 0) writer->EndBlockquotes(openQuotes);
        writer->WritePageEnd(m_materialStrings[hasQuestions ? 2 : 5], m_materialStrings[3],
                             m_materialStrings[4], true, abortButton, endButton,
                             m_bShowResults != 0, false, false);
        writer->WriteText("<br>");
        writer->CloseOutputFile();
    } catch (const PageFileError& e) {
        ReportFileError(*writer, e.cause());
        return 1;
    }
    return 0;
}

int CKXAuthorFileDoc::WriteDbPage(const std::string& outputPath) {
    BeginOutput();
    // Every hidden answer value of a DB page stands at the position its page number gives.
    m_fixedValuePosition = m_nDbPageNumber - 1;
    return WriteOutputFile(outputPath, [this](CHtmlTemplateWriter& writer) {
        for (ItemPosition pos = ItemPosition::Begin(m_items); pos.IsNode(); pos = pos.Next()) {
            const int kind = pos->Kind;
            if (kind == ITEM_ROOT) continue;  // the header text file carries the material
            const WriteItemFn write =
                kind >= 0 && kind < ITEM_KIND_COUNT ? m_pfnWriteItem[kind] : nullptr;
            if (!write) continue;
            m_nFirstHiddenValue = -1;
            if ((this->*write)(&writer, pos) != 0) return 1;
        }
        return 0;
    });
}

}  // namespace kx
