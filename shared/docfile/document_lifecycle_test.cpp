// The lifecycle of a material: new, close, open with its refusals, save with its checks, the
// questions before a material is discarded, save as with the backup of a database material,
// and the path name with the recent-file list. Files are real, in a folder of the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "docfile/save_under_way.h"
#include "document/doc_messages.h"
#include "document/fake_page_output.h"
#include "document/kx_message_ids.h"
#include "document/team_accounts_test_support.h"
#include "path/path_codec.h"

namespace kx {
namespace {

using testing::FileBytes;
using testing::ScratchFolder;
using testing::TestDocument;
using Call = RecordingDocumentHost::CallKind;

std::string Contents(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& pathText) { return std::filesystem::exists(NativePath(pathText)); }

/// A document whose documents folder lies in the test's folder, with a fake page writer, begun
/// as a new material the way the program starts.
struct LifecycleFixture {
    ScratchFolder folder;
    TestDocument t;
    CKXAuthorDoc& doc = t.doc;
    RecordingDocumentHost& host = t.host;
    testing::FakePageOutput pages;

    LifecycleFixture() {
        t.app.SetMyDocumentsFolder(folder.Text() + "documents");
        t.app.SetMyPicturesFolder(folder.Text() + "pictures");
        std::filesystem::create_directories(NativePath(folder.Text() + "documents"));
        doc.SetPageOutput(&pages);
        EXPECT_TRUE(doc.OnNewDocument());
        host.calls.clear();
    }

    /// A saved file of the every-kind material at name; version 253 when older.
    std::string MaterialFile(const std::string& name, bool older = false) {
        TestDocument source;
        testing::MakeEveryKindMaterial(source);
        source.host.shiftDown = older;
        const std::string path = folder.Text() + name;
        EXPECT_TRUE(WriteDocumentFile(source.doc, path).Ok());
        return path;
    }

    /// Makes the document an edited material: items, undo steps, its own strings, modified.
    void Edit() {
        doc.PushUndo(false);
        t.Add(ITEM_QUESTION, 1, "q");
        doc.PushUndo(false);
        t.Add(ITEM_ANSWER, 2, "a");
        doc.m_materialStrings[0] = "chapter";
        doc.SetModifiedFlag(true);
    }

    /// Expects the new empty material: one Root node, selected, default strings, no undo or
    /// redo, not modified, no path, the current file version.
    void ExpectNewEmptyMaterial() {
        ASSERT_EQ(doc.m_items.size(), 1u);
        EXPECT_EQ(doc.m_items.front().Kind, ITEM_ROOT);
        EXPECT_TRUE(doc.m_posCurrentItem == ItemPosition::Begin(doc.m_items));
        EXPECT_EQ(doc.m_records.CountOfKind(ITEM_ROOT), 1u);
        EXPECT_EQ(doc.m_records.CountOfKind(ITEM_QUESTION), 0u);
        EXPECT_EQ(doc.m_materialStrings, CKXAuthorDoc::DefaultMaterialStrings());
        EXPECT_EQ(doc.m_nUndoCount, 0);
        EXPECT_EQ(doc.m_nRedoCount, 0);
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(doc.GetTitle(), DocumentBase::UntitledTitle());
        EXPECT_EQ(t.app.m_nDocVersion, DOC_VERSION_CURRENT);
        EXPECT_EQ(t.app.m_bDbMaterial, 0);
        EXPECT_EQ(doc.m_bSkipModifiedOnce, 1);
    }

    /// The messages that close the windows of the material that went away.
    void ExpectMaterialWindowsClosed() {
        const auto sends = host.CallsOf(Call::SendToFrame);
        ASSERT_GE(sends.size(), 3u);
        EXPECT_EQ(sends[0].message, WM_KX_SHOW_ERROR_REPORT);
        EXPECT_EQ(sends[0].wParam, reinterpret_cast<std::uintptr_t>(&doc));
        EXPECT_EQ(sends[0].lParam, REPORT_MODE_CLOSE_ONLY);
        EXPECT_EQ(sends[1].message, WM_KX_SHOW_FIND_REPORT);
        EXPECT_EQ(sends[1].lParam, REPORT_MODE_CLOSE_ONLY);
        EXPECT_EQ(sends[2].message, WM_COMMAND);
        EXPECT_EQ(sends[2].wParam, ID_KX_CLOSE_JUMP);
    }
};

TEST(DocumentLifecycle, CloseAsksAndLeavesANewEmptyMaterial) {
    LifecycleFixture f;
    const std::string path = f.MaterialFile("older.kxa", true);
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    ASSERT_EQ(f.t.app.m_nDocVersion, DOC_VERSION_COMPAT);
    f.Edit();
    f.doc.m_bPagesWritten = 1;
    f.host.calls.clear();

    // Cancel keeps everything.
    f.host.askAnswers = {AskAnswer::Cancel};
    EXPECT_FALSE(f.doc.OnFileClose());
    EXPECT_EQ(f.doc.m_nUndoCount, 2);
    EXPECT_EQ(f.doc.GetPathName(), path);

    // No: the material goes. Nothing is quitting, so pages written from it bring no second
    // question.
    f.host.askAnswers = {AskAnswer::No};
    f.host.calls.clear();
    EXPECT_TRUE(f.doc.OnFileClose());
    const auto questions = f.host.CallsOf(Call::Ask);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, "older.kxa" + Cp932Literal(u8" への変更を保存しますか?"));
    f.ExpectNewEmptyMaterial();
    f.ExpectMaterialWindowsClosed();
    EXPECT_EQ(f.doc.m_bPagesWritten, 0);
    EXPECT_EQ(Contents(path).size(), 29038u);  // the file was not touched
}

TEST(DocumentLifecycle, OnlyQuittingWithPagesWrittenAndChangesUnsavedAsksTwice) {
    struct Case {
        const char* what;
        bool quitting;
        bool modified;
        int pagesWritten;
        std::deque<AskAnswer> answers;
        bool result;
        std::size_t questions;
    };
    const Case cases[] = {
        {"quitting, No to saving, No to quitting: the exit is cancelled", true, true, 1,
         {AskAnswer::No, AskAnswer::No}, false, 2},
        {"quitting, No to saving, Yes to quitting", true, true, 1, {AskAnswer::No, AskAnswer::Yes}, true, 2},
        {"quitting, no pages written: one question", true, true, 0, {AskAnswer::No}, true, 1},
        {"quitting, not modified: no question", true, false, 1, {}, true, 0},
        {"another material comes, No to saving: one question", false, true, 1, {AskAnswer::No}, true, 1},
        {"another material comes, Cancel", false, true, 1, {AskAnswer::Cancel}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LifecycleFixture f;
        f.doc.SetModifiedFlag(c.modified);
        f.doc.m_bPagesWritten = c.pagesWritten;
        f.host.askAnswers = c.answers;
        EXPECT_EQ(f.doc.SaveModified(c.quitting), c.result);
        const auto questions = f.host.CallsOf(Call::Ask);
        ASSERT_EQ(questions.size(), c.questions);
        if (c.questions == 2) {
            EXPECT_EQ(questions[1].text, MSG_QUIT_WITHOUT_SAVING);
            EXPECT_TRUE(questions[1].defaultNo);
        }
    }
}

TEST(DocumentLifecycle, YesToTheSaveQuestionSavesFirst) {
    LifecycleFixture f;
    f.Edit();
    f.doc.m_bPagesWritten = 1;
    const std::string path = f.folder.Text() + "saved.kxa";
    // The material has no file yet: the save dialog proposes "無題.kxa".
    f.host.askAnswers = {AskAnswer::Yes};
    f.host.saveFilePaths = {path};
    EXPECT_TRUE(f.doc.SaveModified());
    const auto dialogs = f.host.CallsOf(Call::AskSaveFilePath);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, DocumentBase::UntitledTitle() + ".kxa");
    EXPECT_EQ(f.host.CountOf(Call::Ask), 1u);  // saved: no second question
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.GetPathName(), path);
    EXPECT_TRUE(Exists(path));

