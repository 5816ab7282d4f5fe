/*
 * Runs the document class from end to end on real files: importing exported pages, saving and
 * opening packages, closing the document. Apart from the identifier test at the end, the tests
 * build a BuilderFixture, whose host gives answers queued beforehand and records the boxes,
 * questions, progress steps and frame messages. Source pages are written into ScratchFolders, and
 * the outcome is read back from the work folder, from the zip, or by loading the manifest again
 * through the builder's own loader. Answers must be queued before the call that asks for them;
 * with nothing queued, the replace and save questions count as cancelled. Logs are cleared between
 * steps so that a check sees the last step only.
 */
#include "kxsb_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <utility>

#include "builder_test_support.h"
#include "kxsb_constants.h"
#include "package_zip.h"
#include "path/path_codec.h"

namespace kx {
namespace {

using test::ExportedPage;
using testing::ScratchFolder;

/// The resource records of the manifest loaded in the library, through the staging table as
/// the resource pane fills it.
std::vector<ResourceRecord> ResourcesOf(test::BuilderFixture& f, const std::string& manifest) {
    // The checks in this helper are EXPECT, not ASSERT: an ASSERT returns without a value, which a
    // function that returns records does not allow.
    EXPECT_EQ(f.library.Load(manifest, KXSLI_KIND_MANIFEST), 1) << f.library.m_strErrorReport;
    std::vector<ResourceRecord> records;
    std::size_t staged = 0;
    // Nodes arrive one message at a time. Each goes into the next slot of m_resourceData, and
    // nodes beyond the table's size are dropped rather than written past its end.
    f.sink.answer = [&](const RecordedNodeMessage& m, std::size_t) -> std::intptr_t {
        if (!m.seriesEnd) {
            if (staged < f.app.m_resourceData.size()) f.app.m_resourceData[staged++] = m.node;
            return 0;
        }
        // The end of a series closes one resource: the slots filled so far are parsed into a new
        // record, and the count goes back to 0 so that the next resource overwrites them from the
        // first slot.
        records.emplace_back();
        f.doc.m_manifestLoader.ParseResource(static_cast<int>(staged), records.back());
        staged = 0;
        return 0;
    };
    // The messages arrive while this call runs, so the answer has to be in place before it.
    EXPECT_EQ(f.doc.LoadResources("resource", nullptr, WM_KXSB_ADD_RESOURCE), 1);
    // The answer refers to locals of this function and must not outlive the call.
    f.sink.answer = nullptr;
    return records;
}

/// The item and metadata nodes of the walk: (name, identifier or text).
std::vector<NodeDataArray> WalkOf(test::BuilderFixture& f, const std::string& manifest) {
    // Messages of an earlier walk, or of the import itself, would otherwise be returned as nodes
    // of this one.
    f.sink.messages.clear();
    EXPECT_EQ(f.doc.LoadManifest(manifest, KXSB_ROOT_ELEMENT, nullptr, WM_KXSB_ADD_TREE_ITEM), 1);
    std::vector<NodeDataArray> nodes;
    for (const RecordedNodeMessage& m : f.sink.messages) nodes.push_back(m.node);
    return nodes;
}

std::string Attribute(const NodeDataArray& node, std::string_view name) {
    for (std::size_t i = 2; i + 1 < node.size(); i += 2) {
        if (node[i] == name) return node[i + 1];
    }
    return "<none>";
}

std::vector<std::string> ResourceIds(const std::vector<ResourceRecord>& records) {
    std::vector<std::string> ids;
    for (const ResourceRecord& r : records) ids.push_back(r.strIdentifier);
    return ids;
}

// Only the first nFiles entries belong to the resource; strFiles may be longer than that, so it is
// never compared whole. The dependencies work the same way.
std::vector<std::string> FilesOf(const ResourceRecord& r) {
    return {r.strFiles.begin(), r.strFiles.begin() + r.nFiles};
}
std::vector<std::string> DependenciesOf(const ResourceRecord& r) {
    return {r.strDependencies.begin(), r.strDependencies.begin() + r.nDependencies};
}

/// Three exported pages in two source folders, with support and media files, and a LOM file.
struct ThreePages {
    // Pages 1 and 3 come from folder a and page 2 from folder b, so the page folders s1 to s3
    // follow the order of the list and not the source folder.
    ScratchFolder a;
    ScratchFolder b;
    std::vector<std::string> pages;
    std::string lom;

    ThreePages() {
        // The title mixes two-byte characters with markup characters, so it shows both that the
        // bytes are kept and that <, > and & are escaped. The pairs with a second name put that
        // file in the package as well.
        pages.push_back(test::WriteExportedPage(
            a, {.fileName = "page1.htm", .title = "\x96\xE2\x91\xE8 <1> & more",  // "問題 <1> & more"
                .masteryScore = "80", .maxTimeAllowed = "0000:10:00.00",
                .supportFiles = {{"KXAuthorIE31004.asp", ""}, {"KXASound.gif", "KXASound2.gif"}},
                .mediaFiles = {{"fig1.jpg", ""}, {"clip.avi", "clip.txt"}}}));
        // This page names the same support file as page 1. The copies land in s1 and s2, so no
        // replace question comes up.
        pages.push_back(test::WriteExportedPage(
            b, {.fileName = "page2.htm", .title = "Two", .supportFiles = {{"KXAuthorIE31004.asp", ""}},
                .mediaFiles = {{"fig2.jpg", ""}, {"fig3.jpg", ""}}}));
        // No support or media files at all: the page still gets a page asset, one without files.
        pages.push_back(test::WriteExportedPage(a, {.fileName = "page3.htm", .title = "Three"}));
        lom = a.MakeFile("course_lom.xml", "<lom/>");
    }
};

// The full import of three pages, checked three ways: the flags and paths of the document, the
// files in the work folder, and the manifest as the builder's own loader reads it.
TEST(KxsbDocImport, BuildsTheManifestAndThePageFolders) {
    test::BuilderFixture f;
    ThreePages source;
    ASSERT_EQ(f.doc.ImportPages("Course", source.lom, source.pages), 1) << f.BoxTexts().front();
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{MSG_KXSB_IMPORT_DONE});
    EXPECT_EQ(f.app.m_bImported, 1);
    // The new package exists only in the work folder until it is saved, so it counts as changed.
    EXPECT_TRUE(f.doc.IsModified());
    // The pending manifest is set just for the moment the old contents are closed, and must be
    // empty again afterwards.
    EXPECT_TRUE(f.app.GetPendingManifest().empty());
    const std::string work = f.WorkFolder();
    // The manifest was written into a side folder and then moved with it; the path must name the
    // work folder.
    EXPECT_EQ(f.doc.m_strManifestPath, work + "imsmanifest.xml");

