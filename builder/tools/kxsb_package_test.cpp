// kxsb-package on pages the authoring program's Web save wrote: the package's manifest is valid
// against the SCORM 1.2 schemas, names only files the ZIP holds, every item references a
// resource of the package, and the material's mastery score and time limit reach the items.
// Pages without their structure file, or whose structure file names a file outside the exported
// folder, make no package.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "builder_test_support.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"
#include "text/cp932.h"

extern char** environ;

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string errors;
};

/// Runs kxsb-package with arguments; its exit status and what it wrote to stderr.
ToolRun RunTool(const std::vector<std::string>& arguments, const ScratchFolder& scratch) {
    std::vector<std::string> texts = {KXSB_PACKAGE_TOOL};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    const std::string errorsFile = scratch.Text() + "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    ToolRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = test::ReadFileText(errorsFile);
    return run;
}

/// A material that passes its checks, with SCORM on, the border score 60 and a time limit of
/// 30 minutes, titled title, with one figure named figure; saved as a Web page named page
/// into folder. The output's messages are returned.
std::vector<std::string> SaveScormPage(const std::string& folder, const std::string& page,
                                       const std::string& title, const std::string& figure) {
    PublishMaterial m;
    m.doc.m_items.front().Name = title;
    m.AddImage(2, m.MakeGif("media/" + figure, 1, 1));
    m.EditRoot([](RootRecord& r) {
        r.ScormEnabled = 1;
        r.BorderScore1 = 60;
        r.TimeLimitEnabled = 1;
        r.TimeLimitMinutes = 30;
    });
    m.dialogs.choices.push_back(OutputFileChoice{folder, page});
    m.doc.OnSaveAsWebPage();
    return m.Messages();
}

void IgnoreParserNote(void*, const char*, ...) {}

using XmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

/// The validation errors of the manifest against the SCORM 1.2 schemas ("" when valid).
std::string SchemaErrors(const std::string& manifest) {
    std::string errors;
    // The published ims_xml.xsd declares the xml namespace as its default one, which the parser
    // notes on stderr and accepts: keep the test's output quiet.
    xmlSetGenericErrorFunc(nullptr, IgnoreParserNote);
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(KXSB_SCORM_SCHEMA);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    xmlSetGenericErrorFunc(nullptr, nullptr);
    if (schema == nullptr) return "the schemas cannot be read";
    XmlDoc doc(xmlReadMemory(manifest.data(), static_cast<int>(manifest.size()), "imsmanifest.xml", nullptr,
                             XML_PARSE_NONET),
               xmlFreeDoc);
    if (!doc) {
        xmlSchemaFree(schema);
        return "not well-formed";
    }
    xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        validator,
        [](void* out, xmlError* error) {
            *static_cast<std::string*>(out) += std::to_string(error->line) + ": " + error->message;
        },
        &errors);
    const int result = xmlSchemaValidateDoc(validator, doc.get());
    xmlSchemaFreeValidCtxt(validator);
    xmlSchemaFree(schema);
    if (result != 0 && errors.empty()) errors = "invalid";
    return errors;
}