    // Cancelling the dialog cancels the question.
    f.doc.SetModifiedFlag(true);
    f.doc.SetPathName("", false);
    f.host.askAnswers = {AskAnswer::Yes};
    EXPECT_FALSE(f.doc.SaveModified());
}

TEST(DocumentLifecycle, ADatabaseMaterialIsSavedByTheDatabaseCommand) {
    LifecycleFixture f;
    f.t.app.m_bDbMaterial = 1;
    EXPECT_TRUE(f.doc.SaveModified());  // not modified: no question
    EXPECT_EQ(f.host.CountOf(Call::Ask), 0u);

    f.doc.SetModifiedFlag(true);
    f.doc.m_bPagesWritten = 1;
    f.host.askAnswers = {AskAnswer::No};
    EXPECT_TRUE(f.doc.SaveModified());
    EXPECT_EQ(f.host.CountOf(Call::Ask), 1u);  // no question about written pages

    f.host.askAnswers = {AskAnswer::Yes};
    f.doc.m_bDbSaveDone = 1;
    EXPECT_FALSE(f.doc.SaveModified());  // the command did not report success
    EXPECT_EQ(f.doc.m_bDbSaveDone, 0);
    const auto sends = f.host.CallsOf(Call::SendToFrame);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].message, WM_COMMAND);
    EXPECT_EQ(sends[0].wParam, 32948u);
    EXPECT_EQ(f.host.CountOf(Call::AskSaveFilePath), 0u);

    f.host.askAnswers = {AskAnswer::Cancel};
    EXPECT_FALSE(f.doc.SaveModified());
}

TEST(DocumentLifecycle, NewMaterialsStartModifiedOnlyFromTheWizard) {
    LifecycleFixture f;
    f.Edit();
    f.t.app.m_nDocVersion = 300;
    f.t.app.m_newDocOutline = {.BuildPending = 1, .Kinds = {ITEM_SENTENCE, ITEM_ANSWER},
                               .AnswerForm = ANSWER_CHOICE, .CandidateCount = 3,
                               .QuestionScore = 10, .QuestionCount = 2};
    f.host.calls.clear();
    f.doc.m_nAnswerNumber = 41;
    ASSERT_TRUE(f.doc.OnNewDocument());
    EXPECT_EQ(f.doc.m_nAnswerNumber, 0);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.doc.m_items.size(), 1u + 2u * 3u);
    EXPECT_EQ(f.t.app.m_newDocOutline.BuildPending, 0);
    EXPECT_EQ(f.t.app.m_nDocVersion, DOC_VERSION_CURRENT);
    EXPECT_EQ(f.doc.m_nUndoCount, 0);
    EXPECT_EQ(f.doc.m_bSkipModifiedOnce, 1);
    EXPECT_TRUE(f.doc.m_posCurrentItem == ItemPosition::Begin(f.doc.m_items));
    f.ExpectMaterialWindowsClosed();

    ASSERT_TRUE(f.doc.OnNewDocument());
    f.ExpectNewEmptyMaterial();
}