    // Every file flat in its page folder; the LOM file at the top.
    for (const char* file : {"s1/page1.htm", "s1/KXAuthorIE31004.asp", "s1/KXASound.gif", "s1/KXASound2.gif",
                             "s1/fig1.jpg", "s1/clip.avi", "s1/clip.txt", "s2/page2.htm", "s2/fig2.jpg",
                             "s2/fig3.jpg", "s3/page3.htm", "course_lom.xml"}) {
        EXPECT_TRUE(PathTextIsRegularFile(work + file)) << file;
    }

    // The items: identifiers, references, titles and the chain of prerequisites.
    const std::vector<NodeDataArray> walk = WalkOf(f, f.doc.m_strManifestPath);
    // Stops here on an empty walk, since walk[0] is read next.
    ASSERT_FALSE(walk.empty());
    EXPECT_EQ(walk[0][0], "manifest");
    EXPECT_EQ(Attribute(walk[0], "identifier"), "KexomindAuthorManifest");
    std::vector<std::string> items, prerequisites, titles;
    for (const NodeDataArray& node : walk) {
        // Identifier and reference are joined into one string, so a single comparison checks that
        // each item points to its own resource.
        if (node[0] == "item") items.push_back(Attribute(node, "identifier") + ">" + Attribute(node, "identifierref"));
        if (node[0] == "adlcp:prerequisites") prerequisites.push_back(node[1]);
        if (node[0] == "title") titles.push_back(node[1]);
        if (node[0] == "organizations") {
            EXPECT_EQ(Attribute(node, "default"), "B0");
        }
        if (node[0] == "adlcp:location") {
            EXPECT_EQ(node[1], "course_lom.xml");
        }
    }
    // Page 1 is formatted with S1%05d to S100001, and its resource carries the same text behind
    // R_.
    EXPECT_EQ(items, (std::vector<std::string>{"S100001>R_S100001", "S100002>R_S100002", "S100003>R_S100003"}));
    // Each item requires the one before it. The first has nothing to require and adds no entry, so
    // three items give two prerequisites.
    EXPECT_EQ(prerequisites, (std::vector<std::string>{"S100001", "S100002"}));
    // The first title is that of the organization, the others those of the items. The references
    // written for <, > and & come back as the plain characters.
    EXPECT_EQ(titles, (std::vector<std::string>{"Course", "\x96\xE2\x91\xE8 <1> & more", "Two", "Three"}));

    // The resources: SCOs, page assets and media assets numbered over the whole package.
    const std::vector<ResourceRecord> resources = ResourcesOf(f, f.doc.m_strManifestPath);
    // The SCOs come first, then one page asset for each page, then the media assets. The R_A
    // numbers run on from page to page: two for page 1, two for page 2, none for page 3.
    EXPECT_EQ(ResourceIds(resources),
              (std::vector<std::string>{"R_S100001", "R_S100002", "R_S100003", "R_D1", "R_D2", "R_D3", "R_A1",
                                        "R_A2", "R_A3", "R_A4"}));
    const ResourceRecord& sco = resources[0];
    EXPECT_EQ(sco.strType, "webcontent");
    EXPECT_EQ(sco.strScormType, "sco");
    EXPECT_EQ(sco.strHref, "s1/page1.htm");
    EXPECT_EQ(FilesOf(sco), std::vector<std::string>{"s1/page1.htm"});
    // An SCO depends on its page asset first and then on its media. Page 2 starts at R_A3 because
    // the counter is not reset for a new page.
    EXPECT_EQ(DependenciesOf(sco), (std::vector<std::string>{"R_D1", "R_A1", "R_A2"}));
    EXPECT_EQ(DependenciesOf(resources[1]), (std::vector<std::string>{"R_D2", "R_A3", "R_A4"}));
    EXPECT_EQ(DependenciesOf(resources[2]), std::vector<std::string>{"R_D3"});
    EXPECT_EQ(resources[3].strScormType, "asset");
    // Only the first file of a pair is listed: KXASound2.gif was copied to s1 but does not appear
    // here.
    EXPECT_EQ(FilesOf(resources[3]), (std::vector<std::string>{"s1/KXAuthorIE31004.asp", "s1/KXASound.gif"}));
    EXPECT_TRUE(FilesOf(resources[5]).empty());
    // Indexes 0 to 2 are the SCOs, 3 to 5 the page assets and 6 to 9 the media assets, so 8 is
    // R_A3, the first picture of page 2.
    EXPECT_EQ(FilesOf(resources[8]), std::vector<std::string>{"s2/fig2.jpg"});
    EXPECT_EQ(resources[6].strHref, "");
}

// The smallest import: values that are empty must leave their elements out of the manifest
// altogether, not write them empty.
TEST(KxsbDocImport, OnePageWithoutFilesOrLom) {
    test::BuilderFixture f;
    ScratchFolder source;
    const std::string page = test::WriteExportedPage(source, {.fileName = "only.htm", .title = "Only"});
    ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1);
    const std::string manifest = test::ReadFileText(f.doc.m_strManifestPath);
    // A single item is also the first one, so it has no item before it to require.
    EXPECT_EQ(manifest.find("prerequisites"), std::string::npos);
    EXPECT_EQ(manifest.find("masteryscore"), std::string::npos);
    EXPECT_EQ(manifest.find("maxtimeallowed"), std::string::npos);
    EXPECT_EQ(manifest.find("adlcp:location"), std::string::npos);
    EXPECT_NE(manifest.find("\r\n"), std::string::npos);
    const std::vector<ResourceRecord> resources = ResourcesOf(f, f.doc.m_strManifestPath);
    ASSERT_EQ(ResourceIds(resources), (std::vector<std::string>{"R_S100001", "R_D1"}));
    EXPECT_EQ(DependenciesOf(resources[0]), std::vector<std::string>{"R_D1"});
    // The page named no files, so its asset stays in the manifest without any. That differs from a
    // page whose files were left out as links, which loses the asset.
    EXPECT_EQ(resources[1].nFiles, 0);
}

