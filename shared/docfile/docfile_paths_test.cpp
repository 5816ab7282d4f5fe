// File paths inside document, parts and database page files: relative to the file written,
// resolved against the file read, and copied into the database folder for page files.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "archive/archive.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::FileBytes;
using testing::ScratchFolder;
using testing::TestDocument;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string rather
// than a failure, because the iterator then starts at its end. The database test uses this to show
// that a copy was not made.
std::string Contents(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Searches for the text in the form FileBytes().S gives it, not as bare characters: the signature
// check below takes nine bytes for the eight letters of KXAUTHOR.
bool Holds(const std::string& bytes, std::string_view text) {
    return bytes.find(FileBytes().S(text).str()) != std::string::npos;
}

/// A material whose records name files in and around folder.
struct MaterialWithFiles {
    ScratchFolder folder;
    // Holds the movie, which therefore lies outside the saved document's folder, and later
    // receives copies of written files so that they are read away from their pictures.
    ScratchFolder elsewhere;
    TestDocument t;
    std::string background, figure, japanese, movie, sound, commentImage, parameter, next;

    // The order of the calls matters, since the tests find records by index: the figure is image
    // record 0 and the Japanese figure image record 1. The figure also has to be the first item
    // after the root, because the parts test takes it with At(1).
    MaterialWithFiles() {
        background = folder.MakeFile("back.gif", "background");
        figure = folder.MakeFile("img/fig.gif", "figure");
        japanese = folder.MakeFile(Cp932Literal(u8"図/絵.gif"), "japanese");
        movie = elsewhere.MakeFile("movie.avi", "movie");
        sound = folder.MakeFile("sound.wav", "sound");
        commentImage = folder.MakeFile("img/ok.gif", "ok");
        parameter = folder.MakeFile("data/p.txt", "parameter");
        next = folder.MakeFile("next.kxa", "next");

        testing::MakeEmptyMaterial(t);
        RootRecord root = testing::NewMaterialRootRecord();
        root.BackgroundImage = background;
        root.NextMaterial = next;
        // MakeEmptyMaterial has already made the root record in slot 0, so it is replaced in
        // place. Adding one would leave the material with two roots.
        t.doc.m_records.Of<RootRecord>()[0] = root;
        ImageRecord image{};
        image.Path = figure;
        AddWithRecord(t, 1, "", image);
        image.Path = japanese;
        AddWithRecord(t, 1, "", image);
        AnimationRecord animation{};
        animation.Path = movie;
        AddWithRecord(t, 1, "", animation);
        SoundRecord soundRecord{};
        soundRecord.Path = sound;
        AddWithRecord(t, 1, "", soundRecord);
        AnswerRecord answer{};
        // A slot inside the array, not its first one, so code that converts only the leading
        // comment pictures fails the tests.
        answer.CommentImages[2][3] = commentImage;
        AddWithRecord(t, 1, "", answer);
        ControlRecord control{};
        control.ParamNames[0] = "file";
        control.ParamValues[0] = parameter;
        control.ParamIsFile[0] = 1;
        control.ParamNames[1] = "text";
        // Both parameters hold the same path, and ParamIsFile[1] keeps the zero from the
        // initialiser, so the flag alone decides which one is converted.
        control.ParamValues[1] = parameter;  // looks like a path, but is plain text
        AddWithRecord(t, 1, "", control);
        HtmlRecord html{};
        html.Path = figure;  // never converted
        AddWithRecord(t, 1, "", html);
    }

    /// The document saved to name in folder, and the file's bytes.
    std::string SaveAs(const std::string& name) {
        const std::string path = folder.Text() + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method must
        // return a string. After a failed save the test goes on with whatever bytes are there.
        EXPECT_TRUE(WriteDocumentFile(t.doc, path).Ok());
        return Contents(path);
    }
};

// One document makes three trips: saved beside its files, read back from the same folder, and read
// again from a folder that lacks them. The last trip shows that a stored path becomes a full one
// only where the file is found.
TEST(DocumentFilePaths, PathsAreStoredRelativeToTheFileWrittenAndResolvedOnReading) {
    MaterialWithFiles m;
    const std::string bytes = m.SaveAs("material.kxa");
    EXPECT_TRUE(Holds(bytes, "back.gif"));
    EXPECT_TRUE(Holds(bytes, "img\\fig.gif"));
    EXPECT_TRUE(Holds(bytes, Cp932Literal(u8"図\\絵.gif")));
    EXPECT_TRUE(Holds(bytes, m.movie));  // another folder: unchanged
    EXPECT_TRUE(Holds(bytes, "sound.wav"));
    EXPECT_TRUE(Holds(bytes, "img\\ok.gif"));
    EXPECT_TRUE(Holds(bytes, "data\\p.txt"));
    // The same text is stored twice in different ways: parameter 0 as data\p.txt by the check
    // above, and parameter 1 in full.
    EXPECT_TRUE(Holds(bytes, m.parameter));  // the plain-text parameter
    EXPECT_TRUE(Holds(bytes, "next.kxa"));
    EXPECT_TRUE(Holds(bytes, m.figure));  // the Html item's path
    // Saving changes no record.
    EXPECT_EQ(m.t.doc.m_records.Of<ImageRecord>()[0].Path, m.figure);

    TestDocument read;
    ASSERT_TRUE(ReadDocumentFile(read.doc, m.folder.Text() + "material.kxa").Ok());
    // The document in memory still has its full paths, so the two are equal only if reading turned
    // each relative path back into the full one.
    testing::ExpectSameContent(m.t.doc, read.doc);

    // Opened from a folder where the files are not, the stored texts stay as they are.
    const std::string copy = m.elsewhere.MakeFile("copy.kxa", bytes);
    TestDocument moved;
    ASSERT_TRUE(ReadDocumentFile(moved.doc, copy).Ok());
    EXPECT_EQ(moved.doc.m_records.Of<ImageRecord>()[0].Path, "img\\fig.gif");
    EXPECT_EQ(moved.doc.m_records.Of<RootRecord>()[0].BackgroundImage, "back.gif");
    EXPECT_EQ(moved.doc.m_records.Of<AnswerRecord>()[0].CommentImages[2][3], "img\\ok.gif");
    EXPECT_EQ(moved.doc.m_records.Of<ControlRecord>()[0].ParamValues[0], "data\\p.txt");
    EXPECT_EQ(moved.doc.m_records.Of<AnimationRecord>()[0].Path, m.movie);
}

TEST(DocumentFilePaths, SavingUnderANewNameStoresPathsRelativeToTheNewPlace) {
    MaterialWithFiles m;
    // Saved one level down, in img. The figure now lies beside the file and shrinks to fig.gif,
    // while back.gif lies one level up and keeps its full path instead of getting a "..".
    const std::string path = m.folder.Text() + "img/inner.kxa";
    ASSERT_TRUE(WriteDocumentFile(m.t.doc, path).Ok());
    const std::string bytes = Contents(path);
    EXPECT_TRUE(Holds(bytes, "fig.gif"));
    EXPECT_TRUE(Holds(bytes, m.background));  // no longer below the file's folder
}

TEST(DocumentFilePaths, PartsFileStoresPathsRelativeToItsOwnFolder) {
    MaterialWithFiles m;
    ItemNodeList parts;
    ASSERT_EQ(m.t.doc.AppendNodeCopy(m.t.At(1), parts), 1);
    const std::string path = m.folder.Text() + "parts.kxb";
    ASSERT_TRUE(WritePartsFile(m.t.doc, parts, path).Ok());
    EXPECT_TRUE(Holds(Contents(path), "img\\fig.gif"));

    // Imported from another folder, the path stays relative unless the picture is there.
    const std::string moved = m.elsewhere.MakeFile("parts.kxb", Contents(path));
    TestDocument open;
    testing::MakeEmptyMaterial(open);
    ASSERT_TRUE(ReadPartsFile(open.doc, moved).Ok());
    EXPECT_EQ(open.doc.m_records.Of<ImageRecord>()[0].Path, "img\\fig.gif");
    const std::string there = m.elsewhere.MakeFile("img/fig.gif");
    ASSERT_TRUE(ReadPartsFile(open.doc, moved).Ok());
    // The second import adds to the same document, so its picture is record 1. Record 0 keeps the
    // relative text it got while the picture was absent.
    EXPECT_EQ(open.doc.m_records.Of<ImageRecord>()[1].Path, there);
}

TEST(DocumentFilePaths, DatabasePageStoresBareNamesOfCopiesAndTheMaterialNamesTheCopies) {
    MaterialWithFiles m;
    ScratchFolder database;
    // The profile's DB Path entry names the folder that receives the copies, so it must be set
    // before writing.
    m.t.profile.WriteString("DB", "Path", database.Text());
    m.t.doc.m_nOverwriteMode = 1;
    Archive ar = Archive::CreateForWriting(NativePath(database.Text() + "page0001.kxa"));
    m.t.doc.WriteDocument310(ar, m.t.doc.m_items, true, true);
    // The page is read back from disk next, so the archive has to be closed first for all its
    // bytes to be there.
    ar.Close();
    const std::string bytes = Contents(database.Text() + "page0001.kxa");
    EXPECT_EQ(bytes.substr(0, 9), FileBytes().S("KXAUTHOR").str());

    // The path before writing, the bare name expected in the page, and the path the record holds
    // after writing.
    struct Case {
        const char* what;
        std::string original;
        std::string stored;
        std::string inRecord;
    };
    const CKXAuthorDoc& doc = m.t.doc;
    // Built only after the write, because writing changes the records. The originals come from the
    // fixture's own strings, which stay as they were: img/fig.gif is stored as fig.gif and its
    // record now names the copy in the database folder.
    const Case cases[] = {
        {"background", m.background, "back.gif", doc.m_records.Of<RootRecord>()[0].BackgroundImage.str()},
        {"figure", m.figure, "fig.gif", doc.m_records.Of<ImageRecord>()[0].Path.str()},
        {"japanese figure", m.japanese, Cp932Literal(u8"絵.gif"), doc.m_records.Of<ImageRecord>()[1].Path.str()},
        {"movie", m.movie, "movie.avi", doc.m_records.Of<AnimationRecord>()[0].Path.str()},
        {"sound", m.sound, "sound.wav", doc.m_records.Of<SoundRecord>()[0].Path.str()},
        {"parameter file", m.parameter, "p.txt", doc.m_records.Of<ControlRecord>()[0].ParamValues[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Holds(bytes, c.stored));
        const std::string copy = database.Text() + c.stored;
        EXPECT_EQ(Contents(copy), Contents(c.original));
        EXPECT_EQ(c.inRecord, PathText(NativePath(copy)));
    }
    // The comment picture is copied and stored by name, but the answer keeps its path; the next
    // material is never copied; an empty path stays empty; plain text stays plain.
    EXPECT_TRUE(Holds(bytes, "ok.gif"));
    EXPECT_EQ(Contents(database.Text() + "ok.gif"), "ok");
    EXPECT_EQ(doc.m_records.Of<AnswerRecord>()[0].CommentImages[2][3], m.commentImage);
    EXPECT_TRUE(Holds(bytes, m.next));
    // The original holds "next", so an empty result means that no copy was made.
    EXPECT_EQ(Contents(database.Text() + "next.kxa"), "");
    EXPECT_EQ(doc.m_records.Of<RootRecord>()[0].NextMaterial, m.next);
    EXPECT_TRUE(doc.m_records.Of<SoundRecord>()[0].ImagePath.empty());
    EXPECT_EQ(doc.m_records.Of<ControlRecord>()[0].ParamValues[1], m.parameter);
    // Overwrite mode 1 is set, yet the host is not called, because none of the names was taken in
    // the new folder.
    EXPECT_TRUE(m.t.host.calls.empty());
}

TEST(DocumentFilePaths, DatabasePageAsksBeforeOverwritingACopy) {
    MaterialWithFiles m;
    ScratchFolder database;
    m.t.profile.WriteString("DB", "Path", database.Text());
    database.MakeFile("fig.gif", "older figure");
    database.MakeFile("sound.wav", "older sound");
    m.t.doc.m_nOverwriteMode = 1;
    // Answers are used in item order: the image comes before the sound, so No goes to fig.gif and
    // YesToAll to sound.wav. The other names are free and use up no answer.
    m.t.host.overwriteAnswers = {OverwriteAnswer::No, OverwriteAnswer::YesToAll};
    // Only the page itself goes to memory. The copies are still written to the database folder on
    // disk, which the archive's path and the profile both name.
    Archive ar = Archive::ToMemory(NativePath(database.Text() + "page.kxa"));
    m.t.doc.WriteDocument310(ar, m.t.doc.m_items, true, true);

    EXPECT_EQ(m.t.host.CountOf(RecordingDocumentHost::CallKind::AskOverwrite), 2u);
    EXPECT_EQ(Contents(database.Text() + "fig.gif"), "older figure");  // kept
    EXPECT_EQ(Contents(database.Text() + "sound.wav"), "sound");         // overwritten
    EXPECT_EQ(m.t.doc.m_nOverwriteMode, 2);
    // A copy kept is still the copy the material names from now on.
    EXPECT_EQ(m.t.doc.m_records.Of<ImageRecord>()[0].Path, PathText(NativePath(database.Text() + "fig.gif")));
}

}  // namespace
}  // namespace kx