TEST(DocumentLifecycle, ARefusedOrBrokenFileEndsInANewEmptyMaterial) {
    LifecycleFixture probe;
    const std::string good = Contents(probe.MaterialFile("good.kxa"));
    const std::string tail = good.substr(13);
    struct Case {
        const char* what;
        std::string bytes;  // no file at all when empty
        std::string message;
        bool named = false;  // a file that could not be read is named above the message
    };
    const Case cases[] = {
        {"another signature", FileBytes().S("KXAUTHOX").I(310).Raw(tail).str(), MSG_NOT_A_DOCUMENT},
        {"a parts file", FileBytes().S("KXAUTHOR_PARTS").I(310).Raw(tail).str(), MSG_NOT_A_DOCUMENT},
        {"version 311", FileBytes().S("KXAUTHOR").I(311).Raw(tail).str(), MSG_NOT_A_DOCUMENT},
        {"version 106", FileBytes().S("KXAUTHOR").I(106).Raw(tail).str(), MSG_OLD_DOCUMENT},
        {"cut short", good.substr(0, good.size() / 2), MSG_FILE_DAMAGED, true},
        {"missing", "", MSG_FILE_CANNOT_OPEN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LifecycleFixture f;
        f.Edit();
        f.doc.SetPathName(f.folder.Text() + "before.kxa", false);
        const std::string path = f.folder.Text() + "input.kxa";
        if (!c.bytes.empty()) f.folder.MakeFile("input.kxa", c.bytes);
        f.host.calls.clear();
        f.host.askAnswers = {AskAnswer::No};  // the changes are not kept

        EXPECT_FALSE(f.doc.OpenDocumentFile(path));
        f.ExpectNewEmptyMaterial();
        const auto messages = f.host.CallsOf(Call::ShowMessage);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, c.named ? "'" + path + "'\n\n" + c.message : c.message);
        EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        const auto status = f.host.CallsOf(Call::ShowStatusText);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0].text, MSG_RESTORING_WORK);
        ASSERT_EQ(f.host.CountOf(Call::ResetStatusText), 1u);
        EXPECT_EQ(f.host.CountOf(Call::AddToRecentFileList), 0u);
    }
    EXPECT_EQ(HexDump(MSG_RESTORING_WORK), "8D EC 8B C6 8F F3 91 D4 82 CC 95 9C 8C B3 92 86 2E 2E 2E");
}

TEST(DocumentLifecycle, AnOpenedFileIsUnmodifiedUntilItsFirstEditAfterTheFirstPreview) {
    LifecycleFixture f;
    f.Edit();
    f.t.app.m_bDbMaterial = 1;
    f.doc.m_strDbCategoryCode = "db";
    f.doc.m_bPagesWritten = 1;
    f.doc.SetModifiedFlag(false);
    const std::string path = f.MaterialFile("good.kxa");
    f.doc.m_nAnswerNumber = 7;  // answer ids go on counting across opened files

    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    EXPECT_EQ(f.doc.m_nAnswerNumber, 7);
    EXPECT_EQ(f.doc.m_items.size(), 18u);
    EXPECT_TRUE(f.doc.m_posCurrentItem == ItemPosition::Begin(f.doc.m_items));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.m_nUndoCount, 0);
    EXPECT_EQ(f.t.app.m_bDbMaterial, 0);
    EXPECT_EQ(f.doc.m_strDbCategoryCode, "");
    EXPECT_EQ(f.doc.m_bPagesWritten, 0);
    EXPECT_EQ(f.doc.GetPathName(), path);
    EXPECT_EQ(f.doc.GetTitle(), "good.kxa");
    const auto recent = f.host.CallsOf(Call::AddToRecentFileList);
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].text, path);

    // The tree view's first preview of the fresh material, then an edit in a form.
    f.t.app.m_bAutoPreview = 1;
    EXPECT_EQ(f.doc.UpdateOutput("", true, false, false, false, false), 0);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.SchedulePreviewUpdate(), 0);
    for (int id : f.host.AdvanceClock(500)) {
        if (id == TIMER_AUTO_PREVIEW) f.doc.UpdateOutput("", true, false, false, false, false);
    }
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.pages.writes.size(), 2u);

    // The database open reads its first page file without the recent-file list.
    f.doc.SetModifiedFlag(false);
    f.doc.m_bAddToMru = 0;
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    f.doc.m_bAddToMru = 1;
    EXPECT_EQ(f.host.CountOf(Call::AddToRecentFileList), 1u);
}

TEST(DocumentLifecycle, ItemLevelsThatBreakTheTreeAreMendedOrTheFileRefused) {
    // A Comment after a Question stored at its Unit's level, as files of early versions have
    // it: the tree shows it inside the Question, so it takes the Question's level + 1.
    LifecycleFixture f;
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    source.Add(ITEM_UNIT, 1, "u");
    source.Add(ITEM_QUESTION, 2, "q");
    source.Add(ITEM_ANSWER, 3, "a");
    source.Add(ITEM_COMMENT, 2, "c");
    const std::string path = f.folder.Text() + "levels.kxa";
    ASSERT_TRUE(WriteDocumentFile(source.doc, path).Ok());

    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    ASSERT_EQ(f.doc.m_items.size(), 5u);
    EXPECT_EQ(f.doc.m_items.back().Level, 3);
    EXPECT_TRUE(f.doc.IsModified());  // the mended levels are the author's to keep
    ASSERT_TRUE(f.doc.OnFileSave());
    TestDocument reread;
    const DocumentFileResult again = ReadDocumentFile(reread.doc, path);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(again.repairedLevels, 0);
    EXPECT_EQ(reread.doc.m_items.back().Level, 3);

    // Two Questions two levels below the material have no container to belong to.
    TestDocument broken;
    testing::MakeEmptyMaterial(broken);
    broken.Add(ITEM_QUESTION, 2, "q");
    broken.Add(ITEM_ANSWER, 3, "a");
    broken.Add(ITEM_QUESTION, 2, "q2");
    ASSERT_TRUE(WriteDocumentFile(broken.doc, path).Ok());
    f.host.calls.clear();
    f.doc.SetModifiedFlag(false);
    EXPECT_FALSE(f.doc.OpenDocumentFile(path));
    f.ExpectNewEmptyMaterial();
    const auto messages = f.host.CallsOf(Call::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "'" + path + "'\n\n" + MSG_FILE_DAMAGED);
}