// Imports that fail at different stages: reading the structure file, parsing it, and checking that
// the sources exist. In two of the cases a good page stands before the bad one, which shows that
// one bad page stops the whole import.
TEST(KxsbDocImport, FailuresAreReportedAndLeaveTheImportUndone) {
    ScratchFolder source;
    const std::string good = test::WriteExportedPage(source, {.fileName = "good.htm", .title = "G"});
    // There is no bare.csv beside this page; the import looks for the structure file under the
    // page's name with that extension.
    const std::string noCsv = source.MakeFile("bare.htm", "<html/>");
    const std::string wrongTag = source.MakeFile("wrong.htm", "<html/>");
    // This structure file can be read but does not parse, so the case reaches the second message
    // and not the first.
    source.MakeFile("wrong.csv", "KXSA,30001,wrong.htm,");
    const std::string missingMedia = test::WriteExportedPage(
        source, {.fileName = "media.htm", .title = "M", .mediaFiles = {{"gone.jpg", ""}}});
    // Deleted after the export, so the structure file still names a picture that is gone.
    std::filesystem::remove(NativePath(source.Text() + "gone.jpg"));

    // The boxes are expected in this order and with no others. A missing source gives two: first
    // the list of files with their count, then the failed copy. In the list text the path ends
    // with a newline, the message adds another, and the count 1 follows, hence "gone.jpg\n\n1" and
    // then whatever the message holds after %d.
    struct Case {
        const char* name;
        std::vector<std::string> pages;
        std::string lom;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no structure file", {good, noCsv}, "", {source.Text() + "bare.csv" + MSG_KXSB_STRUCTURE_READ_FAILED}},
        {"not a structure file", {wrongTag}, "", {source.Text() + "wrong.csv\n\n" + MSG_KXSB_NOT_STRUCTURE_FILE}},
        {"missing media file",
         {good, missingMedia},
         "",
         {source.Text() + "gone.jpg\n\n1" + MSG_KXSB_FILES_MISSING.substr(MSG_KXSB_FILES_MISSING.find("%d") + 2),
          MSG_KXSB_COPY_FAILED}},
        {"missing LOM file",
         {good},
         source.Text() + "lom.xml",
         {source.Text() + "lom.xml\n\n1" + MSG_KXSB_FILES_MISSING.substr(MSG_KXSB_FILES_MISSING.find("%d") + 2),
          MSG_KXSB_COPY_FAILED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each case, so no flag or box is carried over from the one before.
        test::BuilderFixture f;
        EXPECT_EQ(f.doc.ImportPages("T", c.lom, c.pages), 0);
        EXPECT_EQ(f.BoxTexts(), c.boxes);
        EXPECT_EQ(f.app.m_bImported, 0);
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_TRUE(f.doc.m_strManifestPath.empty());
    }
}

// A symbolic link planted in an exported page's folder (a file, or a folder on the way to one)
// pulls nothing from outside into the package: it is left out of the manifest and the work
// folder and named in a warning, and the import goes on with the rest. A page that is itself a
// link stops the import.
TEST(KxsbDocImport, LinksInThePageFolderAreLeftOutAndNamed) {
    ScratchFolder source;
    ScratchFolder outside;
    const std::string secret = outside.MakeFile("secret.txt", "private");
    outside.MakeFile("inner.jpg", "inner");
    const std::string page = test::WriteExportedPage(
        source, {.fileName = "page.htm", .title = "P",
                 .mediaFiles = {{"fig.jpg", "link.txt"}, {"planted.jpg", ""}, {"sub/inner.jpg", ""}}});
    // Puts a link in the place of something the export wrote. The structure file was written
    // earlier and keeps naming it. remove_all is needed because sub is a folder with a file in it.
    const auto plant = [&](const std::string& name, const std::string& target) {
        std::filesystem::remove_all(NativePath(source.Text() + name));
        std::filesystem::create_symlink(NativePath(target), NativePath(source.Text() + name));
    };
    // The three ways a link can turn up: as the second file of a pair, as the first, and as a
    // folder on the path to a regular file.
    plant("link.txt", secret);
    plant("planted.jpg", secret);
    plant("sub", outside.Text());

    test::BuilderFixture f;
    ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1);
    // The files left out are gathered into one warning, a path to a line, in the order the page
    // names them.
    const std::string skipped = source.Text() + "link.txt\n" + source.Text() + "planted.jpg\n" + source.Text() + "sub/inner.jpg\n";
    std::string warning = MSG_KXSB_LINKED_FILES_SKIPPED;
    warning.replace(warning.find("%s"), 2, skipped);
    EXPECT_EQ(f.BoxTexts(), (std::vector<std::string>{warning, MSG_KXSB_IMPORT_DONE}));
    const std::string work = f.WorkFolder();
    // Losing its second file does not cost the pair its first.
    EXPECT_TRUE(PathTextIsRegularFile(work + "s1/fig.jpg"));
    // Files land flat in s1, so the file behind the linked folder would be s1/inner.jpg;
    // secret.txt is the name a link would lead to.
    for (const char* left : {"s1/link.txt", "s1/planted.jpg", "s1/inner.jpg", "s1/secret.txt"}) {
        EXPECT_FALSE(PathTextExists(work + left)) << left;
    }
    const std::string manifest = test::ReadFileText(f.doc.m_strManifestPath);
    EXPECT_NE(manifest.find("s1/fig.jpg"), std::string::npos);
    EXPECT_EQ(manifest.find("planted.jpg"), std::string::npos);
    EXPECT_EQ(manifest.find("inner.jpg"), std::string::npos);

    // The page itself as a link: nothing is imported.
    const std::string linkedPage = test::WriteExportedPage(source, {.fileName = "other.htm", .title = "O"});
    plant("other.htm", secret);
    test::BuilderFixture g;
    // The refusal comes while the sources are opened, before a manifest is written, so the warning
    // is the only box.
    EXPECT_EQ(g.doc.ImportPages("T", "", {linkedPage}), 0);
    std::string pageWarning = MSG_KXSB_LINKED_FILES_SKIPPED;
    pageWarning.replace(pageWarning.find("%s"), 2, linkedPage + "\n");
    EXPECT_EQ(g.BoxTexts(), std::vector<std::string>{pageWarning});
    EXPECT_EQ(g.app.m_bImported, 0);
}

// The files are opened when the import starts and copied from those descriptors after the
// manifest and the replace questions: a file swapped for a link meanwhile pulls nothing in.
TEST(KxsbDocImport, FilesAreCopiedAsTheyWereWhenTheImportOpenedThem) {
    // The copy order is page, support files, media files. The two support files share the name
    // fig.jpg, so the question about the second comes up while late.jpg and sub/deep.jpg are still
    // to be copied. That is the moment the sources are swapped.
    ScratchFolder source;
    ScratchFolder outside;
    const std::string secret = outside.MakeFile("secret.txt", "private");
    const std::string page = test::WriteExportedPage(
        source, {.fileName = "p.htm", .title = "P", .supportFiles = {{"a/fig.jpg", ""}, {"b/fig.jpg", ""}},
                 .mediaFiles = {{"late.jpg", ""}, {"sub/deep.jpg", ""}}});
    test::BuilderFixture f;
    // Yes lets the copying go on past the question to the swapped files.
    f.host.replaceAnswers = {ReplaceAnswer::Yes};
    // While the author answers the question about s1/fig.jpg, a file still to be copied and a
    // folder on the way to another become links to a file of the user's.
    f.host.whileAskingToReplace = [&] {
        // After these steps the old paths lead to other contents. Reading late.jpg by path would
        // give "private" and sub/deep.jpg "private too", so a copy made by path could not go
        // unnoticed.
        std::filesystem::remove(NativePath(source.Text() + "late.jpg"));
        std::filesystem::create_symlink(NativePath(secret), NativePath(source.Text() + "late.jpg"));
        std::filesystem::rename(NativePath(source.Text() + "sub"), NativePath(source.Text() + "sub.old"));
        std::filesystem::create_symlink(NativePath(outside.Text()), NativePath(source.Text() + "sub"));
        outside.MakeFile("deep.jpg", "private too");
    };
    ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1) << f.BoxTexts().front();
    // Exactly one question shows that the swap did take place; without it the checks below would
    // prove nothing.
    ASSERT_EQ(f.host.replaceQuestions.size(), 1u);
    const std::string work = f.WorkFolder();
    EXPECT_EQ(test::ReadFileText(work + "s1/late.jpg"), "media late.jpg");
    EXPECT_EQ(test::ReadFileText(work + "s1/deep.jpg"), "media sub/deep.jpg");
    // The answer was Yes, so the second fig.jpg replaced the first.
    EXPECT_EQ(test::ReadFileText(work + "s1/fig.jpg"), "support b/fig.jpg");
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{MSG_KXSB_IMPORT_DONE});
}

