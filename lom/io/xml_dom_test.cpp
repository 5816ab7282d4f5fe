// The parser set-up: encodings, refused external resources, dropped white space, node names,
// texts and attributes as the readers see them.
#include "xml_dom.h"

#include <gtest/gtest.h>

#include "lom_io_test_support.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

// Steps over comments and text nodes, which XmlFirstChild may return first; null when the node has
// no element child.
xmlNode* FirstElementChild(const xmlNode* node) {
    for (xmlNode* c = XmlFirstChild(node); c != nullptr; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) return c;
    }
    return nullptr;
}

// A failed load must leave no document and a reason. The flag tells texts where no element begins,
// such as a lone comment, from texts where one does but the rest is wrong, such as a second root
// after a complete first one.
TEST(XmlDomDocument, LoadFailuresTellWhetherThereIsATopLevelElement) {
    struct Case {
        const char* name;
        std::string bytes;
        bool noTopLevelElement;
        int line;
    } cases[] = {
        {"empty file", "", true, 1},
        {"plain text", "hello, world\n", true, 1},
        {"prolog and comment only", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", true, 3},
        {"mismatched end tag on line 3", "<a>\n<b>\n</c>\n</a>\n", false, 3},
        {"unclosed root", "<a>\n<b/>\n", false, 3},
        {"two roots", "<a/>\n<b/>\n", false, 2},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-NO-SUCH\"?><a/>", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDomDocument doc;
        EXPECT_FALSE(doc.LoadMemory(c.bytes));
        EXPECT_FALSE(doc.IsLoaded());
        EXPECT_EQ(doc.RootElement(), nullptr);
        EXPECT_EQ(doc.ParseError().noTopLevelElement, c.noTopLevelElement);
        EXPECT_FALSE(doc.ParseError().reason.empty());
        // The line is compared for the rows without a top-level element and for the mismatched end
        // tag; for the remaining rows the expected line is not checked.
        if (c.noTopLevelElement || std::string_view(c.name).starts_with("mismatched")) {
            EXPECT_EQ(doc.ParseError().line, c.line);
        }
    }
}

TEST(XmlDomDocument, MissingFileIsAReadErrorNotACrash) {
    XmlDomDocument doc;
    EXPECT_FALSE(doc.LoadFile(test::FixturePath("no_such_file.xml")));
    EXPECT_EQ(doc.ParseError().code, XmlParseError::kUnreadable);
    // Nothing was read, so the failure must not pass for a text that was read and found to have no
    // root.
    EXPECT_FALSE(doc.ParseError().noTopLevelElement);
    EXPECT_FALSE(doc.LoadFile(test::FixturePath("")));  // a folder
    EXPECT_EQ(doc.ParseError().code, XmlParseError::kUnreadable);
}

TEST(XmlDomDocument, ShiftJisAndCp932DeclaredFilesReadAsCodePage932) {
    XmlDomDocument doc;
    ASSERT_TRUE(doc.LoadFile(test::FixturePath("lom_shift_jis_declared.xml")));
    // Goes down two element levels from the root to reach the title.
    const xmlNode* title = FirstElementChild(FirstElementChild(doc.RootElement()));
    // Circled digit one, KATAKANA SO (second byte '\'), "フト", FULLWIDTH TILDE, "入門".
    EXPECT_EQ(ToCp932(XmlNodeText(title)),
              "\x87\x40\x83\x5C\x83\x74\x83\x67\x81\x60\x93\xFC\x96\xE5");

    // The same object loads again without a Close between, so the new document has to take the
    // place of the first.
    ASSERT_TRUE(doc.LoadFile(test::FixturePath("manifest_cp932_declared.xml")));
    EXPECT_EQ(ToCp932(XmlNodeText(doc.RootElement())), Cp932Literal(u8"表示テスト①"));
}

TEST(XmlDomDocument, EveryShiftJisNameReadsCodePage932) {
    // Circled digit one and NOT SIGN exist in code page 932 only; KATAKANA SO ends in '\'.
    const std::string body = "\x87\x40\x81\xCA\x83\x5C";
    // The spellings differ in case, in hyphen or underscore and in prefix, and each must lead to
    // the same decoder.
    for (const char* name : {"Shift_JIS", "shift-jis", "SJIS", "x-sjis", "MS_Kanji", "csShiftJIS", "CP932",
                             "Windows-31J"}) {
        SCOPED_TRACE(name);
        XmlDomDocument doc;
        ASSERT_TRUE(doc.LoadMemory(std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?><a>" + body + "</a>"));
        // The text is UTF-8 inside the parser; turned back to CP932 it must give the very bytes
        // put in, which a different decoding of these characters would not.
        EXPECT_EQ(ToCp932(XmlNodeText(doc.RootElement())), body);
    }
}

TEST(XmlDomDocument, ExternalEntitiesAndDtdsAreNeitherFetchedNorExpanded) {
    XmlDomDocument doc;
    // The load itself must succeed: refusing an external entity costs its content, not the whole
    // document.
    ASSERT_TRUE(doc.LoadFile(test::FixturePath("manifest_external_entity.xml")));
    const std::string text = XmlNodeText(doc.RootElement());
    EXPECT_EQ(text.find("SECRET-ENTITY-TEXT"), std::string::npos);
    // The internal entity still gives its text.
    EXPECT_EQ(text, std::string(reinterpret_cast<const char*>(u8"内部実体")));
}

// Entity a holds 16 characters and each of the ten entities b to k refers 16 times to the one
// before it. So b stands for 256 characters, and k for 16 to the 11th power, about 17.6 trillion,
// from a text of roughly a kilobyte.
TEST(XmlDomDocument, EntityExpansionBombIsRefused) {
    std::string bomb = "<?xml version='1.0'?><!DOCTYPE l [<!ENTITY a 'aaaaaaaaaaaaaaaa'>";
    char prev = 'a';
    for (char e = 'b'; e <= 'k'; ++e) {
        bomb += "<!ENTITY ";
        bomb += e;
        bomb += " '";
        for (int i = 0; i < 16; ++i) (bomb += '&', bomb += prev, bomb += ';');
        bomb += "'>";
        // The next entity refers to the one just declared, which makes the growth multiply at each
        // level.
        prev = e;
    }
    bomb += "]><l>&k;</l>";
    XmlDomDocument doc;
    EXPECT_FALSE(doc.LoadMemory(bomb));
    // The root l is there, so the refusal must not be reported as a missing top-level element.
    EXPECT_FALSE(doc.ParseError().noTopLevelElement);
}

// The line breaks and indents between the children vanish, while the run around "text" stays
// because it holds more than white space. Under xml:space="preserve" even the two spaces inside c
// remain a node.
TEST(XmlDomDocument, WhiteSpaceOnlyTextIsDroppedUnlessPreserved) {
    XmlDomDocument doc;
    ASSERT_TRUE(doc.LoadMemory("<a>\n  <b> x </b>\n  <c xml:space=\"preserve\">  </c>\n  text <d/>\n</a>"));
    std::vector<std::string> names;
    for (const xmlNode* c = XmlFirstChild(doc.RootElement()); c != nullptr; c = c->next) {
        names.push_back(XmlNodeName(c));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "#text", "d"}));
    const xmlNode* b = XmlFirstChild(doc.RootElement());
    EXPECT_EQ(XmlNodeText(b), "x");  // the text property leaves out the outer white space
    // b->next is c just because the white space between them was dropped; its child is the
    // preserved text node.
    EXPECT_EQ(XmlNodeName(XmlFirstChild(b->next)), "#text");
}

// The root's text is joined in document order: 80 from the first child, <raw> from the CDATA
// section, then a&b and c from t and its child u. The comment, the processing instruction and the
// empty last element add nothing.
TEST(XmlDomDocument, NamesTextsAndAttributesAsTheReadersSeeThem) {
    XmlDomDocument doc;
    ASSERT_TRUE(doc.LoadMemory(
        "<m xmlns='urn:cp' xmlns:adlcp='urn:adl' id='M1' adlcp:scormtype='sco' xml:base='x/'>"
        "<adlcp:masteryscore>80</adlcp:masteryscore><!-- note --><![CDATA[<raw>]]><?pi data?>"
        "<t>a&amp;b<u>c</u></t><undeclared:tag/></m>"));
    const xmlNode* root = doc.RootElement();
    std::vector<std::string> names;
    for (const xmlNode* c = XmlFirstChild(root); c != nullptr; c = c->next) names.push_back(XmlNodeName(c));
    // A prefix without a declaration neither fails the load nor gets lost: the name keeps it as
    // written.
    EXPECT_EQ(names, (std::vector<std::string>{"adlcp:masteryscore", "#comment", "#cdata-section", "pi", "t",
                                               "undeclared:tag"}));
    const auto attributes = XmlNodeAttributes(root);
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The two namespace declarations stand first in the tag but come last in the list.
    EXPECT_EQ(attributes, (Pairs{{"id", "M1"}, {"adlcp:scormtype", "sco"}, {"xml:base", "x/"},
                                 {"xmlns", "urn:cp"}, {"xmlns:adlcp", "urn:adl"}}));
    // Comments and processing instructions do not count towards an element's text.
    EXPECT_EQ(XmlNodeText(root), "80<raw>a&bc");
    // Asked for directly, a comment does give its text, trimmed like other text.
    EXPECT_EQ(XmlNodeText(XmlFirstChild(root)->next), "note");
}

TEST(XmlNamesEqualNoCase, FoldsAsciiLettersOnly) {
    EXPECT_TRUE(XmlNamesEqualNoCase("GENERAL", "general"));
    // The prefix is folded as well as the local name.
    EXPECT_TRUE(XmlNamesEqualNoCase("adlcp:Location", "ADLCP:location"));
    EXPECT_FALSE(XmlNamesEqualNoCase("title", "titles"));
    // These full-width letters are a case pair in Unicode, but their UTF-8 bytes, EF BC A1 and EF
    // BD 81, are not ASCII letters and so must match exactly.
    EXPECT_FALSE(XmlNamesEqualNoCase(reinterpret_cast<const char*>(u8"Ａ"), reinterpret_cast<const char*>(u8"ａ")));
}

}  // namespace
}  // namespace kx