TEST(DocumentLifecycle, ADatabasePageFileOpensWithItsQuestionUnderTheMaterial) {
    // The DB save writes a question of a unit as the material entry and the question's
    // subtree at its level in the material: opened as a document, it hangs under the material.
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    source.Add(ITEM_UNIT, 1, "u");
    const ItemPosition question = source.Add(ITEM_QUESTION, 2, "q");
    source.Add(ITEM_SENTENCE, 3, "s");
    source.Add(ITEM_ANSWER, 3, "a");
    ItemNodeList page;
    ASSERT_GT(source.doc.CopySubtreeWithRoot(question, page), 0);
    LifecycleFixture f;
    const std::string path = f.folder.Text() + "page.kxa";
    ASSERT_TRUE(WriteDbPageFile(source.doc, page, path).Ok());

    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    EXPECT_TRUE(f.host.CallsOf(Call::ShowMessage).empty());
    std::vector<std::pair<int, int>> shape;
    for (const ItemNode& node : f.doc.m_items) shape.emplace_back(node.Kind, node.Level);
    EXPECT_EQ(shape, (std::vector<std::pair<int, int>>{
                         {ITEM_ROOT, 0}, {ITEM_QUESTION, 1}, {ITEM_SENTENCE, 2}, {ITEM_ANSWER, 2}}));
    EXPECT_TRUE(f.doc.IsModified());  // the lifted levels are not yet in the file
}

TEST(DocumentLifecycle, SavingIntoTheDatabaseOrImageFolderIsRefused) {
    LifecycleFixture f;
    const std::string database = f.folder.Text() + "DbMaterials";
    f.t.profile.WriteString("DB", "Path", database);
    std::string images;
    f.t.app.GetImageFolder(images);
    std::filesystem::create_directories(NativePath(database));
    std::filesystem::create_directory_symlink(NativePath(database), NativePath(f.folder.Text() + "link"));
    struct Case {
        const char* what;
        std::string path;
        std::string message;  // empty: saved
    };
    const Case cases[] = {
        {"the database folder", database + "/a.kxa", MSG_NO_SAVE_INTO_DB_FOLDER},
        {"the database folder in other letters", f.folder.Text() + "dbmaterials/a.kxa",
         MSG_NO_SAVE_INTO_DB_FOLDER},
        {"the database folder through a link", f.folder.Text() + "link/a.kxa", MSG_NO_SAVE_INTO_DB_FOLDER},
        {"the image folder", images + "a.kxa", images + MSG_NO_SAVE_INTO_TEMP_FOLDER},
        {"a folder inside the database folder", database + "/sub/a.kxa", ""},
        {"another folder", f.folder.Text() + "a.kxa", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(NativePath(CKXAuthorApp::GetFolderPart(c.path)));
        f.host.calls.clear();
        f.doc.SetModifiedFlag(true);
        EXPECT_EQ(f.doc.OnSaveDocument(c.path), c.message.empty());
        EXPECT_EQ(Exists(c.path), c.message.empty());
        EXPECT_EQ(f.doc.IsModified(), !c.message.empty());
        if (!c.message.empty()) {
            const auto messages = f.host.CallsOf(Call::ShowMessage);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
        }
    }
    EXPECT_EQ(HexDump(MSG_NO_SAVE_INTO_DB_FOLDER.substr(0, 8)), "44 42 20 8B B3 8D DE 82");

    // The setting names the same folder in other ways.
    for (const std::string& setting : {f.folder.Text() + "./DbMaterials", f.folder.Text() + "/DbMaterials//",
                                       f.folder.Text() + "link"}) {
        SCOPED_TRACE(setting);
        f.t.profile.WriteString("DB", "Path", setting);
        f.host.calls.clear();
        EXPECT_FALSE(f.doc.OnSaveDocument(database + "/b.kxa"));
        EXPECT_FALSE(Exists(database + "/b.kxa"));
        const auto messages = f.host.CallsOf(Call::ShowMessage);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, MSG_NO_SAVE_INTO_DB_FOLDER);
    }
}

TEST(DocumentLifecycle, CapturedPicturesAreCopiedBeforeTheFileIsWritten) {
    LifecycleFixture f;
    const std::string path = f.folder.Text() + "pictures.kxa";
    f.t.Add(ITEM_IMAGE, 1, "figure");
    f.doc.m_posCurrentItem = f.t.At(1);

    f.pages.copySucceeds = false;
    EXPECT_FALSE(f.doc.OnSaveDocument(path));
    EXPECT_FALSE(Exists(path));
    ASSERT_EQ(f.host.CountOf(Call::ShowMessage), 1u);
    EXPECT_EQ(f.host.CallsOf(Call::ShowMessage)[0].text, MSG_CAPTURE_COPY_FAILED);
    EXPECT_EQ(HexDump(MSG_CAPTURE_COPY_FAILED.substr(0, 6)), "83 4C 83 83 83 76");

    f.pages.copySucceeds = true;
    f.pages.copiedFiles = 2;
    f.host.calls.clear();
    EXPECT_TRUE(f.doc.OnSaveDocument(path));
    EXPECT_TRUE(Exists(path));
    ASSERT_EQ(f.pages.copyCalls.size(), 2u);
    EXPECT_EQ(f.pages.copyCalls[1], path);
    const auto posts = f.host.CallsOf(Call::PostToFrame);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, WM_KX_SHOW_ITEM_FORM);
    EXPECT_EQ(posts[0].wParam, static_cast<std::uintptr_t>(FORM_IDD_BY_KIND[ITEM_IMAGE]));
}