std::string Attr(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string Name(xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

std::string Text(xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

/// What the package's manifest says, read with libxml2 (texts in UTF-8).
struct ManifestFacts {
    std::string organizationTitle;
    std::vector<std::map<std::string, std::string>> items;  // identifierref, title, adlcp values
    std::set<std::string> resources;
    std::vector<std::string> files;         // every file href and resource href
    std::vector<std::string> dependencies;  // every dependency identifierref
    std::vector<std::string> locations;     // adlcp:location of metadata
};

void Collect(xmlNode* node, ManifestFacts& facts) {
    for (xmlNode* n = node; n != nullptr; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const std::string name = Name(n);
        if (name == "organization") {
            for (xmlNode* c = n->children; c != nullptr; c = c->next) {
                if (c->type == XML_ELEMENT_NODE && Name(c) == "title") facts.organizationTitle = Text(c);
            }
        } else if (name == "item") {
            std::map<std::string, std::string> item{{"identifierref", Attr(n, "identifierref")}};
            for (xmlNode* c = n->children; c != nullptr; c = c->next) {
                if (c->type == XML_ELEMENT_NODE) item[Name(c)] = Text(c);
            }
            facts.items.push_back(item);
        } else if (name == "resource") {
            facts.resources.insert(Attr(n, "identifier"));
            if (!Attr(n, "href").empty()) facts.files.push_back(Attr(n, "href"));
        } else if (name == "file") {
            facts.files.push_back(Attr(n, "href"));
        } else if (name == "dependency") {
            facts.dependencies.push_back(Attr(n, "identifierref"));
        } else if (name == "location") {
            facts.locations.push_back(Text(n));
        }
        Collect(n->children, facts);
    }
}

ManifestFacts FactsOf(const std::string& manifest) {
    ManifestFacts facts;
    XmlDoc doc(xmlReadMemory(manifest.data(), static_cast<int>(manifest.size()), "imsmanifest.xml", nullptr,
                             XML_PARSE_NONET),
               xmlFreeDoc);
    if (doc) Collect(xmlDocGetRootElement(doc.get()), facts);
    return facts;
}

std::string U8Text(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(KxsbPackageTool, PackageOfAuthoredPagesIsAValidScormPackage) {
    ScratchFolder pages;
    ScratchFolder scratch;
    const std::vector<std::pair<std::string, std::string>> authored = {
        {"intro.htm", U8Text(u8"はじめに")}, {"quiz.htm", U8Text(u8"小テスト, 第1回")}, {"final.htm", "Final %TYPE"}};
    int k = 0;
    for (const auto& [page, title] : authored) {
        SCOPED_TRACE(page);
        ASSERT_EQ(SaveScormPage(pages.Text(), page, ToCp932(title), "fig" + std::to_string(++k) + ".gif"),
                  std::vector<std::string>{MSG_WEB_SAVE_DONE});
        ASSERT_TRUE(PathTextExists(pages.Text() + GetFileName(page, true) + ".csv"));
    }
    const std::string lom = scratch.MakeFile("course_lom.xml", "<lom/>");
    const std::string zip = scratch.Text() + "course.zip";
    // The order given is the order of the organisation, not that of the names.
    const ToolRun run = RunTool({"--title", U8Text(u8"講座"), "--lom", ToUtf8(lom), ToUtf8(zip),
                                 ToUtf8(pages.Text() + "quiz.htm"), ToUtf8(pages.Text() + "intro.htm"),
                                 ToUtf8(pages.Text() + "final.htm")},
                                scratch);
    ASSERT_EQ(run.status, 0) << run.errors;

    const std::map<std::string, std::string> entries = test::ZipEntries(zip);
    ASSERT_TRUE(entries.contains("imsmanifest.xml"));
    const std::string manifest = entries.at("imsmanifest.xml");
    EXPECT_EQ(SchemaErrors(manifest), "");

    // The validation does find faults: a misplaced element is one.
    std::string broken = manifest;
    broken.replace(broken.find("<resources>"), 11, "<resourcez>");
    broken.replace(broken.find("</resources>"), 12, "</resourcez>");
    EXPECT_NE(SchemaErrors(broken), "");

    const ManifestFacts facts = FactsOf(manifest);
    EXPECT_EQ(facts.organizationTitle, U8Text(u8"講座"));
    // Every file the manifest names is in the package.
    ASSERT_FALSE(facts.files.empty());
    for (const std::string& file : facts.files) EXPECT_TRUE(entries.contains(ToCp932(file))) << file;
    for (const std::string& location : facts.locations) EXPECT_TRUE(entries.contains(location)) << location;
    EXPECT_EQ(facts.locations, std::vector<std::string>{"course_lom.xml"});
    for (const char* page : {"s1/quiz.htm", "s2/intro.htm", "s3/final.htm", "s2/fig1.gif", "s1/fig2.gif",
                                    "s3/KXAuthorIE31004.asp", "s3/fig3.gif"}) {
        EXPECT_TRUE(entries.contains(page)) << page;
    }
    // Every item references a resource of the package, and so does every dependency.
    ASSERT_EQ(facts.items.size(), 3u);
    for (const auto& item : facts.items) EXPECT_TRUE(facts.resources.contains(item.at("identifierref")));
    for (const std::string& id : facts.dependencies) EXPECT_TRUE(facts.resources.contains(id)) << id;
    // The titles as typed (a comma and a placeholder's name included), the material's mastery
    // score and time limit.
    EXPECT_EQ(facts.items[0].at("title"), U8Text(u8"小テスト, 第1回"));
    EXPECT_EQ(facts.items[1].at("title"), U8Text(u8"はじめに"));
    EXPECT_EQ(facts.items[2].at("title"), "Final %TYPE");
    for (const auto& item : facts.items) {
        EXPECT_EQ(item.at("masteryscore"), "60");
        EXPECT_EQ(item.at("maxtimeallowed"), "0000:30:00.00");
    }
    EXPECT_EQ(facts.items[0].count("prerequisites"), 0u);
    EXPECT_EQ(facts.items[2].at("prerequisites"), "S100002");
}

TEST(KxsbPackageTool, PagesThatCannotBeImportedMakeNoPackage) {
    ScratchFolder pages;
    ScratchFolder scratch;
    ASSERT_EQ(SaveScormPage(pages.Text(), "good.htm", "Good", "g.gif"), std::vector<std::string>{MSG_WEB_SAVE_DONE});
    const std::string bare = pages.MakeFile("bare.htm", "<html/>");
    // A structure file that names a file outside the exported folder.
    const std::string secret = scratch.MakeFile("secret.txt", "private");
    const std::string crafted = pages.MakeFile("crafted.htm", "<html/>");
    std::string scratchFolder = scratch.Text();
    scratchFolder.pop_back();
    pages.MakeFile("crafted.csv", "KXSB,30001,crafted.htm,,T,,,1,../" + GetFileName(scratchFolder, false) +
                                      "/secret.txt,,0,");
    pages.MakeFile("abs.csv", "KXSB,30001,abs.htm,,T,,,0,1," + secret + ",,");
    const std::string absolute = pages.MakeFile("abs.htm", "<html/>");
    const std::string zip = scratch.Text() + "p.zip";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    } cases[] = {
        {{ToUtf8(zip), ToUtf8(pages.Text() + "good.htm"), ToUtf8(bare)}, 1, U8Text(u8"構成情報ファイル(.csv)が存在しません")},
        {{ToUtf8(zip), ToUtf8(crafted)}, 1, U8Text(u8"Kexomind Author が出力した構成情報ファイルではありません。")},
        {{ToUtf8(zip), ToUtf8(absolute)}, 1, U8Text(u8"Kexomind Author が出力した構成情報ファイルではありません。")},
        {{ToUtf8(zip)}, 2, "usage"},
        {{"--bogus", ToUtf8(zip), ToUtf8(pages.Text() + "good.htm")}, 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const ToolRun run = RunTool(c.arguments, scratch);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_FALSE(PathTextExists(zip));
    }
}

}  // namespace
}  // namespace kx::testing