// A page whose page files were all left out (links) keeps no empty page asset for its SCO to
// depend on; a page that names none keeps its file-less one.
TEST(KxsbDocImport, APageWhoseFilesWereAllLeftOutKeepsNoEmptyAsset) {
    ScratchFolder source;
    ScratchFolder outside;
    const std::string secret = outside.MakeFile("secret.txt", "private");
    const std::string linked = test::WriteExportedPage(
        source, {.fileName = "linked.htm", .title = "L", .supportFiles = {{"planted.asp", ""}}});
    // The only page file of this page becomes a link, so nothing is left for its asset to hold.
    std::filesystem::remove(NativePath(source.Text() + "planted.asp"));
    std::filesystem::create_symlink(NativePath(secret), NativePath(source.Text() + "planted.asp"));
    const std::string bare = test::WriteExportedPage(source, {.fileName = "bare.htm", .title = "B"});

    test::BuilderFixture f;
    ASSERT_EQ(f.doc.ImportPages("T", "", {linked, bare}), 1);
    const std::vector<ResourceRecord> resources = ResourcesOf(f, f.doc.m_strManifestPath);
    // Page 1 has no R_D1, yet page 2 keeps R_D2: the number is that of the page, not a count of
    // the assets written.
    ASSERT_EQ(ResourceIds(resources), (std::vector<std::string>{"R_S100001", "R_S100002", "R_D2"}));
    EXPECT_TRUE(DependenciesOf(resources[0]).empty());
    EXPECT_EQ(DependenciesOf(resources[1]), std::vector<std::string>{"R_D2"});
    EXPECT_FALSE(PathTextExists(f.WorkFolder() + "s1/planted.asp"));
}