/// The pictures copied beside the file store their new paths in the material: the bytes the save
/// made before it touched the folder are made again, and the file holds the new paths.
TEST(DocumentLifecycle, ThePathsThePicturesCopiesStoreAreSaved) {
    LifecycleFixture f;
    const std::string path = f.folder.Text() + "pictures.kxa";
    f.t.Add(ITEM_IMAGE, 1, "figure");
    f.doc.m_posCurrentItem = f.t.At(1);
    const int record = f.t.At(1)->RecordIndex;
    const std::string copied = f.folder.Text() + "figure.png";
    f.pages.copiedFiles = 1;
    f.pages.whileCopying = [&] {
        ImageRecord image;
        f.doc.GetImageRecord(record, image);
        image.Path = copied;
        f.doc.SetImageRecord(record, image);
    };
    ASSERT_TRUE(f.doc.OnSaveDocument(path));
    TestDocument read;
    ASSERT_TRUE(ReadDocumentFile(read.doc, path).Ok());
    ImageRecord image;
    read.doc.GetImageRecord(record, image);
    EXPECT_EQ(image.Path.str(), "figure.png");  // stored relative to the file's folder
}

/// Makes this process one of a mount namespace of its own, where it may mount file systems (as
/// root, or as an ordinary account through a user namespace of its own). False where it may not.
bool EnterMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto write = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.flush();
        return static_cast<bool>(out);
    };
    return write("/proc/self/setgroups", "deny") && write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

