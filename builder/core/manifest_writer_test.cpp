/*
 * Feeds CManifestWriter a small template held in memory and compares the exact bytes it produces.
 * The section tests call ExpandSection, which needs no open output. The output tests run
 * WriteXmlHeader, the section writers and Close, because the target appears only at Close. The
 * last test reads the installed template, so it fails when a section named in the code is absent
 * there.
 */
#include "manifest_writer.h"

#include <gtest/gtest.h>

#include "builder_test_support.h"

namespace kx {
namespace {

using S = ManifestSection;

// A small template: the item and resource sections as the real one writes them.
const std::string TEMPLATE =
    "text outside sections\r\n"
    "<XML_HEADER>\r\n<?xml version=\"1.0\"?>\r\n</XML_HEADER>\r\n"
    "<ITEM_START>\r\n"
    "<item identifier=\"%IDENTIFIER\"%REFIDENTIFIER%ISVISIBLE>\r\n"
    "<title>%TITLE</title>\r\n"
    "<adlcp:prerequisites type=\"%TYPE\">%PREREQUISITES</adlcp:prerequisites>\r\n"
    "<adlcp:maxtimeallowed>%MAXTIMEALLOWED</adlcp:maxtimeallowed>\r\n"
    "<adlcp:timelimitaction>%TIMELIMITACTION</adlcp:timelimitaction>\r\n"
    "<adlcp:masteryscore>%MASTERYSCORE</adlcp:masteryscore>\r\n"
    "</ITEM_START>\r\n"
    "<RESOURCE_START>\r\n"
    "<resource identifier=\"%IDENTIFIER\" type=\"%TYPE\" adlcp:scormtype=\"%SCORMTYPE\"%BASE%HREF>\r\n"
    "</RESOURCE_START>\r\n"
    "<resource_file>\r\n<file href=\"%FILE\"/> <!-- %FILE -->\r\n</resource_file>\r\n";

// The tests using this fixture only expand sections, so neither path is ever opened.
struct WriterFixture {
    CManifestWriter writer{"/nonexistent"};
    WriterFixture() { writer.LoadTemplateText("/nonexistent/out.xml", TEMPLATE); }
};

// The nine values follow the placeholder order of ITEM_START. An empty reference or visibility
// removes just its attribute, and an empty prerequisite, time or score removes its whole line.
// Title and time limit action have no such rule, so an empty one leaves an empty element.
TEST(ManifestWriterSections, OptionalValuesAndDroppedLines) {
    WriterFixture f;
    // In the first case "R_S100001" becomes identifierref="R_S100001" with a leading space from
    // the prefix, which is why the template has no space before %REFIDENTIFIER. Three values with
    // a line rule are empty, so three of the six lines remain; "aicc_script" goes with the
    // prerequisites line.
    struct Case {
        const char* name;
        std::vector<std::string_view> values;
        std::string expected;
    } cases[] = {
        {"first item, no time, no score",
         {"S100001", "R_S100001", "true", "T", "aicc_script", "", "", "continue,no message", ""},
         "<item identifier=\"S100001\" identifierref=\"R_S100001\" isvisible=\"true\">\r\n"
         "<title>T</title>\r\n"
         "<adlcp:timelimitaction>continue,no message</adlcp:timelimitaction>\r\n"},
        {"every value",
         {"S100002", "R_S100002", "true", "T2", "aicc_script", "<![CDATA[S100001]]>", "0000:10:00.00", "x", "80"},
         "<item identifier=\"S100002\" identifierref=\"R_S100002\" isvisible=\"true\">\r\n"
         "<title>T2</title>\r\n"
         "<adlcp:prerequisites type=\"aicc_script\"><![CDATA[S100001]]></adlcp:prerequisites>\r\n"
         "<adlcp:maxtimeallowed>0000:10:00.00</adlcp:maxtimeallowed>\r\n"
         "<adlcp:timelimitaction>x</adlcp:timelimitaction>\r\n"
         "<adlcp:masteryscore>80</adlcp:masteryscore>\r\n"},
        {"no reference, a value holding its own placeholder",
         {"%IDENTIFIER", "", "", "", "", "", "", "", "a\r\n%MASTERYSCORE"},
         "<item identifier=\"%IDENTIFIER\">\r\n<title></title>\r\n"
         "<adlcp:timelimitaction></adlcp:timelimitaction>\r\n"
         "<adlcp:masteryscore>a\r\n%MASTERYSCORE</adlcp:masteryscore>\r\n"},
        {"a title holding the names of later placeholders stays as typed",
         {"S1", "", "", "%TYPE %MASTERYSCORE %PREREQUISITES", "aicc_script", "", "", "c", "90"},
         "<item identifier=\"S1\">\r\n<title>%TYPE %MASTERYSCORE %PREREQUISITES</title>\r\n"
         "<adlcp:timelimitaction>c</adlcp:timelimitaction>\r\n"
         "<adlcp:masteryscore>90</adlcp:masteryscore>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string_view> v = c.values;
        // An initializer_list cannot be built from a vector, so the elements are written out, and
        // each case must hold nine strings. ExpandSection does not check the number itself;
        // WriteSection does that before calling it.
        EXPECT_EQ(f.writer.ExpandSection(S::ITEM_START, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]}),
                  c.expected);
    }
}

// The filled lines are joined and then split again at CR LF. "5\r\n" thus ends one line after the
// 5 and leaves the closing tag on the next; neither holds the marker, so both stay.
TEST(ManifestWriterSections, ValueWithLineEndsIsTestedLineByLine) {
    WriterFixture f;
    // The line end in the time value makes two lines; only the one holding the marker goes.
    EXPECT_EQ(f.writer.ExpandSection(S::ITEM_START, {"I", "", "", "", "", "", "5\r\n", "", ""}),
              "<item identifier=\"I\">\r\n<title></title>\r\n"
              "<adlcp:maxtimeallowed>5\r\n</adlcp:maxtimeallowed>\r\n"
              "<adlcp:timelimitaction></adlcp:timelimitaction>\r\n");
}

TEST(ManifestWriterSections, ResourceAttributesAndRepeatedPlaceholders) {
    WriterFixture f;
    // With base and href empty, ">" follows the scormtype directly, as the separating space
    // belongs to the prefix.
    EXPECT_EQ(f.writer.ExpandSection(S::RESOURCE_START, {"R_D1", "webcontent", "asset", "", ""}),
              "<resource identifier=\"R_D1\" type=\"webcontent\" adlcp:scormtype=\"asset\">\r\n");
    // The identifier has no prefix rule, so an empty one still gives identifier="".
    EXPECT_EQ(f.writer.ExpandSection(S::RESOURCE_START, {"", "webcontent", "sco", "b/", "s1/p.htm"}),
              "<resource identifier=\"\" type=\"webcontent\" adlcp:scormtype=\"sco\" xml:base=\"b/\" "
              "href=\"s1/p.htm\">\r\n");
    // The section tag is found whatever its case; the placeholder twice on a line, twice replaced.
    EXPECT_EQ(f.writer.ExpandSection(S::RESOURCE_FILE, {"s1/a.gif"}),
              "<file href=\"s1/a.gif\"/> <!-- s1/a.gif -->\r\n");
}

TEST(ManifestWriterOutput, WrongValueCountAndMissingSectionsWriteNothing) {
    testing::ScratchFolder scratch;
    CManifestWriter writer{"/nonexistent"};
    const std::string out = scratch.Text() + "imsmanifest.xml";
    writer.LoadTemplateText(out, TEMPLATE);
    // This opens the output; without it the blank lines below would throw AccessDenied.
    EXPECT_EQ(writer.WriteXmlHeader(), 1);
    // RESOURCE_FILE has one placeholder, so two values and none both fail the count check before
    // any write.
    EXPECT_EQ(writer.WriteResourceFile({"a", "b"}), 0);
    EXPECT_EQ(writer.WriteResourceFile({}), 0);
    // The count is right but the template lacks this section, so the call returns 1 and adds no
    // bytes. A 1 does not prove that text was written.
    EXPECT_EQ(writer.WriteManifestStart({"missing section"}), 1);
    EXPECT_EQ(writer.WriteBlankLines(2), 1);
    EXPECT_FALSE(PathTextExists(out));  // nothing until closed
    writer.Close();
    // The header's line end plus two blank lines make three CR LF.
    EXPECT_EQ(test::ReadFileText(out), "<?xml version=\"1.0\"?>\r\n\r\n\r\n");
}

TEST(ManifestWriterOutput, OpenFailuresHaveTheirCause) {
    auto causeOf = [](CManifestWriter& writer) {
        try {
            writer.WriteXmlHeader();
        } catch (const ManifestFileError& e) {
            return e.cause();
        }
        ADD_FAILURE() << "no error";
        // Reached only when nothing was thrown; no check below expects WriteFailed, so the
        // comparison fails as well.
        return ManifestFileError::Cause::WriteFailed;
    };
    CManifestWriter noPath{"/nonexistent"};
    noPath.LoadTemplateText("", TEMPLATE);
    // An empty path is refused before any file is created, hence not BadPath.
    EXPECT_EQ(causeOf(noPath), ManifestFileError::Cause::AccessDenied);

    CManifestWriter badFolder{"/nonexistent"};
    badFolder.LoadTemplateText("/nonexistent/folder/imsmanifest.xml", TEMPLATE);
    // The path is set here, so the failure comes from creating the file in a folder that does not
    // exist.
    EXPECT_EQ(causeOf(badFolder), ManifestFileError::Cause::BadPath);

    testing::ScratchFolder scratch;
    CManifestWriter twice{"/nonexistent"};
    twice.LoadTemplateText(scratch.Text() + "m.xml", TEMPLATE);
    // Leaves the writer open, so the second call is refused. It is never closed, so its destructor
    // discards the output.
    twice.WriteXmlHeader();
    EXPECT_EQ(causeOf(twice), ManifestFileError::Cause::AccessDenied);
}

TEST(ManifestWriterTemplate, TheInstalledTemplateHoldsEverySection) {
    CManifestWriter writer{KX_PROGRAM_DIR};
    // True only tells that the template file was opened, as LoadTemplate ignores the result of
    // each section read. The loop therefore tests each section. The output path is merely stored,
    // since no header is written.
    ASSERT_TRUE(writer.LoadTemplate("/tmp/unused.xml"));
    for (std::size_t i = 0; i < MANIFEST_SECTION_COUNT; ++i) {
        SCOPED_TRACE(MANIFEST_SECTION_NAMES[i]);
        EXPECT_FALSE(writer.Section(static_cast<S>(i)).empty());
    }
    CManifestWriter missing{"/nonexistent"};
    EXPECT_FALSE(missing.LoadTemplate("/tmp/unused.xml"));
}

}  // namespace
}  // namespace kx