// An import that does not finish (stopped at a replace question, or its save question
// cancelled) leaves the open package, its work folder and the views as they were, and says
// nothing of success.
TEST(KxsbDocImport, AnImportThatDoesNotFinishLeavesTheOpenPackageWhole) {
    ScratchFolder source;
    const std::string good = source.Text() + "good.zip";
    test::WriteZip(good, {{"imsmanifest.xml", "<manifest identifier=\"M\"/>"}, {"s1/a.htm", "a"}});
    const std::string page = test::WriteExportedPage(
        source, {.fileName = "p.htm", .title = "P", .supportFiles = {{"a/fig.jpg", ""}, {"b/fig.jpg", ""}}});

    test::BuilderFixture f;
    ASSERT_EQ(f.doc.OnOpenDocument(good), 1);
    // Opening the package sent a message to the views; it is dropped so that the check at the end
    // sees the import alone.
    f.host.frameMessages.clear();
    EXPECT_EQ(f.doc.ImportPages("T", "", {page}), 0);  // the replace question is answered Cancel
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{MSG_KXSB_COPY_FAILED});
    EXPECT_EQ(f.doc.GetPathName(), good);
    EXPECT_EQ(f.doc.m_strManifestPath, f.WorkFolder() + "imsmanifest.xml");
    EXPECT_EQ(test::ReadFileText(f.doc.m_strManifestPath), "<manifest identifier=\"M\"/>");
    EXPECT_EQ(test::ReadFileText(f.WorkFolder() + "s1/a.htm"), "a");
    // The page was copied before the question was reached, but into the side folder, which is
    // removed on failure.
    EXPECT_FALSE(PathTextExists(f.WorkFolder() + "s1/p.htm"));
    EXPECT_TRUE(f.host.frameMessages.empty());

    // An imported package, not saved: a second import whose save question is cancelled.
    test::BuilderFixture g;
    const std::string other = test::WriteExportedPage(source, {.fileName = "other.htm", .title = "O"});
    ASSERT_EQ(g.doc.ImportPages("T", "", {other}), 1);
    const std::string manifest = test::ReadFileText(g.doc.m_strManifestPath);
    g.host.boxes.clear();
    g.host.frameMessages.clear();
    // With Yes here the copying finishes, and the import gets as far as the save question.
    g.host.replaceAnswers = {ReplaceAnswer::Yes};
    EXPECT_EQ(g.doc.ImportPages("T2", "", {page}), 0);
    // The open package was imported and never saved, so the question has no file name to show.
    EXPECT_EQ(g.host.questions, std::vector<std::string>{KXSB_UNTITLED});
    // Cancelling is the user's own choice and brings no failure message.
    EXPECT_TRUE(g.BoxTexts().empty());
    EXPECT_TRUE(g.doc.IsModified());
    EXPECT_EQ(test::ReadFileText(g.doc.m_strManifestPath), manifest);
    EXPECT_TRUE(PathTextIsRegularFile(g.WorkFolder() + "s1/other.htm"));
    EXPECT_FALSE(PathTextExists(g.WorkFolder() + "s1/p.htm"));
    EXPECT_TRUE(g.host.frameMessages.empty());
}