/// A material open from a team's share (the mount point the author's folder): the share let go
/// leaves its bare mount point on the disk below, and another disk mounted there is another file
/// system; either stops 上書き保存 as a folder replaced does, and nothing is written into what
/// stands there. The share mounted again (new device numbers) is the same folder: the save goes on.
TEST(DocumentLifecycle, AShareLetGoOrAnotherDiskInItsPlaceStopsTheSave) {
    const ScratchFolder scratch;
    const std::filesystem::path share = NativePath(scratch.Text()) / "share";
    std::filesystem::create_directory(share);
    const int status = testing::RunInChildProcess([&] {
        if (!EnterMountNamespace() || ::mount("kx-team-share", share.c_str(), "tmpfs", 0, nullptr) != 0) ::_exit(77);
        LifecycleFixture f;
        const std::string path = PathText(share / "a.kxa");
        f.Edit();
        ASSERT_TRUE(f.doc.OnSaveDocument(path));
        f.doc.SetPathName(path);
        const auto saveStops = [&](const char* why) {
            SCOPED_TRACE(why);
            f.doc.SetModifiedFlag(true);
            f.host.calls.clear();
            EXPECT_FALSE(f.doc.OnFileSave());
            EXPECT_TRUE(f.doc.IsModified());
            const auto messages = f.host.CallsOf(Call::ShowMessage);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, FileNamedMessage(path, MSG_FILE_SAVE_FAILED + "\n\n" + FolderReplacedReason()));
            EXPECT_TRUE(std::filesystem::is_empty(share));
        };
        ASSERT_EQ(::umount(share.c_str()), 0);
        saveStops("the share let go");
        ASSERT_EQ(::mount("kx-team-share", share.c_str(), "tmpfs", 0, nullptr), 0);
        f.doc.SetModifiedFlag(true);
        EXPECT_TRUE(f.doc.OnFileSave());
        EXPECT_TRUE(Exists(path));
        ASSERT_EQ(::umount(share.c_str()), 0);
        ASSERT_EQ(::mount("kx-other-disk", share.c_str(), "tmpfs", 0, nullptr), 0);
        saveStops("another disk in its place");
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system could be mounted here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(DocumentLifecycle, SaveAsOfAFileDocumentTakesTheNewPath) {
    LifecycleFixture f;
    f.Edit();
    f.doc.m_bPagesWritten = 1;
    EXPECT_FALSE(f.doc.OnFileSaveAs());  // the dialog was cancelled
    EXPECT_EQ(f.doc.m_bPagesWritten, 0);
    EXPECT_TRUE(f.doc.IsModified());

    const std::string path = f.folder.Text() + Cp932Literal(u8"教材.kxa");
    f.host.saveFilePaths = {path};
    EXPECT_TRUE(f.doc.OnFileSaveAs());
    EXPECT_EQ(f.doc.GetPathName(), path);
    EXPECT_EQ(f.doc.GetTitle(), Cp932Literal(u8"教材.kxa"));
    EXPECT_FALSE(f.doc.IsModified());
    TestDocument read;
    ASSERT_TRUE(ReadDocumentFile(read.doc, path).Ok());
    EXPECT_EQ(read.doc.m_items.size(), 3u);

    // Save goes to the file without asking.
    f.doc.SetModifiedFlag(true);
    f.host.calls.clear();
    EXPECT_TRUE(f.doc.OnFileSave());
    EXPECT_EQ(f.host.CountOf(Call::AskSaveFilePath), 0u);
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(DocumentLifecycle, OpenAndSaveRemoveTheMaterialsOwnOldLeftoversOfCutSaves) {
    LifecycleFixture f;
    const std::string path = f.MaterialFile("mat.kxa");
    const std::filesystem::path folder = NativePath(f.folder.Text());
    const auto leftover = [&](const std::string& name, bool old) {
        std::ofstream(folder / name) << "cut";
        if (old) {
            std::filesystem::last_write_time(folder / name,
                                             std::filesystem::file_time_type::clock::now() - std::chrono::hours(25));
        }
        return folder / name;
    };
    const auto cutBeforeOpen = leftover(".kxnew-a1B2c3-mat.kxa", true);
    const auto recent = leftover(".kxnew-Q9w8E7-mat.kxa", false);
    const auto another = leftover(".kxnew-a1B2c3-other.kxa", true);
    // The author's own file beside the material, named as the program's earlier versions named
    // a save's temporary file, is never taken for one.
    const auto authors = leftover(".mat.kxa.backup", true);
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    EXPECT_FALSE(Exists(PathText(cutBeforeOpen)));
    EXPECT_TRUE(Exists(PathText(recent))) << "a save of another program may still write it";
    EXPECT_TRUE(Exists(PathText(another)));
    EXPECT_TRUE(Exists(PathText(authors)));

    const auto cutBeforeSave = leftover(".kxnew-x7Y8z9-mat.kxa", true);
    f.doc.SetModifiedFlag(true);
    EXPECT_TRUE(f.doc.OnFileSave());
    EXPECT_FALSE(Exists(PathText(cutBeforeSave)));
    EXPECT_TRUE(Exists(PathText(recent)));
    EXPECT_TRUE(Exists(PathText(authors)));
}

/// What another program does to the author's file between the open and 上書き保存.
enum class Meanwhile { Nothing, SavedOtherBytes, SavedTheSameBytes, Removed, SavedAfterOurOwnSave };

struct SavedSinceCase {
    Meanwhile meanwhile;
    /// The answer to the question, when one comes.
    AskAnswer answer;
    bool asked;
    bool written;
};

class DocumentSavedSince : public ::testing::TestWithParam<SavedSinceCase> {};

// A save over the file the material was opened from, or last saved to, asks first when another
// program has saved other bytes there since; the question's default (No) keeps that save, and
// the material stays changed. The same bytes, or no file at all, lose nothing and ask nothing.
TEST_P(DocumentSavedSince, ASaveOverAFileSavedSinceAsksFirst) {
    const SavedSinceCase& c = GetParam();
    LifecycleFixture f;
    const std::string path = f.MaterialFile("a.kxa");
    const std::string opened = Contents(path);
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    f.Edit();
    if (c.meanwhile == Meanwhile::SavedAfterOurOwnSave) {
        ASSERT_TRUE(f.doc.OnFileSave());
        ASSERT_TRUE(f.host.CallsOf(Call::Ask).empty()) << "asked about the file as it was opened";
        f.doc.SetModifiedFlag(true);
    }
    const std::string other = f.MaterialFile("other.kxa");
    switch (c.meanwhile) {
        case Meanwhile::SavedOtherBytes:
        case Meanwhile::SavedAfterOurOwnSave:
            std::filesystem::copy_file(NativePath(other), NativePath(path), std::filesystem::copy_options::overwrite_existing);
            std::ofstream(NativePath(path), std::ios::app) << "changed";
            break;
        case Meanwhile::SavedTheSameBytes: {
            const std::string same = Contents(path);
            std::ofstream(NativePath(path), std::ios::binary | std::ios::trunc) << same;
            break;
        }
        case Meanwhile::Removed: std::filesystem::remove(NativePath(path)); break;
        case Meanwhile::Nothing: break;
    }
    const std::string before = Exists(path) ? Contents(path) : std::string();
    f.host.calls.clear();
    f.host.askAnswers = {c.answer};
    EXPECT_EQ(f.doc.OnFileSave(), c.written);
    const auto asked = f.host.CallsOf(Call::Ask);
    ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_TRUE(asked[0].defaultNo);
        EXPECT_EQ(asked[0].text, FileNamedMessage(path, MSG_FILE_SAVED_ELSEWHERE));
    }
    EXPECT_EQ(f.doc.IsModified(), !c.written);
    if (!c.written) {
        EXPECT_EQ(Contents(path), before) << "the other program's save was replaced";
        return;
    }
    EXPECT_NE(Contents(path), before);
    // What this save wrote is what the next one expects: it asks nothing.
    f.doc.SetModifiedFlag(true);
    f.host.calls.clear();
    EXPECT_TRUE(f.doc.OnFileSave());
    EXPECT_TRUE(f.host.CallsOf(Call::Ask).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentSavedSince,
    ::testing::Values(SavedSinceCase{Meanwhile::Nothing, AskAnswer::No, false, true},
                      SavedSinceCase{Meanwhile::SavedOtherBytes, AskAnswer::No, true, false},
                      SavedSinceCase{Meanwhile::SavedOtherBytes, AskAnswer::Yes, true, true},
                      SavedSinceCase{Meanwhile::SavedTheSameBytes, AskAnswer::No, false, true},
                      SavedSinceCase{Meanwhile::Removed, AskAnswer::No, false, true},
                      SavedSinceCase{Meanwhile::SavedAfterOurOwnSave, AskAnswer::No, true, false}));

/// How often the file of name in folder was opened while body ran.
int OpensOf(const std::filesystem::path& folder, const std::string& name, const std::function<void()>& body) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // Its closes too: two opens in a row with nothing between would come as one event.
    EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN | IN_CLOSE), 0);
    body();
    int opens = 0;
    alignas(inotify_event) char events[65536];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (const char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_OPEN) != 0 && event->len > 0 && name == event->name) ++opens;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    return opens;
}

TEST(DocumentLifecycle, AnOpenReadsTheAuthorsFileOnceAndASaveOnlyToSeeWhetherAnotherProgramSavedIt) {
    // The digest of the file as the material knew it comes from the bytes the open read and the
    // save wrote: neither reads the file again for it.
    LifecycleFixture f;
    const std::string path = f.MaterialFile("a.kxa");
    const std::filesystem::path folder = NativePath(path).parent_path();
    EXPECT_EQ(OpensOf(folder, "a.kxa", [&] { EXPECT_TRUE(f.doc.OpenDocumentFile(path)); }), 1);
    f.Edit();
    EXPECT_EQ(OpensOf(folder, "a.kxa", [&] { EXPECT_TRUE(f.doc.OnFileSave()); }), 1);
    // What the save wrote is what the next one finds: it asks nothing.
    f.doc.SetModifiedFlag(true);
    f.host.calls.clear();
    EXPECT_TRUE(f.doc.OnFileSave());
    EXPECT_TRUE(f.host.CallsOf(Call::Ask).empty());
}

