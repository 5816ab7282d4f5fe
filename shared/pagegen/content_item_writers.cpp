// The item writers of raw HTML, hyperlinks and ActiveX controls.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/page_text.h"
#include "pagegen/item_writer_support.h"

namespace kx {
namespace {

/// "clsid:" and the class id in the registry's form without its braces.
std::string ClassIdText(const ControlClassId& id) {
    // The text takes 42 characters (6 for the prefix, 32 digits, 4 hyphens) and a terminating
    // zero, so 64 bytes hold it.
    char text[64];
    // The first two bytes of Data4 form the fourth group and the other six the last.
    std::snprintf(text, sizeof text, "clsid:%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(id.Data1), static_cast<unsigned>(id.Data2),
                  static_cast<unsigned>(id.Data3), id.Data4[0], id.Data4[1], id.Data4[2],
                  id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    return text;
}

}  // namespace

int CKXAuthorDoc::WriteHtmlItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    HtmlRecord record;
    GetHtmlRecord(node->RecordIndex, record);
    const HtmlTextFormat format = FormatOf(*this, record.Font);
    // Changes record.Text in place, so it has to run before the text is written; a file that
    // cannot be placed fails the item with 1.
    if (!PlaceHtmlFileLinks(record.Text)) return 1;
    return writer->WriteHtml(record.Text, record.LineBreakAfter == 1, &format, record.Align) ? 0 : 1;
}

int CKXAuthorDoc::WriteLinkItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    LinkRecord record;
    GetLinkRecord(node->RecordIndex, record);
    const HtmlTextFormat format = FormatOf(*this, record.Font);
    return writer->WriteLink(record.Url.str(), record.Text.str(), record.LineBreakAfter == 1,
                             &format, record.Align, record.NewWindow)
               ? 0
               : 1;
}

int CKXAuthorDoc::WriteControlItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    ControlRecord record;
    GetControlRecord(node->RecordIndex, record);
    // A control that was never created leaves nothing on the page and still counts as written.
    if (record.Created == 0) return 0;
    std::vector<std::string> lines;
    try {
        // A reference into the local record: the names set below replace the author's paths for
        // the param lines.
        std::array<std::string, CONTROL_PARAM_COUNT>& values = record.ParamValues;
        // With FileIsLocal set, the values go out as they stand and nothing is placed.
        if (record.FileIsLocal == 0) {
            for (int i = 0; i < CONTROL_PARAM_COUNT; ++i) {
                // An empty value names no file: there is nothing to copy or upload.
                if (record.ParamIsFile[i] != 1 || values[i].empty()) continue;
                std::string pageName;
                // What comes back depends on the output mode: the unchanged path in a preview,
                // otherwise the file's name on the page.
                if (!PlaceOutputFile(values[i], pageName)) return 1;
                values[i] = pageName;
            }
        }
        // The first empty name ends the list, so parameters must fill the slots from 0 without a
        // gap.
        for (int i = 0; i < CONTROL_PARAM_COUNT && !record.ParamNames[i].empty(); ++i) {
            // The catalogue refuses '"' in a name; a value is the author's, typed or dropped.
            lines.push_back("  <param name=\"" + record.ParamNames[i] + "\" value=\"" +
                            QuoteSafeAttributeValue(values[i]) + "\">");
        }
    } catch (const std::bad_alloc&) {
        // Only running out of memory becomes a result of 1 here; other exceptions pass to the
        // caller.
        return 1;
    }
    return writer->WriteControl(ClassIdText(record.ClassId), "", record.Size.WidthPx,
                                record.Size.HeightPx, lines, record.LineBreakAfter == 1,
                                record.Align)
               ? 0
               : 1;
}

}  // namespace kx