// The second fig.jpg meets the first in s1. The cases go through the three answers to that
// question and a cancel in the progress window.
TEST(KxsbDocImport, CopyingAsksBeforeReplacingAFileAndShowsItsProgress) {
    // Two files of one page share a name: both land in the page's folder, s1.
    ScratchFolder source;
    const std::string page = test::WriteExportedPage(
        source, {.fileName = "p.htm", .title = "P", .supportFiles = {{"a/fig.jpg", ""}, {"b/fig.jpg", ""}}});
    const std::string first = source.Text() + "a/fig.jpg";
    const std::string second = source.Text() + "b/fig.jpg";

    struct Case {
        const char* name;
        std::deque<ReplaceAnswer> answers;
        // The progress step at which the host cancels, or -1 for none. Step 0 is the page and step
        // 1 a/fig.jpg, so 1 stops the copy before any name clash and no answer is needed.
        int cancelAt;
        int imported;
        std::string kept;  // the file s1/fig.jpg holds after the import
    } cases[] = {
        {"replace", {ReplaceAnswer::Yes}, -1, 1, "support b/fig.jpg"},
        {"keep the first", {ReplaceAnswer::No}, -1, 1, "support a/fig.jpg"},
        {"stop at the question", {ReplaceAnswer::Cancel}, -1, 0, ""},
        {"cancelled in the progress window", {}, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::BuilderFixture f;
        f.host.replaceAnswers = c.answers;
        f.host.cancelProgressAt = c.cancelAt;
        const std::string work = f.WorkFolder();
        EXPECT_EQ(f.doc.ImportPages("T", "", {page}), c.imported);
        if (c.imported == 1) {
            ASSERT_EQ(f.host.replaceQuestions.size(), 1u);
            // The question names the place the file will have after the import, although the copy
            // is still being made in the side folder.
            EXPECT_EQ(f.host.replaceQuestions[0], std::make_pair(work + "s1/fig.jpg", second));
            EXPECT_EQ(test::ReadFileText(work + "s1/fig.jpg"), c.kept);
            EXPECT_TRUE(f.BoxTexts() == std::vector<std::string>{MSG_KXSB_IMPORT_DONE});
            // Each file (the page, its two pictures) is a step under the caption, then the end.
            EXPECT_EQ(f.host.progress, (std::vector<std::string>{"begin " + MSG_KXSB_COPYING + " 3", "0 " + page,
                                                                 "1 " + first, "2 " + second, "3 ", "end"}));
        } else {
            EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{MSG_KXSB_COPY_FAILED});
            EXPECT_EQ(f.app.m_bImported, 0);
            ASSERT_FALSE(f.host.progress.empty());
            // The progress window must be closed on a stopped copy as well as on a complete one.
            EXPECT_EQ(f.host.progress.back(), "end");
        }
    }
}

// Without its template no manifest can be written. The first box names the template file, the
// second comes from the import that gave up.
TEST(KxsbDocImport, MissingTemplateStopsTheImport) {
    test::BuilderFixture f;
    f.app.SetProgramFolder("/nonexistent");
    ScratchFolder source;
    const std::string page = test::WriteExportedPage(source, {.fileName = "p.htm", .title = "P"});
    EXPECT_EQ(f.doc.ImportPages("T", "", {page}), 0);
    ASSERT_EQ(f.host.boxes.size(), 2u);
    EXPECT_TRUE(f.host.boxes[0].text.starts_with("/nonexistent/KXSBManifest.xml\n\n"));
    EXPECT_EQ(f.host.boxes[1].text, MSG_KXSB_MANIFEST_WRITE_FAILED);
}

// A round trip: import, save as zip, open in a second program, and compare what comes back.
TEST(KxsbDocPackage, SaveAndReopenAnImportedPackage) {
    test::BuilderFixture f;
    ThreePages source;
    ASSERT_EQ(f.doc.ImportPages("Course", source.lom, source.pages), 1);
    ScratchFolder target;
    const std::string zip = target.Text() + "package.zip";
    ASSERT_EQ(f.doc.OnSaveDocument(zip), 1) << f.BoxTexts().back();
    EXPECT_FALSE(f.doc.IsModified());
    // Saving clears the changed state but not the mark that the package was imported; opening a
    // package does clear it, as the second half shows.
    EXPECT_EQ(f.app.m_bImported, 1);
    EXPECT_EQ(f.host.statusTexts, (std::vector<std::string>{MSG_KXSB_ZIPPING, MSG_KXSB_IDLE}));
    // Each wait cursor that was begun has been ended.
    EXPECT_EQ(f.host.waitDepth, 0);

    const auto entries = test::ZipEntries(zip);
    std::vector<std::string> names;
    for (const auto& [name, data] : entries) names.push_back(name);
    // The names come sorted by byte value, so capitals stand before small letters: s1/KXASound.gif
    // before s1/clip.avi. KXAuthorIE31004.asp appears twice, once for each page that uses it.
    EXPECT_EQ(names, (std::vector<std::string>{"course_lom.xml", "imsmanifest.xml", "s1/KXASound.gif",
                                               "s1/KXASound2.gif", "s1/KXAuthorIE31004.asp", "s1/clip.avi",
                                               "s1/clip.txt", "s1/fig1.jpg", "s1/page1.htm", "s2/KXAuthorIE31004.asp",
                                               "s2/fig2.jpg", "s2/fig3.jpg", "s2/page2.htm", "s3/page3.htm"}));
    EXPECT_EQ(entries.at("imsmanifest.xml"), test::ReadFileText(f.doc.m_strManifestPath));

    // Reopen in a fresh program: the package comes back whole, not modified and not imported.
    test::BuilderFixture g;
    ASSERT_EQ(g.doc.OnOpenDocument(zip), 1) << g.BoxTexts().front();
    EXPECT_TRUE(g.BoxTexts().empty());
    EXPECT_FALSE(g.doc.IsModified());
    EXPECT_EQ(g.app.m_bImported, 0);
    EXPECT_EQ(g.doc.GetPathName(), zip);
    EXPECT_EQ(g.doc.m_strManifestPath, g.WorkFolder() + "imsmanifest.xml");
    EXPECT_EQ(test::ReadFileText(g.WorkFolder() + "s2/page2.htm"), "<html>page2.htm</html>");
    // Three SCOs, three page assets and four media assets.
    EXPECT_EQ(ResourceIds(ResourcesOf(g, g.doc.m_strManifestPath)).size(), 10u);
}