TEST(DocumentLifecycle, ASaveAsOverTheFileSavedSinceSpelledOtherwiseAsksToo) {
    // 名前を付けて保存 onto the very file the material came from, named through "." or a link:
    // another program's save there is not replaced unasked.
    LifecycleFixture f;
    const std::string path = f.MaterialFile("a.kxa");
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    f.Edit();
    std::ofstream(NativePath(path), std::ios::app) << "saved by another program";
    const std::string before = Contents(path);
    const std::filesystem::path link = NativePath(path).parent_path() / "link.kxa";
    std::filesystem::create_symlink(NativePath(path), link);
    const std::string folder = PathText(NativePath(path).parent_path());
    for (const std::string& spelled : {folder + "/./a.kxa", PathText(link)}) {
        SCOPED_TRACE(spelled);
        f.host.calls.clear();
        f.host.askAnswers = {AskAnswer::No};
        EXPECT_FALSE(f.doc.DoSave(spelled, false));
        ASSERT_EQ(f.host.CallsOf(Call::Ask).size(), 1u);
        EXPECT_EQ(Contents(path), before);
    }
}

TEST(DocumentLifecycle, AChangeMadeWhileTheSaveAsksIsInTheFileItWrites) {
    // A name edited in the tree ends, and renames its item, as a question of the save takes the
    // focus. The save writes the material as it stands after its last question, whether it was
    // 上書き保存 or the save of the close question; until then the bytes it holds for an end are
    // known to be older than the material.
    for (const bool atClose : {false, true}) {
        SCOPED_TRACE(atClose ? "the save of the close question" : "上書き保存");
        LifecycleFixture f;
        const std::string path = f.MaterialFile("a.kxa");
        ASSERT_TRUE(f.doc.OpenDocumentFile(path));
        f.Edit();
        std::ofstream(NativePath(path), std::ios::app) << "saved by another program";
        f.host.calls.clear();
        f.host.askAnswers = atClose ? std::deque<AskAnswer>{AskAnswer::Yes, AskAnswer::Yes}
                                    : std::deque<AskAnswer>{AskAnswer::Yes};
        bool heldOlder = false;
        f.host.whileAskingDefaultNo = [&] {
            const ItemPosition last = ItemPosition::Last(f.doc.m_items);
            ItemNode renamed = *last;
            renamed.Name = "renamed while asked";
            f.doc.m_bMarkChanges = 1;
            f.doc.SetItemNode(last, renamed);
            f.doc.m_bMarkChanges = 0;
            const std::optional<SaveBytes> held = SaveUnderWay::Written();
            heldOlder = held && held->changes != f.doc.ChangeCount();
        };
        EXPECT_TRUE(atClose ? f.doc.OnFileClose() : f.doc.OnFileSave());
        EXPECT_EQ(f.host.CallsOf(Call::Ask).size(), atClose ? 2u : 1u);
        EXPECT_TRUE(heldOlder);
        EXPECT_FALSE(f.doc.IsModified());
        TestDocument read;
        ASSERT_TRUE(ReadDocumentFile(read.doc, path).Ok());
        EXPECT_EQ(ItemPosition::Last(read.doc.m_items)->Name.str(), "renamed while asked");
    }
}

TEST(DocumentLifecycle, AMaterialOpenedThroughALinkIntoAFolderCp932CannotNameIsSavedThereUnasked) {
    // The author's own link leads into a folder whose name holds characters without an exact
    // code page 932 form (the wave dash as a Japanese input method types it, é): 上書き保存 writes
    // where the link led, the link kept, and asks nothing, save after save. A link led elsewhere
    // since is still asked about, naming where it leads now.
    LifecycleFixture f;
    const std::filesystem::path folder = NativePath(f.folder.Text()) / std::filesystem::path(u8"資料〜é−");
    std::filesystem::create_directories(folder);
    const std::filesystem::path material = folder / "a.kxa";
    const std::filesystem::path elsewhere = folder / "b.kxa";
    {
        TestDocument source;
        testing::MakeEveryKindMaterial(source);
        EXPECT_TRUE(WriteDocumentFile(source.doc, PathText(f.folder.Text() + "first.kxa")).Ok());
        std::filesystem::copy_file(NativePath(f.folder.Text() + "first.kxa"), material);
        std::filesystem::copy_file(material, elsewhere);
    }
    const std::filesystem::path link = NativePath(f.folder.Text()) / "link.kxa";
    std::filesystem::create_symlink(material, link);
    const std::string path = PathText(link);
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        f.Edit();
        f.host.calls.clear();
        EXPECT_TRUE(f.doc.OnFileSave());
        EXPECT_TRUE(f.host.CallsOf(Call::Ask).empty());
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_EQ(std::filesystem::read_symlink(link), material);
        TestDocument read;
        ASSERT_TRUE(ReadDocumentFile(read.doc, path).Ok());
        EXPECT_EQ(read.doc.m_items.size(), f.doc.m_items.size());
    }
    // The link led to another file since: asked, and いいえ leaves everything as it was.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(elsewhere, link);
    const std::string elsewhereBefore = Contents(PathText(elsewhere));
    const std::string materialBefore = Contents(PathText(material));
    f.Edit();
    f.host.calls.clear();
    f.host.askAnswers = {AskAnswer::No};
    EXPECT_FALSE(f.doc.OnFileSave());
    const auto asked = f.host.CallsOf(Call::Ask);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].defaultNo);
    EXPECT_EQ(asked[0].text, ToCp932(LinkQuestionUtf8(path, NAME_NOW_A_LINK_HEAD, elsewhere)));
    // Shown as the file system names it: 〜, − and é as they are, not as code page 932 holds them.
    const std::u8string native = elsewhere.u8string();
    EXPECT_EQ(asked[0].utf8, ToUtf8(FileNamedMessage(path, NAME_NOW_A_LINK_HEAD)) + std::string(native.begin(), native.end()) +
                                 ToUtf8(LINK_QUESTION_TAIL));
    EXPECT_NE(asked[0].utf8.find(reinterpret_cast<const char*>(u8"資料〜é−/b.kxa")), std::string::npos);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(std::filesystem::read_symlink(link), elsewhere);
    EXPECT_EQ(Contents(PathText(elsewhere)), elsewhereBefore);
    EXPECT_EQ(Contents(PathText(material)), materialBefore);
}