TEST(KxsbDocPackage, OpeningReplacesTheWorkFolderAndRefusesBadPackages) {
    ScratchFolder scratch;
    const std::string good = scratch.Text() + "good.zip";
    test::WriteZip(good, {{"imsmanifest.xml", "<manifest identifier=\"M\"/>"}, {"s1/a.htm", "a"}});
    const std::string noManifest = scratch.Text() + "nomanifest.zip";
    // The manifest counts only at the top of the package; one in a sub-folder is not accepted.
    test::WriteZip(noManifest, {{"sub/imsmanifest.xml", "<manifest/>"}});
    const std::string escaping = scratch.Text() + "escaping.zip";
    // This entry's name climbs out of the folder it would be unpacked into, which refuses the
    // package as a whole.
    test::WriteZip(escaping, {{"imsmanifest.xml", "<manifest/>"}, {"../../evil.htm", "x"}});
    // It starts with the signature of a zip entry but has no structure behind it.
    const std::string damaged = scratch.MakeFile("damaged.zip", "PK\x03\x04 not really a zip");

    test::BuilderFixture f;
    // A leftover from an earlier document; opening a package must not mix it with the new files.
    const std::string stale = f.WorkFolder() + "stale.htm";
    std::ofstream(NativePath(stale)) << "old";
    ASSERT_EQ(f.doc.OnOpenDocument(good), 1);
    EXPECT_FALSE(PathTextExists(stale));  // the close step removed the old work folder
    EXPECT_EQ(f.host.frameMessages.size(), 1u);
    EXPECT_EQ(f.host.frameMessages[0].message, WM_KXSB_CLEAR);

    // A package that cannot be read is refused with the reason; the open package stays open,
    // its work folder whole.
    const std::string manifest = f.doc.m_strManifestPath;
    const std::string readFailed = MSG_KXSB_PACKAGE_READ_FAILED + "\n\n";
    struct Case {
        std::string path;
        std::string box;
    } cases[] = {
        {noManifest, noManifest + "\n\n" + MSG_KXSB_NO_MANIFEST_IN_ZIP},
        {escaping, escaping + "\n\n" + readFailed + UnsafeEntryText("../../evil.htm")},
        {damaged, damaged + "\n\n" + readFailed + Cp932Literal(u8"ZIP 形式のファイルではありません。")},
        {scratch.Text() + "none.zip", scratch.Text() + "none.zip\n\n" + readFailed + Cp932Literal(u8"ファイルが見つかりません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        f.host.boxes.clear();
        f.host.frameMessages.clear();
        EXPECT_EQ(f.doc.OnOpenDocument(c.path), 0);
        EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(f.host.boxes[0].icon, BuilderIcon::Warning);
        EXPECT_FALSE(PathTextExists(scratch.Text() + "evil.htm"));
        EXPECT_EQ(f.doc.m_strManifestPath, manifest);
        EXPECT_EQ(f.doc.GetPathName(), good);
        EXPECT_TRUE(f.host.frameMessages.empty()) << "the views were not cleared";
        EXPECT_EQ(test::ReadFileText(f.WorkFolder() + "s1/a.htm"), "a");
        EXPECT_TRUE(PathTextIsRegularFile(manifest));
    }
    // The open package was never changed, so none of the attempts had anything to ask about.
    EXPECT_TRUE(f.host.questions.empty());
}

// The target folder does not exist, so the zip cannot be written; the document has to stay
// changed, or its contents could be closed without a question.
TEST(KxsbDocPackage, FailedSaveKeepsTheOldPackageAndTheChanges) {
    test::BuilderFixture f;
    ScratchFolder source;
    ASSERT_EQ(f.doc.ImportPages("T", "", {test::WriteExportedPage(source, {.fileName = "p.htm", .title = "P"})}), 1);
    f.host.boxes.clear();
    EXPECT_EQ(f.doc.OnSaveDocument(source.Text() + "no/such/folder/p.zip"), 0);
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_TRUE(f.host.boxes[0].text.starts_with(MSG_KXSB_PACKAGE_SAVE_FAILED));
    // Text longer than the bare message means that a reason was added behind it.
    EXPECT_GT(f.host.boxes[0].text.size(), MSG_KXSB_PACKAGE_SAVE_FAILED.size());
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(KxsbDocLifecycle, FileCloseAsksSavesOrKeepsAsTheUserSays) {
    ScratchFolder source;
    const std::string page = test::WriteExportedPage(source, {.fileName = "p.htm", .title = "P"});

    {  // Cancel: nothing changes.
        test::BuilderFixture f;
        ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1);
        f.doc.OnFileClose();
        EXPECT_EQ(f.host.questions, std::vector<std::string>{KXSB_UNTITLED});
        EXPECT_TRUE(f.doc.IsModified());
        EXPECT_TRUE(PathTextExists(f.doc.m_strManifestPath));
    }
    {  // Yes: saved through the save dialog, then closed.
        test::BuilderFixture f;
        ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1);
        f.host.saveChangesAnswers = {SaveChangesAnswer::Yes};
        // The imported document has no path yet, so a Yes goes through the save dialog, which
        // returns this one.
        f.host.savePath = source.Text() + "saved.zip";
        // Taken before the close, which removes the folder.
        const std::string work = f.WorkFolder();
        f.doc.OnFileClose();
        EXPECT_TRUE(PathTextIsRegularFile(source.Text() + "saved.zip"));
        EXPECT_FALSE(PathTextExists(work));
        EXPECT_TRUE(f.doc.m_strManifestPath.empty());
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_EQ(f.app.m_bImported, 0);
        EXPECT_EQ(f.host.frameMessages.back().message, WM_KXSB_CLEAR);
        f.host.boxes.clear();
        f.doc.OnFileClose();  // an unchanged, already closed document: no question, no warning
        // Still the one question from the first close.
        EXPECT_EQ(f.host.questions.size(), 1u);
        EXPECT_TRUE(f.host.boxes.empty());
        // An import after File Close builds its work folder again.
        EXPECT_EQ(f.doc.ImportPages("T", "", {page}), 1);
        EXPECT_TRUE(PathTextExists(f.doc.m_strManifestPath));
    }
}

TEST(KxsbDocLifecycle, CancelAtTheSaveQuestionStopsAnOpen) {
    ScratchFolder source;
    const std::string page = test::WriteExportedPage(source, {.fileName = "p.htm", .title = "P"});
    const std::string other = source.Text() + "other.zip";
    // The package holds a page under the same name as the imported one but with other text, so a
    // file unpacked over the import would show.
    test::WriteZip(other, {{"imsmanifest.xml", "<manifest identifier=\"M\"/>"}, {"s1/p.htm", "other page"}});

    test::BuilderFixture f;
    ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1);
    const std::string manifest = test::ReadFileText(f.doc.m_strManifestPath);
    f.host.boxes.clear();
    // A file that is no package is refused before the question is asked.
    const std::string broken = source.MakeFile("broken.zip", "no zip");
    EXPECT_EQ(f.doc.OnOpenDocument(broken), 0);
    EXPECT_TRUE(f.host.questions.empty());
    EXPECT_EQ(f.host.boxes.size(), 1u);
    f.host.boxes.clear();
    EXPECT_EQ(f.doc.OnOpenDocument(other), 0);  // the question is answered Cancel
    EXPECT_EQ(f.host.questions, std::vector<std::string>{KXSB_UNTITLED});
    EXPECT_TRUE(f.host.boxes.empty());
    // The unsaved import is kept whole: nothing was unpacked over it.
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.app.m_bImported, 1);
    EXPECT_EQ(f.doc.m_strManifestPath, f.WorkFolder() + "imsmanifest.xml");
    // Manifest and page still hold what the import wrote, not the contents of the other package.
    EXPECT_EQ(test::ReadFileText(f.doc.m_strManifestPath), manifest);
    EXPECT_EQ(test::ReadFileText(f.WorkFolder() + "s1/p.htm"), "<html>p.htm</html>");

    f.host.saveChangesAnswers = {SaveChangesAnswer::No};  // No: the package is opened
    ASSERT_EQ(f.doc.OnOpenDocument(other), 1);
    EXPECT_EQ(test::ReadFileText(f.WorkFolder() + "s1/p.htm"), "other page");
    EXPECT_EQ(f.app.m_bImported, 0);
}