TEST(DocumentLifecycle, ALinkLeadingToANameNotInUtf8IsAskedAboutWithTheWholePath) {
    // A folder of an old share whose name holds é as Latin-1 (the byte E9): the question names
    // where the link leads now, that byte shown as \xE9, the rest as it is.
    LifecycleFixture f;
    const std::filesystem::path folder = NativePath(f.folder.Text()) / std::filesystem::path(std::string("caf\xE9"));
    std::filesystem::create_directories(folder);
    const std::filesystem::path material = NativePath(f.folder.Text()) / "a.kxa";
    {
        TestDocument source;
        testing::MakeEveryKindMaterial(source);
        EXPECT_TRUE(WriteDocumentFile(source.doc, PathText(material)).Ok());
    }
    const std::filesystem::path elsewhere = folder / "b.kxa";
    std::filesystem::copy_file(material, elsewhere);
    const std::filesystem::path link = NativePath(f.folder.Text()) / "link.kxa";
    std::filesystem::create_symlink(material, link);
    const std::string path = PathText(link);
    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    std::filesystem::remove(link);
    std::filesystem::create_symlink(elsewhere, link);
    const std::string elsewhereBefore = Contents(PathText(elsewhere));
    f.Edit();
    f.host.calls.clear();
    f.host.askAnswers = {AskAnswer::No};
    EXPECT_FALSE(f.doc.OnFileSave());
    const auto asked = f.host.CallsOf(Call::Ask);
    ASSERT_EQ(asked.size(), 1u);
    std::string shown = elsewhere.native();
    ASSERT_EQ(shown.find('\xE9'), shown.size() - std::string_view("\xE9/b.kxa").size());
    shown.replace(shown.find('\xE9'), 1, "\\xE9");
    EXPECT_EQ(asked[0].utf8, ToUtf8(FileNamedMessage(path, NAME_NOW_A_LINK_HEAD)) + shown + ToUtf8(LINK_QUESTION_TAIL));
    EXPECT_EQ(std::filesystem::read_symlink(link), elsewhere);
    EXPECT_EQ(Contents(PathText(elsewhere)), elsewhereBefore);
}

TEST(DocumentLifecycle, SaveAsOfADatabaseMaterialWritesABackupAndStaysBound) {
    const std::string bare = Cp932Literal(u8"DB教材のバックアップ.kxa");
    const std::string named = Cp932Literal(u8"DB教材「小テスト」のバックアップ.kxa");
    struct Case {
        const char* what;
        std::string materialName;
        std::string backupName;
        bool invalidName;
    };
    const Case cases[] = {
        {"a plain name", Cp932Literal(u8"小テスト"), named, false},
        {"a name with a question mark", "quiz?", bare, true},
        {"no name", "", bare, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LifecycleFixture f;
        f.doc.m_items.front().Name = c.materialName;
        f.doc.SetPathName("/db/page0001.kxa", false);
        f.doc.SetTitle("DB title");
        f.doc.SetModifiedFlag(true);
        f.t.app.m_bDbMaterial = 1;
        const std::string target = f.folder.Text() + "backup.kxa";
        f.host.askAnswers = {AskAnswer::Yes};
        f.host.saveFilePaths = {target};

        EXPECT_TRUE(f.doc.OnFileSaveAs());
        const auto questions = f.host.CallsOf(Call::Ask);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].text, "DB title" + MSG_ASK_BACKUP_TAIL);
        const auto dialogs = f.host.CallsOf(Call::AskSaveFilePath);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].text, f.folder.Text() + "documents/" + c.backupName);
        EXPECT_EQ(f.host.CountOf(Call::ShowMessage), c.invalidName ? 1u : 0u);
        if (c.invalidName) {
            EXPECT_EQ(f.host.CallsOf(Call::ShowMessage)[0].text, MSG_NAME_HAS_INVALID_CHARS);
            EXPECT_EQ(f.host.CallsOf(Call::ShowMessage)[0].icon, MessageIcon::Information);
        }
        EXPECT_TRUE(Exists(target));
        // Still the database material it was.
        EXPECT_EQ(f.doc.GetPathName(), "/db/page0001.kxa");
        EXPECT_EQ(f.doc.GetTitle(), "DB title");
        EXPECT_TRUE(f.doc.IsModified());
        EXPECT_EQ(f.t.app.m_bDbMaterial, 1);
    }
    EXPECT_EQ(HexDump(bare), "44 42 8B B3 8D DE 82 CC 83 6F 83 62 83 4E 83 41 83 62 83 76 2E 6B 78 61");
    EXPECT_EQ(HexDump(MSG_NAME_HAS_INVALID_CHARS.substr(16, 12)), "28 5C 2F 3A 2A 3F 3C 3E 7C 5C 22 29");

    // No to the question: nothing happens.
    LifecycleFixture f;
    f.t.app.m_bDbMaterial = 1;
    f.host.askAnswers = {AskAnswer::No};
    EXPECT_FALSE(f.doc.OnFileSaveAs());
    EXPECT_EQ(f.host.CountOf(Call::AskSaveFilePath), 0u);
    EXPECT_EQ(f.doc.GetPathName(), "");
}

}  // namespace
}  // namespace kx