// Opening the package the open document is about to be saved over: what is opened is the
// package as the Yes saved it, whole, not the one the file held when it was checked.
TEST(KxsbDocLifecycle, SavingOverThePackageBeingOpenedOpensWhatWasSaved) {
    // The same file is opened and saved to within one call: it is checked first, then the question
    // is answered Yes and overwrites it. Unpacking must therefore read the file after the save.
    ScratchFolder source;
    const std::string course = source.Text() + "course.zip";
    test::WriteZip(course, {{"imsmanifest.xml", "<manifest identifier=\"Old\"/>"}, {"s1/old.htm", "old"}});
    const std::string page = test::WriteExportedPage(source, {.fileName = "new.htm", .title = "N"});

    test::BuilderFixture f;
    ASSERT_EQ(f.doc.ImportPages("T", "", {page}), 1);
    const std::string manifest = test::ReadFileText(f.doc.m_strManifestPath);
    f.host.saveChangesAnswers = {SaveChangesAnswer::Yes};
    f.host.savePath = course;
    ASSERT_EQ(f.doc.OnOpenDocument(course), 1) << f.BoxTexts().back();
    EXPECT_EQ(f.host.questions, std::vector<std::string>{KXSB_UNTITLED});
    EXPECT_EQ(f.doc.GetPathName(), course);
    EXPECT_FALSE(f.doc.IsModified());
    // The manifest is the imported one, not the one with the identifier Old that the file held at
    // the start.
    EXPECT_EQ(test::ReadFileText(f.doc.m_strManifestPath), manifest);
    EXPECT_EQ(test::ReadFileText(f.WorkFolder() + "s1/new.htm"), "<html>new.htm</html>");
    EXPECT_FALSE(PathTextExists(f.WorkFolder() + "s1/old.htm"));

    // Opened again (nothing to ask now), and saved: the package stays the author's.
    ASSERT_EQ(f.doc.OnOpenDocument(course), 1);
    // The document was unchanged after the first open, so the count stays at one.
    EXPECT_EQ(f.host.questions.size(), 1u);
    EXPECT_EQ(test::ReadFileText(f.doc.m_strManifestPath), manifest);
    ASSERT_EQ(f.doc.OnSaveDocument(course), 1);
    const auto entries = test::ZipEntries(course);
    EXPECT_EQ(entries.at("imsmanifest.xml"), manifest);
    EXPECT_EQ(entries.count("s1/new.htm"), 1u);
    EXPECT_EQ(entries.count("s1/old.htm"), 0u);
}

// The identifiers are made without a document, as the method is static.
TEST(KxsbDocLifecycle, ItemIdentifiers) {
    std::vector<std::string> ids;
    EXPECT_EQ(CKXSBuilderDoc::MakeItemIdentifiers(3, ids), 3);
    EXPECT_EQ(ids, (std::vector<std::string>{"S100001", "S100002", "S100003"}));
    // The method appends to the list it is given, so the three earlier identifiers have to go
    // first.
    ids.clear();
    CKXSBuilderDoc::MakeItemIdentifiers(100000, ids);
    // %05d sets a least width and cuts nothing off: 100000 has six digits, so the identifier grows
    // by one character and stays unique.
    EXPECT_EQ(ids.back(), "S1100000");
}

}  // namespace
}  // namespace kx
